#pragma once
// The selection run: builds the candidates of the chosen method, drops every
// number that the number type or a switched-on condition rules out, and
// returns the survivors (result_list) for the report.
//
// The run reads one immutable panel snapshot and lets no window events run
// while it works: a run over 1,000 candidates takes microseconds, so the
// window never needs to breathe during it, and the panel cannot change under
// a running test. The caller owns result_list and the report.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_facts.h"
#include "panel/panel_state.h"
#include "panel/random_source.h"

namespace numsieve::engine {

class RunPlan;

// The digit boxes as a run reads them: the digit-sequence, 胆码 and 拖码
// boxes normalised, and the four compound boxes too while 排 除 is on (the
// others keep their text). Normalising is idempotent.
panel::DigitBoxes normalised_boxes(const panel::PanelState& state);

struct Selection {
  // The accepted numbers in order of acceptance, without duplicates; in the
  // three 组选 types each is the sorted form of the first arrangement, in
  // candidate order, that passed every test.
  std::vector<std::string> result_list;
  // With 容错 (tolerance > 0 or 容错组; PanelState::tolerant) only: beside
  // each entry of result_list, the checked groups that number failed, one bit
  // per group (bit index_of(g)). Empty otherwise.
  std::vector<std::uint64_t> failed;
  // normalised_boxes(state): what the window writes back into its boxes, and
  // what the report's exclusion header shows.
  panel::DigitBoxes boxes;
};

// Runs the selection over `state`, whose digit boxes are read in normalised
// form. A number whose text occurs in the 单式排除 box is dropped. With
// 条件随机 on, random elements are removed (drawn from `random`) down to the
// pick count; pass the generator the window re-seeds on reset, so that the
// re-seeding reaches the trimming.
Selection run_selection(const panel::PanelState& state, panel::RandomSource& random);
// The same with the history conditions read against `facts` instead of the
// panel's draws (the as-of backtest's draws before each issue).
Selection run_selection(const panel::PanelState& state, panel::RandomSource& random,
                        const DrawFacts& facts);
// The same over a plan already compiled from `state` (a caller that also
// needs the plan's group masks compiles it once).
Selection run_selection(const panel::PanelState& state, panel::RandomSource& random,
                        const RunPlan& plan);

// How many numbers a run over `state` would give before the 条件随机 trim:
// the size of run_selection's result_list with random_pick off.
int live_count(const panel::PanelState& state);

// The condition groups that count for 容错: the groups the run tests under
// `state`, in the order it tests them. The tolerance goes up to their number.
std::vector<panel::GroupId> tolerance_groups(const panel::PanelState& state);

// The number in the 选择注数 box: its leading digits (none: 0). Values that
// do not fit are read as a very large count (nothing is removed).
int read_pick_count(std::string_view text);

// Removes uniformly drawn elements (position 1..length from `random`) until
// at most `pick_count` remain; the others keep their order.
void trim_to_pick_count(std::vector<std::string>& result_list, int pick_count,
                        panel::RandomSource& random);

}  // namespace numsieve::engine
