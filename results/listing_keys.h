#pragma once
// The classes of a classified report listing: for each classification but
// 常规, the heading prefix, the key texts in report order, and the class of a
// number text by the engine's digit properties digit_sum, sum_tail, span,
// parity_ratio and big_small_ratio (which read a bad character as digit 0, so
// every text lands in a valid class).

#include <array>
#include <cstddef>
#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::results {

inline constexpr std::size_t kMaxListingClasses = 28;  // digit sums 0..27

struct ListingKeys {
  panel::Classification classification;
  std::string_view prefix;  // "和值", "和尾", "跨度", "奇偶比为", "大小比为"
  std::array<std::string_view, kMaxListingClasses> names{};  // key texts in report order
  std::size_t count = 0;                                     // used entries of `names`

  // Index into `names` of the class of `number`.
  int class_of(std::string_view number) const;
};

// Not meaningful for Classification::regular (count is then 0).
ListingKeys listing_keys(panel::Classification c);

}  // namespace numsieve::results
