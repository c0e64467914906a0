// The table of numsieve-cli's commands. A new command adds its line here.

#include "cli/backtest_command.h"
#include "cli/check_command.h"
#include "cli/command.h"
#include "cli/explain_command.h"
#include "cli/help_command.h"
#include "cli/history_delete_command.h"
#include "cli/history_import_command.h"
#include "cli/history_list_command.h"
#include "cli/history_update_command.h"
#include "cli/ledger_add_command.h"
#include "cli/ledger_export_command.h"
#include "cli/ledger_list_command.h"
#include "cli/ledger_remove_command.h"
#include "cli/ledger_settle_command.h"
#include "cli/merge_command.h"
#include "cli/recommendations_command.h"
#include "cli/run_command.h"
#include "cli/suggest_command.h"
#include "cli/trend_command.h"

#include <algorithm>

namespace numsieve::cli {
namespace {

// The words of a command's name, "history import" -> {"history", "import"}.
std::vector<std::string_view> words_of(std::string_view name) {
  // The views point into the characters of name, so the result must not outlive them. For "history
  // import" the first pass finds the space at 7, keeps "history" and leaves "import"; the second
  // finds no space, keeps the rest and empties name, which ends the loop.
  std::vector<std::string_view> words;
  while (!name.empty()) {
    const auto space = name.find(' ');
    words.push_back(name.substr(0, space));
    name = space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
  }
  return words;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the span and the
// pointers taken from it can be kept. Its order is the order of the usage lines and summaries in
// general_help.
std::span<const CommandSpec* const> commands() {
  // clang-format off
  static const CommandSpec* const table[] = {
      &run_command(),
      &explain_command(),
      &history_import_command(),
      &history_list_command(),
      &history_delete_command(),
      &history_update_command(),
      &backtest_command(),
      &suggest_command(),
      &check_command(),
      &trend_command(),
      &ledger_add_command(),
      &ledger_list_command(),
      &ledger_settle_command(),
      &ledger_remove_command(),
      &ledger_export_command(),
      &recommendations_command(),
      &merge_command(),
      &help_command(),
  };
  // clang-format on
  return table;
}

bool CommandSpec::takes(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

// The longest matching name wins, wherever it stands in the table: a two-word name beats a
// one-word name that is its first word.
CommandMatch find_command(std::span<const std::string_view> args) {
  CommandMatch best;
  for (const CommandSpec* c : commands()) {
    const std::vector<std::string_view> words = words_of(c->name);
    // The first test also keeps std::equal below from reading past the end of args; the second
    // skips names that could not improve on the match so far.
    if (words.size() > args.size() || words.size() <= best.words) continue;
    if (std::equal(words.begin(), words.end(), args.begin())) best = {c, words.size()};
  }
  return best;
}

std::vector<const CommandSpec*> commands_under(std::string_view word) {
  std::vector<const CommandSpec*> found;
  for (const CommandSpec* c : commands()) {
    const std::vector<std::string_view> words = words_of(c->name);
    // One-word names do not count, so "run" yields an empty list here although find_command knows
    // it.
    if (words.size() == 2 && words[0] == word) found.push_back(c);
  }
  return found;
}

}  // namespace numsieve::cli
