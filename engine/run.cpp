#include "engine/run.h"

#include <array>
#include <bit>
#include <bitset>
#include <climits>

#include "engine/digit_properties.h"
#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "engine/number_set.h"
#include "engine/property_codes.h"
#include "engine/run_plan.h"
#include "engine/screening.h"
#include "engine/tolerance_rule.h"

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

// With 容错: the numbers 0..999 whose failed groups the rule admits, and by
// tested group (in run order) the numbers passing it. The counts of failures
// in each range are kept bit-sliced (bit k of every number's count in one
// set of numbers), so the whole panel takes a few word operations a group.
struct Admission {
  std::bitset<1000> admitted;
  std::vector<std::bitset<1000>> passing;
  std::vector<std::uint64_t> bits;  // beside passing: the group's bit
};

Admission admission(const RunPlan& plan, const ToleranceRule& rule) {
  using Numbers = std::bitset<1000>;
  constexpr std::size_t kCountBits = 6;  // counts up to 63 >= kGroupCount
  Admission out;
  out.passing = plan.group_pass_sets();
  out.admitted.set();
  std::array<std::array<Numbers, kCountBits>, panel::kMaxToleranceSets> counts{};
  const auto groups = plan.tested_groups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    out.bits.push_back(panel::group_bit(groups[i]));
    const int range = rule.range_of[panel::index_of(groups[i])];
    if (range < 0) {
      out.admitted &= out.passing[i];
      continue;
    }
    Numbers carry = ~out.passing[i];
    for (Numbers& bit : counts[std::size_t(range)]) {
      const Numbers sum = bit ^ carry;
      carry &= bit;
      bit = sum;
      if (carry.none()) break;
    }
  }
  for (int r = 0; r < rule.count; ++r) {
    const auto& count = counts[std::size_t(r)];
    Numbers in_range;
    for (int n = rule.ranges[std::size_t(r)].min; n <= rule.ranges[std::size_t(r)].max; ++n) {
      Numbers equal;
      equal.set();
      for (std::size_t k = 0; k < kCountBits; ++k) equal &= (n >> k & 1) ? count[k] : ~count[k];
      in_range |= equal;
    }
    out.admitted &= in_range;
  }
  return out;
}

// A number accepted by the run, and the groups it failed (容错 only).
struct Survivor {
  int form;
  std::uint64_t failed;
};

// The numbers of the kinds a type admits.
const std::bitset<1000>& kind_set(std::uint8_t kinds) {
  static const std::array<std::bitset<1000>, 8> sets = [] {
    std::array<std::bitset<1000>, 8> s;
    const auto& codes = number_codes();
    for (std::size_t k = 0; k < 8; ++k)
      for (std::size_t v = 0; v < 1000; ++v)
        if (codes[v].kind & k) s[k].set(v);
    return s;
  }();
  return sets[kinds & 7u];
}

// The strict run: a number passes the conditions when it is in the AND of
// the groups' sets (RunPlan::pass_set), so each candidate is one bit look-up.
// 定位 offers 000..999 in order, so its candidates are the set's own bits.
std::vector<Survivor> strict_survivors(const PanelState& state, const RunPlan& plan,
                                       const TypeRule& rule, const std::bitset<1000>& excluded) {
  std::bitset<1000> admitted = plan.pass_set() & kind_set(rule.kinds);
  std::vector<Survivor> result;
  result.reserve(1000);
  if (!rule.per_group) {
    // A number stands for itself: 单式排除 is one more set.
    admitted &= ~excluded;
    if (state.method == panel::Method::positional) {
      for_each_number(admitted, [&](int v) { result.push_back({v, 0}); });
    } else {
      for (int v : build_candidate_values(state))
        if (admitted[std::size_t(v)]) result.push_back({v, 0});
    }
    return result;
  }
  // 组选: the first arrangement accepted stands for its group number, which
  // 单式排除 then drops or keeps.
  const auto& codes = number_codes();
  std::bitset<1000> accepted_forms;
  const auto accept = [&](int v) {
    const int form = codes[std::size_t(v)].sorted;
    if (accepted_forms[std::size_t(form)]) return;
    accepted_forms[std::size_t(form)] = true;
    if (!excluded[std::size_t(form)]) result.push_back({form, 0});
  };
  if (state.method == panel::Method::positional) {
    for_each_number(admitted, accept);
  } else {
    for (int v : build_candidate_values(state))
      if (admitted[std::size_t(v)]) accept(v);
  }
  return result;
}

// The survivors of the run over `state` in order of acceptance, before the
// trim. With 容错 (a tolerance k > 0 or 容错组), the candidate inputs, the
// type filter and the 复式排除 boxes stay strict; a number passes the
// condition groups when the groups it fails are admitted by the tolerance
// rule (at most k of them; or in range in every set and none strict).
std::vector<Survivor> survivors(const PanelState& state, const RunPlan& plan) {
  const TypeRule rule = type_rule(state.type);
  const std::bitset<1000> excluded = numbers_in_text(state.single);
  const ToleranceRule tolerance = tolerance_rule(state, plan.tested_groups());
  if (!tolerance.active()) return strict_survivors(state, plan, rule, excluded);

  const std::vector<int> candidates = build_candidate_values(state);
  const auto& codes = number_codes();
  const Admission admit = admission(plan, tolerance);

  std::bitset<1000> accepted_forms;
  std::vector<Survivor> result;
  result.reserve(candidates.size());
  // 组选 types: where each accepted group number sits in `result` (-1: it
  // was dropped by the 单式排除 box). A group number is listed where its
  // first arrangement admitted is, with the fewest failed groups any of its
  // admitted arrangements has.
  std::array<std::int16_t, 1000> listed_at{};
  for (int v : candidates) {
    const NumberCodes& n = codes[std::size_t(v)];
    if (!(n.kind & rule.kinds)) continue;
    if (rule.per_group && accepted_forms.test(n.sorted) &&
        (listed_at[n.sorted] < 0 || result[std::size_t(listed_at[n.sorted])].failed == 0))
      continue;
    if (!admit.admitted.test(std::size_t(v)) || !plan.passes_ungrouped(v)) continue;
    std::uint64_t failed = 0;
    for (std::size_t i = 0; i < admit.bits.size(); ++i)
      if (!admit.passing[i].test(std::size_t(v))) failed |= admit.bits[i];
    const int form = rule.per_group ? n.sorted : v;
    if (rule.per_group && accepted_forms.test(std::size_t(form))) {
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

namespace {

Selection selection(const PanelState& state, panel::RandomSource& random, const RunPlan& plan) {
  std::vector<Survivor> result = survivors(state, plan);
  if (state.random_pick) trim(result, read_pick_count(state.pick_count), random);

  Selection out;
  out.result_list.reserve(result.size());
  // Each text is made where it stays, from three characters of a known
  // length (moving or growing a short text costs more than the text).
  for (const Survivor& v : result) {
    const char text[3] = {char('0' + v.form / 100), char('0' + v.form / 10 % 10),
                          char('0' + v.form % 10)};
    out.result_list.emplace_back(text, 3);
  }
  if (state.tolerant()) {
    out.failed.reserve(result.size());
    for (const Survivor& v : result) out.failed.push_back(v.failed);
  }
  out.boxes = normalised_boxes(state);
  return out;
}

}  // namespace

Selection run_selection(const PanelState& state, panel::RandomSource& random) {
  return selection(state, random, RunPlan(state));
}

Selection run_selection(const PanelState& state, panel::RandomSource& random,
                        const DrawFacts& facts) {
  return selection(state, random, RunPlan(state, facts));
}

Selection run_selection(const PanelState& state, panel::RandomSource& random, const RunPlan& plan) {
  return selection(state, random, plan);
}

int live_count(const PanelState& state) { return int(survivors(state, RunPlan(state)).size()); }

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

  const ToleranceRule tolerance = tolerance_rule(state, groups);
  const bool by_sets = !state.tolerance_sets.empty();
  std::bitset<1000> reaching, surviving, admitted;
  std::vector<std::bitset<1000>> passing(groups.size()), only(groups.size());
  std::vector<std::bitset<1000>> set_in_range(std::size_t(tolerance.count)),
      set_only_out(std::size_t(tolerance.count));
  for (int v : build_candidate_values(state)) {
    const NumberCodes& n = codes[std::size_t(v)];
    if (!(n.kind & rule.kinds) || !masks.inputs.test(std::size_t(v))) continue;
    const std::size_t form = rule.per_group ? n.sorted : std::size_t(v);
    if (excluded.test(form)) continue;
    reaching.set(form);
    int fails = 0;
    std::size_t last_failed = 0;
    std::uint64_t failed = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (masks.passing(groups[i]).test(std::size_t(v))) {
        passing[i].set(form);
      } else {
        ++fails;
        last_failed = i;
        failed |= panel::group_bit(groups[i]);
      }
    }
    if (fails == 0) surviving.set(form);
    if (fails == 1) only[last_failed].set(form);
    if (!by_sets) continue;
    int out_of_range = 0;
    std::size_t last_out = 0;
    for (int s = 0; s < tolerance.count; ++s) {
      if (tolerance.in_range(s, failed)) {
        set_in_range[std::size_t(s)].set(form);
      } else {
        ++out_of_range;
        last_out = std::size_t(s);
      }
    }
    const bool strict_passed = (failed & tolerance.strict) == 0;
    if (strict_passed && out_of_range == 0) admitted.set(form);
    if (strict_passed && out_of_range == 1) set_only_out[last_out].set(form);
  }

  Screening out;
  out.candidates = int(reaching.count());
  out.survivors = int(surviving.count());
  for (std::size_t i = 0; i < groups.size(); ++i)
    out.groups.push_back({groups[i], int(reaching.count() - passing[i].count()),
                          int((only[i] & ~surviving).count())});
  if (by_sets) {
    out.admitted = int(admitted.count());
    for (std::size_t s = 0; s < set_in_range.size(); ++s)
      out.sets.push_back({state.tolerance_sets[s].name, state.tolerance_sets[s].min,
                          state.tolerance_sets[s].max,
                          int(reaching.count() - set_in_range[s].count()),
                          int((set_only_out[s] & ~admitted).count())});
  }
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
