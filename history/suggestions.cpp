/*
 * Derives filter suggestions from past draws and measures how each rule would have done. The draws
 * run from oldest to newest, and the last one drives the rules based on a sum or span.
 * suggested_tags picks the values, suggestion_edit turns them into changes of a panel state, and
 * with_edit applies those to a copy. suggestions replays this chain over the recent draws, running
 * each resulting plan against the draw that followed, and suggestions_text lays the results out as
 * a table.
 */
#include "history/suggestions.h"

#include <algorithm>
#include <array>

#include "engine/digit_properties.h"
#include "engine/run_plan.h"
#include "history/backtest_text.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

using panel::GroupId;

struct Last {
  int sum, span;
};
// Needs at least one draw. A number below 100 counts with its leading zeros: 507 gives sum 12 and
// span 7, and 7 is taken as 0, 0, 7 with sum 7 and span 7.
Last last_of(std::span<const Draw> draws) {
  const int n = draws.back().number;
  const int a = n / 100, b = n / 10 % 10, c = n % 10;
  return {a + b + c, std::max({a, b, c}) - std::min({a, b, c})};
}

GroupId group_of(SuggestionRule rule) {
  switch (rule) {
    case SuggestionRule::kill_digit_by_sum_tail:
    case SuggestionRule::kill_digit_by_span: return GroupId::dead;
    case SuggestionRule::hot_bankers: return GroupId::banker;
    case SuggestionRule::kill_sum: return GroupId::digit_sum;
    case SuggestionRule::kill_span: return GroupId::span;
    case SuggestionRule::kill_sum_tail: return GroupId::sum_tail;
  }
  return GroupId::dead;
}

// A value of a group kept by the numbers that show the others: the killing
// rules take it out.
bool kills(SuggestionRule rule) {
  return rule == SuggestionRule::kill_sum || rule == SuggestionRule::kill_span ||
         rule == SuggestionRule::kill_sum_tail;
}

int tag_of(GroupId g, int value) {
  // Tags are found by the value's text among the group's captions, so the text made here has to
  // match the caption.
  return panel::tag_of_caption(panel::group(g), engine::value_text(value));
}

// The two digits drawn most often in the last `hot_draws` draws.
std::vector<int> hot_digits(std::span<const Draw> draws, int hot_draws) {
  // `seen` keeps the index of the latest draw holding each digit, or -1 if the window has none. A
  // digit repeated within a draw counts each time: 337 adds two to 3.
  std::array<int, 10> count{}, seen{};
  seen.fill(-1);
  const std::size_t window = std::size_t(hot_draws);
  // With fewer draws than the window asks for, all of them are counted.
  const std::size_t from = draws.size() > window ? draws.size() - window : 0;
  for (std::size_t i = from; i < draws.size(); ++i) {
    const int n = draws[i].number;
    for (int d : {n / 100, n / 10 % 10, n % 10}) {
      ++count[std::size_t(d)];
      seen[std::size_t(d)] = int(i);
    }
  }
  std::array<int, 10> digits{};
  for (int d = 0; d < 10; ++d) digits[std::size_t(d)] = d;
  // Higher count first, then the more recently drawn; the stable sort leaves remaining ties in
  // ascending digit order. After the single draw 507, the digits 0, 5 and 7 tie on both, so 0 and
  // 5 are returned.
  std::stable_sort(digits.begin(), digits.end(), [&](int x, int y) {
    if (count[std::size_t(x)] != count[std::size_t(y)])
      return count[std::size_t(x)] > count[std::size_t(y)];
    return seen[std::size_t(x)] > seen[std::size_t(y)];
  });
  return {digits[0], digits[1]};
}

}  // namespace

std::string suggestion_name(SuggestionRule rule, int hot_draws) {
  switch (rule) {
    case SuggestionRule::kill_digit_by_sum_tail: return "杀码（上期和尾）";
    case SuggestionRule::kill_digit_by_span: return "杀码（上期跨度）";
    case SuggestionRule::hot_bankers:
      return join("胆码（近", std::to_string(hot_draws), "期最热）");
    case SuggestionRule::kill_sum: return "杀和值（上期和值）";
    case SuggestionRule::kill_span: return "杀跨度（上期跨度）";
    case SuggestionRule::kill_sum_tail: return "杀和尾（上期和尾）";
  }
  return {};
}

std::vector<int> suggested_tags(SuggestionRule rule, std::span<const Draw> draws, int hot_draws) {
  // last_of reads the newest draw, so an empty history has to end here with no tags.
  if (draws.empty()) return {};
  const Last last = last_of(draws);
  const GroupId g = group_of(rule);
  switch (rule) {
    case SuggestionRule::kill_digit_by_sum_tail:
    case SuggestionRule::kill_sum_tail: return {tag_of(g, last.sum % 10)};
    case SuggestionRule::kill_digit_by_span:
    case SuggestionRule::kill_span: return {tag_of(g, last.span)};
    case SuggestionRule::kill_sum: return {tag_of(g, last.sum)};
    case SuggestionRule::hot_bankers: {
      std::vector<int> tags;
      // The window is raised to at least 1 because hot_digits converts it to an unsigned size,
      // where a negative count would become a huge one.
      for (int d : hot_digits(draws, std::max(1, hot_draws))) tags.push_back(tag_of(g, d));
      std::sort(tags.begin(), tags.end());
      return tags;
    }
  }
  return {};
}

SuggestionEdit suggestion_edit(const panel::PanelState& state, SuggestionRule rule,
                               std::span<const int> tags) {
  SuggestionEdit edit;
  const panel::ConditionGroup& g = panel::group(group_of(rule));
  // These rules check the suggested values themselves; ones already checked are left out, so the
  // edit holds only real changes.
  if (!kills(rule)) {
    for (int t : tags)
      if (!state.is_checked(t)) edit.check.push_back(t);
    return edit;
  }
  // What the group lets through now, less the killed values.
  const bool none = !state.any_checked(g);
  std::vector<int> allowed;
  for (int t = g.first; t <= g.last; ++t)
    if ((none || state.is_checked(t)) && std::find(tags.begin(), tags.end(), t) == tags.end())
      allowed.push_back(t);
  // With only span 7 checked, removing it would empty the group and so lift the condition; the
  // edit stays empty instead.
  if (allowed.empty()) return edit;  // it would let everything through again
  if (none) {
    edit.check = allowed;
  } else {
    for (int t : tags)
      if (state.is_checked(t)) edit.uncheck.push_back(t);
  }
  return edit;
}

// The state is taken by value, so the caller's own is not changed. A tag is the index of its bit
// in `checked`.
panel::PanelState with_edit(panel::PanelState state, const SuggestionEdit& edit) {
  for (int t : edit.check) state.checked.set(std::size_t(t));
  for (int t : edit.uncheck) state.checked.reset(std::size_t(t));
  return state;
}

std::vector<Suggestion> suggestions(std::span<const Draw> draws, int hot_draws, int record) {
  std::vector<Suggestion> out;
  // With 250 draws and a record of 100, the draws at index 150 to 249 are judged. When there are
  // no more draws than the record asks for, judging starts at index 1, since the first draw has
  // none before it to base a rule on.
  const std::size_t judged_from =
      draws.size() > std::size_t(record) ? draws.size() - std::size_t(record) : 1;
  for (SuggestionRule rule : kSuggestionRules) {
    Suggestion s;
    s.rule = rule;
    s.name = suggestion_name(rule, hot_draws);
    s.group = group_of(rule);
    s.tags = suggested_tags(rule, draws, hot_draws);
    for (int t : s.tags) s.values += join(s.values.empty() ? "" : " ", panel::caption_of_tag(t));
    // The record: each draw against what the rule said from the draws before it.
    double shares = 0;
    for (std::size_t i = judged_from; i < draws.size(); ++i) {
      // first(i) ends just before draw i, so the rule never sees the number it is judged on.
      const std::vector<int> tags = suggested_tags(rule, draws.first(i), hot_draws);
      const panel::PanelState plain;
      const engine::RunPlan plan(with_edit(plain, suggestion_edit(plain, rule, tags)));
      ++s.judged;
      s.kept += plan.passes(draws[i].number);
      // The share of the 1000 possible numbers that the plan lets through, which is the chance of
      // a random number passing. A plan that keeps 900 adds 0.9.
      shares += double(plan.pass_set().count()) / 1000.0;
    }
    // With fewer than two draws nothing is judged, and the rates are not computed, which avoids a
    // division by zero.
    if (s.judged > 0) {
      s.hit_rate = double(s.kept) / s.judged;
      s.random_rate = shares / s.judged;
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::string suggestions_text(std::span<const Suggestion> list, Lottery lottery,
                             long long newest_issue) {
  std::string s = join("建议：", lottery_name(lottery), "，依据第", std::to_string(newest_issue),
                       "期及以前的开奖\n");
  s += join(kPastNotForecast, "\n\n");
  s += "规则\t建议\t记录\t命中率\t随机\n";
  for (const Suggestion& g : list) {
    const panel::ConditionGroup& group = panel::group(g.group);
    // A killing rule's values are the ones taken out, so the row says 去掉 before them; otherwise
    // they would read as values to keep.
    const bool kill = kills(g.rule);
    s += join(g.name, "\t", group.name, kill ? " 去掉 " : " ", g.values, "\t",
              std::to_string(g.kept), "/", std::to_string(g.judged), "\t", percent_text(g.hit_rate),
              "\t", percent_text(g.random_rate), "\n");
  }
  // The first entry's count can speak for the whole list because suggestions judges every rule
  // over the same draws. An empty list gives 0.
  s += join(
      "\n记录：最近 ", std::to_string(list.empty() ? 0 : list.front().judged),
      " 期中，开奖号码符合该期以前的开奖所给建议的期数；随机：同样的条件随机留下的号码比例。\n");
  return s;
}

}  // namespace numsieve::history
