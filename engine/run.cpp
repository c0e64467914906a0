#include "engine/run.h"

#include <bitset>
#include <climits>

#include "engine/digit_properties.h"
#include "engine/inputs.h"
#include "engine/property_codes.h"
#include "engine/run_plan.h"

namespace numsieve::engine {
namespace {

using panel::NumberType;
using panel::PanelState;

// Every three-digit number written somewhere in the text: a number is a
// substring of the single-exclusion box exactly when one of these windows
// equals it (a multi-byte character holds no ASCII digit).
std::bitset<1000> numbers_in_text(std::string_view text) {
  std::bitset<1000> found;
  int run = 0, value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      run = value = 0;
      continue;
    }
    value = (value * 10 + (c - '0')) % 1000;
    if (++run >= 3) found.set(std::size_t(value));
  }
  return found;
}

// Kinds the type admits (KindBit set), and whether it keeps one arrangement
// per group number.
struct TypeRule {
  std::uint8_t kinds;
  bool per_group;
};
TypeRule type_rule(NumberType t) {
  switch (t) {
    case NumberType::direct: return {kLeopard | kTrio | kSix, false};
    case NumberType::group6_direct: return {kSix, false};
    case NumberType::group3_direct: return {kTrio, false};
    case NumberType::group: return {kTrio | kSix, true};
    case NumberType::group6_group: return {kSix, true};
    case NumberType::group3_group: return {kTrio, true};
  }
  return {kLeopard | kTrio | kSix, false};
}

template <typename T>
void trim(std::vector<T>& list, int pick_count, panel::RandomSource& random) {
  const std::size_t keep = pick_count < 0 ? 0 : std::size_t(pick_count);
  while (list.size() > keep) {
    const int position = random.uniform(1, int(list.size()));
    list.erase(list.begin() + (position - 1));
  }
}

}  // namespace

int read_pick_count(std::string_view text) {
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return int(n);
}

void trim_to_pick_count(std::vector<std::string>& result_list, int pick_count,
                        panel::RandomSource& random) {
  trim(result_list, pick_count, random);
}

Selection run_selection(const PanelState& state, panel::RandomSource& random) {
  const std::vector<int> candidates = build_candidate_values(state);
  const RunPlan plan(state);
  const TypeRule rule = type_rule(state.type);
  const std::bitset<1000> excluded = numbers_in_text(state.single);
  const auto& codes = number_codes();

  std::bitset<1000> accepted_forms;
  std::vector<int> result;
  result.reserve(candidates.size());
  for (int v : candidates) {
    const NumberCodes& n = codes[std::size_t(v)];
    if (!(n.kind & rule.kinds)) continue;
    if (rule.per_group && accepted_forms.test(n.sorted)) continue;
    if (!plan.passes(v)) continue;
    const int form = rule.per_group ? n.sorted : v;
    accepted_forms.set(std::size_t(form));
    if (!excluded.test(std::size_t(form))) result.push_back(form);
  }
  if (state.random_pick) trim(result, read_pick_count(state.pick_count), random);

  Selection out;
  out.result_list.reserve(result.size());
  for (int v : result) out.result_list.push_back(number_text(v));
  out.boxes = normalised_boxes(state);
  return out;
}

panel::DigitBoxes normalised_boxes(const PanelState& state) {
  panel::DigitBoxes b = state.digit_boxes();
  b.digits = normalise_digit_box(b.digits);
  b.banker = normalise_digit_box(b.banker);
  b.drag = normalise_digit_box(b.drag);
  if (state.exclude)
    for (std::string& box : b.compound) box = normalise_digit_box(box);
  return b;
}

}  // namespace numsieve::engine
