// RangeDownloader: a resumable downloader that fetches a remote file block by
// block with HTTP Range requests and appends each block to a local file.
//
// Use: initialise(), set_address(), set_local_file(), set_block_size(),
// download(). download() blocks its thread and calls both callbacks on it.
// cancel() may come from any thread while download() waits; it is the only
// member that may. An existing local file is taken for an earlier partial
// download and continued; when the record beside it (resume_record.h) names
// the remote file's validator, it goes with every request as If-Range, and a
// remote file that has changed (a 200 to that request, another validator or
// another size) makes the download start over at 0. A local file longer than
// the remote one is never "complete". A download that ends without a byte in
// a file it created leaves no file behind.
//
// Every transfer ends with a DownloadOutcome, handed to the completion
// callback in a DownloadReport with the last HTTP status; nothing is thrown.
// `message` keeps the outcome's text for logs and tests (for server_status
// the server's reason phrase, made printable); what the user reads is
// chinese(report), never the server's words. A 206 block is written only
// after its Content-Range and body length have been checked against the
// request, so a wrong block never reaches the file.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "online/download_outcome.h"
#include "online/http_request.h"

namespace numsieve::online {

// (local path, total bytes, speed in KB/s, percent 0-100)
using ProgressCallback = std::function<void(const std::string&, int32_t, int32_t, int32_t)>;
// How the transfer ended: the outcome, the last HTTP status, the percent held.
using CompletionCallback = std::function<void(const DownloadReport&)>;

// Milliseconds since some fixed point; the transfer measures block time-outs
// and speed with it. Tests pass a faster clock.
using UptimeMs = std::function<int64_t()>;
int64_t system_uptime_ms();

class RangeDownloader {
 public:
  static constexpr int32_t kDefaultBlockSize = 10240;
  inline static const char* const kUserAgent = "Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)";

  // `factory` makes the request object in initialise(); `uptime` is the clock.
  explicit RangeDownloader(HttpRequestFactory factory = make_curl_http_request,
                           UptimeMs uptime = system_uptime_ms);
  ~RangeDownloader();
  RangeDownloader(const RangeDownloader&) = delete;
  RangeDownloader& operator=(const RangeDownloader&) = delete;

  // Cancels, drops the request object and returns every field to zero/empty.
  void release();
  // Only when neither initialised nor downloading; false otherwise, and when
  // no request object can be made.
  bool initialise(ProgressCallback on_progress, CompletionCallback on_complete);
  // Kilobytes per block (0 counts as 4); only when initialised and idle.
  void set_block_size(uint8_t kilobytes);
  void set_address(const std::string& url, const std::string& referer);
  bool set_local_file(const std::string& path);
  // The size the remote file must have (from a signed description of it);
  // a block naming another size is refused. 0: any size. Only when idle.
  void set_expected_total(int64_t total);
  // The transfer; true exactly when it ends with DownloadOutcome::done.
  bool download();
  void reset_progress();
  void report_completion();
  // Only while downloading: stops the transfer at its next wait step.
  void cancel();

  // Read-only views of the fields, for callers and tests.
  bool initialised() const { return initialised_; }
  bool downloading() const { return downloading_; }
  const std::string& url() const { return url_; }
  const std::string& referer() const { return referer_; }
  int32_t timeout_ms() const { return timeout_ms_; }
  const std::string& message() const { return message_; }
  DownloadOutcome outcome() const { return outcome_; }
  const std::string& local_path() const { return local_path_; }
  int32_t received() const { return received_; }
  int32_t total() const { return total_; }
  int32_t block_size() const { return block_size_; }
  bool abort_requested() const { return abort_requested_.load(); }

 private:
  // next: ask for the next block; end: the transfer is over (message set);
  // stopped: time-out or cancel while waiting for a block.
  enum class BlockOutcome { next, end, stopped, start_over };
  BlockOutcome transfer_block(int fd, int64_t& start, int32_t& percent);
  // Appends a checked block's bytes at `start`; on a failed write the file is
  // cut back to `start`, the outcome set to write_failed, and false returned.
  bool append_block(int fd, const std::string& body, int64_t start);
  BlockOutcome keep_cut_off_block(int fd, const std::string& content_range, const std::string& body,
                                  int64_t start, const std::string& validator);
  // Takes the remote file's validator when the local file has none yet.
  void remember_remote_file(const std::string& validator, int64_t total);
  // Sets outcome_ and message_ (the reason phrase, made printable, for
  // server_status).
  void set_outcome(DownloadOutcome outcome, const std::string& server_text = {});
  void finish(int fd);
  // Empties the local file and forgets its record, for a download from 0.
  bool start_over(int fd, int64_t& start);

  HttpRequestFactory factory_;
  UptimeMs uptime_;

  std::unique_ptr<HttpRequest> request_;
  bool initialised_ = false;
  std::string url_;
  std::string referer_;
  int32_t timeout_ms_ = 0;
  std::string message_;
  DownloadOutcome outcome_ = DownloadOutcome::none;
  std::string local_path_;
  std::atomic<bool> downloading_{false};
  int32_t received_ = 0;
  ProgressCallback on_progress_;
  CompletionCallback on_complete_;
  int32_t total_ = 0;
  std::atomic<bool> abort_requested_{false};
  int32_t block_size_ = 0;
  // The remote file the local one was begun from (empty validator: unknown).
  std::string validator_;
  int64_t record_total_ = 0;
  int64_t expected_total_ = 0;
  bool record_read_ = false;     // a record lay beside the file at the start
  bool record_written_ = false;  // validator_ was learnt and written in this download
};

}  // namespace numsieve::online
