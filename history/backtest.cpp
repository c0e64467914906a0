/*
 * Judges draws against a panel's selection, names what removed each missed number, and sums hits,
 * costs and value statistics. run_backtest makes one selection and one set of masks, builds a
 * DrawJudge from them, and passes each draw through judge before totals_of and add_group_stats
 * summarise. The judge does not repeat the run: it looks the number up among the survivors and, on
 * a miss, works back through the type, the candidates, the masks and what is left. Numbers are 0
 * to 999 with leading zeros implied, so 7 stands for 007.
 */
#include "history/backtest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>

#include "engine/digit_properties.h"
#include "engine/draw_facts.h"
#include "engine/group_masks.h"
#include "engine/history_values.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "engine/run_plan.h"
#include "engine/tolerance_rule.h"
#include "history/draw_judge.h"
#include "history/trend.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

using panel::NumberType;
namespace e = numsieve::engine;

// Single bits, so kinds_of can return a set of kinds and judge can test a number against it with
// one AND.
enum Kind : unsigned { kLeopard = 1, kTrio = 2, kSix = 4 };

unsigned kind_of(int v) {
  const int a = v / 100, b = v / 10 % 10, c = v % 10;
  if (a == b && b == c) return kLeopard;
  if (a == b || b == c || a == c) return kTrio;
  return kSix;
}

// The form under which a group bet is looked up: 310 becomes 013, that is 13.
int sorted_value(int v) {
  int d[3] = {v / 100, v / 10 % 10, v % 10};
  std::sort(d, d + 3);
  return d[0] * 100 + d[1] * 10 + d[2];
}

// The group types leave out kLeopard, so a number such as 555 can never hit them.
unsigned kinds_of(NumberType t) {
  switch (t) {
    case NumberType::direct: return kLeopard | kTrio | kSix;
    case NumberType::group6_direct: return kSix;
    case NumberType::group3_direct: return kTrio;
    case NumberType::group: return kTrio | kSix;
    case NumberType::group6_group: return kSix;
    case NumberType::group3_group: return kTrio;
  }
  return kLeopard | kTrio | kSix;
}

bool per_group(NumberType t) {
  return t == NumberType::group || t == NumberType::group6_group || t == NumberType::group3_group;
}

// The default covers all three direct types, matching judge, which pays kPrizeDirect whenever the
// type is not a group one. The amounts are text here, so a change of prize has to be made in both
// places.
std::string prize_rule(NumberType t) {
  switch (t) {
    case NumberType::group: return "组三 346 元，组六 173 元";
    case NumberType::group6_group: return "组六 173 元";
    case NumberType::group3_group: return "组三 346 元";
    default: return "直选 1040 元";
  }
}

// The distinct arrangements of a number.
std::vector<int> arrangements(int v) {
  int d[3] = {v / 100, v / 10 % 10, v % 10};
  // next_permutation only climbs to the highest order, so it must start from the lowest: from 310
  // it would yield that one alone. It also skips repeats: 123 gives six numbers, 112 three, 555
  // one.
  std::sort(d, d + 3);
  std::vector<int> out;
  do out.push_back(d[0] * 100 + d[1] * 10 + d[2]);
  while (std::next_permutation(d, d + 3));
  return out;
}

}  // namespace

// The filter's own verdict, as the trend chart marks its cells.
bool value_occurs(int tag, int number) {
  // The range test comes first because bitset::test throws past 999, and a negative number would
  // turn into a huge index.
  return number >= 0 && number <= 999 && trend_hits(tag).test(std::size_t(number));
}

// `draws` must be oldest first, since an omission counts the draws after the last occurrence: 0
// when the newest draw shows the value. History values depend on what came before and need a
// replay in order; the others depend on the number alone and are counted per distinct number.
GroupStats group_stats(const panel::PanelState& state, panel::GroupId id,
                       std::span<const Draw> draws, std::span<const Draw> earlier) {
  GroupStats out;
  const panel::ConditionGroup& g = panel::group(id);
  out.group = std::string(g.name);
  out.id = id;
  const int n = int(draws.size());
  for (int tag = g.first; tag <= g.last; ++tag) {
    ValueStat v;
    v.tag = tag;
    v.caption = std::string(panel::caption_of_tag(tag));
    v.checked = state.is_checked(tag);
    v.omission = n;  // n when it never occurred
    out.values.push_back(std::move(v));
  }
  if (panel::is_history_group(id)) {
    // Each draw is read against the draws before it, as the trend chart
    // reads its rows.
    e::DrawFacts facts;
    for (const Draw& d : earlier) e::add_draw(facts, d.number);
    for (int i = 0; i < n; ++i) {
      const int number = draws[std::size_t(i)].number;
      // A skipped number joins neither the counts nor the facts, but its place still counts
      // towards omissions.
      if (number < 0 || number > 999) continue;
      const std::uint32_t shown = e::shown_values(id, number, facts);
      for (ValueStat& v : out.values)
        if (shown >> (v.tag - g.first) & 1u) {
          ++v.occurrences;
          // Later hits overwrite earlier ones, so the newest stays: with 10 draws and the last hit
          // at index 7, the omission is 2.
          v.omission = n - 1 - i;
        }
      e::add_draw(facts, number);
    }
    return out;
  }
  // How often each number was drawn, and the index of its latest draw.
  std::array<int, 1000> count{};
  std::array<int, 1000> latest;
  latest.fill(-1);
  std::vector<int> drawn;
  for (int i = 0; i < n; ++i) {
    const int v = draws[std::size_t(i)].number;
    if (v < 0 || v > 999) continue;
    // The old count is tested, so a number enters `drawn` only at its first sight.
    if (count[std::size_t(v)]++ == 0) drawn.push_back(v);
    latest[std::size_t(v)] = i;
  }
  for (ValueStat& v : out.values) {
    const std::bitset<1000>& shows = trend_hits(v.tag);
    int last = -1;
    for (int number : drawn)
      if (shows.test(std::size_t(number))) {
        v.occurrences += count[std::size_t(number)];
        last = std::max(last, latest[std::size_t(number)]);
      }
    v.omission = n - 1 - last;  // n when it never occurred
  }
  return out;
}

// `survivors` must be numbers from 0 to 999, in sorted form for the group types, as judge looks
// them up that way. bets_ is the length of the list, while selected_ holds each number once.
DrawJudge::DrawJudge(const panel::PanelState& state, std::span<const std::string> survivors,
                     const engine::GroupMasks& masks, const std::bitset<1000>& candidates)
    : state_(state),
      masks_(masks),
      candidates_(candidates),
      tolerance_(e::tolerance_rule(state, masks.groups)),
      bets_(int(survivors.size())) {
  for (const auto& s : survivors) selected_.set(std::size_t(e::number_value(s)));
  // The tests a number can fail, in the order the run makes them: the
  // 复式排除 boxes, then each group that leaves something out.
  if (!masks_.inputs.all()) verdicts_.push_back({"复式排除", &masks_.inputs});
  for (panel::GroupId id : masks_.groups)
    verdicts_.push_back({panel::group(id).name, &masks_.passing(id)});
}

std::uint64_t DrawJudge::failed_groups(int a) const {
  std::uint64_t failed = 0;
  for (panel::GroupId id : masks_.groups)
    if (!masks_.passing(id).test(std::size_t(a))) failed |= panel::group_bit(id);
  return failed;
}

// With 容错 an arrangement is admitted when its failed groups are.
bool DrawJudge::admitted(int a) const {
  // The 复式排除 boxes are tested before 容错 is asked, so a tolerance can never forgive them.
  if (!masks_.inputs.test(std::size_t(a))) return false;
  return tolerance_.active() ? tolerance_.admits(failed_groups(a)) : failed_groups(a) == 0;
}

// With 容错组 a miss names the strict groups it fails and each set whose
// range its count lies outside.
std::vector<std::string> DrawJudge::set_causes(int a) const {
  std::vector<std::string> causes;
  if (!masks_.inputs.test(std::size_t(a))) causes.emplace_back("复式排除");
  const std::uint64_t failed = failed_groups(a);
  for (panel::GroupId id : masks_.groups)
    if (failed & tolerance_.strict & panel::group_bit(id))
      causes.emplace_back(panel::group(id).name);
  // Set i of the rule is also entry i of the panel's tolerance_sets, so both must keep the same
  // order. The count shown is of failed groups within this set only.
  for (int i = 0; i < tolerance_.count; ++i)
    if (!tolerance_.in_range(i, failed))
      causes.push_back(
          "容错组 " + state_.tolerance_sets[std::size_t(i)].name + "（不符合" +
          std::to_string(std::popcount(failed & tolerance_.ranges[std::size_t(i)].groups)) +
          "个）");
  return causes;
}

// A miss is explained by the first reason that applies: the number type, the selection method, the
// conditions, then 单式排除 or the random step. The number must be 0 to 999, as the bitsets throw
// beyond that.
DrawOutcome DrawJudge::judge(const Draw& d) const {
  const bool grouped = per_group(state_.type);
  const unsigned kinds = kinds_of(state_.type);
  DrawOutcome o;
  o.draw = d;
  o.bets = bets_;
  const int v = d.number;
  const unsigned kind = kind_of(v);
  const int form = grouped ? sorted_value(v) : v;
  o.hit = (kind & kinds) && selected_.test(std::size_t(form));
  if (o.hit) {
    // A leopard never gets here for a group type, so the last branch means 组六.
    o.prize = !grouped ? kPrizeDirect : kind == kTrio ? kPrizeGroupThree : kPrizeGroupSix;
    return o;
  }
  std::vector<int> tested;
  // Only arrangements the selection method offers are tested, so a condition is not blamed for a
  // number that was never a candidate.
  for (int a : grouped ? arrangements(v) : std::vector<int>{v})
    if (candidates_.test(std::size_t(a))) tested.push_back(a);
  if (!(kind & kinds)) {
    o.removed_by.push_back("号码类型（" + std::string(panel::caption(state_.type)) + "）");
    return o;
  }
  if (tested.empty()) {
    o.removed_by.push_back("选号方式（" + std::string(panel::caption(state_.method)) + "）");
    return o;
  }
  // If 112 fails A and 121 fails A and B, A alone is named, since it stops both. If 112 fails only
  // A and 121 only B, nothing is common and both are named.
  std::vector<std::string> all, some;
  if (!state_.tolerance_sets.empty()) {
    // The causes in order of their first arrangement; "all" keeps those
    // every arrangement has.
    std::vector<std::vector<std::string>> per;
    for (int a : tested) per.push_back(set_causes(a));
    for (const auto& causes : per)
      for (const std::string& c : causes)
        if (std::find(some.begin(), some.end(), c) == some.end()) some.push_back(c);
    for (const std::string& c : some)
      if (std::all_of(per.begin(), per.end(), [&](const std::vector<std::string>& p) {
            return std::find(p.begin(), p.end(), c) != p.end();
          }))
        all.push_back(c);
  } else {
    for (const auto& g : verdicts_) {
      int fails = 0;
      for (int a : tested) fails += !g.passes->test(std::size_t(a));
      if (fails == int(tested.size())) all.emplace_back(g.name);
      if (fails > 0) some.emplace_back(g.name);
    }
  }
  bool some_arrangement_passes = false;
  for (int a : tested) some_arrangement_passes = some_arrangement_passes || admitted(a);
  // Once one arrangement is admitted, the conditions cannot explain the miss, so the cause is a
  // step after them.
  if (!some_arrangement_passes)
    o.removed_by = all.empty() ? std::move(some) : std::move(all);
  else if (state_.single.find(e::number_text(form)) != std::string::npos)
    o.removed_by.push_back("单式排除");
  else
    o.removed_by.push_back("条件随机");
  return o;
}

std::bitset<1000> candidate_set(const panel::PanelState& state) {
  std::bitset<1000> candidates;
  for (int v : e::build_candidate_values(state)) candidates.set(std::size_t(v));
  return candidates;
}

// A hit resets the run of misses: miss, miss, hit, miss gives a longest run of 2. With no outcomes
// the rates are 0 instead of a division by zero.
BacktestTotals totals_of(std::span<const DrawOutcome> outcomes, panel::NumberType type) {
  BacktestTotals t;
  int miss_run = 0;
  long long bets = 0;
  for (const DrawOutcome& o : outcomes) {
    miss_run = o.hit ? 0 : miss_run + 1;
    t.longest_miss_run = std::max(t.longest_miss_run, miss_run);
    t.prizes += o.prize;
    t.hits += o.hit;
    bets += o.bets;
  }
  t.draws = int(outcomes.size());
  t.hit_rate = t.draws ? double(t.hits) / t.draws : 0;
  t.average_bets = t.draws ? double(bets) / t.draws : 0;
  t.cost = (long long)kPricePerBet * bets;
  t.prize_rule = prize_rule(type);
  return t;
}

// Only groups with a checked value get statistics, in the order of group_rows.
void add_group_stats(Backtest& bt, const panel::PanelState& state, std::span<const Draw> draws,
                     std::span<const Draw> earlier) {
  for (const e::GroupRow& row : e::group_rows())
    if (state.any_checked(panel::group(row.group)))
      bt.groups.push_back(group_stats(state, row.group, draws, earlier));
}

Backtest run_backtest(const panel::PanelState& state, std::span<const Draw> draws,
                      panel::RandomSource& random) {
  Backtest bt;
  // The selection is made once, outside the loop, so every draw is judged against the same bets
  // and the random source is used for one run only.
  const std::vector<std::string> survivors = e::run_selection(state, random).result_list;
  const e::GroupMasks masks = e::group_masks(state);
  const DrawJudge judge(state, survivors, masks, candidate_set(state));
  for (const Draw& d : draws) bt.draws.push_back(judge.judge(d));
  bt.totals = totals_of(bt.draws, state.type);
  add_group_stats(bt, state, draws);
  return bt;
}

}  // namespace numsieve::history
