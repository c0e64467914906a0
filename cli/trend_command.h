#pragma once
// numsieve-cli trend: the trend chart (走势图) of the last stored draws.
//   numsieve-cli trend --lottery 3d|pl3 [--group NAME] [--last N] [--json] [--db PATH]
// The text is the table the 走势图 page saves (there as GBK with CR LF).

#include <span>
#include <string>
#include <string_view>

namespace numsieve::cli {

// True when `args` (without the program name) start with "trend".
bool is_trend_command(std::span<const std::string_view> args);

// Runs the command: output on `out`, errors (one line naming the culprit) on
// `err`. Returns the exit status: 0 done, 2 bad input or nothing done (an
// unknown option, group or lottery, a number of draws out of range, a store
// that cannot be opened or holds no draws of the lottery).
int run_trend_command(std::span<const std::string_view> args, std::string& out, std::string& err);

// The usage text of the command (numsieve-cli trend --help).
std::string_view trend_help_text();

}  // namespace numsieve::cli
