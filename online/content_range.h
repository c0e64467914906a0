// Range / Content-Range arithmetic of the block downloader, as pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numsieve::online {

// Leading-digits parse: "123/456" reads 123, a text without leading digits
// reads 0. Saturates at INT64_MAX instead of overflowing.
int64_t leading_digits(std::string_view text);

// "bytes=<start>-<start + block_size - 1>".
std::string range_header_value(int64_t start, int64_t block_size);

// A Content-Range value "bytes <first>-<last>/<total>" taken apart leniently:
// `last` is the leading digits right after the last '-', `total` those right
// after the last '/' (0 for "*"), `first` the digits right before that '-'
// (nullopt when there are none).
struct ContentRange {
  std::optional<int64_t> first;
  int64_t last = 0;
  int64_t total = 0;
};
ContentRange parse_content_range(std::string_view value);

// Why a 206 block may not be written to the local file.
enum class BlockCheck {
  ok,
  unknown_length,  // header empty, or no positive total and none known yet
  wrong_start,     // the block does not begin where the local file ends
  wrong_length,    // body length differs from what the header announces
  beyond_total,    // last index at or past the size of the file
  total_changed,   // the remote size differs from the one seen earlier
};

// Checks a 206 answer for the block requested at `start` before anything is
// written. `known_total` is 0 until the first block has told the size.
BlockCheck check_block(std::string_view content_range, int64_t start, int64_t known_total,
                       int64_t body_size);

// received * 100 / total, truncated; 0 when total is 0. Computed in 64 bits
// so that files over 21 MB do not overflow.
int32_t percent_of(int64_t received, int64_t total);

// block_size / 1.024 / elapsed_ms, truncated: KB/s with the nominal block
// size. A block that arrives within the millisecond counts as 1 ms.
int32_t speed_kb_per_s(int64_t block_size, int64_t elapsed_ms);

}  // namespace numsieve::online
