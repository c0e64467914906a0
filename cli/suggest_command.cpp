/*
 * Prints what a few fixed rules suggest after the newest stored draw, with the past record of
 * each. run() checks its arguments, opens the store for reading, fetches just enough recent draws
 * for the record, and gives them to the history library, which works out the suggestions. The same
 * list then goes either to suggestions_json() or to the library's text form. For the JSON each
 * suggestion is also applied to an empty panel, so that its conditions can be listed by group and
 * caption.
 */
#include "cli/suggest_command.h"

#include <nlohmann/json.hpp>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/backtest.h"
#include "history/history_problem.h"
#include "history/suggestions.h"
#include "panel/catalogue.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

constexpr std::string_view kOptions[] = {"--lottery", "--last", "--json", "--db"};

constexpr std::string_view kDetails =
    R"(Prints what a few rules players choose by suggest after the newest stored
draw, each with its record: of the last 100 draws, how many kept what the rule
had suggested from the draws before them, beside the share of the numbers the
same conditions keep (what a number drawn at random would do). A record of
past draws, not a prediction. The rules:
  杀码（上期和尾）    废码: the last draw's 和尾
  杀码（上期跨度）    废码: the last draw's 跨度
  胆码（近N期最热）   胆码: the two digits drawn most often in the last N draws
                      (every position counted; a tie goes to the one drawn
                      later, then to the smaller)
  杀和值（上期和值）  和值: every value but the last draw's
  杀跨度（上期跨度）  跨度: every value but the last draw's
  杀和尾（上期和尾）  和尾: every value but the last draw's
On the window's page " 历史回测 " one click puts a suggestion on the panel; the
JSON gives the same conditions as a scheme file's "checked".

--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--last N        N of 胆码（近N期最热） (1 or more; default 10).
--json          One JSON object: {"lottery", "newest_issue", "note",
                "suggestions": [{"rule", "name", "group", "values", "record":
                {"draws", "kept", "hit_rate"}, "random_rate", "checked"}]};
                "checked" is the scheme file's key for the conditions the
                suggestion puts on an empty panel.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

// newest is the issue the suggestions were drawn from; it is passed separately because the list
// itself does not give it to this function.
nlohmann::json suggestions_json(const std::vector<history::Suggestion>& list, Lottery l,
                                long long newest) {
  using nlohmann::json;
  json rows = json::array();
  for (const auto& s : list) {
    json values = json::array();
    for (int t : s.tags) values.push_back(std::string(panel::caption_of_tag(t)));
    // The conditions are not derived from the tags directly. The suggestion's edit is applied to
    // an untouched panel and the outcome is read back, so "checked" shows exactly what the edit
    // ticks there and nothing a user had ticked before.
    const panel::PanelState plain;
    const panel::PanelState made =
        history::with_edit(plain, history::suggestion_edit(plain, s.rule, s.tags));
    // An object from the start, so a suggestion that ticks nothing prints {} and not null.
    json checked = json::object();
    for (const panel::ConditionGroup& g : panel::condition_groups()) {
      json captions = json::array();
      // first and last are both part of the group: a group from 10 to 12 is asked for tags 10, 11
      // and 12. Captions therefore come out in tag order.
      for (int t = g.first; t <= g.last; ++t)
        if (made.is_checked(t)) captions.push_back(std::string(panel::caption_of_tag(t)));
      // A group with nothing ticked gets no key at all, not an empty list.
      if (!captions.empty()) checked[std::string(g.name)] = captions;
    }
    rows.push_back({{"rule", s.name},
                    {"name", s.name},
                    {"group", std::string(panel::group(s.group).name)},
                    {"values", values},
                    {"record", {{"draws", s.judged}, {"kept", s.kept}, {"hit_rate", s.hit_rate}}},
                    {"random_rate", s.random_rate},
                    {"checked", checked}});
  }
  return {{"lottery", history::lottery_key(l)},
          {"newest_issue", newest},
          {"note", std::string(history::kPastNotForecast)},
          {"suggestions", rows}};
}

// Argument errors get the "suggest: " prefix here, while errors from the store are passed on as
// worded. Output is appended only after the last check that can refuse.
int run(const Arguments& args, std::string& out, std::string& err) {
  constexpr std::string_view name = "suggest: ";
  auto lottery = required_lottery(args);
  if (!lottery) return refuse(err, std::string(name) + lottery.error().message);
  auto last = last_option(args);
  if (!last) return refuse(err, std::string(name) + last.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, std::string(name) + path.error().message);
  if (!args.positional.empty())
    return refuse(err, "suggest: unexpected argument \"" + args.positional[0] + "\"");
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  // A warning and not a refusal: the line goes to err, the run continues and can still return 0,
  // since nothing here writes to the store.
  if ((*store)->read_only())
    err += error_line((*store)->read_only()->message +
                      " (the draws are read; nothing can be imported)");
  // The record looks back 100 draws, the 热码 rule N more before them.
  const int hot = last->value_or(history::kDefaultHotDraws);
  // With a record of 100 draws and the default N of 10 this asks for 111 draws, with --last 20 for
  // 121. A store holding fewer is no error as long as there is at least one.
  auto draws = (*store)->last(*lottery, history::kSuggestionRecord + hot + 1);
  if (!draws) return refuse(err, draws.error().message);
  // This check has to stay ahead of draws->back() below, which is undefined on an empty list. The
  // problem record carries the path and the lottery so that the message can name both.
  if (draws->empty()) {
    history::HistoryProblem p;
    p.fault = history::HistoryFault::no_draws_stored;
    p.path = (*store)->path().string();
    p.lottery = *lottery;
    return refuse(err, history::history_error(std::move(p)).message);
  }
  const auto list = history::suggestions(*draws, hot);
  // The draws are ordered oldest first, so the newest is at the back.
  const long long newest = draws->back().issue;
  if (args.has("--json"))
    out += suggestions_json(list, *lottery, newest).dump(2) + "\n";
  else
    out += history::suggestions_text(list, *lottery, newest);
  return 0;
}

}  // namespace

// One object for the life of the program, made on the first call; the option list and help text it
// is given are constants that last as long.
const CommandSpec& suggest_command() {
  static const CommandSpec spec{
      .name = "suggest",
      .summary = "what a few players' rules suggest now, with their record",
      .usage = "--lottery 3d|pl3 [--last N] [--json] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the suggestions were printed; 2 bad input (an unknown option or argument), "
          "a store that does not exist, cannot be opened or holds no draws of the "
          "lottery, or stdout could not be written: one line on stderr names the culprit.",
      .example = "numsieve-cli suggest --lottery pl3 --last 20 --json",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
