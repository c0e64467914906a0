#pragma once
// The 复式排除 rule in its plain form on a panel snapshot (tests only; the run
// compiles it into its plan).

#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::engine {

// True when each of the three digits of the number occurs in the box text; an
// empty box covers nothing.
bool compound_covers(std::string_view box, std::string_view number);

// False when 排 除 is on, some compound box or the single-exclusion box holds
// more than three characters, and one of the four compound boxes covers the
// number. Reads the boxes as they are (the run normalises them first).
bool passes_compound_exclusion(const panel::PanelState& state, std::string_view number);
// True when the compound boxes take part at all (steps 1 and 2 above).
bool compound_exclusion_active(const panel::PanelState& state);

}  // namespace numsieve::engine
