#pragma once
// The texts numsieve-cli prints on --help, COMMAND --help and --version,
// made from the table of commands (command.h) and of options (options.h).

#include <string>
#include <string_view>

#include "cli/command.h"

namespace numsieve::cli {

// numsieve-cli --help: every command with its usage and summary, every
// option, the scheme file's keys, the exit statuses.
std::string general_help();

// numsieve-cli COMMAND --help: its usage, details, exit statuses, example.
std::string command_help(const CommandSpec& command);

// numsieve-cli history --help: the help of every command under the word.
std::string group_help(std::string_view word);

// The line printed by --version: "numsieve-cli V3.63\n".
std::string version_text();

// `text` broken into lines of at most `width` columns (a CJK character is
// two) at spaces, the first line after `first`, the others after `indent`;
// each line ends with "\n". A word longer than the line stays whole.
std::string wrap(std::string_view text, std::string_view first, std::string_view indent,
                 std::size_t width = 79);

}  // namespace numsieve::cli
