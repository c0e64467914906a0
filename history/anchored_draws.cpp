/*
 * Cuts a lottery's stored draws down to those a panel may read, hands them to the panel and words
 * what was left out. The three public cuts share one loop and differ only in the test they pass to
 * it. The resulting AnchoredDraws then feeds anchor_panel, which writes the panel state, and the
 * sentences for the window and the command line.
 */
#include "history/anchored_draws.h"

#include <algorithm>

#include "history/history_problem.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

// With issues 1, 2 and 3, draws_through at 2 keeps two numbers and gives anchor 2, newer 1, newest
// 3; draws_before at 2 gives anchor 1, newer 2. Numbers keep the order of the input, and an empty
// input leaves every count at 0.
template <typename Keep>
AnchoredDraws cut(std::span<const Draw> stored, Keep keep) {
  AnchoredDraws out;
  for (const Draw& d : stored) {
    out.newest = std::max(out.newest, d.issue);
    if (!keep(d.issue)) {
      ++out.newer;
      continue;
    }
    out.numbers.push_back(d.number);
    out.anchor = std::max(out.anchor, d.issue);
  }
  return out;
}

}  // namespace

AnchoredDraws draws_through(std::span<const Draw> stored, long long issue) {
  return cut(stored, [&](long long i) { return i <= issue; });
}

AnchoredDraws draws_before(std::span<const Draw> stored, long long issue) {
  return cut(stored, [&](long long i) { return i < issue; });
}

AnchoredDraws every_draw(std::span<const Draw> stored) {
  return cut(stored, [](long long) { return true; });
}

// The anchor is the newest issue kept, not the limit asked for: a cut through 10 over issues 1 to
// 7 anchors at 7.
void anchor_panel(panel::PanelState& state, Lottery lottery, const AnchoredDraws& draws) {
  state.anchor = {std::string(lottery_key(lottery)), draws.anchor};
  state.past = panel::PastDraws(draws.numbers);
}

Result<Lottery> history_lottery(const panel::PanelState& state, std::optional<Lottery> asked) {
  // An anchor whose lottery does not parse counts as none, so `asked` then decides.
  const std::optional<Lottery> anchored =
      state.anchor.set() ? parse_lottery(state.anchor.lottery) : std::nullopt;
  if (anchored && asked && *asked != *anchored) {
    HistoryProblem p;
    p.fault = HistoryFault::lottery_not_anchor;
    p.lottery = *asked;
    p.anchored = *anchored;
    return history_error(std::move(p));
  }
  if (anchored) return *anchored;
  if (asked) return *asked;
  HistoryProblem p;
  p.fault = HistoryFault::history_needs_lottery;
  return history_error(std::move(p));
}

std::string reading_text(const AnchoredDraws& d, Lottery lottery) {
  return join("历史条件依据", lottery_name(lottery), "第", std::to_string(d.anchor),
              "期及以前的开奖（共 ", std::to_string(d.numbers.size()), " 期）。",
              newer_draws_text(d, lottery));
}

std::string newer_draws_note(const AnchoredDraws& d, Lottery lottery) {
  if (d.newer == 0) return {};
  return join("note: the store holds ", std::to_string(d.newer), d.newer == 1 ? " draw" : " draws",
              " of ", lottery_key(lottery), " after issue ", std::to_string(d.anchor),
              " (the newest ", std::to_string(d.newest), "); the history conditions read up to ",
              std::to_string(d.anchor),
              " as the scheme says (--as-of ISSUE reads the draws before another issue)");
}

// Empty when nothing is newer, which lets reading_text append it without a test.
std::string newer_draws_text(const AnchoredDraws& d, Lottery lottery) {
  if (d.newer == 0) return {};
  return join("开奖记录里有 ", std::to_string(d.newer), " 期比第", std::to_string(d.anchor),
              "期更新的", lottery_name(lottery), "开奖（最新第", std::to_string(d.newest),
              "期）；历史条件仍按方案依据的第", std::to_string(d.anchor), "期判断。");
}

}  // namespace numsieve::history
