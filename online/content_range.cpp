/*
 * Builds the Range header for a block and judges the answer to it. check_block has
 * parse_content_range take the header apart, which reads its numbers through leading_digits, then
 * runs its tests in a fixed order and returns the first that fails. percent_of and speed_kb_per_s
 * reduce byte counts and times to whole numbers. The functions share no state, so the order of
 * calls is free.
 */
#include "online/content_range.h"

#include <limits>

namespace numsieve::online {

int64_t leading_digits(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const int d = c - '0';
    // Tested before multiplying, so the product cannot overflow: after 922337203685477580 a digit
    // 7 still fits exactly, while an 8 returns the maximum.
    if (value > (std::numeric_limits<int64_t>::max() - d) / 10)
      return std::numeric_limits<int64_t>::max();
    value = value * 10 + d;
  }
  return value;
}

std::string range_header_value(int64_t start, int64_t block_size) {
  return "bytes=" + std::to_string(start) + "-" + std::to_string(start + block_size - 1);
}

ContentRange parse_content_range(std::string_view value) {
  ContentRange r;
  if (const auto slash = value.rfind('/'); slash != std::string_view::npos)
    r.total = leading_digits(value.substr(slash + 1));
  const auto dash = value.rfind('-');
  if (dash == std::string_view::npos) return r;
  r.last = leading_digits(value.substr(dash + 1));
  size_t begin = dash;
  while (begin > 0 && value[begin - 1] >= '0' && value[begin - 1] <= '9') --begin;
  if (begin < dash) r.first = leading_digits(value.substr(begin, dash - begin));
  return r;
}

BlockCheck check_block(std::string_view content_range, int64_t start, int64_t known_total,
                       int64_t body_size) {
  if (content_range.empty()) return BlockCheck::unknown_length;
  const ContentRange r = parse_content_range(content_range);
  if (known_total == 0 && r.total <= 0) return BlockCheck::unknown_length;
  // A later block may say "*" for the size; a different number means the
  // remote file changed under the transfer.
  if (known_total != 0 && r.total > 0 && r.total != known_total) return BlockCheck::total_changed;
  const int64_t total = known_total != 0 ? known_total : r.total;
  if (!r.first || *r.first != start) return BlockCheck::wrong_start;
  // last - first is the length less one; written so that huge indexes
  // (saturated at INT64_MAX) cannot overflow.
  if (r.last < *r.first || body_size < 1 || r.last - *r.first != body_size - 1)
    return BlockCheck::wrong_length;
  // Indexes count from zero: in a file of 2000 bytes, 1999 is the highest last index that passes.
  if (r.last >= total) return BlockCheck::beyond_total;
  return BlockCheck::ok;
}

int32_t percent_of(int64_t received, int64_t total) {
  if (total <= 0) return 0;
  return static_cast<int32_t>(received * 100 / total);
}

int32_t speed_kb_per_s(int64_t block_size, int64_t elapsed_ms) {
  if (elapsed_ms < 1) elapsed_ms = 1;
  return static_cast<int32_t>(static_cast<double>(block_size) / 1.024 /
                              static_cast<double>(elapsed_ms));
}

}  // namespace numsieve::online
