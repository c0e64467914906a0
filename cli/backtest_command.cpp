/*
 * Judges one scheme against stored draws of a lottery and appends the outcome to `out` as text or
 * JSON. The spec at the end carries the help texts and points at `run`, which checks the options,
 * loads the scheme, reads the draws and then takes one of two paths, the plain backtest or the
 * as-of one. Both paths fill the same `history::Backtest`, so the printing after them is shared,
 * and its `totals.as_of` flag decides which extra keys the JSON gets. The scheme, the draws and
 * the seed have to be in place before either path runs.
 */
#include "cli/backtest_command.h"

#include <nlohmann/json.hpp>

#include "cli/error_line.h"
#include "cli/history_input.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "common/utf8_path.h"
#include "history/as_of.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "panel/random_source.h"
#include "scheme/scheme.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

constexpr std::string_view kOptions[] = {"--lottery", "--last", "--json",
                                         "--seed",    "--db",   "--as-of"};

// A raw string, so its line breaks and quotes reach the reader as typed; a closing parenthesis
// directly followed by a double quote would end it early. The default of 100 draws is written out
// here while `run` takes `history::kDefaultLast`, so a change to the constant needs a change here
// too.
constexpr std::string_view kDetails =
    R"(Runs SCHEME.json once and looks up the last N stored draws: hit or miss,
注数, and for a miss the groups that removed it; totals, cost at 2 元 a 注
against the fixed prizes, and the 遗漏 of the values of the checked groups.
The window's page " 历史回测 " does the same for the panel as it stands. A
store on a read-only or full disk is read all the same (a note on stderr
says so); a store that does not exist is refused and not created.

SCHEME.json     The scheme file, as for numsieve-cli run.
--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--last N        The last N draws (1 or more; default 100).
--json          The same as one JSON object: {"lottery", "note",
                "draw_dependent_note", "draws": [{"issue", "date", "number",
                "hit", "bets", "prize", "removed_by"}], "totals", "groups"}.
--seed N        Seed (0..4294967295) of the random generator used when
                条件随机 trims the result; without it, seeded from the clock.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
--as-of         The as-of backtest: each draw is judged against a run of the
                scheme whose every condition, the history conditions
                included, reads only the draws before it; per draw the 注数,
                hit or miss, cost and prize; overall the hits beside what as
                many bets drawn at random would hit on average (注数 ÷ 1000
                for 直选, 6 or 3 in 1000 a bet for 组六 and 组三, 990 in
                210000 for 组选号), the longest miss and the profit. The JSON
                adds "as_of", "random_hits" and "random_odds" to "totals",
                and "cost" to each draw. Without --as-of the history
                conditions are read as of the scheme's anchor for every draw.
)";

// Builds the --json object from a finished backtest without judging anything again; only the net
// result and the cost per draw are worked out here.
nlohmann::json backtest_json(const history::Backtest& bt, Lottery l) {
  using nlohmann::json;
  // Starting from `json::array()` makes an empty list print as [] instead of null; the groups and
  // values below do the same.
  json draws = json::array();
  for (const auto& o : bt.draws) {
    draws.push_back({{"issue", o.draw.issue},
                     {"date", o.draw.date},
                     {"number", history::draw_number_text(o.draw.number)},
                     {"hit", o.hit},
                     {"bets", o.bets},
                     {"prize", o.prize},
                     {"removed_by", o.removed_by}});
    // `draws.back()` is the object pushed just above, so this must stay after the push and inside
    // the loop. At 2 元 a bet, a draw with 150 bets gets a cost of 300.
    if (bt.totals.as_of) draws.back()["cost"] = history::kPricePerBet * o.bets;
  }
  const auto& t = bt.totals;
  json groups = json::array();
  for (const auto& g : bt.groups) {
    json values = json::array();
    for (const auto& v : g.values)
      values.push_back({{"value", v.caption},
                        {"checked", v.checked},
                        {"occurrences", v.occurrences},
                        {"omission", v.omission}});
    groups.push_back({{"group", g.group}, {"values", values}});
  }
  // "net" is prizes less cost, so it is negative when the scheme lost money: 346 won for 400 spent
  // gives -54.
  json totals = {{"draws", t.draws},
                 {"hits", t.hits},
                 {"hit_rate", t.hit_rate},
                 {"average_bets", t.average_bets},
                 {"cost", t.cost},
                 {"prizes", t.prizes},
                 {"net", t.prizes - t.cost},
                 {"longest_miss_run", t.longest_miss_run},
                 {"prize_rule", t.prize_rule}};
  // These keys are left out of a plain backtest altogether, not written as false or 0, so a reader
  // of the JSON has to test for their presence.
  if (t.as_of) {
    totals["as_of"] = true;
    totals["random_hits"] = t.random_hits;
    totals["random_odds"] = t.random_odds;
  }
  // "note" is the same for both kinds of backtest, while "draw_dependent_note" changes with
  // `as_of`, because the two kinds read the history conditions differently.
  return {{"lottery", history::lottery_key(l)},
          {"note", std::string(history::kPastNotForecast)},
          {"draw_dependent_note",
           std::string(t.as_of ? history::kAsOfNote : history::kDrawDependentNote)},
          {"draws", draws},
          {"totals", totals},
          {"groups", groups}};
}

// Each check returns at its first failure, and nothing is added to `out` before the printing at
// the end, so a refused command leaves no half-written result. The options are all parsed before
// the scheme file or the store is touched.
int run(const Arguments& args, std::string& out, std::string& err) {
  constexpr std::string_view name = "backtest: ";
  auto lottery = lottery_option(args);
  if (!lottery) return refuse(err, std::string(name) + lottery.error().message);
  auto last = last_option(args);
  if (!last) return refuse(err, std::string(name) + last.error().message);
  auto seed = seed_option(args);
  if (!seed) return refuse(err, std::string(name) + seed.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, std::string(name) + path.error().message);
  if (args.positional.size() != 1) return refuse(err, "backtest: give exactly one SCHEME.json");
  // A missing --lottery is not an error of `lottery_option`: a bad value fails the outer result
  // above, while an absent one arrives here as an empty inner optional. The later `**lottery`
  // relies on this test.
  if (!*lottery) return refuse(err, "backtest: --lottery 3d or --lottery pl3 is required");
  const std::string& scheme_path = args.positional[0];
  auto state = scheme::load_scheme_file(path_from_utf8(scheme_path));
  if (!state) return refuse(err, scheme_path + ": " + state.error().message);
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  // A read-only store only adds a note to `err`; the command goes on, since a backtest just reads
  // the draws.
  if ((*store)->read_only())
    err += error_line((*store)->read_only()->message +
                      " (the draws are read; nothing can be imported)");
  const std::string key(history::lottery_key(**lottery));
  auto draws = (*store)->last(**lottery, last->value_or(history::kDefaultLast));
  if (!draws) return refuse(err, draws.error().message);
  // Having no draws is refused rather than reported as a backtest of zero draws, and the message
  // gives the import command for this lottery.
  if (draws->empty())
    return refuse(err, (*store)->path().string() + ": no draws of " + key +
                           " stored (numsieve-cli history import FILE --lottery " + key + ")");
  panel::RandomSource random;
  // This tests whether a seed was given, not its value, so --seed 0 counts as a seed too.
  if (*seed) random.seed(**seed);
  const bool as_of = args.has("--as-of");
  history::Backtest bt;
  if (as_of) {
    // Every draw reads the stored draws before it, so all of them are read.
    auto stored = (*store)->last(**lottery, -1);
    if (!stored) return refuse(err, stored.error().message);
    // The number of draws to judge is the count actually read above, not the N asked for: with
    // --last 100 and 40 draws stored, it is 40. The full list goes in beside it so that the
    // earliest judged draw can still look back.
    bt = history::run_as_of_backtest(*state, *stored, int(draws->size()), random);
  } else {
    // Needed on this path only, and before the run: here the history conditions have one anchor
    // for all draws, whereas the as-of path passes the scheme on without this step and reads them
    // anew for each draw.
    if (auto resolved = resolve_history(*state, args, std::nullopt, err); !resolved)
      return refuse(err, resolved.error().message);
    bt = history::run_backtest(*state, *draws, random);
  }
  if (args.has("--json"))
    out += backtest_json(bt, **lottery).dump(2) + "\n";
  else
    out += (as_of ? history::as_of_backtest_text(bt, **lottery)
                  : history::backtest_text(bt, **lottery)) +
           "\n" + history::value_stats_text(bt);
  return 0;
}

}  // namespace

// The spec is a local static, built at the first call, so the returned reference stays valid until
// the program ends.
const CommandSpec& backtest_command() {
  static const CommandSpec spec{
      .name = "backtest",
      .summary = "how a scheme would have done on the stored draws",
      .usage = "SCHEME.json --lottery 3d|pl3 [--last N] [--as-of] [--json] [--seed N] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the backtest was printed; 2 bad input (an unknown option, a scheme file "
          "that cannot be read or is not a valid scheme), a store that does not "
          "exist, cannot be opened or holds no draws of the lottery, or stdout could "
          "not be written: one line on stderr names the culprit.",
      .example = "numsieve-cli backtest my-scheme.numsieve --lottery 3d --last 30",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
