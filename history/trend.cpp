#include "history/trend.h"

#include <algorithm>
#include <array>

#include "engine/group_masks.h"
#include "engine/run_plan.h"
#include "panel/panel_state.h"

namespace numsieve::history {
namespace {

using panel::GroupId;

// The panel with only `tag` checked, every group reachable (金选 on) and the
// exclusion rows in their 包含 mode, so each group's test keeps the numbers
// that show the value (废码 aside, which has no such mode).
panel::PanelState probe(int tag) {
  panel::PanelState s;
  s.gold = true;
  s.include = {true, true, true};
  s.checked.set(std::size_t(tag));
  return s;
}

struct HitTables {
  std::array<std::bitset<1000>, panel::kMaxTag + 1> by_tag;
  std::array<bool, panel::kGroupCount> one_per_draw{};
};

// Built once from the filter's own tests: the catalogue and the rules do not
// change while the program runs.
HitTables build_hit_tables() {
  HitTables t;
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    const bool removes = engine::group_row(g.id).rule == engine::GroupRule::dead;
    std::bitset<1000> untested;  // numbers the group's test lets through whatever is checked
    untested.set();
    for (int tag = g.first; tag <= g.last; ++tag) {
      if (!panel::has_button(tag)) continue;
      const std::bitset<1000> passes = engine::group_masks(probe(tag)).passing(g.id);
      t.by_tag[std::size_t(tag)] = removes ? ~passes : passes;
      untested &= passes;
    }
    std::array<int, 1000> shown{};
    for (int tag = g.first; tag <= g.last; ++tag) {
      if (!panel::has_button(tag)) continue;
      auto& hits = t.by_tag[std::size_t(tag)];
      if (!removes) hits &= ~untested;
      for (int v = 0; v < 1000; ++v) shown[std::size_t(v)] += hits.test(std::size_t(v));
    }
    t.one_per_draw[panel::index_of(g.id)] =
        std::all_of(shown.begin(), shown.end(), [](int n) { return n <= 1; });
  }
  return t;
}

const HitTables& hit_tables() {
  static const HitTables tables = build_hit_tables();
  return tables;
}

void add_section(TrendChart& chart, GroupId id) {
  const panel::ConditionGroup& g = panel::group(id);
  TrendSection s;
  s.group = id;
  s.title = g.name;
  s.first_column = chart.columns();
  s.tags = g.display_order;
  s.one_per_draw = hit_tables().one_per_draw[panel::index_of(id)];
  chart.tags.insert(chart.tags.end(), s.tags.begin(), s.tags.end());
  chart.sections.push_back(std::move(s));
}

// Fills the cells and the summary of every column.
void fill(TrendChart& chart) {
  const int n = chart.rows();
  const int columns = chart.columns();
  chart.cells.assign(std::size_t(n) * std::size_t(columns), 0);
  chart.summary.assign(std::size_t(columns), {});
  std::vector<int> numbers(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int v = chart.draws[std::size_t(i)].number;
    numbers[std::size_t(i)] = v >= 0 && v <= 999 ? v : -1;
  }
  const HitTables& tables = hit_tables();
  for (int c = 0; c < columns; ++c) {
    const std::bitset<1000>& hits = tables.by_tag[std::size_t(chart.tags[std::size_t(c)])];
    int* cell = chart.cells.data() + std::size_t(c) * std::size_t(n);
    TrendSummary& s = chart.summary[std::size_t(c)];
    int gap = 0, run = 0;
    for (int i = 0; i < n; ++i) {
      const int v = numbers[std::size_t(i)];
      if (v >= 0 && hits.test(std::size_t(v))) {
        gap = 0;
        ++s.occurrences;
        s.max_run = std::max(s.max_run, ++run);
      } else {
        run = 0;
        s.max_omission = std::max(s.max_omission, ++gap);
      }
      cell[i] = gap;
    }
    s.current_omission = gap;
    s.average_omission = (n - s.occurrences) / (s.occurrences + 1);
  }
}

TrendChart chart_of(TrendKind kind, std::span<const GroupId> groups, std::span<const Draw> draws) {
  TrendChart chart;
  chart.kind = kind;
  chart.draws.assign(draws.begin(), draws.end());
  for (GroupId g : groups) add_section(chart, g);
  fill(chart);
  return chart;
}

}  // namespace

const TrendSection& TrendChart::section_of(int column) const {
  for (std::size_t i = sections.size(); i-- > 1;)
    if (column >= sections[i].first_column) return sections[i];
  return sections.front();
}

std::string_view TrendChart::title() const {
  if (kind == TrendKind::digits || sections.empty()) return kDigitTrendName;
  return sections.front().title;
}

Heat heat_of(int omission, int average_omission) {
  const long long base = std::max(1, average_omission);
  if (omission <= base) return Heat::hot;
  if (omission <= 2 * base) return Heat::warm;
  if (omission <= 3 * base) return Heat::cool;
  return Heat::cold;
}

const std::bitset<1000>& trend_hits(int tag) {
  static const std::bitset<1000> none;
  if (tag < 1 || tag > panel::kMaxTag || !panel::has_button(tag)) return none;
  return hit_tables().by_tag[std::size_t(tag)];
}

TrendChart digit_trend(std::span<const Draw> draws) {
  static constexpr GroupId kPositions[] = {GroupId::hundreds, GroupId::tens, GroupId::units};
  return chart_of(TrendKind::digits, kPositions, draws);
}

TrendChart group_trend(GroupId group, std::span<const Draw> draws) {
  const GroupId one[] = {group};
  return chart_of(TrendKind::group, one, draws);
}

bool parse_trend_name(std::string_view name, TrendChoice& choice) {
  if (name.empty() || name == kDigitTrendName) {
    choice = {};
    return true;
  }
  const panel::ConditionGroup* g = panel::group_by_name(name);
  if (!g) return false;
  choice = {TrendKind::group, g->id};
  return true;
}

std::string_view trend_name(const TrendChoice& choice) {
  return choice.kind == TrendKind::digits ? kDigitTrendName : panel::group(choice.group).name;
}

TrendChart make_trend(const TrendChoice& choice, std::span<const Draw> draws) {
  return choice.kind == TrendKind::digits ? digit_trend(draws) : group_trend(choice.group, draws);
}

}  // namespace numsieve::history
