#pragma once
// How one draw fared under one run of a panel: hit or miss, the 注数, the
// prize, and for a miss what removed it (backtest.h says how the causes are
// chosen). The backtest judges every draw against one run; the as-of
// backtest makes a run, and a judge, for each draw. For history/ only.

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/group_masks.h"
#include "engine/tolerance_rule.h"
#include "history/backtest.h"

namespace numsieve::history {

class DrawJudge {
 public:
  // `survivors`: the run's result_list; `masks`: the run's group masks;
  // `candidates`: the numbers the method offers. The judge keeps references
  // to `state` and `masks`, which must outlive it.
  DrawJudge(const panel::PanelState& state, std::span<const std::string> survivors,
            const engine::GroupMasks& masks, const std::bitset<1000>& candidates);

  DrawOutcome judge(const Draw& draw) const;

 private:
  std::uint64_t failed_groups(int arrangement) const;
  bool admitted(int arrangement) const;
  std::vector<std::string> set_causes(int arrangement) const;

  struct Verdict {
    std::string_view name;
    const std::bitset<1000>* passes;
  };
  const panel::PanelState& state_;
  const engine::GroupMasks& masks_;
  std::bitset<1000> candidates_;
  std::bitset<1000> selected_;
  engine::ToleranceRule tolerance_;
  std::vector<Verdict> verdicts_;
  int bets_ = 0;
};

// The numbers the method of `state` offers.
std::bitset<1000> candidate_set(const panel::PanelState& state);
// The totals of judged draws for the number type played.
BacktestTotals totals_of(std::span<const DrawOutcome> outcomes, panel::NumberType type);
// The statistics of the checked groups' values over `draws`, in chain order
// (`earlier`: group_stats).
void add_group_stats(Backtest& bt, const panel::PanelState& state, std::span<const Draw> draws,
                     std::span<const Draw> earlier = {});

}  // namespace numsieve::history
