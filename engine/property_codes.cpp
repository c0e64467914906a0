/*
 * Reduces each property of a three-digit number to a small integer code and maps such codes back
 * to caption texts. compute_code does the classification, code_count gives the size of each code
 * range, and code_text reads the matching text table, so the numbering in all three has to agree.
 * number_codes runs compute_code once for each of the 1000 numbers and adds bit masks for digits,
 * digit pairs and pair values. Both the text tables and the number table are built on first use
 * and stay constant afterwards.
 */
#include "engine/property_codes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace numsieve::engine {
namespace {

// Reaches 27 because that is the largest digit sum, 9 + 9 + 9. Properties whose code is the value
// itself share this table.
constexpr std::array<std::string_view, 28> kDecimal = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
    "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"};

// Indexed by the repeated digit, so code 0 stands both for a 组三 with two zeros and for a number
// that is no 组三.
constexpr std::array<std::string_view, 10> kDoubled = {"00", "11", "22", "33", "44",
                                                       "55", "66", "77", "88", "99"};

// Three-class patterns: 9a + 3b + c, each class 0..2.
constexpr std::array<std::string_view, 3> kSizeChars = {"小", "中", "大"};
// Two-class patterns: bit 2 for d1, bit 1 for d2, bit 0 for d3; 1 = first class.
constexpr std::array<std::string_view, 2> kParityChars = {"偶", "奇"};
constexpr std::array<std::string_view, 2> kBigSmallChars = {"小", "大"};
constexpr std::array<std::string_view, 2> kPrimeChars = {"合", "质"};

constexpr std::array<std::string_view, 3> kConsecutiveKinds = {"无连", "连号", "三连"};
constexpr std::array<std::string_view, 2> kTrioFeatures = {"单号大", "复号大"};
// The index is the code that rank_code returns, so reordering entries changes codes. 平 has to stay
// at 12, which rank_code returns without searching.
constexpr std::array<std::string_view, 13> kRankPatterns = {
    "高中低", "高低中", "中高低", "中低高", "低高中", "低中高", "高高低",
    "高低高", "低高高", "低低高", "低高低", "高低低", "平"};
constexpr std::string_view kNone = "lll";  // equals no caption
// Listed by code, which differs from the search order in neighbours: 百个 has code 2 but is tried
// before 十个.
constexpr std::array<std::string_view, 4> kConsecutivePositions = {"百十", "十个", "百个", kNone};
constexpr std::array<std::string_view, 3> kConsecutiveOrders = {"高低", "低高", kNone};

int mod3_class(int d) { return d % 3; }
// Index into kSizeChars: 0 to 2 is 小, 3 to 6 is 中, 7 to 9 is 大.
int size_index(int d) { return d <= 2 ? 0 : d <= 6 ? 1 : 2; }
bool is_odd(int d) { return d % 2 == 1; }
bool is_big(int d) { return d >= 5; }
// 1 belongs to the 质 class here, while 0 falls into 合.
bool is_prime(int d) { return d == 1 || d == 2 || d == 3 || d == 5 || d == 7; }

struct Sorted {
  int s1, s2, s3;
};
Sorted sort3(Digits d) {
  std::array<int, 3> a = {d.d1, d.d2, d.d3};
  std::sort(a.begin(), a.end());
  return {a[0], a[1], a[2]};
}

int kind_bit(Digits d) {
  // Has to come before the pair test, because three equal digits would satisfy that one too.
  if (d.d1 == d.d2 && d.d2 == d.d3) return kLeopard;
  if (d.d1 == d.d2 || d.d2 == d.d3 || d.d1 == d.d3) return kTrio;
  return kSix;
}

// Ratio code k0 * 4 + k1 (k2 = 3 - k0 - k1).
int ratio3_code(int k0, int k1) { return k0 * 4 + k1; }

// For parity, 385 gives 4 for the odd 3, nothing for 8 and 1 for the odd 5, so code 5, which reads
// 奇偶奇.
template <typename Pred>
int pattern2_code(Digits d, Pred first_class) {
  return (first_class(d.d1) ? 4 : 0) | (first_class(d.d2) ? 2 : 0) | (first_class(d.d3) ? 1 : 0);
}
template <typename Pred>
int count_of(Digits d, Pred first_class) {
  return int(first_class(d.d1)) + int(first_class(d.d2)) + int(first_class(d.d3));
}

// Returns 2 for three digits in a row, 1 for at least one neighbouring pair and 0 otherwise. It
// works on the gaps between the sorted digits, so the order in the number plays no part.
int consecutive_kind_code(Digits d) {
  const Sorted s = sort3(d);
  const int a = s.s2 - s.s1, b = s.s3 - s.s2, c = s.s3 - s.s1;
  const bool is_089 = s.s1 == 0 && s.s2 == 8 && s.s3 == 9;
  // The two wrapped runs need tests of their own: 089 is named outright, and 019 is caught by a
  // first gap of 1 with an outer gap of 9.
  if (is_089 || (a == 1 && b == 1) || (a == 1 && c == 9)) return 2;
  // A gap of 9 is only possible between 0 and 9, so it marks the wrapped pair, as in 509.
  if (a == 1 || c == 1 || b == 1 || c == 9 || b == 9) return 1;
  return 0;
}

// For a 组三 the digit that occurs twice and the other one; "0" and "0"
// for any other number.
std::pair<int, int> repeated_and_single(Digits d) {
  if (kind_bit(d) != kTrio) return {0, 0};
  const Sorted s = sort3(d);
  // In sorted order the middle digit is always one of the equal two. 737 sorts to 377, giving 7
  // repeated and 3 single; 373 sorts to 337, giving 3 and 7.
  return {s.s2, s.s1 != s.s2 ? s.s1 : s.s3};
}

int rank_code(Digits d) {
  const int hi = std::max({d.d1, d.d2, d.d3});
  const int lo = std::min({d.d1, d.d2, d.d3});
  if (hi == lo) return 12;  // 平
  // With only two distinct digits each one is either largest or smallest, so 中 does not occur: 737
  // becomes 高低高, code 7.
  auto mark = [&](int v) -> std::string_view { return v == hi ? "高" : v == lo ? "低" : "中"; };
  std::string text;
  text.append(mark(d.d1)).append(mark(d.d2)).append(mark(d.d3));
  for (int i = 0; i < 12; ++i)
    if (kRankPatterns[static_cast<std::size_t>(i)] == text) return i;
  return 12;  // unreachable for three digits
}

// The first neighbouring pair (digits differing by 1 or 9) in the order
// 百十, 百个, 十个, of a 连号 number: {position code, first digit, second digit};
// position code 3 when there is none.
struct Neighbours {
  int position;
  int first;
  int second;
};
Neighbours neighbours(Digits d) {
  // Three in a row has kind 2 and so ends here as well: 123 has neighbouring digits but gets
  // position code 3.
  if (consecutive_kind_code(d) != 1) return {3, 0, 0};
  auto adjacent = [](int x, int y) {
    const int diff = x > y ? x - y : y - x;
    return diff == 1 || diff == 9;
  };
  if (adjacent(d.d1, d.d2)) return {0, d.d1, d.d2};
  // 192 arrives here, since 1 and 9 differ by 8 while 1 and 2 differ by 1; the result is {2, 1,
  // 2}.
  if (adjacent(d.d1, d.d3)) return {2, d.d1, d.d3};
  if (adjacent(d.d2, d.d3)) return {1, d.d2, d.d3};
  return {3, 0, 0};
}

// pair_a and pair_b give the two digits of a pair property. They rely on the enum listing the
// three pairs of a family consecutively as bs, sg, bg, with the bs entry passed as first_of_three.
int pair_a(Prop first_of_three, Prop p, Digits d) {
  switch (static_cast<int>(p) - static_cast<int>(first_of_three)) {
    case 0: return d.d1;   // 百十
    case 1: return d.d2;   // 十个
    default: return d.d1;  // 百个
  }
}
int pair_b(Prop first_of_three, Prop p, Digits d) {
  switch (static_cast<int>(p) - static_cast<int>(first_of_three)) {
    case 0: return d.d2;
    case 1: return d.d3;
    default: return d.d3;
  }
}

using TextTable = std::vector<std::string>;

// Undoes 9a + 3b + c: code 14 splits into 1, 1 and 2, which reads 中中大.
TextTable make_size_patterns() {
  TextTable t(27);
  for (int c = 0; c < 27; ++c)
    t[std::size_t(c)] = std::string(kSizeChars[std::size_t(c / 9)]) +
                        std::string(kSizeChars[std::size_t(c / 3 % 3)]) +
                        std::string(kSizeChars[std::size_t(c % 3)]);
  return t;
}
TextTable make_mod3_patterns() {
  TextTable t(27);
  for (int c = 0; c < 27; ++c)
    t[std::size_t(c)] = {char('0' + c / 9), char('0' + c / 3 % 3), char('0' + c % 3)};
  return t;
}
TextTable make_pattern2(const std::array<std::string_view, 2>& chars) {
  TextTable t(8);
  for (int c = 0; c < 8; ++c)
    t[std::size_t(c)] = std::string(chars[std::size_t(c >> 2 & 1)]) +
                        std::string(chars[std::size_t(c >> 1 & 1)]) +
                        std::string(chars[std::size_t(c & 1)]);
  return t;
}
// Only k0 + k1 <= 3 can occur, so 10 of the 16 slots are filled and the others, such as code 7 for
// k0 = 1 and k1 = 3, stay empty texts.
TextTable make_ratio3() {
  TextTable t(16);
  for (int k0 = 0; k0 <= 3; ++k0)
    for (int k1 = 0; k0 + k1 <= 3; ++k1)
      t[std::size_t(ratio3_code(k0, k1))] =
          value_text(k0) + ":" + value_text(k1) + ":" + value_text(3 - k0 - k1);
  return t;
}
// The code is the count of the first class, so code 2 reads "2:1".
TextTable make_ratio2() {
  TextTable t(4);
  for (int n = 0; n <= 3; ++n) t[std::size_t(n)] = value_text(n) + ":" + value_text(3 - n);
  return t;
}
// Bit 1 is the first digit of the pair and bit 0 the second, so code 2 reads 奇偶. Slot 4 is for
// numbers without a pair.
TextTable make_consecutive_parity() {
  TextTable t(5);
  for (int c = 0; c < 4; ++c)
    t[std::size_t(c)] = std::string(kParityChars[std::size_t(c >> 1)]) +
                        std::string(kParityChars[std::size_t(c & 1)]);
  t[4] = std::string(kNone);
  return t;
}

struct Tables {
  TextTable size_patterns = make_size_patterns();
  TextTable mod3_patterns = make_mod3_patterns();
  TextTable parity_patterns = make_pattern2(kParityChars);
  TextTable big_small_patterns = make_pattern2(kBigSmallChars);
  TextTable prime_patterns = make_pattern2(kPrimeChars);
  TextTable ratio3 = make_ratio3();
  TextTable ratio2 = make_ratio2();
  TextTable consecutive_parity = make_consecutive_parity();
};
// A function-local static is built once, even with concurrent first calls. The strings are not
// changed afterwards, so views into them stay valid.
const Tables& tables() {
  static const Tables t;
  return t;
}

// A code outside the table gives an empty view instead of an out-of-range read.
std::string_view at(const TextTable& t, int code) {
  return code >= 0 && std::size_t(code) < t.size() ? std::string_view(t[std::size_t(code)])
                                                   : std::string_view();
}
template <std::size_t N>
std::string_view at(const std::array<std::string_view, N>& t, int code) {
  return code >= 0 && std::size_t(code) < N ? t[std::size_t(code)] : std::string_view();
}

}  // namespace

// One more than the highest code of the property. For the three-part ratios the range has gaps, so
// a code below 16 need not belong to a real ratio. A property with a new code range needs its own
// case here, or code_text cuts it off at 10.
int code_count(Prop p) {
  switch (p) {
    case Prop::digit_sum: return 28;
    case Prop::mod3_pattern:
    case Prop::size_pattern: return 27;
    case Prop::mod3_ratio:
    case Prop::size_ratio: return 16;
    case Prop::parity_pattern:
    case Prop::big_small_pattern:
    case Prop::prime_pattern: return 8;
    case Prop::parity_ratio:
    case Prop::big_small_ratio:
    case Prop::prime_ratio: return 4;
    case Prop::consecutive_kind: return 3;
    case Prop::trio_feature: return 2;
    case Prop::rank_pattern: return 13;
    case Prop::consecutive_position: return 4;
    case Prop::consecutive_parity: return 5;
    case Prop::consecutive_order: return 3;
    case Prop::sum_bs:
    case Prop::sum_sg:
    case Prop::sum_bg: return 19;
    default: return 10;  // digits, tails, differences, trio digits
  }
}

// Codes outside the property's own range give an empty text, even where the shared table is
// longer: kDecimal has an entry 12, but a digit property ends at 9.
std::string_view code_text(Prop p, int code) {
  const Tables& t = tables();
  if (code < 0 || code >= code_count(p)) return {};
  switch (p) {
    case Prop::mod3_pattern: return at(t.mod3_patterns, code);
    case Prop::size_pattern: return at(t.size_patterns, code);
    case Prop::mod3_ratio:
    case Prop::size_ratio: return at(t.ratio3, code);
    case Prop::parity_pattern: return at(t.parity_patterns, code);
    case Prop::big_small_pattern: return at(t.big_small_patterns, code);
    case Prop::prime_pattern: return at(t.prime_patterns, code);
    case Prop::parity_ratio:
    case Prop::big_small_ratio:
    case Prop::prime_ratio: return at(t.ratio2, code);
    case Prop::consecutive_kind: return at(kConsecutiveKinds, code);
    case Prop::trio_pair: return at(kDoubled, code);
    case Prop::trio_feature: return at(kTrioFeatures, code);
    case Prop::rank_pattern: return at(kRankPatterns, code);
    case Prop::consecutive_position: return at(kConsecutivePositions, code);
    case Prop::consecutive_parity: return at(t.consecutive_parity, code);
    case Prop::consecutive_order: return at(kConsecutiveOrders, code);
    default: return at(kDecimal, code);
  }
}

// Expects digits 0..9; the result is then below code_count(p), which lets it index the tables
// directly.
int compute_code(Prop p, Digits d) {
  switch (p) {
    case Prop::hundreds: return d.d1;
    case Prop::tens: return d.d2;
    case Prop::units: return d.d3;
    case Prop::sum_tail: return (d.d1 + d.d2 + d.d3) % 10;
    case Prop::span: {
      const Sorted s = sort3(d);
      return s.s3 - s.s1;
    }
    case Prop::digit_sum: return d.d1 + d.d2 + d.d3;
    case Prop::mod3_pattern: return 9 * mod3_class(d.d1) + 3 * mod3_class(d.d2) + mod3_class(d.d3);
    // Counts remainders 0 and 1, the count of remainder 2 follows. 147 has remainder 1 three
    // times, so the code is 0 * 4 + 3 = 3 and the text "0:3:0".
    case Prop::mod3_ratio:
      return ratio3_code(count_of(d, [](int x) { return x % 3 == 0; }),
                         count_of(d, [](int x) { return x % 3 == 1; }));
    case Prop::size_pattern: return 9 * size_index(d.d1) + 3 * size_index(d.d2) + size_index(d.d3);
    case Prop::size_ratio:  // counts of 大, 中 (小 follows)
      return ratio3_code(count_of(d, [](int x) { return size_index(x) == 2; }),
                         count_of(d, [](int x) { return size_index(x) == 1; }));
    case Prop::parity_pattern: return pattern2_code(d, is_odd);
    case Prop::big_small_pattern: return pattern2_code(d, is_big);
    case Prop::prime_pattern: return pattern2_code(d, is_prime);
    case Prop::parity_ratio: return count_of(d, is_odd);
    case Prop::big_small_ratio: return count_of(d, is_big);
    case Prop::prime_ratio: return count_of(d, is_prime);
    case Prop::consecutive_kind: return consecutive_kind_code(d);
    case Prop::trio_pair: return repeated_and_single(d).first;
    case Prop::trio_single: return repeated_and_single(d).second;
    case Prop::trio_feature: {
      const auto [rep, single] = repeated_and_single(d);
      // A number that is no 组三 arrives with 0 and 0 and therefore gets code 1.
      return single > rep ? 0 : 1;
    }
    case Prop::rank_pattern: return rank_code(d);
    case Prop::consecutive_position: return neighbours(d).position;
    case Prop::consecutive_parity: {
      const Neighbours n = neighbours(d);
      if (n.position == 3) return 4;
      return (is_odd(n.first) ? 2 : 0) | (is_odd(n.second) ? 1 : 0);
    }
    case Prop::consecutive_order: {
      const Neighbours n = neighbours(d);
      if (n.position == 3) return 2;
      return n.second < n.first ? 0 : 1;
    }
    // The gap between the two smaller digits, unlike span, which takes the outer two: 952 sorts to
    // 259 and gives 3, while its span is 7.
    case Prop::spread: {
      const Sorted s = sort3(d);
      return s.s2 - s.s1;
    }
    case Prop::sum_tail_bs:
    case Prop::sum_tail_sg:
    case Prop::sum_tail_bg:
      // For 385 the bs pair gives 3 + 8 = 11, so the tail is 1.
      return (pair_a(Prop::sum_tail_bs, p, d) + pair_b(Prop::sum_tail_bs, p, d)) % 10;
    case Prop::diff_bs:
    case Prop::diff_sg:
    case Prop::diff_bg: {
      const int x = pair_a(Prop::diff_bs, p, d), y = pair_b(Prop::diff_bs, p, d);
      return x > y ? x - y : y - x;
    }
    case Prop::sum_bs:
    case Prop::sum_sg:
    case Prop::sum_bg: return pair_a(Prop::sum_bs, p, d) + pair_b(Prop::sum_bs, p, d);
    case Prop::count_: break;
  }
  return 0;
}

// Numbers the 45 pairs a < b from 0 to 44 without gaps: 0 and 1 give 0, 1 and 2 give 9, 8 and 9
// give 72 - 28 + 0 = 44. Equal, reversed or out-of-range digits give -1, which must not be used as
// a shift count.
int pair_index(int a, int b) {
  if (a < 0 || b > 9 || a >= b) return -1;
  // Pairs with a smaller first digit come first: a contributes 9 + 8 + ... .
  return a * 9 - a * (a - 1) / 2 + (b - a - 1);
}

// Indexed by the number itself, so callers must stay within 0..999. The lambda fills the table on
// the first call, and later calls return the same object.
const std::array<NumberCodes, 1000>& number_codes() {
  static const std::array<NumberCodes, 1000> table = [] {
    std::array<NumberCodes, 1000> t{};
    for (int v = 0; v < 1000; ++v) {
      const Digits d{v / 100, v / 10 % 10, v % 10};
      NumberCodes& n = t[std::size_t(v)];
      for (int p = 0; p < kPropCount; ++p)
        n.code[std::size_t(p)] = static_cast<std::uint8_t>(compute_code(static_cast<Prop>(p), d));
      n.kind = static_cast<std::uint8_t>(kind_bit(d));
      n.digit_mask = static_cast<std::uint16_t>((1u << d.d1) | (1u << d.d2) | (1u << d.d3));
      const Sorted s = sort3(d);
      n.sorted = static_cast<std::uint16_t>(s.s1 * 100 + s.s2 * 10 + s.s3);
      // One bit per pair of distinct digits in the number: 112 sets only the bit for 1 and 2, and
      // a 豹子 sets none. The 45 possible pairs need the 64-bit shift.
      n.pairs = 0;
      for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
          if ((n.digit_mask >> a & 1) && (n.digit_mask >> b & 1))
            n.pairs |= 1ull << pair_index(a, b);
      const std::array<std::array<Prop, 3>, 3> any = {{
          {Prop::sum_tail_bs, Prop::sum_tail_sg, Prop::sum_tail_bg},
          {Prop::diff_bs, Prop::diff_sg, Prop::diff_bg},
          {Prop::sum_bs, Prop::sum_sg, Prop::sum_bg},
      }};
      for (std::size_t g = 0; g < 3; ++g) {
        std::uint32_t bits = 0;
        // Merges the values of the three pairs and drops repeats. For 385 the sums are 11, 13 and
        // 8, so bits 8, 11 and 13 are set; the largest sum, 18, still fits 32 bits. This reads
        // n.code, so the codes have to be filled first.
        for (Prop p : any[g]) bits |= 1u << n.code[std::size_t(p)];
        n.any_pair_values[g] = bits;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace numsieve::engine
