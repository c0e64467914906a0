#include "history/trend.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/draw_facts.h"
#include "engine/group_masks.h"
#include "engine/history_values.h"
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
// change while the program runs. A history condition has no fixed set: a
// draw shows its values against the draws before it (fill() reads them).
HitTables build_hit_tables() {
  HitTables t;
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    if (panel::is_history_group(g.id)) {
      t.one_per_draw[panel::index_of(g.id)] = engine::history_one_value(g.id);
      continue;
    }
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

// Fills the cells and the summary of every column, a row at a time: each
// cell is the one above it plus one (a loop the compiler runs on several
// columns at once), then the few cells the draw shows are set to 0 and
// their figures updated. So the work grows with the cells written and the
// values drawn, and nothing branches on the draws' numbers per cell.
void fill(TrendChart& chart) {
  const int n = chart.rows();
  const std::size_t columns = chart.tags.size();
  chart.cells.resize(std::size_t(n) * columns);
  chart.summary.assign(columns, {});
  // The columns each number shows, as one list with offsets by number.
  const HitTables& tables = hit_tables();
  std::array<int, 1002> first{};
  std::vector<int> shown_columns;
  for (std::size_t v = 0; v < 1000; ++v) {
    first[v] = int(shown_columns.size());
    for (std::size_t c = 0; c < columns; ++c)
      if (tables.by_tag[std::size_t(chart.tags[c])].test(v)) shown_columns.push_back(int(c));
  }
  first[1000] = first[1001] = int(shown_columns.size());  // 1000: a number out of range
  // The sections of history conditions: each row is read against the rows
  // above it, whose facts are kept up to date a draw at a time.
  std::vector<const TrendSection*> history_sections;
  for (const TrendSection& s : chart.sections)
    if (panel::is_history_group(s.group)) history_sections.push_back(&s);
  engine::DrawFacts facts;

  std::vector<int> run(columns, 0), last_shown(columns, -2);
  const std::vector<std::uint16_t> zeros(columns, 0);
  const std::uint16_t* above = zeros.data();
  for (int i = 0; i < n; ++i) {
    std::uint16_t* row = chart.cells.data() + std::size_t(i) * columns;
    for (std::size_t c = 0; c < columns; ++c) row[c] = std::uint16_t(above[c] + 1);
    const int number = chart.draws()[std::size_t(i)].number;
    const std::size_t v = number >= 0 && number <= 999 ? std::size_t(number) : 1000;
    const auto mark = [&](std::size_t c) {
      TrendSummary& s = chart.summary[c];
      s.max_omission = std::max(s.max_omission, int(above[c]));  // the run of misses it ends
      run[c] = last_shown[c] == i - 1 ? run[c] + 1 : 1;
      last_shown[c] = i;
      s.max_run = std::max(s.max_run, run[c]);
      ++s.occurrences;
      row[c] = 0;
    };
    for (int k = first[v]; k < first[v + 1]; ++k) mark(std::size_t(shown_columns[std::size_t(k)]));
    if (v < 1000 && !history_sections.empty()) {
      for (const TrendSection* s : history_sections) {
        const std::uint32_t shown = engine::shown_values(s->group, number, facts);
        const int group_first = panel::group(s->group).first;
        for (std::size_t k = 0; k < s->tags.size(); ++k)
          if (shown >> (s->tags[k] - group_first) & 1u) mark(std::size_t(s->first_column) + k);
      }
      engine::add_draw(facts, number);
    }
    above = row;
  }
  for (std::size_t c = 0; c < columns; ++c) {
    TrendSummary& s = chart.summary[c];
    s.current_omission = above[c];
    s.max_omission = std::max(s.max_omission, int(above[c]));
    s.average_omission = (n - s.occurrences) / (s.occurrences + 1);
  }
}

// The share of the numbers 0..999 that show each history value, on average
// over the draws of a long made-up history (a fixed sequence, so the figure
// is the same in every run): the odds its 理论遗漏 is taken from.
const std::array<double, panel::kMaxTag + 1>& history_shares() {
  static const std::array<double, panel::kMaxTag + 1> shares = [] {
    std::array<double, panel::kMaxTag + 1> out{};
    engine::DrawFacts facts;
    std::uint32_t seed = 20260101;
    constexpr int kWarmUp = engine::kRecentDraws, kDraws = 2000;
    for (int i = 0; i < kWarmUp + kDraws; ++i) {
      if (i >= kWarmUp)
        for (const panel::ConditionGroup& g : panel::condition_groups()) {
          if (!panel::is_history_group(g.id)) continue;
          const engine::HistoryValues values = engine::history_values(g.id, facts);
          for (int tag = g.first; tag <= g.last; ++tag)
            out[std::size_t(tag)] +=
                double(values.shows[std::size_t(tag - g.first)].count()) / (1000.0 * kDraws);
        }
      seed = seed * 1664525u + 1013904223u;
      engine::add_draw(facts, int(seed >> 8) % 1000);
    }
    return out;
  }();
  return shares;
}

TrendChart chart_of(TrendKind kind, std::span<const GroupId> groups, DrawList draws) {
  TrendChart chart;
  chart.kind = kind;
  if (!draws) draws = std::make_shared<const std::vector<Draw>>();
  // More draws than a chart takes: the newest of them.
  if (draws->size() > std::size_t(kMaxTrendDraws))
    draws = std::make_shared<const std::vector<Draw>>(draws->end() - kMaxTrendDraws, draws->end());
  chart.history = std::move(draws);
  for (GroupId g : groups) add_section(chart, g);
  fill(chart);
  return chart;
}

DrawList list_of(std::span<const Draw> draws) {
  return std::make_shared<const std::vector<Draw>>(draws.begin(), draws.end());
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

double theoretical_omission(int tag) {
  const panel::ConditionGroup* g = panel::group_of_tag(tag);
  if (g && panel::is_history_group(g->id)) {
    const double share = history_shares()[std::size_t(tag)];
    return share <= 0 ? 0.0 : (1.0 - share) / share;
  }
  const std::size_t k = trend_hits(tag).count();
  return k == 0 ? 0.0 : double(1000 - k) / double(k);
}

const std::bitset<1000>& trend_hits(int tag) {
  static const std::bitset<1000> none;
  if (tag < 1 || tag > panel::kMaxTag || !panel::has_button(tag)) return none;
  return hit_tables().by_tag[std::size_t(tag)];
}

TrendChart digit_trend(DrawList draws) {
  static constexpr GroupId kPositions[] = {GroupId::hundreds, GroupId::tens, GroupId::units};
  return chart_of(TrendKind::digits, kPositions, std::move(draws));
}

TrendChart digit_trend(std::span<const Draw> draws) { return digit_trend(list_of(draws)); }

TrendChart group_trend(GroupId group, DrawList draws) {
  const GroupId one[] = {group};
  return chart_of(TrendKind::group, one, std::move(draws));
}

TrendChart group_trend(GroupId group, std::span<const Draw> draws) {
  return group_trend(group, list_of(draws));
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

TrendChart make_trend(const TrendChoice& choice, DrawList draws) {
  return choice.kind == TrendKind::digits ? digit_trend(std::move(draws))
                                          : group_trend(choice.group, std::move(draws));
}

}  // namespace numsieve::history
