/*
 * Assigns number texts to the classes of a report listing and supplies the heading texts for those
 * classes. listing_keys fills in a prefix and the key texts for one classification, and class_of
 * returns an index into those same texts, so compute_class and the two key tables must keep one
 * order. Lookups go through a table shared by all callers and filled on first use; a text without
 * a table value is classified directly.
 */
#include "results/listing_keys.h"

#include <algorithm>
#include <cstdint>

#include "engine/digit_properties.h"

namespace numsieve::results {
namespace {

// Position equals value, so a digit sum, sum tail or span serves directly as the index. Tails and
// spans use just the first ten entries.
constexpr std::array<std::string_view, kMaxListingClasses> kNumbers = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
    "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"};
constexpr std::array<std::string_view, 4> kRatios = {"3:0", "2:1", "1:2", "0:3"};

// "3:0" -> 0, "2:1" -> 1, "1:2" -> 2, "0:3" -> 3: the key order of the ratio
// classes is descending in the first count.
int ratio_index(std::string_view ratio) { return 3 - (ratio[0] - '0'); }

// The class by the engine's digit properties.
int compute_class(panel::Classification c, std::string_view number) {
  using panel::Classification;
  switch (c) {
    case Classification::digit_sum: return engine::digit_sum(number);
    case Classification::sum_tail: return engine::sum_tail(number);
    case Classification::span: return engine::span(number);
    case Classification::parity_ratio: return ratio_index(engine::parity_ratio(number));
    case Classification::big_small_ratio: return ratio_index(engine::big_small_ratio(number));
    case Classification::regular: break;
  }
  return 0;
}

// The classes of 000..999 under every classification, computed once from the
// engine's properties: a report classifies up to 1,000 numbers and must stay
// well under a tenth of a millisecond.
using ClassTable = std::array<std::array<std::uint8_t, 1000>, 6>;
const ClassTable& class_table() {
  // The static is initialised once, on the first call, even when several threads arrive together.
  static const ClassTable table = [] {
    ClassTable t{};
    for (std::size_t c = 0; c < t.size(); ++c)
      for (int v = 0; v < 1000; ++v)
        t[c][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(
            compute_class(static_cast<panel::Classification>(c), engine::number_text(v)));
    return t;
  }();
  return table;
}

}  // namespace

// A negative value means the text has no table row, so its class is computed from the digits. With
// digit_sum, "123" gives 6, and names[6] is "6".
int ListingKeys::class_of(std::string_view number) const {
  const int v = engine::number_value(number);
  if (v < 0) return compute_class(classification, number);
  return class_table()[static_cast<std::size_t>(classification)][static_cast<std::size_t>(v)];
}

ListingKeys listing_keys(panel::Classification c) {
  using panel::Classification;
  ListingKeys k{c, {}, {}, 0};
  auto take = [&k](auto begin, std::size_t n) {
    std::copy_n(begin, n, k.names.begin());
    k.count = n;
  };
  switch (c) {
    case Classification::digit_sum:
      k.prefix = "和值";
      take(kNumbers.begin(), 28);
      break;
    case Classification::sum_tail:
      k.prefix = "和尾";
      take(kNumbers.begin(), 10);
      break;
    case Classification::span:
      k.prefix = "跨度";
      take(kNumbers.begin(), 10);
      break;
    case Classification::parity_ratio:
      k.prefix = "奇偶比为";
      take(kRatios.begin(), 4);
      break;
    case Classification::big_small_ratio:
      k.prefix = "大小比为";
      take(kRatios.begin(), 4);
      break;
    case Classification::regular: break;
  }
  return k;
}

}  // namespace numsieve::results
