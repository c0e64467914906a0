// Whole-file fetch: one HTTP GET of an address into memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace numsieve::online {

struct FetchOptions {
  long connect_timeout_ms = 10000;
  long total_timeout_ms = 120000;
  // A body larger than this counts as a failed transfer.
  int64_t max_bytes = int64_t{512} * 1024 * 1024;
};

// Returns the body of the answer, or empty bytes when the transfer fails
// (no connection, time-out, too large, an address that is not http/https).
// Like the system facility it stands in for, it returns the body of any
// HTTP answer, error pages included: the caller sees no status and no
// headers, and judges the bytes (the daily check looks for the server's
// not-found page).
std::string fetch(const std::string& url, const FetchOptions& options = {});

// The fetch as a replaceable function, for callers that tests feed.
using Fetcher = std::function<std::string(const std::string& url)>;

}  // namespace numsieve::online
