#pragma once
// One selection run as the window performs it on its 选号结果 button: the panel
// model is built from the scheme's state, the run normalises the digit boxes
// back into the model and selects, and the report is built from the model's
// state after the run (so the exclusion header shows the normalised boxes).

#include <string>

#include "panel/panel_model.h"
#include "panel/panel_state.h"

namespace numsieve::cli {

// The report text (UTF-8, CR LF) for `state`.
std::string run_scheme(const panel::PanelState& state, panel::RandomSource& random);

}  // namespace numsieve::cli
