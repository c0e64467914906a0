#pragma once
// numsieve-cli's history commands:
//   numsieve-cli history import FILE --lottery 3d|pl3 [--db PATH]
//   numsieve-cli history list [--lottery 3d|pl3] [--last N] [--db PATH]
//   numsieve-cli backtest SCHEME.json --lottery 3d|pl3 [--last N] [--json]
//                [--seed N] [--db PATH]
// The store is history::default_store_path() unless --db names another.

#include <span>
#include <string>
#include <string_view>

namespace numsieve::cli {

// True when `args` (without the program name) start with one of these commands.
bool is_history_command(std::span<const std::string_view> args);

// The exit status of a history import that stored draws but refused some
// lines (unreadable, or in conflict with the store).
inline constexpr int kSomeLinesRefused = 3;

// Runs the command: output on `out`, errors (one line naming the culprit) on
// `err`. Returns the exit status: 0 done, 1 stdout could not be written,
// 2 bad input or nothing done (unknown option, unreadable file or scheme, no
// draws stored, a store that cannot be opened, a damaged store),
// kSomeLinesRefused.
int run_history_command(std::span<const std::string_view> args, std::string& out, std::string& err);

// The usage text of the three commands.
std::string_view history_help_text();

}  // namespace numsieve::cli
