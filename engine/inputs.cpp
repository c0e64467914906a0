#include "engine/inputs.h"

#include <array>
#include <bitset>
#include <memory>
#include <mutex>

#include "engine/digit_properties.h"
#include "engine/property_codes.h"

namespace numsieve::engine {
namespace {

using panel::Method;
using panel::PanelState;

// Plain range comparison keeps this defined for the bytes of multi-byte characters, which can be
// negative as char.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bit d set for each digit d of a normalised box.
unsigned digit_set(std::string_view digits) {
  // "135" sets bits 1, 3 and 5, which gives 2 + 8 + 32 = 42.
  unsigned set = 0;
  for (char c : digits)
    if (is_digit(c)) set |= 1u << (c - '0');
  return set;
}

// Every text xyz over `d` (x varies slowest), passing `keep`.
template <typename Keep>
std::vector<int> triples_over(const std::vector<int>& d, Keep keep) {
  // With distinct digits in d the result has no duplicates and at most 10 * 10 * 10 entries; an
  // empty d gives an empty list.
  std::vector<int> out;
  out.reserve(d.size() * d.size() * d.size());
  for (int x : d)
    for (int y : d)
      for (int z : d) {
        const int v = x * 100 + y * 10 + z;
        if (keep(v, x, y, z)) out.push_back(v);
      }
  return out;
}

std::vector<int> digits_list(std::string_view normalised) {
  std::vector<int> d;
  for (char c : normalised)
    if (is_digit(c)) d.push_back(c - '0');
  return d;
}

// Keeps triples that hold at least one drag digit, are no 豹子 and satisfy the position rule. With
// banker "1", drag "2" and position 0 that leaves 112, 121, 122, 211, 212 and 221; position 1
// leaves only 112, 121 and 122.
std::vector<int> banker_drag_candidates(const PanelState& s) {
  const std::string b = normalise_digit_box(s.banker);
  const std::string t = normalise_digit_box(s.drag);
  if (b.empty() || t.empty()) return {};
  if (s.position < 0 || s.position > 3) return {};  // no 位置 entry selected
  // B followed by T, each digit at its first occurrence.
  std::vector<int> d;
  unsigned seen = 0;
  for (int v : digits_list(b + t))
    if (!(seen >> v & 1)) {
      seen |= 1u << v;
      d.push_back(v);
    }
  const unsigned banker = digit_set(b), drag = digit_set(t);
  const int position = s.position;
  return triples_over(d, [&](int, int x, int y, int z) {
    const unsigned has = (1u << x) | (1u << y) | (1u << z);
    if (!(has & drag)) return false;
    if (x == y && y == z) return false;
    // Position 0 accepts a banker digit anywhere, 1 to 3 demand it in that place. The range check
    // above means default is reached only for 3.
    switch (position) {
      case 0: return (has & banker) != 0;
      case 1: return (banker >> x & 1) != 0;
      case 2: return (banker >> y & 1) != 0;
      default: return (banker >> z & 1) != 0;
    }
  });
}

// Steps 1 and 2 of the base-set parse: the numbers in order of first
// occurrence (with `intersect`, only those seen at least twice).
std::vector<int> base_numbers(std::string_view text, bool intersect) {
  std::array<int, 1000> count{};
  std::vector<int> order;
  int group = 0, len = 0;
  for (char c : text) {
    if (!is_digit(c)) {
      group = len = 0;
      continue;
    }
    group = group * 10 + (c - '0');
    if (++len == 3) {
      // Repeats still raise the count but keep their first place in the order. Counting is by
      // exact value, so "123 321 123" under intersect leaves only 123.
      if (count[std::size_t(group)]++ == 0) order.push_back(group);
      group = len = 0;
    }
  }
  if (!intersect) return order;
  std::vector<int> twice;
  for (int v : order)
    if (count[std::size_t(v)] >= 2) twice.push_back(v);
  return twice;
}

// The arrangements expand_to_straight lists, as values.
std::vector<int> expansion(int value) {
  // The order of the result depends on the sorted digits and not on the value passed in: 311 and
  // 131 both give 113, 311, 131.
  const NumberCodes& n = number_codes()[std::size_t(value)];
  const int x = n.sorted / 100, y = n.sorted / 10 % 10, z = n.sorted % 10;
  auto v = [](int a, int b, int c) { return a * 100 + b * 10 + c; };
  if (n.kind == kLeopard) return {value};
  if (n.kind == kTrio) {
    if (x == y) return {v(x, x, z), v(z, x, x), v(x, z, x)};
    return {v(y, x, y), v(y, y, x), v(x, y, y)};
  }
  return {v(x, y, z), v(x, z, y), v(y, x, z), v(y, z, x), v(z, x, y), v(z, y, x)};
}

// Step 3: one expansion per distinct group, in order.
std::vector<std::vector<int>> expansions(const std::vector<int>& numbers) {
  // Numbers with the same digits share one sorted key, so 123 and 321 expand once. Intersecting
  // happens earlier on exact values, so "123 321" with both switches on gives nothing.
  std::bitset<1000> seen;
  std::vector<std::vector<int>> out;
  for (int v : numbers) {
    const int key = number_codes()[std::size_t(v)].sorted;
    if (seen.test(std::size_t(key))) continue;
    seen.set(std::size_t(key));
    out.push_back(expansion(v));
  }
  return out;
}

// The numbers of the 大底 box, parsed once per text: a panel keeps its
// text while buttons are clicked, and every click asks for the live count.
// The text is immutable and shared (panel::SharedText), so the one it was
// parsed from is told by identity; holding a copy keeps it alive, and no
// other text can take its place unnoticed. Runs and the live count may ask
// from two threads at once.
std::shared_ptr<const std::vector<int>> parsed_base(const panel::SharedText& text, bool intersect,
                                                    bool to_straight) {
  struct Entry {
    panel::SharedText text;
    bool intersect = false;
    bool to_straight = false;
    std::shared_ptr<const std::vector<int>> values;
  };
  static std::mutex guard;
  static Entry last;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (last.values && last.text.same_text(text) && last.intersect == intersect &&
        last.to_straight == to_straight)
      return last.values;
  }
  auto values =
      std::make_shared<const std::vector<int>>(base_set_values(text, intersect, to_straight));
  const std::lock_guard<std::mutex> lock(guard);
  last = {text, intersect, to_straight, values};
  return values;
}

void append_number(std::string& out, int v) {
  out += number_text(v);
  out += ' ';
}

}  // namespace

std::string normalise_digit_box(std::string_view text) {
  unsigned set = 0;
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // One UTF-8 character: its lead byte and the continuation bytes that
    // actually follow it. A lead byte cut short (a stray byte, a broken
    // paste) is one character on its own and takes no digit with it.
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    set |= 1u << (is_digit(char(c)) ? c - '0' : 0);
    any = true;
    ++i;
    for (std::size_t k = 1;
         k < len && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k)
      ++i;
  }
  std::string out;
  if (!any) return out;
  for (int d = 0; d < 10; ++d)
    if (set >> d & 1) out += char('0' + d);
  return out;
}

std::vector<int> build_candidate_values(const PanelState& s) {
  switch (s.method) {
    case Method::positional: {
      std::vector<int> all(1000);
      for (int v = 0; v < 1000; ++v) all[std::size_t(v)] = v;
      return all;
    }
    case Method::free_digits: {
      const std::vector<int> d = digits_list(normalise_digit_box(s.digits));
      return triples_over(d, [](int, int, int, int) { return true; });
    }
    case Method::banker_drag: return banker_drag_candidates(s);
    case Method::base_set: return *parsed_base(s.base, s.intersect, s.to_straight);
  }
  return {};
}

std::vector<std::string> build_candidates(const PanelState& s) {
  std::vector<std::string> out;
  for (int v : build_candidate_values(s)) out.push_back(number_text(v));
  return out;
}

std::vector<int> base_set_values(std::string_view text, bool intersect, bool to_straight) {
  std::vector<int> numbers = base_numbers(text, intersect);
  if (!to_straight) return numbers;
  // Expansions of different groups never overlap, so the flattened list is free of duplicates.
  std::vector<int> flat;
  for (const auto& e : expansions(numbers)) flat.insert(flat.end(), e.begin(), e.end());
  return flat;
}

std::string parse_base_set(std::string_view text, bool intersect, bool to_straight) {
  const std::vector<int> numbers = base_numbers(text, intersect);
  std::string out;
  if (!to_straight) {
    // Three digits and one space per number.
    out.reserve(numbers.size() * 4);
    for (int v : numbers) append_number(out, v);
    return out;
  }
  for (const auto& e : expansions(numbers)) {
    for (int v : e) append_number(out, v);
    out += ' ';
  }
  return out;
}

std::string expand_to_straight(std::string_view number) {
  const Digits d = digits_of(number);
  std::string out;
  for (int v : expansion(d.d1 * 100 + d.d2 * 10 + d.d3)) append_number(out, v);
  return out;
}

// Continuation bytes have the bit form 10xxxxxx, so "和值" is 6 bytes but counts as 2.
std::size_t character_count(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace numsieve::engine
