/*
 * Formats the engine's live count as one line; with random_pick on, it adds the pick count held
 * between 0 and that count.
 */
#include "results/live_count.h"

#include <algorithm>

#include "engine/run.h"

namespace numsieve::results {

std::string live_count_text(const panel::PanelState& state) {
  const int n = engine::live_count(state);
  std::string out = "当前条件：" + std::to_string(n) + " 注";
  if (state.random_pick) {
    const int kept = std::min(n, std::max(0, engine::read_pick_count(state.pick_count)));
    out += "（条件随机后 " + std::to_string(kept) + " 注）";
  }
  return out;
}

}  // namespace numsieve::results
