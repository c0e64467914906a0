#pragma once
// The command line of numsieve-cli:
//   numsieve-cli run SCHEME.json [--encoding utf-8|gbk] [--seed N]
//   numsieve-cli explain SCHEME.json [--json] [--encoding utf-8|gbk]
//   numsieve-cli merge A.json B.json|LIST.txt ... [--agree a[-b]] [--json]
//                [--seed N] [--base FILE] [--encoding utf-8|gbk]
//   numsieve-cli --help
//   numsieve-cli --version
// Options may come before or after the scheme path, as "--opt value" or
// "--opt=value". The other commands parse their own arguments (history and
// backtest: history_commands.h; check: check_command.h); help_text() lists
// every command.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace numsieve::cli {

enum class OutputEncoding { utf8, gbk };

struct Command {
  enum class Kind { help, version, run, explain, merge } kind = Kind::help;
  std::string scheme_path;               // run, explain: the scheme file
  std::vector<std::string> merge_paths;  // merge: the schemes and lists, in order
  std::string agree;                     // merge: "a" or "a-b" ("" all of them)
  std::string base_path;                 // merge: a 大底 for the 大底 schemes ("" none)
  OutputEncoding encoding = OutputEncoding::utf8;
  std::optional<std::uint32_t> seed;  // run, merge: none = seeded from the clock
  bool json = false;                  // explain, merge: print JSON
};

// `args` excludes the program name. Errors (ErrorCode::input) name the
// offending argument.
numsieve::Result<Command> parse_command_line(std::span<const std::string_view> args);

// One "--name" or "--name=value" argument. The value of a bare "--name"
// is the next argument: take_value() consumes it (ErrorCode::input when
// there is none).
struct OptionArgument {
  std::string_view name;
  std::string_view value;
  bool has_value = false;
};
OptionArgument split_option(std::string_view arg);
numsieve::Result<std::string_view> take_value(const OptionArgument& option,
                                              std::span<const std::string_view> args,
                                              std::size_t& i);

// The text printed by --help.
std::string_view help_text();

// The line printed by --version: "numsieve-cli V3.63\n".
std::string version_text();

}  // namespace numsieve::cli
