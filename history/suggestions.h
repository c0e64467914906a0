#pragma once
// Suggestions: a small set of the rules players choose by, each read off
// the last draws, with its record: over the last draws before now, how
// often the draw kept what the rule would have suggested from the draws
// before it, beside how often a number drawn at random would have (the
// share of the numbers the suggestion keeps). A record of past draws, not a
// prediction (kPastNotForecast).
//
// The rules (the manual, docs/manual/history.html, works each by hand):
// - 杀码（上期和尾）: 废码 the last draw's 和尾 (123: 6).
// - 杀码（上期跨度）: 废码 the last draw's 跨度 (193: 8).
// - 胆码（近N期最热）: 胆码 the two digits drawn most often in the last N
//   draws, every position counted (ties: the one drawn more recently, then
//   the smaller).
// - 杀和值（上期和值）, 杀跨度（上期跨度）, 杀和尾（上期和尾）: the 和值, 跨度
//   or 和尾 of the last draw taken out of its group.
// Each becomes panel conditions (suggestion_edit): 废码 and 胆码 digits are
// checked; a killed value leaves its group the values it allowed, less that
// one (every other value when the group had none checked).

#include <span>
#include <string>
#include <vector>

#include "history/draw.h"
#include "panel/panel_state.h"

namespace numsieve::history {

enum class SuggestionRule {
  kill_digit_by_sum_tail,  // 杀码（上期和尾）
  kill_digit_by_span,      // 杀码（上期跨度）
  hot_bankers,             // 胆码（近N期最热）
  kill_sum,                // 杀和值（上期和值）
  kill_span,               // 杀跨度（上期跨度）
  kill_sum_tail,           // 杀和尾（上期和尾）
};
inline constexpr SuggestionRule kSuggestionRules[] = {SuggestionRule::kill_digit_by_sum_tail,
                                                      SuggestionRule::kill_digit_by_span,
                                                      SuggestionRule::hot_bankers,
                                                      SuggestionRule::kill_sum,
                                                      SuggestionRule::kill_span,
                                                      SuggestionRule::kill_sum_tail};

inline constexpr int kDefaultHotDraws = 10;    // N of 胆码（近N期最热）
inline constexpr int kSuggestionRecord = 100;  // the draws a record covers

// What a rule suggests now and how it did.
struct Suggestion {
  SuggestionRule rule = SuggestionRule::kill_digit_by_sum_tail;
  std::string name;  // "杀码（上期和尾）", "胆码（近10期最热）"
  panel::GroupId group = panel::GroupId::dead;  // the group its values are in
  std::vector<int> tags;                        // the values suggested (their buttons)
  std::string values;                           // their captions, "6" or "1 7"
  int judged = 0;                               // draws of the record
  int kept = 0;            // of them, draws that kept what it suggested before them
  double hit_rate = 0;     // kept / judged
  double random_rate = 0;  // mean share of numbers it kept over the same draws
};

// The rule's name ("胆码（近10期最热）" for N = 10).
std::string suggestion_name(SuggestionRule rule, int hot_draws);

// What `rule` suggests after `draws` (oldest first; the newest is "the
// last draw"): the buttons of its values. Empty when there is no draw.
std::vector<int> suggested_tags(SuggestionRule rule, std::span<const Draw> draws, int hot_draws);

// Every rule, suggested after `draws` (oldest first), each with its record
// over the last `record` draws (each judged by what the rule suggested from
// the draws before it; fewer when there are fewer).
std::vector<Suggestion> suggestions(std::span<const Draw> draws, int hot_draws = kDefaultHotDraws,
                                    int record = kSuggestionRecord);

// The buttons a suggestion checks and unchecks on `state`.
struct SuggestionEdit {
  std::vector<int> check;
  std::vector<int> uncheck;
  bool empty() const { return check.empty() && uncheck.empty(); }
};
SuggestionEdit suggestion_edit(const panel::PanelState& state, SuggestionRule rule,
                               std::span<const int> tags);
// `state` with the edit made.
panel::PanelState with_edit(panel::PanelState state, const SuggestionEdit& edit);

// The table numsieve-cli suggest prints and the page shows: a heading
// naming the lottery and the newest draw read, the note, one row a rule.
std::string suggestions_text(std::span<const Suggestion> list, Lottery lottery,
                             long long newest_issue);

}  // namespace numsieve::history
