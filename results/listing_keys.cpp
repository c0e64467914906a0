#include "results/listing_keys.h"

#include <algorithm>

#include "engine/digit_properties.h"

namespace numsieve::results {
namespace {

constexpr std::array<std::string_view, kMaxListingClasses> kNumbers = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
    "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"};
constexpr std::array<std::string_view, 4> kRatios = {"3:0", "2:1", "1:2", "0:3"};

// "3:0" -> 0, "2:1" -> 1, "1:2" -> 2, "0:3" -> 3: the key order of the ratio
// classes is descending in the first count.
int ratio_index(std::string_view ratio) { return 3 - (ratio[0] - '0'); }

}  // namespace

int ListingKeys::class_of(std::string_view number) const {
  using panel::Classification;
  switch (classification) {
    case Classification::digit_sum: return engine::digit_sum(number);
    case Classification::sum_tail: return engine::sum_tail(number);
    case Classification::span: return engine::span(number);
    case Classification::parity_ratio: return ratio_index(engine::parity_ratio(number));
    case Classification::big_small_ratio: return ratio_index(engine::big_small_ratio(number));
    case Classification::regular: break;
  }
  return 0;
}

ListingKeys listing_keys(panel::Classification c) {
  using panel::Classification;
  ListingKeys k{c, {}, {}, 0};
  auto take = [&k](auto begin, std::size_t n) {
    std::copy_n(begin, n, k.names.begin());
    k.count = n;
  };
  switch (c) {
    case Classification::digit_sum: k.prefix = "和值"; take(kNumbers.begin(), 28); break;
    case Classification::sum_tail: k.prefix = "和尾"; take(kNumbers.begin(), 10); break;
    case Classification::span: k.prefix = "跨度"; take(kNumbers.begin(), 10); break;
    case Classification::parity_ratio: k.prefix = "奇偶比为"; take(kRatios.begin(), 4); break;
    case Classification::big_small_ratio: k.prefix = "大小比为"; take(kRatios.begin(), 4); break;
    case Classification::regular: break;
  }
  return k;
}

}  // namespace numsieve::results
