/*
 * Takes one bet out of the ledger by its number and prints it. The spec handed out at the end
 * leads the command line to run, which checks the ID, then finds the path, opens the store and
 * removes the bet, so a bad ID is refused before a database is opened. The confirmation is written
 * once the removal has succeeded.
 */
#include "cli/ledger_remove_command.h"

#include <charconv>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/ledger_text.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--db"};

constexpr std::string_view kDetails =
    R"(Removes bet ID (the 编号 ledger list prints) from the 投注记录 and prints
it as it was. A store that does not exist is refused and not created.

ID              The bet's number.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string name = "ledger remove: ";
  if (args.positional.size() != 1) return refuse(err, name + "give exactly one ID");
  const std::string& text = args.positional[0];
  long long id = 0;
  // from_chars skips no space and takes no plus sign, and the end test refuses text left over: "3"
  // gives 3, while "3x", " 3", "0" and a number too big for long long are refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || id < 1)
    return refuse(err, name + "\"" + text + "\" is not the number of a bet");
  auto path = store_path_option(args);
  if (!path) return refuse(err, name + path.error().message);
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  auto removed = (*store)->remove_bet(id);
  if (!removed) return refuse(err, removed.error().message);
  out += "已删除" + history::bet_line(*removed) + "\n";
  return 0;
}

}  // namespace

const CommandSpec& ledger_remove_command() {
  static const CommandSpec spec{
      .name = "ledger remove",
      .summary = "投注记录: remove one bet",
      .usage = "ID [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the bet was removed; 2 bad input, no bet of that number, a store that does not "
          "exist, cannot be written or is damaged, or stdout could not be written: one line "
          "on stderr names the culprit.",
      .example = "numsieve-cli ledger remove 3",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
