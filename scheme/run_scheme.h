#pragma once
// The report of a scheme's panel: one selection run as the window performs it
// on its 选号结果 button (results/run_report.h).

#include <string>

#include "panel/panel_state.h"
#include "panel/random_source.h"

namespace numsieve::scheme {

// The report text (UTF-8, CR LF) for `state`.
std::string run_scheme(const panel::PanelState& state, panel::RandomSource& random);

}  // namespace numsieve::scheme
