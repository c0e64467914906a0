#pragma once
// One selection run as the window performs it on its 选号结果 button: the run
// selects over the scheme's state, its normalised digit boxes replace the
// typed ones, and the report is built from that state (so the exclusion
// header shows the normalised boxes).

#include <string>

#include "panel/panel_state.h"
#include "panel/random_source.h"

namespace numsieve::cli {

// The report text (UTF-8, CR LF) for `state`.
std::string run_scheme(const panel::PanelState& state, panel::RandomSource& random);

}  // namespace numsieve::cli
