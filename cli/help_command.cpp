/*
 * Answers the help command with the same texts that --help prints: the general help without words,
 * one command's help for a full name, and a group's help for a word that starts several names.
 * Anything else is refused with the words that were asked.
 */
#include "cli/help_command.h"

#include "cli/error_line.h"
#include "cli/help_text.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kDetails =
    R"(Prints the details of COMMAND (its arguments and options, its exit statuses
and an example), as numsieve-cli COMMAND --help does; without COMMAND, the
list of every command and option, as numsieve-cli --help does. COMMAND may
be a word that starts several commands (history): the details of each.

COMMAND         A command's name: run, history import, trend, ...
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  if (args.positional.empty()) {
    out += general_help();
    return 0;
  }
  const std::vector<std::string_view> words(args.positional.begin(), args.positional.end());
  const CommandMatch match = find_command(words);
  // find_command is content with a name at the start of the words, so the count is compared as
  // well: "trend foo" matches trend with 1 word of 2 and is refused below.
  if (match.command != nullptr && match.words == words.size()) {
    out += command_help(*match.command);
    return 0;
  }
  if (words.size() == 1 && !commands_under(words[0]).empty()) {
    out += group_help(words[0]);
    return 0;
  }
  std::string asked;
  // Joins the words with single spaces, so history and foo are quoted as "history foo".
  for (std::string_view w : words) asked += std::string(asked.empty() ? "" : " ") + std::string(w);
  return refuse(err, "help: unknown command \"" + asked + "\" (try numsieve-cli --help)");
}

}  // namespace

const CommandSpec& help_command() {
  // With no options listed, the usage is a name alone; --help after this command is answered by
  // run_command_line before run is reached.
  static const CommandSpec spec{
      .name = "help",
      .summary = "the details of one command (numsieve-cli COMMAND --help)",
      .usage = "[COMMAND]",
      .options = {},
      .details = kDetails,
      .exit_status =
          "0 the help was printed; 2 an unknown command or option, or stdout could "
          "not be written (one line on stderr).",
      .example = "numsieve-cli help history import",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
