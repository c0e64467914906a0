#pragma once
// The history conditions in their plain form (tests only): each rule read
// off the manual's words, on number texts and the panel's draws
// (state.past, oldest first), walking the draws back one by one. The run
// itself uses the sets of engine/history_values.h, which must agree with
// these for every number, panel and history.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel_state.h"

namespace numsieve::engine {

// The captions of `group` that `number` shows against `past` (oldest
// first): one for most groups, any number for 斜连, 近期直选 and 近期组选;
// none when there is no draw.
std::vector<std::string> history_captions(panel::GroupId group, std::string_view number,
                                          std::span<const int> past);

// Whether `number` passes the history group: nothing checked passes; with
// no draw nothing passes; 近期直选 and 近期组选 drop a number showing a
// checked caption, the others keep a number showing one.
bool test_history_group(const panel::PanelState& state, panel::GroupId group,
                        std::string_view number);

}  // namespace numsieve::engine
