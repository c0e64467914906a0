/*
 * Runs the selection, then builds the report from a copy of the state, so the caller's panel keeps
 * its digit boxes as typed.
 */
#include "results/run_report.h"

#include "results/report.h"

namespace numsieve::results {

RunReport run_and_report(const panel::PanelState& state, panel::RandomSource& random) {
  RunReport run{engine::run_selection(state, random), {}};
  panel::PanelState after = state;
  after.set_digit_boxes(run.selection.boxes);
  run.report = show_report(after, run.selection.result_list, run.selection.failed);
  return run;
}

}  // namespace numsieve::results
