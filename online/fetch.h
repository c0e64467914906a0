// Whole-file fetch: one HTTP GET of an address into memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"

namespace numsieve::online {

struct FetchOptions {
  long connect_timeout_ms = 10000;
  long total_timeout_ms = 120000;
  // A body larger than this fails the transfer (curl's own limit refuses an
  // announced length past it before a byte is read).
  int64_t max_bytes = int64_t{512} * 1024 * 1024;
  // When set and it becomes true, the transfer stops within about 100 ms.
  const std::atomic<bool>* stop = nullptr;
};

// The body of the answer, or a network error when the transfer fails (no
// connection, time-out, stopped, too large, out of memory, an address that is
// not http/https). Like the system facility it stands in for, it returns the
// body of any HTTP answer, error pages included: the caller sees no status and
// no headers, and judges the bytes (the daily check looks for the server's
// not-found page).
Result<std::string> fetch(const std::string& url, const FetchOptions& options = {});

// The fetch as a replaceable function, for callers that tests feed. `stop`
// turns true when the caller no longer wants the answer.
using Fetcher =
    std::function<Result<std::string>(const std::string& url, const std::atomic<bool>& stop)>;

// fetch() with default options and the caller's stop flag.
Fetcher default_fetcher();

}  // namespace numsieve::online
