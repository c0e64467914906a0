#pragma once
// numsieve-cli check: 对奖, a list of numbers against stored draws.
//   numsieve-cli check FILE --lottery 3d|pl3 [--issue N | --last N] [--json]
//                [--encoding utf-8|gbk] [--db PATH]
// FILE is a saved report (its last report's numbers) or any text of numbers.
// The text is the table the window's 对奖 shows and saves; with --encoding gbk
// it is byte for byte the saved file (GBK, CR LF).

#include <span>
#include <string>
#include <string_view>

namespace numsieve::cli {

// True when `args` (without the program name) start with "check".
bool is_check_command(std::span<const std::string_view> args);

// Runs the command: output on `out`, one line naming the culprit on `err`.
// Returns the exit status: 0 done, 2 bad input (unknown option, a file
// without numbers or not a text, no store, no draw of the lottery or of the
// issue stored).
int run_check_command(std::span<const std::string_view> args, std::string& out, std::string& err);

// The usage text of the command (check --help).
std::string_view check_help_text();

}  // namespace numsieve::cli
