#include "online/resumable_fetch.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>

#include "common/storage_problem.h"
#include "online/block_decision.h"
#include "online/content_range.h"
#include "online/curl_library.h"
#include "online/partial_file.h"
#include "online/resume_record.h"
#include "online/transfer_problem.h"

namespace numsieve::online {
namespace {

constexpr int kStopPollMs = 100;

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// What one answer is doing to the partial.
struct Transfer {
  const CurlFunctions& curl;
  PartialFile& partial;
  int64_t length = 0;
  int64_t asked_from = 0;  // the Range start (0: no Range)
  long status = 0;
  std::string content_range, etag, last_modified;
  bool body_started = false;
  bool discard = false;
  // When a byte of the answer last came (its headers or its body).
  std::chrono::steady_clock::time_point last_byte =
      std::chrono::steady_clock::now();  // a 416's page: read and dropped, the status decides
  enum class Stop { none, other_status, not_continued, too_large, write_failed } stop = Stop::none;
};

size_t on_header(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->last_byte = std::chrono::steady_clock::now();
  std::string_view line(data, size * n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    const auto sp = line.find(' ');
    t->status =
        sp == std::string_view::npos ? 0 : std::atol(std::string(line.substr(sp + 1)).c_str());
    t->content_range.clear();
    t->etag.clear();
    t->last_modified.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    const std::string_view name = line.substr(0, colon);
    if (value.size() > 256) return size * n;  // no validator or range is that long
    if (iequals(name, "Content-Range")) t->content_range = value;
    if (iequals(name, "ETag")) t->etag = value;
    if (iequals(name, "Last-Modified")) t->last_modified = value;
  }
  return size * n;
}

// The first byte of a 200 or 206 answer: whether it continues the partial,
// and the record of what the bytes come from, written before any is.
bool begin_body(Transfer& t) {
  t.body_started = true;
  if (t.status == 416) {
    t.discard = true;
    return true;
  }
  if (t.status == 206) {
    const ContentRange range = parse_content_range(t.content_range);
    if (t.asked_from == 0 || !range.first || *range.first != t.asked_from ||
        range.total != t.length) {
      t.stop = Transfer::Stop::not_continued;
      return false;
    }
  } else if (t.status == 200) {
    // The whole file: the server ignored the range, or its file has changed.
    if (!t.partial.restart()) {
      t.stop = Transfer::Stop::write_failed;
      return false;
    }
  } else {
    t.stop = Transfer::Stop::other_status;  // an error page is never taken for the file
    return false;
  }
  const std::string validator = block_validator(t.etag, t.last_modified);
  if (validator.empty())
    remove_resume_record(t.partial.path());
  else
    (void)write_resume_record(t.partial.path(), {validator, t.length});
  return true;
}

size_t on_body(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t len = size * n;
  t->last_byte = std::chrono::steady_clock::now();
  if (!t->body_started && !begin_body(*t)) return 0;
  if (t->discard) return len;
  // Never more than announced: whatever fits is kept, the rest refused.
  const int64_t room = t->length - t->partial.held();
  const size_t keep = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(len)));
  if (keep > 0 && !t->partial.append(data, keep)) {
    t->stop = Transfer::Stop::write_failed;
    return 0;
  }
  if (keep < len) {
    t->stop = Transfer::Stop::too_large;
    return 0;
  }
  return len;
}

struct Handles {
  const CurlFunctions& curl;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool attached = false;
  ~Handles() {
    if (attached) curl.multi_remove_handle(multi, easy);
    if (easy) curl.easy_cleanup(easy);
    if (multi) curl.multi_cleanup(multi);
    if (headers) curl.slist_free_all(headers);
  }
};

Error transfer(TransferFault fault, const std::string& url, int status = 0, int64_t limit = 0,
               int seconds = 0) {
  TransferProblem p;
  p.fault = fault;
  p.address = url;
  p.status = status;
  p.limit = limit;
  p.seconds = seconds;
  return transfer_error(std::move(p));
}

Result<Done> run(const std::string& url, PartialFile& partial, int64_t length,
                 const ResumableFetchOptions& options) {
  const CurlFunctions* curl = online::curl();
  if (!curl) {
    TransferProblem p;
    p.fault = TransferFault::no_library;
    p.detail = curl_load_error();
    return transfer_error(std::move(p));
  }
  std::optional<ResumeRecord> record =
      partial.held() > 0 ? read_resume_record(partial.path()) : std::nullopt;
  // Bytes of a file of another length (another version since) are not continued.
  if (partial.held() > length || (record && record->total != length)) {
    if (!partial.restart())
      return storage_error(StorageAction::write, partial.path().string(), errno);
    remove_resume_record(partial.path());
    record.reset();
  }
  if (partial.held() == length) {  // complete: the caller's check decides
    if (options.progress) options.progress(length, length);
    return Done{};
  }

  Handles h{*curl};
  h.multi = curl->multi_init();
  h.easy = curl->easy_init();
  if (!h.multi || !h.easy) return transfer(TransferFault::cannot_start, url);
  Transfer t{*curl, partial, length, partial.held()};
  if (t.asked_from > 0) {
    h.headers = curl->slist_append(h.headers,
                                   ("Range: bytes=" + std::to_string(t.asked_from) + "-").c_str());
    if (record)
      h.headers = curl->slist_append(h.headers, ("If-Range: " + record->validator).c_str());
  }
  curl->easy_setopt(h.easy, CURLOPT_URL, url.c_str());
  curl->easy_setopt(h.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
  if (h.headers) curl->easy_setopt(h.easy, CURLOPT_HTTPHEADER, h.headers);
  curl->easy_setopt(h.easy, CURLOPT_HEADERFUNCTION, &on_header);
  curl->easy_setopt(h.easy, CURLOPT_HEADERDATA, &t);
  curl->easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl->easy_setopt(h.easy, CURLOPT_WRITEDATA, &t);
  if (curl->multi_add_handle(h.multi, h.easy) != CURLM_OK)
    return transfer(TransferFault::cannot_start, url);
  h.attached = true;

  // No total limit: only a transfer that stalls (no byte for stall_seconds,
  // once connected) is given up.
  const auto stall = std::chrono::seconds(options.stall_seconds);
  CURLcode rc = CURLE_OK;
  int64_t told = -1;  // what progress was told last
  const auto tell = [&] {
    if (options.progress && partial.held() != told) options.progress(told = partial.held(), length);
  };
  for (bool finished = false; !finished;) {
    tell();
    if (options.stop && options.stop->load()) {
      (void)partial.flush();
      return transfer(TransferFault::stopped, url);
    }
    if (std::chrono::steady_clock::now() - t.last_byte > stall) {
      (void)partial.flush();
      return transfer(TransferFault::timed_out, url, 0, 0, static_cast<int>(options.stall_seconds));
    }
    int running = 0;
    if (curl->multi_perform(h.multi, &running) != CURLM_OK)
      return transfer(TransferFault::no_answer, url);
    int left = 0;
    while (CURLMsg* msg = curl->multi_info_read(h.multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == h.easy) {
        rc = msg->data.result;
        finished = true;
      }
    }
    if (!finished) curl->multi_poll(h.multi, nullptr, 0, kStopPollMs, nullptr);
  }
  tell();
  const bool flushed = partial.flush();
  if (t.status == 0) curl->easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &t.status);
  switch (t.stop) {
    case Transfer::Stop::none: break;
    case Transfer::Stop::other_status:
      return transfer(TransferFault::http_status, url, static_cast<int>(t.status));
    case Transfer::Stop::not_continued:  // a range that does not continue the partial
      return transfer(TransferFault::http_status, url, static_cast<int>(t.status));
    case Transfer::Stop::too_large: return transfer(TransferFault::too_large, url, 0, length);
    case Transfer::Stop::write_failed:
      return storage_error(StorageAction::write, partial.path().string(), errno);
  }
  if (t.status == 416) {
    // Nothing at or past what is held: complete when the server's file has
    // exactly the announced length and the partial holds all of it.
    const int64_t size = unsatisfiable_size(t.content_range);
    if (size == length && partial.held() == length) return Done{};
    return transfer(TransferFault::http_status, url, 416);
  }
  if (t.status != 200 && t.status != 206 && t.status != 0)
    return transfer(TransferFault::http_status, url, static_cast<int>(t.status));
  if (rc != CURLE_OK) {
    TransferProblem p;
    p.fault = transfer_fault(rc);
    p.address = url;
    p.english_reason = curl->easy_strerror(rc);
    return transfer_error(std::move(p));
  }
  if (!flushed) return storage_error(StorageAction::write, partial.path().string(), errno);
  // A whole answer: the partial holds what the server's file is.
  return Done{};
}

}  // namespace

Result<Done> fetch_resumable(const std::string& url, const std::filesystem::path& partial,
                             int64_t length, const ResumableFetchOptions& options) {
  PartialFile file;
  if (auto opened = file.open(partial); !opened) return opened.error();
  Result<Done> fetched = run(url, file, length, options);
  if (!fetched && file.held() == 0) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    remove_resume_record(partial);
  }
  return fetched;
}

ResumableFetcher default_resumable_fetcher(
    std::function<void(int64_t held, int64_t length)> progress) {
  return
      [progress = std::move(progress)](const std::string& url, const std::filesystem::path& partial,
                                       int64_t length, const std::atomic<bool>& stop) {
        ResumableFetchOptions options;
        options.stop = &stop;
        options.progress = progress;
        return fetch_resumable(url, partial, length, options);
      };
}

}  // namespace numsieve::online
