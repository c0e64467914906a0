/*
 * Settles the bets whose draws are stored and prints how many there were, then a line for each.
 * The work is one call on the opened store; run checks the arguments and the path before it and
 * turns a failure at any step into a refusal. The text is built from the bets that call returns,
 * so it covers the ones settled now and not those settled earlier.
 */
#include "cli/ledger_settle_command.h"

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/ledger_text.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--db"};

constexpr std::string_view kDetails =
    R"(Settles every bet of the 投注记录 whose issue's draw is stored and that is
not settled against that draw yet (the imports settle the bets of the
draws they store; this settles what they could not, a store copied from
elsewhere say), in one transaction, and prints one line per bet settled
now. A store that does not exist is refused and not created.

--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string name = "ledger settle: ";
  // A stray word is refused before the store is opened, so a mistyped line settles nothing.
  if (!args.positional.empty())
    return refuse(err, name + "unexpected argument \"" + args.positional[0] + "\"");
  auto path = store_path_option(args);
  if (!path) return refuse(err, name + path.error().message);
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  auto settled = (*store)->settle();
  if (!settled) return refuse(err, settled.error().message);
  out += "投注记录：结算 " + std::to_string(settled->size()) + " 笔\n";
  // With nothing due the loop adds no line: the output is the heading with 0, and the status is
  // still 0.
  for (const history::Bet& b : *settled) out += history::settled_line(b) + "\n";
  return 0;
}

}  // namespace

const CommandSpec& ledger_settle_command() {
  static const CommandSpec spec{
      .name = "ledger settle",
      .summary = "投注记录: settle the bets whose draws are stored",
      .usage = "[--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the bets were settled (or none was due); 2 bad input, a store that does not "
          "exist, cannot be written or is damaged, or stdout could not be written: one line on "
          "stderr names the culprit.",
      .example = "numsieve-cli ledger settle --db history.db",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
