#pragma once
// One selection run and its report, as both front ends perform it (the
// window's 选号结果 button, numsieve-cli run): the run selects over the state,
// its normalised digit boxes replace the typed ones, and the report is built
// from that state (so the exclusion header shows the normalised boxes).

#include <string>

#include "engine/run.h"
#include "panel/panel_state.h"
#include "panel/random_source.h"

namespace numsieve::results {

struct RunReport {
  engine::Selection selection;
  std::string report;  // UTF-8, CR LF
};

RunReport run_and_report(const panel::PanelState& state, panel::RandomSource& random);

}  // namespace numsieve::results
