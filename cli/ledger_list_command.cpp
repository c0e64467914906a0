/*
 * Prints the recorded bets with their totals, as a text table or as one JSON object. Both forms
 * are made from the same vector, already narrowed to one lottery if that was asked, so their
 * totals and running profit cover just the bets shown. The store is opened for reading and stays
 * unchanged.
 */
#include "cli/ledger_list_command.h"

#include <nlohmann/json.hpp>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/backtest_text.h"
#include "history/ledger.h"
#include "history/ledger_text.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--lottery", "--json", "--db"};

constexpr std::string_view kDetails =
    R"(Prints the 投注记录 as the page " 投注记录 " shows and saves it: one row per
bet, ordered by issue (编号, the lottery, the issue, the play, the bets, the
倍数, the cost; once settled the draw, the winning bets, the prize, the
profit and the running profit of the settled bets), then the totals: all,
by lottery and by play. A store that does not exist is refused and not
created.

--lottery L     Only the bets of 3d (福彩3D) or pl3 (排列3).
--json          One JSON object: {"bets": [{"id", "lottery", "issue", "play",
                "multiple", "bets", "cost", "source", "placed", "settled",
                "draw", "hits", "prize", "profit", "running"}], "totals":
                {"bets", "open", "cost", "prize", "profit"}}.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

// Relies on the order of the given bets, because the running profit is summed along the way; sort
// or filter them before the call, not afterwards.
nlohmann::json ledger_json(const std::vector<history::Bet>& bets) {
  using nlohmann::json;
  // Made an array explicitly: a default json value is null, and with no bets the output would then
  // say null instead of [].
  json rows = json::array();
  // The profit of the settled bets so far; open bets do not change it.
  long long running = 0;
  for (const history::Bet& b : bets) {
    json row = {{"id", b.id},
                {"lottery", history::lottery_key(b.lottery)},
                {"issue", b.issue},
                {"play", std::string(history::play_name(b.play))},
                {"multiple", b.multiple},
                {"bets", b.bets},
                {"cost", b.cost},
                {"source", b.source},
                {"placed", b.placed},
                {"settled", b.settled}};
    // An open bet has no draw, hits, prize, profit or running keys at all, so readers should test
    // "settled" first. With profits of -10, then an open bet, then 30, the running values are -10,
    // none and 20.
    if (b.settled) {
      running += b.profit();
      // Written as text because a drawn number can begin with zeros: 007 would become 7 as a JSON
      // number.
      row["draw"] = history::draw_number_text(b.draw_number);
      row["hits"] = b.hits;
      row["prize"] = b.prize;
      row["profit"] = b.profit();
      row["running"] = running;
    }
    rows.push_back(std::move(row));
  }
  // The totals come from the same function as the text form's history code rather than from the
  // loop above; only the overall sum is used, not the ones by lottery or play.
  const history::LedgerTotal t = history::ledger_totals(bets).all;
  // Nested braces whose entries are pairs starting with a string become JSON objects. The library
  // sorts object keys by default, so the printed order differs from the one in the help text.
  return {{"bets", rows},
          {"totals",
           {{"bets", t.bets},
            {"open", t.open},
            {"cost", t.cost},
            {"prize", t.prize},
            {"profit", t.profit()}}}};
}

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string name = "ledger list: ";
  if (!args.positional.empty())
    return refuse(err, name + "unexpected argument \"" + args.positional[0] + "\"");
  auto lottery = lottery_option(args);
  if (!lottery) return refuse(err, name + lottery.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, name + path.error().message);
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  auto bets = (*store)->bets();
  if (!bets) return refuse(err, bets.error().message);
  // Filtering happens here and not in the store, which returns the bets of both lotteries. It has
  // to come before the output so that totals and running profit leave out the other lottery.
  if (*lottery) std::erase_if(*bets, [&](const history::Bet& b) { return b.lottery != **lottery; });
  // dump(2) indents by two spaces and ends without a line break, so one is added.
  if (args.has("--json"))
    out += ledger_json(*bets).dump(2) + "\n";
  else
    out += history::ledger_text(*bets);
  return 0;
}

}  // namespace

const CommandSpec& ledger_list_command() {
  // The table's rows and the JSON keys are described in kDetails, so change that text together
  // with ledger_json().
  static const CommandSpec spec{
      .name = "ledger list",
      .summary = "投注记录: the bets, open and settled, with the totals",
      .usage = "[--lottery 3d|pl3] [--json] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the bets were printed (none recorded: a table without rows); 2 bad input, a store "
          "that does not exist or cannot be read, or stdout could not be written: one line on "
          "stderr names the culprit.",
      .example = "numsieve-cli ledger list --lottery 3d",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
