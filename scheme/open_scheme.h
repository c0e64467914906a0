#pragma once
// The scheme the panel holds: the file it was opened from or last saved to
// (none while the panel has never been opened or saved), and the panel as it
// was at that moment. The 方案 bar names it and marks a panel that differs
// from that moment, so the player sees which scheme is open and that it
// changed since it was saved.
//   "方案：未命名"            no file, the panel as the window created it
//   "方案：未命名（已修改）"  no file, the panel changed since
//   "方案：稳胆"              opened from or saved to 稳胆.numsieve, unchanged
//   "方案：稳胆（已修改）"    changed since then
// Texts are UTF-8.

#include <filesystem>
#include <string>

#include "panel/panel_state.h"

namespace numsieve::scheme {

struct OpenScheme {
  std::filesystem::path path;  // empty: no scheme file yet
  panel::PanelState as_saved;  // the panel at the last open or save (or at creation)
};

// The panel differs from the moment the scheme was opened or saved. A
// change undone (the same condition clicked twice) is no change.
bool scheme_changed(const OpenScheme& scheme, const panel::PanelState& now);

// The name the bar shows: the file's name without its ending, or 未命名.
std::string scheme_name(const OpenScheme& scheme);

// The bar's line (see above).
std::string open_scheme_text(const OpenScheme& scheme, const panel::PanelState& now);

}  // namespace numsieve::scheme
