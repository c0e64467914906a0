/*
 * Takes the argument words to one exit status. The words are matched to an entry of the command
 * table, requests for help or the version are answered, and otherwise the words after the name are
 * parsed with that entry's options and handed to its run function. A line that matches no entry is
 * refused, worded by whether its first word starts a group of commands.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "cli/command.h"
#include "cli/error_line.h"
#include "cli/help_text.h"

namespace numsieve::cli {
namespace {

bool given(std::span<const std::string_view> args, std::initializer_list<std::string_view> any) {
  return std::any_of(args.begin(), args.end(), [&](std::string_view a) {
    return std::find(any.begin(), any.end(), a) != any.end();
  });
}

// "import or list", "delete, import or list".
std::string alternatives(const std::vector<const CommandSpec*>& members) {
  std::string s;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string_view name = members[i]->name;
    // With three members the second gets ", " before it and the last " or ".
    if (i > 0) s += i + 1 == members.size() ? " or " : ", ";
    s += std::string(name.substr(name.find(' ') + 1));
  }
  return s;
}

}  // namespace

int run_command_line(std::span<const std::string_view> args, std::string& out, std::string& err) {
  if (args.empty()) return refuse(err, "no command given (try numsieve-cli --help)");
  const CommandMatch match = find_command(args);
  // args[0] exists because an empty line was refused above; the group is looked up only when no
  // full name matched.
  const std::vector<const CommandSpec*> group =
      match.command == nullptr ? commands_under(args[0]) : std::vector<const CommandSpec*>();
  // Searched before any option is parsed, so help is printed even beside an unknown option.
  if (given(args, {"--help", "-h"})) {
    out += match.command != nullptr ? command_help(*match.command)
           : !group.empty()         ? group_help(args[0])
                                    : general_help();
    return 0;
  }
  if (given(args, {"--version"})) {
    out += version_text();
    return 0;
  }
  if (match.command == nullptr) {
    const std::string word(args[0]);
    if (group.empty())
      return refuse(err, "unknown command \"" + word + "\" (try numsieve-cli --help)");
    if (args.size() < 2)
      return refuse(err, word + ": give a subcommand (" + alternatives(group) + ")");
    return refuse(err, word + ": unknown subcommand \"" + std::string(args[1]) + "\" (" +
                           alternatives(group) + ")");
  }
  const CommandSpec& command = *match.command;
  // The name's own words are dropped first: for history import FILE, match.words is 2 and parsing
  // starts at FILE.
  auto parsed = parse_arguments(args.subspan(match.words), command.options, command.name);
  if (!parsed)
    return refuse(err, (command.errors_name_command ? std::string(command.name) + ": " : "") +
                           parsed.error().message);
  return command.run(*parsed, out, err);
}

}  // namespace numsieve::cli
