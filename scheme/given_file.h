#pragma once
// What a file handed to the program is: a path on its command line (a file
// manager's double-click starts `numsieve FILE`) or one a second start hands
// to the running window. It is a scheme to open, a text of numbers the player
// may import into 大底, or neither, and then the reason.
//
// A scheme is a JSON object, so a file whose first character that is not
// blank (after a UTF-8 byte-order mark) is '{' or '[' is taken for a scheme
// and refused with the loader's reason when it is not a valid one; any other
// file is a base set when an import would take it (results/import.h).

#include <filesystem>
#include <string_view>

#include "common/result.h"
#include "panel/panel_state.h"

namespace numsieve::scheme {

enum class GivenKind {
  scheme,         // `state` is the panel it lists
  base_set,       // an import would take it as it stands
  broken_scheme,  // written as JSON but refused by the loader: `error`
  not_text,       // no scheme and no text of numbers: `error` (the import's Chinese reason)
  unreadable,     // cannot be opened or read: `error`
  not_a_file,     // a folder, a device, a pipe: nothing is read
  too_large,      // larger than any scheme or base set (`error` names the limit)
};

struct GivenFile {
  GivenKind kind = GivenKind::unreadable;
  panel::PanelState state;
  Error error{ErrorCode::io, {}};
};

// True when the bytes are written as JSON: the first character that is not
// blank, after a UTF-8 byte-order mark, is '{' or '['.
bool written_as_json(std::string_view bytes);

// What the bytes of a file are (see above); never unreadable or not_a_file.
// Bytes written as JSON and larger than kMaxSchemeFileBytes are too_large.
GivenFile examine_given_bytes(std::string_view bytes);

// Reads the file (at most panel::kBaseTextMax bytes, a regular file only)
// and examines its bytes.
GivenFile examine_given_file(const std::filesystem::path& path);

}  // namespace numsieve::scheme
