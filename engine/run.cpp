#include "engine/run.h"

#include <array>
#include <bit>
#include <bitset>
#include <climits>

#include "engine/digit_properties.h"
#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "engine/property_codes.h"
#include "engine/run_plan.h"
#include "engine/screening.h"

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

static_assert(panel::kGroupCount <= 64, "a failed-group set is one 64-bit word");

// A number accepted by the run, and the groups it failed (容错 only).
struct Survivor {
  int form;
  std::uint64_t failed;
};

// The survivors of the run over `state` in order of acceptance, before the
// trim. With a tolerance k > 0, the candidate inputs, the type filter and the
// 复式排除 boxes stay strict; a number passes the condition groups when it
// fails at most k of them.
std::vector<Survivor> survivors(const PanelState& state) {
  const std::vector<int> candidates = build_candidate_values(state);
  const RunPlan plan(state);
  const TypeRule rule = type_rule(state.type);
  const std::bitset<1000> excluded = numbers_in_text(state.single);
  const auto& codes = number_codes();
  const int tolerance = state.tolerance < 0 ? 0 : state.tolerance;

  std::bitset<1000> accepted_forms;
  std::vector<Survivor> result;
  result.reserve(candidates.size());
  // 组选 types with 容错: where each accepted group number sits in `result`
  // (-1: it was dropped by the 单式排除 box). A group number is listed where
  // its first arrangement within the tolerance is, with the fewest failed
  // groups any of its arrangements has.
  std::array<std::int16_t, 1000> listed_at{};
  const bool refine = rule.per_group && tolerance > 0;
  for (int v : candidates) {
    const NumberCodes& n = codes[std::size_t(v)];
    if (!(n.kind & rule.kinds)) continue;
    if (rule.per_group && accepted_forms.test(n.sorted) &&
        (!refine || listed_at[n.sorted] < 0 ||
         result[std::size_t(listed_at[n.sorted])].failed == 0))
      continue;
    std::uint64_t failed = 0;
    if (tolerance == 0) {
      if (!plan.passes(v)) continue;
    } else {
      if (!plan.passes_ungrouped(v)) continue;
      const RunPlan::Failures f = plan.failures(v, tolerance);
      if (f.count > tolerance) continue;
      failed = f.groups;
    }
    const int form = rule.per_group ? n.sorted : v;
    if (refine && accepted_forms.test(std::size_t(form))) {
      std::uint64_t& listed = result[std::size_t(listed_at[std::size_t(form)])].failed;
      if (std::popcount(failed) < std::popcount(listed)) listed = failed;
      continue;
    }
    accepted_forms.set(std::size_t(form));
    if (excluded.test(std::size_t(form))) {
      listed_at[std::size_t(form)] = -1;
      continue;
    }
    listed_at[std::size_t(form)] = std::int16_t(result.size());
    result.push_back({form, failed});
  }
  return result;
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
  std::vector<Survivor> result = survivors(state);
  if (state.random_pick) trim(result, read_pick_count(state.pick_count), random);

  Selection out;
  out.result_list.reserve(result.size());
  for (const Survivor& v : result) out.result_list.push_back(number_text(v.form));
  if (state.tolerance > 0) {
    out.failed.reserve(result.size());
    for (const Survivor& v : result) out.failed.push_back(v.failed);
  }
  out.boxes = normalised_boxes(state);
  return out;
}

int live_count(const PanelState& state) { return int(survivors(state).size()); }

std::vector<panel::GroupId> tolerance_groups(const PanelState& state) {
  const RunPlan plan(state);
  const auto groups = plan.tested_groups();
  return {groups.begin(), groups.end()};
}

Screening screen_conditions(const PanelState& state) {
  const GroupMasks masks = group_masks(state);
  const std::vector<panel::GroupId> groups = tolerance_groups(state);
  const TypeRule rule = type_rule(state.type);
  const std::bitset<1000> excluded = numbers_in_text(state.single);
  const auto& codes = number_codes();

  std::bitset<1000> reaching, surviving;
  std::vector<std::bitset<1000>> passing(groups.size()), only(groups.size());
  for (int v : build_candidate_values(state)) {
    const NumberCodes& n = codes[std::size_t(v)];
    if (!(n.kind & rule.kinds) || !masks.inputs.test(std::size_t(v))) continue;
    const std::size_t form = rule.per_group ? n.sorted : std::size_t(v);
    if (excluded.test(form)) continue;
    reaching.set(form);
    int fails = 0;
    std::size_t last_failed = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (masks.passing(groups[i]).test(std::size_t(v))) {
        passing[i].set(form);
      } else {
        ++fails;
        last_failed = i;
      }
    }
    if (fails == 0) surviving.set(form);
    if (fails == 1) only[last_failed].set(form);
  }

  Screening out;
  out.candidates = int(reaching.count());
  out.survivors = int(surviving.count());
  for (std::size_t i = 0; i < groups.size(); ++i)
    out.groups.push_back({groups[i], int(reaching.count() - passing[i].count()),
                          int((only[i] & ~surviving).count())});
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
