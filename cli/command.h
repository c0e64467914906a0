#pragma once
// One command of numsieve-cli, as the table of commands (commands()) holds
// it: everything the program says about the command and the function that
// runs it. The dispatch, `numsieve-cli --help`, `numsieve-cli COMMAND --help`
// (and `numsieve-cli help COMMAND`) and the manual page's synopsis and
// options are all made from these entries.
//
// A new command is one source file defining its entry (see trend_command.cpp),
// its test, and one line in commands.cpp; the manual page test then names the
// lines packaging/numsieve-cli.1 must show for it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace numsieve::cli {

// Runs a command whose options were read: output on `out`, one line naming
// the culprit on `err` (error_line.h). Returns the exit status.
using RunFunction = int (*)(const Arguments& args, std::string& out, std::string& err);

struct CommandSpec {
  // The words that start the command line: "trend", "history import".
  std::string_view name;
  // One line, for the list of commands.
  std::string_view summary;
  // What follows the name, as the usage line and the manual's synopsis show
  // it: words in capitals and single letters stand for values (SCHEME.json,
  // N, a[-b]), the rest is typed as written.
  std::string_view usage;
  // The options it takes (options.h); exactly those the usage shows.
  std::span<const std::string_view> options;
  // --help: what it does, its arguments and its options.
  std::string_view details;
  // --help: its exit statuses, after "Exit status: ".
  std::string_view exit_status;
  // --help: one command line, starting with "numsieve-cli NAME".
  std::string_view example;
  RunFunction run = nullptr;
  // Whether the errors of its options start with its name ("trend: unknown
  // option ..."). run, explain and merge printed theirs without the name
  // before the other commands existed, and those lines are kept as they are.
  bool errors_name_command = true;

  bool takes(std::string_view option) const;
};

// Every command, in the order --help lists them.
std::span<const CommandSpec* const> commands();

// The command that `args` (a command line without the program's name) start
// with, and how many of its words its name takes; nullptr and 0 for none.
struct CommandMatch {
  const CommandSpec* command = nullptr;
  std::size_t words = 0;
};
CommandMatch find_command(std::span<const std::string_view> args);

// The commands whose name is `word` and one more ("history" holds "history
// import" and "history list"); empty when `word` starts no such name.
std::vector<const CommandSpec*> commands_under(std::string_view word);

}  // namespace numsieve::cli
