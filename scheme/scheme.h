#pragma once
// Scheme files: a JSON snapshot of the condition panel (docs/scheme-format.md).
// load_scheme turns one into the PanelState it lists, exactly: nothing is
// derived (a select-all listed is checked whatever its group holds, a button
// not listed is unchecked). Any unknown key, group, caption or value, any value
// of the wrong JSON type, a 位置 index out of -1..3, more than four 复式排除
// boxes, or a 容错组 that breaks the rules of panel/tolerance_sets.h (or comes
// with a tolerance above 0) is an error whose message names the culprit; no
// partial state is returned.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "common/result.h"
#include "panel/panel_state.h"

namespace numsieve::scheme {

using numsieve::Error;
using numsieve::ErrorCode;
using numsieve::Result;

// The panel state a parsed scheme document lists.
Result<panel::PanelState> load_scheme(const nlohmann::json& scheme);

// Parses JSON text (UTF-8) and loads it; a syntax error names line and column.
// A zero byte anywhere, a key that occurs twice in one object and a number
// too large for a double are errors too. Parts of the text quoted in a
// message are made printable and cut short (scheme/message.h).
Result<panel::PanelState> load_scheme_text(std::string_view text);

// The scheme file (UTF-8 JSON text, LF line breaks) that load_scheme_text
// reads back as `state`. Only the controls that differ from their initial
// state are written. Text that is not valid UTF-8 in a box is written with
// U+FFFD in place of the bad bytes (a box of the window holds valid text).
std::string save_scheme(const panel::PanelState& state);

// No panel needs a scheme file anywhere near this size.
inline constexpr std::size_t kMaxSchemeFileBytes = 4u << 20;

// Reads a scheme file and loads it; an unreadable file names the path. Only a
// regular file of at most kMaxSchemeFileBytes is read: anything else (a FIFO,
// /dev/zero, a directory) is refused before reading.
Result<panel::PanelState> load_scheme_file(const std::filesystem::path& path);

}  // namespace numsieve::scheme
