#pragma once
// The options of numsieve-cli and how a command line's arguments are read.
//
// Every option has one meaning and one spelling across the commands: this
// file's table (known_options) names each once, with the value it takes and
// what it means; a command lists the ones it accepts (command.h). One name
// has two readings, each for one command: run takes --as-of ISSUE (the draws
// before an issue), backtest --as-of alone (every draw read as of itself). Options may
// come before or after the other arguments, as "--opt value" or "--opt=value";
// an argument that does not start with "--" is positional. No option may be
// given twice: a second --lottery, --db or --json is refused rather than one
// of the two silently winning. --help, -h and --version are not read here:
// the command line answers them before any command reads its options.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace numsieve::cli {

struct OptionInfo {
  std::string_view name;         // "--lottery"
  std::string_view value;        // what it takes, as the usage writes it ("" for a switch)
  std::string_view description;  // one sentence for the list of options and the manual page
  std::string_view only_for;     // the one command this reading is for ("": every command)

  // Whether the command named `command` reads the option this way.
  bool read_by(std::string_view command) const { return only_for.empty() || only_for == command; }
};

// Every option a command may take, in the order the lists of options show.
std::span<const OptionInfo> known_options();
const OptionInfo* find_option(std::string_view name);  // nullptr when unknown
// The reading of `name` for the command named `command`.
const OptionInfo* find_option(std::string_view name, std::string_view command);

// The arguments of one command line, options separated from the rest.
struct Arguments {
  std::vector<std::string> positional;                          // in order
  std::vector<std::pair<std::string_view, std::string>> given;  // option, value ("" for a switch)

  bool has(std::string_view option) const { return value(option) != nullptr; }
  // The value of `option`, nullptr when it was not given.
  const std::string* value(std::string_view option) const;
};

// Reads `args` (what follows the command's name) for a command that takes
// `accepted`. Errors (ErrorCode::input) name the option: unknown to the
// command ("unknown option \"--seed\""; a switch given a value counts as
// unknown), given twice ("option --lottery is given twice"), or without its
// value ("option --db needs a value"). The value of a bare "--name" is the
// next argument, whatever it looks like.
numsieve::Result<Arguments> parse_arguments(std::span<const std::string_view> args,
                                            std::span<const std::string_view> accepted,
                                            std::string_view command = {});

}  // namespace numsieve::cli
