#pragma once
// The selection run: builds the candidates of the chosen method, drops every
// number that the number type or a switched-on condition rules out, and
// returns the survivors (result_list) for the report.
//
// The run reads one immutable panel snapshot and lets no window events run
// while it works: a run over 1,000 candidates takes microseconds, so the
// window never needs to breathe during it, and the panel cannot change under
// a running test. The caller owns result_list and the report.

#include <string>
#include <string_view>
#include <vector>

#include "panel/panel_model.h"
#include "panel/panel_state.h"

namespace numsieve::engine {

// Runs the selection over `state`. The digit boxes are read in normalised
// form (normalising is idempotent, so an already normalised snapshot reads
// unchanged). Returns result_list: the accepted numbers in order of
// acceptance, without duplicates; in the three 组选 types each is the sorted
// form of the first arrangement, in candidate order, that passed every test.
// A number whose text occurs in the 单式排除 box is dropped. With 条件随机 on,
// random elements are removed (drawn from `random`) down to the pick count.
std::vector<std::string> run_selection(const panel::PanelState& state,
                                       panel::RandomSource& random);

// The run as the toolbar button starts it: first writes the normalised
// digit-sequence, 胆码 and 拖码 boxes (and, while 排 除 is on, the four
// compound boxes) back into the model, so the user sees them; then runs over
// a snapshot of the model. Pass the generator the model was built with, so
// that reset_panel's re-seeding reaches the trimming.
std::vector<std::string> run_selection(panel::PanelModel& model, panel::RandomSource& random);

// Rewrites the digit boxes of `model` in normalised form, as the run does
// before it starts (only boxes whose text changes are written).
void normalise_boxes(panel::PanelModel& model);

// The number in the 选择注数 box: its leading digits (none: 0). Values that
// do not fit are read as a very large count (nothing is removed).
int read_pick_count(std::string_view text);

// Removes uniformly drawn elements (position 1..length from `random`) until
// at most `pick_count` remain; the others keep their order.
void trim_to_pick_count(std::vector<std::string>& result_list, int pick_count,
                        panel::RandomSource& random);

}  // namespace numsieve::engine
