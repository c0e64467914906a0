// Whole-file fetch: one HTTP GET of an address into memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"
#include "online/transfer_problem.h"

namespace numsieve::online {

struct FetchOptions {
  long connect_timeout_ms = 10000;
  long total_timeout_ms = 120000;
  // A body larger than this fails the transfer while it is received (curl's
  // own limit refuses an announced length past it before a byte is read).
  // Each kind of file has its own limit (size_limits.h).
  int64_t max_bytes = int64_t{512} * 1024 * 1024;
  // When set and it becomes true, the transfer stops within about 100 ms.
  const std::atomic<bool>* stop = nullptr;
};

// The body of a 200 answer, or an error when the transfer fails (no
// connection, time-out, stopped, too large, out of memory, an address that is
// not http/https) or the server answers anything but 200: an error page is
// never taken for the file asked for, and its body is not even read. Every
// error carries a TransferProblem (transfer_problem.h); a 404 fails with
// ErrorCode::not_found, every other failure with network.
Result<std::string> fetch(const std::string& url, const FetchOptions& options = {});

// The fetch as a replaceable function, for callers that tests feed: the
// address, the most bytes the caller takes for this kind of file, and `stop`,
// which turns true when the caller no longer wants the answer.
using Fetcher = std::function<Result<std::string>(const std::string& url, int64_t max_bytes,
                                                  const std::atomic<bool>& stop)>;

// fetch() with default time limits, the caller's size limit and stop flag.
Fetcher default_fetcher();

}  // namespace numsieve::online
