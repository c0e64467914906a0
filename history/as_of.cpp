/*
 * Splits the stored draws into a history and a judged tail, then walks the tail with one running
 * DrawFacts: plan, selection, masks, verdict. A panel without history conditions goes through
 * run_backtest instead, unless a run for each draw is asked for. Both paths then get the same
 * random-bet figures added to their totals.
 */
#include "history/as_of.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw_facts.h"
#include "engine/group_masks.h"
#include "engine/run.h"
#include "engine/run_plan.h"
#include "history/draw_judge.h"

namespace numsieve::history {

double random_odds(panel::NumberType type) {
  switch (type) {
    // The average over 120 组六 groups at 6/1000 and 90 组三 groups at 3/1000: (720 + 270) / 1000 /
    // 210.
    case panel::NumberType::group: return 990.0 / 210000.0;
    case panel::NumberType::group6_group: return 6.0 / 1000.0;
    case panel::NumberType::group3_group: return 3.0 / 1000.0;
    default: return 1.0 / 1000.0;
  }
}

std::string random_odds_text(panel::NumberType type) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "每注 %.3f%%", random_odds(type) * 100);
  return buf;
}

Backtest run_as_of_backtest(const panel::PanelState& state, std::span<const Draw> stored, int last,
                            panel::RandomSource& random, bool run_each_draw) {
  // A negative `last` judges everything. With 10 stored and `last` 3, the first 7 only feed the
  // facts.
  const std::size_t n = last < 0 ? stored.size() : std::min(stored.size(), std::size_t(last));
  const std::span<const Draw> earlier = stored.first(stored.size() - n);
  const std::span<const Draw> judged = stored.last(n);
  Backtest bt;
  if (!state.has_history_conditions() && !run_each_draw) {
    bt = run_backtest(state, judged, random);
  } else {
    engine::DrawFacts facts;
    for (const Draw& d : earlier) engine::add_draw(facts, d.number);
    const std::bitset<1000> candidates = candidate_set(state);
    bt.draws.reserve(n);
    for (const Draw& d : judged) {
      // The run of this draw reads the draws before it, and the draw joins
      // them only after it has been judged.
      const engine::RunPlan plan(state, facts);
      const engine::Selection run = engine::run_selection(state, random, plan);
      const engine::GroupMasks masks = engine::group_masks(plan);
      bt.draws.push_back(DrawJudge(state, run.result_list, masks, candidates).judge(d));
      engine::add_draw(facts, d.number);
    }
    bt.totals = totals_of(bt.draws, state.type);
    // Takes `earlier`, not `facts`, which by now holds the judged draws too; group_stats replays
    // them itself.
    add_group_stats(bt, state, judged, earlier);
  }
  long long bets = 0;
  for (const DrawOutcome& o : bt.draws) bets += o.bets;
  bt.totals.as_of = true;
  // Bets are summed because each run may select a different count: 2000 直选 bets in all give 2
  // expected hits.
  bt.totals.random_hits = double(bets) * random_odds(state.type);
  bt.totals.random_odds = random_odds_text(state.type);
  return bt;
}

}  // namespace numsieve::history
