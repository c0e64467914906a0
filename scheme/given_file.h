#pragma once
// What a file handed to the program is, told by its content and never by
// its name: a scheme to open, a text that lists numbers, or neither, and
// then the reason. Every road by which a file reaches the program asks
// here: 打开方案 and a file dropped on the window or named on its command
// line, the sources of 多方案合并 (both front ends) and the list of 对奖.
//
// A scheme is a JSON object, so a file whose first character that is not
// blank (after a UTF-8 byte-order mark) is '{' or '[' is taken for a scheme
// and refused with the loader's reason when it is not a valid one. Any other
// file is a text (GBK or UTF-8, as the 大底 import reads it) and lists the
// numbers results/listed_numbers.h reads in it: a saved report its listing,
// a saved merge report the numbers it kept, any other text every number in
// it. A text that lists no number of three digits is refused with one
// reason wherever it is handed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "panel/panel_state.h"
#include "results/listed_numbers.h"

namespace numsieve::scheme {

enum class GivenKind {
  scheme,         // `state` is the panel it lists
  numbers,        // a text that lists numbers: `listed`
  broken_scheme,  // written as JSON but refused by the loader: `error`
  not_text,       // no text: `error` (the import's reason)
  no_numbers,     // a text without a number of three digits
  unreadable,     // cannot be opened or read: `error`
  not_a_file,     // a folder, a device, a pipe: nothing is read
  too_large,      // larger than any scheme or text of numbers (`error` names the limit)
};

// Why a file handed to the program is no scheme and no text of numbers (or,
// handed to 对奖, a scheme that selects nothing), as a value.
struct GivenProblem {
  GivenKind kind = GivenKind::unreadable;
  std::string path;                // "" when only bytes were examined
  Error inner{ErrorCode::io, {}};  // broken_scheme, not_text, unreadable: the reader's own error
  std::size_t limit = 0;           // too_large: the most bytes such a file may have
  bool scheme = false;             // too_large: written as a scheme; no_numbers: a scheme's run
};
// English for the command line ("PATH: no number of three digits in the
// file"), Chinese for the window.
std::string english(const GivenProblem& p);
std::string chinese(const GivenProblem& p);

struct GivenFile {
  GivenKind kind = GivenKind::unreadable;
  panel::PanelState state;
  results::ListedNumbers listed;
  Error error{ErrorCode::io, {}};  // a GivenProblem for every kind but scheme and numbers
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

// The numbers a file contributes where a list of numbers is wanted (对奖):
// a text the numbers it lists, a scheme those its run selects (with `seed`
// for its 条件随机 cut, from the clock when none; possibly none at all).
// nullopt for every other kind.
std::optional<results::ListedNumbers> listed_numbers_of(const GivenFile& given,
                                                        std::optional<std::uint32_t> seed);

// examine_given_file and listed_numbers_of: anything else is the file's
// GivenProblem, and so is a scheme that selects nothing.
Result<results::ListedNumbers> listed_numbers_of_file(const std::filesystem::path& path,
                                                      std::optional<std::uint32_t> seed);

}  // namespace numsieve::scheme
