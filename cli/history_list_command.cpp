/*
 * Prints stored draws as text, one table per lottery. Options are checked before the store is
 * opened, and the store is opened for reading, so listing does not create a database. One loop
 * serves both the single-lottery and the two-lottery form, which fixes the order of the tables and
 * keeps --last a limit per lottery. A store without write access is still listed, with a note on
 * stderr.
 */
#include "cli/history_list_command.h"

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/backtest_text.h"
#include "history/text_join.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

constexpr std::string_view kOptions[] = {"--lottery", "--last", "--db"};

constexpr std::string_view kDetails =
    R"(Prints the last N stored draws (all without --last), of one lottery or of
both, oldest first: a heading with the count, then 期号, date and number,
tab-separated. A store on a read-only or full disk is read all the same (a
note on stderr says it cannot be written); a store that does not exist is
refused and not created.

--lottery L     3d (福彩3D) or pl3 (排列3); both without it.
--last N        The last N draws (1 or more; all without it).
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  constexpr std::string_view name = "history list: ";
  // An empty optional inside the result means that --lottery was not given, which stands for both
  // lotteries here and is not an error.
  auto lottery = lottery_option(args);
  if (!lottery) return refuse(err, std::string(name) + lottery.error().message);
  auto last = last_option(args);
  if (!last) return refuse(err, std::string(name) + last.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, std::string(name) + path.error().message);
  // The command takes no file, so a stray word is refused and quoted rather than ignored; "history
  // list pl3" would otherwise print both lotteries as if pl3 had been understood.
  if (!args.positional.empty())
    return refuse(err, std::string(name) + "unexpected argument \"" + args.positional[0] + "\"");
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  // This is a note, not a failure: it goes to err so that the table on stdout stays clean for
  // other programs, and the exit status is still 0.
  if ((*store)->read_only())
    err += error_line((*store)->read_only()->message +
                      " (the draws are read; nothing can be imported)");
  // Set until one table has been printed; it puts the blank line between two tables and not before
  // the first.
  bool first = true;
  for (Lottery l : {Lottery::fc3d, Lottery::pl3}) {
    // The double dereference goes through the Result and then the optional; the left operand
    // guards it when no lottery was named.
    if (*lottery && **lottery != l) continue;
    // Without --last the count becomes -1, which asks for all draws. The limit applies to each
    // lottery: --last 10 without --lottery prints up to 10 draws of 3d and up to 10 of pl3.
    auto draws = (*store)->last(l, last->value_or(-1));
    if (!draws) return refuse(err, draws.error().message);
    // A lottery with no stored draws still goes through draws_text(), so an empty store does not
    // end in an error here.
    out += history::join(first ? "" : "\n", history::draws_text(*draws, l));
    first = false;
  }
  return 0;
}

}  // namespace

const CommandSpec& history_list_command() {
  static const CommandSpec spec{
      .name = "history list",
      .summary = "print the stored draws",
      .usage = "[--lottery 3d|pl3] [--last N] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the draws were printed; 2 bad input, a store that does not exist, "
          "cannot be opened or is damaged, or stdout could not be written: one line "
          "on stderr names the culprit.",
      .example = "numsieve-cli history list --lottery pl3 --last 10",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
