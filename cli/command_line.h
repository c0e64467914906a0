#pragma once
// numsieve-cli's whole command line, as main runs it: the command found in
// the table (command.h), its options read, and what it prints.
//
//   numsieve-cli COMMAND ... --help   (also -h, anywhere): the command's help;
//                                     before no command, the list of them all
//   numsieve-cli ... --version        the version line
//   numsieve-cli COMMAND ARGS...      the command
//
// --help wins over --version, and both over anything else on the line.

#include <span>
#include <string>
#include <string_view>

namespace numsieve::cli {

// `args` excludes the program name. What goes to stdout is added to `out`,
// the lines for stderr to `err`; returns the exit status (0 done, 2 bad
// input, 3 an import that refused some lines).
int run_command_line(std::span<const std::string_view> args, std::string& out, std::string& err);

}  // namespace numsieve::cli
