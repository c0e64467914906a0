#include "online/range_downloader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

#include "common/utf8_path.h"
#include "online/block_decision.h"
#include "online/content_range.h"
#include "online/download_file.h"
#include "online/resume_record.h"

namespace numsieve::online {

int64_t system_uptime_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

// The result is in milliseconds: the default 10240 bytes give 102400 ms, and the largest block
// that can be set, 255 KB, gives 2611200, well within int32_t.
constexpr int32_t timeout_for(int32_t block_size) {
  // A block must arrive at 100 bytes per second or faster.
  return static_cast<int32_t>(static_cast<double>(block_size) / 0.1);
}

}  // namespace

void RangeDownloader::set_outcome(DownloadOutcome outcome, const std::string& server_text) {
  outcome_ = outcome;
  if (outcome != DownloadOutcome::server_status) {
    message_ = outcome_message(outcome);
    return;
  }
  // The server's words go to logs at most: no control character of theirs
  // reaches a terminal.
  message_.clear();
  for (const char c : server_text.substr(0, 200)) {
    const auto b = static_cast<unsigned char>(c);
    message_ += b < 0x20 || b == 0x7f ? '?' : c;
  }
}

RangeDownloader::RangeDownloader(HttpRequestFactory factory, UptimeMs uptime)
    : factory_(std::move(factory)), uptime_(std::move(uptime)) {}

RangeDownloader::~RangeDownloader() { release(); }

// download() must have returned before this runs: transfer_block() holds a reference to *request_,
// which is dropped here. ProductDownload joins its worker first.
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
  outcome_ = DownloadOutcome::none;
  referer_.clear();
  url_.clear();
  expected_total_ = 0;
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

void RangeDownloader::set_expected_total(int64_t total) {
  if (!downloading_) expected_total_ = total;
}

void RangeDownloader::reset_progress() {
  downloading_ = false;
  abort_requested_ = false;
  received_ = 0;
  total_ = 0;
}

void RangeDownloader::report_completion() {
  if (!on_complete_) return;
  DownloadReport report;
  report.local_path = local_path_;
  report.outcome = outcome_;
  report.status = request_ ? request_->status() : 0;
  report.percent = percent_of(received_, total_);
  on_complete_(report);
}

void RangeDownloader::cancel() {
  if (!downloading_) return;
  // The flag goes up before the abort, so that when the aborted request ends the wait loop,
  // decide_block() already sees the cancel.
  abort_requested_ = true;
  if (request_) request_->abort();
}

bool RangeDownloader::download() {
  if (!initialised_) {
    set_outcome(DownloadOutcome::not_initialised);
    report_completion();
    return false;
  }
  if (downloading_) {
    set_outcome(DownloadOutcome::already_downloading);
    report_completion();
    return false;
  }
  // Created when missing, kept when present, and only ever a regular file:
  // a link at the name is not followed (nothing is written through it into
  // another file) and a pipe or device is not waited on, so the download
  // never blocks before its first request and a cancel always takes effect.
  // Held against a second downloader (of this or another process) of the
  // same file.
  const OpenedDownloadFile opened = open_download_file(local_path_);
  if (opened.fd < 0) {
    set_outcome(opened.not_a_regular_file ? DownloadOutcome::not_a_regular_file
                                          : DownloadOutcome::cannot_open_local);
    report_completion();
    return false;
  }
  const int fd = opened.fd;
  const int64_t length = download_file_length(fd);
  if (length < 0 || length > std::numeric_limits<int32_t>::max()) {
    close_download_file(fd);
    set_outcome(DownloadOutcome::cannot_open_local);
    report_completion();
    return false;
  }
  received_ = static_cast<int32_t>(length);
  const std::optional<ResumeRecord> record =
      length > 0 ? read_resume_record(path_from_utf8(local_path_)) : std::nullopt;
  if (length == 0)
    remove_resume_record(path_from_utf8(local_path_));  // a record without bytes says nothing
  validator_ = record ? record->validator : std::string();
  record_total_ = record ? record->total : 0;
  record_read_ = record.has_value();
  record_written_ = false;
  downloading_ = true;
  message_.clear();
  outcome_ = DownloadOutcome::none;
  abort_requested_ = false;
  int32_t percent = 0;
  int64_t start = received_;

  // One start over per download: a server that keeps changing its file
  // ends the download instead of looping.
  bool started_over = false;
  // A partial begun from a file of another size than the one announced now
  // (another version published meanwhile) is not continued.
  if (record && expected_total_ > 0 && record->total != expected_total_) {
    if (!start_over(fd, start)) {
      set_outcome(DownloadOutcome::write_failed);
      finish(fd);
      return false;
    }
    started_over = true;
  }
  for (;;) {
    BlockOutcome outcome = transfer_block(fd, start, percent);
    if (outcome == BlockOutcome::start_over) {
      if (started_over || !start_over(fd, start)) {
        set_outcome(started_over ? DownloadOutcome::bad_block : DownloadOutcome::write_failed);
        outcome = BlockOutcome::end;
      } else {
        started_over = true;
        percent = 0;
        continue;
      }
    }
    if (outcome == BlockOutcome::next) continue;
    finish(fd);
    return outcome_ == DownloadOutcome::done;
  }
}

bool RangeDownloader::start_over(int fd, int64_t& start) {
  remove_resume_record(path_from_utf8(local_path_));
  validator_.clear();
  record_total_ = 0;
  record_read_ = false;
  record_written_ = false;
  if (!cut_download_file(fd, 0)) return false;
  received_ = 0;
  total_ = 0;
  start = 0;
  return true;
}

RangeDownloader::BlockOutcome RangeDownloader::transfer_block(int fd, int64_t& start,
                                                              int32_t& percent) {
  HttpRequest& rq = *request_;
  rq.open("GET", url_, true);
  rq.setRequestHeader("Referer", referer_);
  rq.setRequestHeader("Accept", "*/*");
  rq.setRequestHeader("User-Agent", kUserAgent);
  rq.setRequestHeader("Range", range_header_value(start, block_size_));
  rq.setRequestHeader("Content-Type", "application/octet-stream");
  rq.setRequestHeader("Pragma", "no-cache");
  rq.setRequestHeader("Cache-Control", "no-cache");
  // The partial file's validator asks the server for the rest only if the file
  // is still the same; within one download every answer's validator is
  // compared instead, which needs no header.
  const bool if_range = record_read_ && !validator_.empty();
  if (if_range) rq.setRequestHeader("If-Range", validator_);
  // A block never takes more than was asked for, and only a 206 body is read.
  rq.setBodyPolicy({static_cast<size_t>(block_size_), 206});
  rq.send();
  const int64_t t0 = uptime_();

  while (rq.readyState() != HttpRequest::kDone) {
    if (uptime_() - t0 > timeout_ms_) {
      rq.abort();
      set_outcome(DownloadOutcome::timed_out);
      return BlockOutcome::stopped;
    }
    if (abort_requested_) {
      set_outcome(DownloadOutcome::cancelled);
      return BlockOutcome::stopped;
    }
    rq.waitForResponse(1);
  }

  BlockDecision decision = decide_block(rq.status(), rq.transferEnd(), abort_requested_, if_range);
  if (decision.action == BlockAction::end && rq.status() == 416)
    decision = decide_unsatisfiable(unsatisfiable_size(rq.getResponseHeader("Content-Range")),
                                    start, expected_total_);
  switch (decision.action) {
    case BlockAction::start_over: return BlockOutcome::start_over;
    case BlockAction::end:
      set_outcome(decision.outcome, rq.statusText());
      return decision.outcome == DownloadOutcome::cancelled ? BlockOutcome::stopped
                                                            : BlockOutcome::end;
    case BlockAction::keep_head: {
      const BlockOutcome kept = keep_cut_off_block(
          fd, rq.getResponseHeader("Content-Range"), rq.responseBody(), start,
          block_validator(rq.getResponseHeader("ETag"), rq.getResponseHeader("Last-Modified")));
      if (decision.outcome != DownloadOutcome::cancelled) return kept;
      set_outcome(DownloadOutcome::cancelled);  // whatever became of the head, the user stopped it
      return BlockOutcome::stopped;
    }
    case BlockAction::write_block: break;
  }

  const std::string& body = rq.responseBody();
  const std::string content_range = rq.getResponseHeader("Content-Range");
  switch (check_block(content_range, start, total_, static_cast<int64_t>(body.size()))) {
    case BlockCheck::ok: break;
    case BlockCheck::unknown_length:
      set_outcome(DownloadOutcome::unknown_length);
      return BlockOutcome::end;
    default: set_outcome(DownloadOutcome::bad_block); return BlockOutcome::end;
  }
  const ContentRange range = parse_content_range(content_range);
  if (expected_total_ > 0 && range.total != expected_total_) {
    set_outcome(DownloadOutcome::bad_block);  // not the file that was announced
    return BlockOutcome::end;
  }
  if (range.total > std::numeric_limits<int32_t>::max()) {
    set_outcome(DownloadOutcome::unknown_length);  // beyond what a signed 32-bit size can hold
    return BlockOutcome::end;
  }
  // The same remote file as the one the local file was begun from, or else a
  // new start; a first block names the file for the next download.
  const std::string validator =
      block_validator(rq.getResponseHeader("ETag"), rq.getResponseHeader("Last-Modified"));
  if (!validator_.empty() && (validator != validator_ || range.total != record_total_))
    return BlockOutcome::start_over;
  remember_remote_file(validator, range.total);
  if (!append_block(fd, body, start)) return BlockOutcome::end;
  if (total_ == 0) total_ = static_cast<int32_t>(range.total);
  int64_t received = static_cast<int64_t>(received_) + (range.last - start + 1);
  if (received > total_) received = total_;
  received_ = static_cast<int32_t>(received);
  percent = percent_of(received_, total_);
  start = range.last + 1;
  const int32_t speed = speed_kb_per_s(block_size_, uptime_() - t0);
  if (on_progress_) on_progress_(local_path_, total_, speed, percent);
  if (received_ == total_) {
    set_outcome(DownloadOutcome::done);
    return BlockOutcome::end;
  }
  if (abort_requested_) {
    set_outcome(DownloadOutcome::cancelled);
    return BlockOutcome::end;
  }
  return BlockOutcome::next;
}

bool RangeDownloader::append_block(int fd, const std::string& body, int64_t start) {
  if (write_download_file(fd, body)) return true;
  // Leave the file as it was before this block.
  (void)cut_download_file(fd, start);
  set_outcome(DownloadOutcome::write_failed);
  return false;
}

RangeDownloader::BlockOutcome RangeDownloader::keep_cut_off_block(int fd,
                                                                  const std::string& content_range,
                                                                  const std::string& body,
                                                                  int64_t start,
                                                                  const std::string& validator) {
  // What arrived is kept when it is the head of the block that was asked for.
  const ContentRange range = parse_content_range(content_range);
  const int64_t announced =
      range.last >= start ? range.last - start : -1;  // length - 1, without overflow
  const BlockCheck check = announced < 0
                               ? BlockCheck::wrong_length
                               : check_block(content_range, start, total_,
                                             std::min<int64_t>(announced, block_size_ - 1) + 1);
  if (check != BlockCheck::ok || range.total > std::numeric_limits<int32_t>::max() ||
      static_cast<int64_t>(body.size()) > announced) {
    set_outcome(check == BlockCheck::unknown_length ? DownloadOutcome::unknown_length
                                                    : DownloadOutcome::bad_block);
    return BlockOutcome::end;
  }
  if (!validator_.empty() && (validator != validator_ || range.total != record_total_))
    return BlockOutcome::start_over;
  remember_remote_file(validator, range.total);
  if (!append_block(fd, body, start)) return BlockOutcome::end;
  if (total_ == 0) total_ = static_cast<int32_t>(range.total);
  received_ = static_cast<int32_t>(
      std::min<int64_t>(received_ + static_cast<int64_t>(body.size()), total_));
  set_outcome(DownloadOutcome::cut_off);
  return BlockOutcome::end;
}

void RangeDownloader::remember_remote_file(const std::string& validator, int64_t total) {
  // A server without validators gives nothing to keep: a later download then
  // continues unchecked, and the check of the finished file decides.
  if (!validator_.empty() || validator.empty()) return;
  // Checked against every later block of this download at once, and written
  // beside the file before the block's first byte is: a download ended in
  // any way (a kill included) leaves a record of what its bytes came from.
  validator_ = validator;
  record_total_ = total;
  record_written_ =
      write_resume_record(path_from_utf8(local_path_), {validator_, record_total_}).ok();
}

void RangeDownloader::finish(int fd) {
  // A download that ends with nothing in the file leaves no empty file; a
  // finished one needs no record.
  if (outcome_ == DownloadOutcome::done) {
    if (record_read_ || record_written_) remove_resume_record(path_from_utf8(local_path_));
  } else if (download_file_length(fd) == 0) {
    close_download_file(fd);
    fd = -1;
    remove_download_file(local_path_);
    remove_resume_record(path_from_utf8(local_path_));
  }
  // A partial file keeps the record written before its first new byte.
  record_written_ = false;
  if (fd >= 0) close_download_file(fd);
  report_completion();
  reset_progress();
}

}  // namespace numsieve::online
