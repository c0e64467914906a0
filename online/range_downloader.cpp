#include "online/range_downloader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>

#include "online/content_range.h"

namespace numsieve::online {

namespace msg = download_messages;

int64_t system_uptime_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

constexpr int32_t timeout_for(int32_t block_size) {
  // A block must arrive at 100 bytes per second or faster.
  return static_cast<int32_t>(static_cast<double>(block_size) / 0.1);
}

bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

RangeDownloader::RangeDownloader(HttpRequestFactory factory, UptimeMs uptime)
    : factory_(std::move(factory)), uptime_(std::move(uptime)) {}

RangeDownloader::~RangeDownloader() { release(); }

void RangeDownloader::release() {
  cancel();
  request_.reset();
  initialised_ = false;
  downloading_ = false;
  abort_requested_ = false;
  timeout_ms_ = 0;
  received_ = 0;
  total_ = 0;
  block_size_ = 0;
  on_progress_ = nullptr;
  on_complete_ = nullptr;
  local_path_.clear();
  message_.clear();
  referer_.clear();
  url_.clear();
}

bool RangeDownloader::initialise(ProgressCallback on_progress, CompletionCallback on_complete) {
  if (initialised_ || downloading_) return false;
  request_ = factory_ ? factory_() : nullptr;
  if (!request_) return false;
  on_progress_ = std::move(on_progress);
  on_complete_ = std::move(on_complete);
  initialised_ = true;
  downloading_ = false;
  total_ = 0;
  abort_requested_ = false;
  block_size_ = kDefaultBlockSize;
  timeout_ms_ = timeout_for(block_size_);
  return true;
}

void RangeDownloader::set_block_size(uint8_t kilobytes) {
  if (!initialised_ || downloading_) return;
  const int32_t kb = kilobytes == 0 ? 4 : kilobytes;
  block_size_ = kb * 1024;
  timeout_ms_ = timeout_for(block_size_);
}

void RangeDownloader::set_address(const std::string& url, const std::string& referer) {
  if (!initialised_ || downloading_) return;
  url_ = url;
  referer_ = referer;
}

bool RangeDownloader::set_local_file(const std::string& path) {
  if (!initialised_ || downloading_) return false;
  local_path_ = path;
  return true;
}

void RangeDownloader::reset_progress() {
  downloading_ = false;
  abort_requested_ = false;
  received_ = 0;
  total_ = 0;
}

void RangeDownloader::report_completion() {
  if (!on_complete_) return;
  const int32_t status = request_ ? request_->status() : 0;
  on_complete_(local_path_, status, message_, percent_of(received_, total_));
}

void RangeDownloader::cancel() {
  if (!downloading_) return;
  abort_requested_ = true;
  if (request_) request_->abort();
}

bool RangeDownloader::download() {
  if (!initialised_) {
    message_ = msg::kNotInitialised;
    report_completion();
    return false;
  }
  if (downloading_) {
    message_ = msg::kAlreadyDownloading;
    report_completion();
    return false;
  }
  // Created when missing, kept when present; the exclusive lock keeps a
  // second downloader (of this or another process) off the same file.
  const int fd = ::open(local_path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0) ::close(fd);
    message_ = msg::kCannotOpenLocal;
    report_completion();
    return false;
  }
  const off_t length = ::lseek(fd, 0, SEEK_END);
  if (length < 0 || length > std::numeric_limits<int32_t>::max()) {
    ::close(fd);
    message_ = msg::kCannotOpenLocal;
    report_completion();
    return false;
  }
  received_ = static_cast<int32_t>(length);
  downloading_ = true;
  message_.clear();
  abort_requested_ = false;
  int32_t percent = 0;
  int64_t start = received_;

  for (;;) {
    const BlockOutcome outcome = transfer_block(fd, start, percent);
    if (outcome == BlockOutcome::next) continue;
    finish(fd);
    return outcome == BlockOutcome::end && message_ == msg::kDone;
  }
}

RangeDownloader::BlockOutcome RangeDownloader::transfer_block(int fd, int64_t& start, int32_t& percent) {
  HttpRequest& rq = *request_;
  rq.open("GET", url_, true);
  rq.setRequestHeader("Referer", referer_);
  rq.setRequestHeader("Accept", "*/*");
  rq.setRequestHeader("User-Agent", kUserAgent);
  rq.setRequestHeader("Range", range_header_value(start, block_size_));
  rq.setRequestHeader("Content-Type", "application/octet-stream");
  rq.setRequestHeader("Pragma", "no-cache");
  rq.setRequestHeader("Cache-Control", "no-cache");
  rq.send();
  const int64_t t0 = uptime_();

  while (rq.readyState() != HttpRequest::kDone) {
    if (uptime_() - t0 > timeout_ms_) {
      rq.abort();
      message_ = msg::kTimedOut;
      return BlockOutcome::stopped;
    }
    if (abort_requested_) {
      message_ = msg::kCancelled;
      return BlockOutcome::stopped;
    }
    rq.waitForResponse(1);
  }

  const int status = rq.status();
  if (status == 0) {  // the transfer failed before any HTTP answer
    message_ = msg::kNoAnswer;
    return BlockOutcome::end;
  }
  if (status >= 300 && status != 416) {
    message_ = rq.statusText();
    return BlockOutcome::end;
  }
  if (status == 416) {  // the start lies at or past the end: the file is complete
    message_ = msg::kDone;
    return BlockOutcome::end;
  }
  if (status != 206) {
    message_ = msg::kNoResume;
    return BlockOutcome::end;
  }

  const std::string& body = rq.responseBody();
  const std::string content_range = rq.getResponseHeader("Content-Range");
  switch (check_block(content_range, start, total_, static_cast<int64_t>(body.size()))) {
    case BlockCheck::ok:
      break;
    case BlockCheck::unknown_length:
      message_ = msg::kUnknownLength;
      return BlockOutcome::end;
    default:
      message_ = msg::kBadBlock;
      return BlockOutcome::end;
  }
  const ContentRange range = parse_content_range(content_range);
  if (range.total > std::numeric_limits<int32_t>::max()) {
    message_ = msg::kUnknownLength;  // beyond what a signed 32-bit size can hold
    return BlockOutcome::end;
  }
  if (!write_all(fd, body)) {
    // Leave the file as it was before this block.
    if (::ftruncate(fd, static_cast<off_t>(start)) == 0) ::lseek(fd, 0, SEEK_END);
    message_ = msg::kWriteFailed;
    return BlockOutcome::end;
  }
  if (total_ == 0) total_ = static_cast<int32_t>(range.total);
  int64_t received = static_cast<int64_t>(received_) + (range.last - start + 1);
  if (received > total_) received = total_;
  received_ = static_cast<int32_t>(received);
  percent = percent_of(received_, total_);
  start = range.last + 1;
  const int32_t speed = speed_kb_per_s(block_size_, uptime_() - t0);
  if (on_progress_) on_progress_(local_path_, total_, speed, percent);
  if (received_ == total_) {
    message_ = msg::kDone;
    return BlockOutcome::end;
  }
  if (abort_requested_) {
    message_ = msg::kCancelled;
    return BlockOutcome::end;
  }
  return BlockOutcome::next;
}

void RangeDownloader::finish(int fd) {
  ::close(fd);
  report_completion();
  reset_progress();
}

}  // namespace numsieve::online
