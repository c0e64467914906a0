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
#include "history/trend.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

using panel::NumberType;
namespace e = numsieve::engine;

enum Kind : unsigned { kLeopard = 1, kTrio = 2, kSix = 4 };

unsigned kind_of(int v) {
  const int a = v / 100, b = v / 10 % 10, c = v % 10;
  if (a == b && b == c) return kLeopard;
  if (a == b || b == c || a == c) return kTrio;
  return kSix;
}

int sorted_value(int v) {
  int d[3] = {v / 100, v / 10 % 10, v % 10};
  std::sort(d, d + 3);
  return d[0] * 100 + d[1] * 10 + d[2];
}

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
  std::sort(d, d + 3);
  std::vector<int> out;
  do out.push_back(d[0] * 100 + d[1] * 10 + d[2]);
  while (std::next_permutation(d, d + 3));
  return out;
}

}  // namespace

// The filter's own verdict, as the trend chart marks its cells.
bool value_occurs(int tag, int number) {
  return number >= 0 && number <= 999 && trend_hits(tag).test(std::size_t(number));
}

GroupStats group_stats(const panel::PanelState& state, panel::GroupId id,
                       std::span<const Draw> draws) {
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
    // Each draw is read against the draws before it in the list, as the
    // trend chart reads its rows.
    e::DrawFacts facts;
    for (int i = 0; i < n; ++i) {
      const int number = draws[std::size_t(i)].number;
      if (number < 0 || number > 999) continue;
      const e::HistoryValues values = e::history_values(id, facts);
      for (ValueStat& v : out.values)
        if (values.shows[std::size_t(v.tag - g.first)].test(std::size_t(number))) {
          ++v.occurrences;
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

Backtest run_backtest(const panel::PanelState& state, std::span<const Draw> draws,
                      panel::RandomSource& random) {
  Backtest bt;
  const std::vector<std::string> survivors = e::run_selection(state, random).result_list;
  std::bitset<1000> selected;
  for (const auto& s : survivors) selected.set(std::size_t(e::number_value(s)));
  std::bitset<1000> candidates;
  for (int v : e::build_candidate_values(state)) candidates.set(std::size_t(v));
  // The tests a number can fail, in the order the run makes them: the
  // 复式排除 boxes, then each group that leaves something out.
  const e::GroupMasks masks = e::group_masks(state);
  struct Verdict {
    std::string_view name;
    const std::bitset<1000>* passes;
  };
  std::vector<Verdict> verdicts;
  if (!masks.inputs.all()) verdicts.push_back({"复式排除", &masks.inputs});
  for (panel::GroupId id : masks.groups)
    verdicts.push_back({panel::group(id).name, &masks.passing(id)});

  // With 容错 an arrangement is admitted when its failed groups are; with
  // 容错组 a miss names the strict groups it fails and each set whose range
  // its count lies outside.
  const e::ToleranceRule tolerance = e::tolerance_rule(state, masks.groups);
  const auto failed_groups = [&](int a) {
    std::uint64_t failed = 0;
    for (panel::GroupId id : masks.groups)
      if (!masks.passing(id).test(std::size_t(a))) failed |= panel::group_bit(id);
    return failed;
  };
  const auto admitted = [&](int a) {
    if (!masks.inputs.test(std::size_t(a))) return false;
    return tolerance.active() ? tolerance.admits(failed_groups(a)) : failed_groups(a) == 0;
  };
  const bool by_sets = !state.tolerance_sets.empty();
  const auto set_causes = [&](int a) {
    std::vector<std::string> causes;
    if (!masks.inputs.test(std::size_t(a))) causes.emplace_back("复式排除");
    const std::uint64_t failed = failed_groups(a);
    for (panel::GroupId id : masks.groups)
      if (failed & tolerance.strict & panel::group_bit(id))
        causes.emplace_back(panel::group(id).name);
    for (int i = 0; i < tolerance.count; ++i)
      if (!tolerance.in_range(i, failed))
        causes.push_back(
            "容错组 " + state.tolerance_sets[std::size_t(i)].name + "（不符合" +
            std::to_string(std::popcount(failed & tolerance.ranges[std::size_t(i)].groups)) +
            "个）");
    return causes;
  };

  const bool grouped = per_group(state.type);
  const unsigned kinds = kinds_of(state.type);
  const int bets = int(survivors.size());
  int miss_run = 0;
  for (const Draw& d : draws) {
    DrawOutcome o;
    o.draw = d;
    o.bets = bets;
    const int v = d.number;
    const unsigned kind = kind_of(v);
    const int form = grouped ? sorted_value(v) : v;
    o.hit = (kind & kinds) && selected.test(std::size_t(form));
    if (o.hit) {
      o.prize = !grouped ? kPrizeDirect : kind == kTrio ? kPrizeGroupThree : kPrizeGroupSix;
      miss_run = 0;
    } else {
      bt.totals.longest_miss_run = std::max(bt.totals.longest_miss_run, ++miss_run);
      std::vector<int> tested;
      for (int a : grouped ? arrangements(v) : std::vector<int>{v})
        if (candidates.test(std::size_t(a))) tested.push_back(a);
      if (!(kind & kinds)) {
        o.removed_by.push_back("号码类型（" + std::string(panel::caption(state.type)) + "）");
      } else if (tested.empty()) {
        o.removed_by.push_back("选号方式（" + std::string(panel::caption(state.method)) + "）");
      } else {
        std::vector<std::string> all, some;
        if (by_sets) {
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
          for (const auto& g : verdicts) {
            int fails = 0;
            for (int a : tested) fails += !g.passes->test(std::size_t(a));
            if (fails == int(tested.size())) all.emplace_back(g.name);
            if (fails > 0) some.emplace_back(g.name);
          }
        }
        bool some_arrangement_passes = false;
        for (int a : tested) some_arrangement_passes = some_arrangement_passes || admitted(a);
        if (!some_arrangement_passes)
          o.removed_by = all.empty() ? std::move(some) : std::move(all);
        else if (state.single.find(e::number_text(form)) != std::string::npos)
          o.removed_by.push_back("单式排除");
        else
          o.removed_by.push_back("条件随机");
      }
    }
    bt.totals.prizes += o.prize;
    bt.totals.hits += o.hit;
    bt.draws.push_back(std::move(o));
  }
  auto& t = bt.totals;
  t.draws = int(draws.size());
  t.hit_rate = t.draws ? double(t.hits) / t.draws : 0;
  t.average_bets = t.draws ? bets : 0;
  t.cost = (long long)kPricePerBet * bets * t.draws;
  t.prize_rule = prize_rule(state.type);

  for (const e::GroupRow& row : e::group_rows())
    if (state.any_checked(panel::group(row.group)))
      bt.groups.push_back(group_stats(state, row.group, draws));
  return bt;
}

}  // namespace numsieve::history
