/*
 * Scores the stored daily recommendations of one lottery against the draws of their days and
 * prints the outcome as text or as one JSON object. run() checks its arguments before it opens the
 * store, reads recommendations and draws, passes both to the scorer and appends one finished
 * report to out. A failed step ends the run through refuse() with out untouched.
 * recommendations_command() is the only name visible outside and ties run() to its options and
 * help.
 */
#include "cli/recommendations_command.h"

#include <nlohmann/json.hpp>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/backtest_text.h"
#include "history/recommendation_text.h"
#include "history/recommendations.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

constexpr std::string_view kOptions[] = {"--lottery", "--last", "--json", "--db"};

// The 27.1 % is the chance that a given digit turns up in at least one of three independent
// positions: 1 - 0.9 x 0.9 x 0.9 = 0.271. Likewise a 大底 of 500 numbers holds the drawn one by
// chance in 500 of 1,000 cases, 50 %.
constexpr std::string_view kDetails =
    R"(Scores the recommendations of the daily file (今日信息) the window kept in
the store, day by day, against the draw of the same day (a draw stored
with its date): 胆码, each 胆 digit the draw shows (by chance 27.1 % of the
digits); 大底（直选）, the 大底 holds the number drawn (by chance as often as
its share of the 1,000 numbers); 大底（组选）, it holds an arrangement of it.
Prints, for each provider (提供者) and for all together, the days, the
tries, the hits, the hit rate and the chance baseline of the same days,
then one row per day. A store that does not exist is refused and not
created.

--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--last N        The last N days that have a draw (default 30).
--json          One JSON object: {"lottery", "days": [{"day", "provider",
                "number", "banker", "banker_shown", "base_numbers",
                "held_direct", "held_group"}], "scores": [{"provider"
                (null: everyone), "kind", "days", "tries", "hits", "rate",
                "baseline"}]}.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

// These words are the "kind" values of the JSON, so changing one breaks whoever reads that output.
// The switch has no default, which lets a compiler warn about an enumerator added later; the last
// return only serves a value outside the enumeration.
std::string_view kind_key(history::RecommendationKind k) {
  switch (k) {
    case history::RecommendationKind::banker: return "banker";
    case history::RecommendationKind::base_direct: return "base_direct";
    case history::RecommendationKind::base_group: return "base_group";
  }
  return "";
}

nlohmann::json scores_json(const history::RecommendationScores& s, Lottery l) {
  using nlohmann::json;
  // Starting from json::array() makes an empty list print as [], where a default-constructed json
  // would print null.
  json days = json::array();
  for (const history::DayScore& d : s.days) {
    std::string digits;
    // Each entry must be a single digit 0 to 9 for this arithmetic to give its character; 3 and 7
    // become the text "37".
    for (const int v : d.digits) digits += char('0' + v);
    days.push_back({{"day", d.recommendation.day},
                    {"provider", d.recommendation.provider},
                    {"number", history::draw_number_text(d.draw.number)},
                    {"banker", digits},
                    {"banker_shown", d.digits_shown},
                    {"base_numbers", d.base_numbers},
                    {"held_direct", d.held_direct},
                    {"held_group", d.held_group}});
  }
  json scores = json::array();
  // Both arms of the conditional are wrapped in json because they need one common type. A row for
  // everyone carries null, so it cannot be confused with a provider of whatever name.
  for (const history::KindScore& r : s.rows)
    scores.push_back({{"provider", r.everyone ? json(nullptr) : json(r.provider)},
                      {"kind", kind_key(r.kind)},
                      {"days", r.days},
                      {"tries", r.tries},
                      {"hits", r.hits},
                      {"rate", r.rate()},
                      {"baseline", r.baseline()}});
  return {{"lottery", history::lottery_key(l)}, {"days", days}, {"scores", scores}};
}

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string name = "recommendations: ";
  if (!args.positional.empty())
    return refuse(err, name + "unexpected argument \"" + args.positional[0] + "\"");
  auto lottery = required_lottery(args);
  if (!lottery) return refuse(err, name + lottery.error().message);
  // Two layers: the result says whether --last was acceptable, the optional inside it whether it
  // was given at all. The default is filled in only at the scorer call.
  auto last = last_option(args);
  if (!last) return refuse(err, name + last.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, name + path.error().message);
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  auto recommendations = (*store)->recommendations(*lottery);
  if (!recommendations) return refuse(err, recommendations.error().message);
  // The count passed here is -1 and not the --last number: that number counts scored days, so the
  // scorer applies it once it has both lists.
  auto draws = (*store)->last(*lottery, -1);
  if (!draws) return refuse(err, draws.error().message);
  const history::RecommendationScores scores = history::score_recommendations(
      *recommendations, *draws, last->value_or(history::kDefaultScoreDays));
  if (args.has("--json"))
    out += scores_json(scores, *lottery).dump(2) + "\n";
  else
    out += history::recommendations_text(scores, *lottery);
  return 0;
}

}  // namespace

const CommandSpec& recommendations_command() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The designated initialisers have to follow the order of the members in CommandSpec.
  static const CommandSpec spec{
      .name = "recommendations",
      .summary = "今日信息's 胆 and 大底 scored against the draws, by provider",
      .usage = "--lottery 3d|pl3 [--last N] [--json] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the scores were printed (none yet: a line that says so); 2 bad input, a store "
          "that does not exist or cannot be read, or stdout could not be written: one line on "
          "stderr names the culprit.",
      .example = "numsieve-cli recommendations --lottery pl3 --last 60",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
