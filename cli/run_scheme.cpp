/*
 * Runs the selection on the caller's state, then builds the report from a copy, so the panel
 * passed in keeps its typed digit boxes.
 */
#include "cli/run_scheme.h"

#include <utility>

#include "engine/run.h"
#include "results/report.h"

namespace numsieve::cli {

std::string run_scheme(const panel::PanelState& state, panel::RandomSource& random) {
  engine::Selection selection = engine::run_selection(state, random);
  panel::PanelState after = state;
  after.set_digit_boxes(std::move(selection.boxes));
  return results::show_report(after, selection.result_list, selection.failed);
}

}  // namespace numsieve::cli
