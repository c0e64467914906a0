/*
 * Turns the arguments of the trend command into a chart of stored draws and writes it as text or
 * JSON. The spec from trend_command carries run, which has trend_options check the arguments, then
 * opens the store, fetches the draws and builds one chart for either form of output. A step that
 * fails ends the run through refuse with its own message, and out is touched only once the chart
 * exists, so a refused call prints nothing there.
 */
#include "cli/trend_command.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/backtest_text.h"
#include "history/trend.h"
#include "history/trend_text.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

// These spellings must match the names that trend_options and run ask for; an option added here
// also belongs in kDetails and in the usage line of the spec.
constexpr std::string_view kOptions[] = {"--lottery", "--group", "--last", "--json", "--db"};

// A raw string: line breaks and indentation reach the user as they stand. The 100 and 50000 are
// plain text, not taken from kDefaultTrendDraws and kMaxTrendDraws, so a change of either has to
// be carried over by hand.
constexpr std::string_view kDetails =
    R"(Prints the trend chart (走势图) of the last N stored draws
(default 100, at most 50000), oldest first, newest at the bottom: one row per
draw with its 期号, date and number, one column per value. A cell holds the
value in brackets ("[6]") where the draw shows it, else its 遗漏 at that draw
(draws since it last showed, counted within the chart). Under the rows, by
column:
  出现次数  the draws that show the value;
  平均遗漏  (draws - 出现次数) / (出现次数 + 1), truncated;
  最大遗漏  the longest run of draws without it (N if never);
  最大连出  the longest run of draws that show it;
  当前遗漏  draws since it last showed (0: the newest draw).
The text is the table the window's 走势图 page saves (the file is GBK with
CR LF line breaks). A store on a read-only or full disk is read all the same
(a note on stderr says so); a store that does not exist is refused and not
created.

--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--group NAME    Without it (or with 号码): the digit chart, 百位, 十位 and
                个位 each as columns 0-9. With a condition group's name (as the
                panel and scheme files name it: 和值, 跨度, 奇偶形态, 二码, ...):
                one column per value of that group. A value shows as the
                filter tests it; 废码 is marked where the draw holds the digit
                (where its condition would remove the draw), the 组三 rows
                on a 组三 draw, and a 豹子 as 组三对码 00 and 组三单码 0 (as
                the filter reads it).
--last N        The number of draws, 1 to 50000 (fewer when fewer are stored).
--json          One JSON object: {"lottery", "chart", "note", "draws":
                [{"issue", "date", "number", and "test_number" (试机号)
                when stored}], "sections": [{"group",
                "values": [{"value", "omission": [per draw, 0 where shown],
                "occurrences", "average_omission", "max_omission", "max_run",
                "current_omission"}]}]}.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

// The arguments after checking. The default lottery never reaches a chart, since trend_options
// refuses a call without one; an untouched choice stands for a call without --group.
struct TrendOptions {
  Lottery lottery = Lottery::fc3d;
  history::TrendChoice choice;
  int last = history::kDefaultTrendDraws;
  std::filesystem::path db;
};

// Reports the first problem it meets, in a fixed order. That the lottery is missing is checked
// last, so a wrong value comes first: "--last 0" without --lottery is refused for the 0.
Result<TrendOptions> trend_options(const Arguments& args) {
  auto bad = [](std::string m) { return Error{ErrorCode::input, "trend: " + std::move(m)}; };
  if (!args.positional.empty()) return bad("unexpected argument \"" + args.positional[0] + "\"");
  TrendOptions o;
  auto lottery = lottery_option(args);
  if (!lottery) return bad(lottery.error().message);
  // A null pointer means the option was not given. "--group=" gives an empty string, which is
  // refused here without asking parse_trend_name.
  if (const std::string* group = args.value("--group"))
    if (group->empty() || !history::parse_trend_name(*group, o.choice))
      return bad("--group: unknown group \"" + *group +
                 "\" (号码, or a condition group such as 和值, 跨度, 奇偶形态)");
  // Two levels: an error for a bad value, and an empty optional when the option is absent, which
  // then takes the default.
  auto last = last_option(args, history::kMaxTrendDraws);
  if (!last) return bad(last.error().message);
  o.last = last->value_or(history::kDefaultTrendDraws);
  auto db = store_path_option(args);
  if (!db) return bad(db.error().message);
  o.db = *db;
  // The error case was handled above, so an empty optional here means that --lottery was not given
  // at all.
  if (!*lottery) return bad("--lottery 3d or --lottery pl3 is required");
  o.lottery = **lottery;
  return o;
}

// Keeps draws and each omission list in the same row order, so entry i of a list belongs to draw
// i.
nlohmann::json chart_json(const history::TrendChart& chart, Lottery l) {
  using nlohmann::json;
  // Starts as an array, not as a null value, so that an empty list would print as [].
  json draws = json::array();
  for (const auto& d : chart.draws()) {
    json draw = {
        {"issue", d.issue}, {"date", d.date}, {"number", history::draw_number_text(d.number)}};
    // The key is left out when no test number is stored, so readers must check that it is there.
    if (d.has_test_number()) draw["test_number"] = history::draw_number_text(d.test_number);
    draws.push_back(std::move(draw));
  }
  json sections = json::array();
  for (const auto& s : chart.sections) {
    json values = json::array();
    for (std::size_t k = 0; k < s.tags.size(); ++k) {
      // Columns are numbered across the whole chart, while k starts again in each section: with
      // first_column 10, k = 3 reads column 13.
      const int column = s.first_column + int(k);
      std::vector<int> omission;
      for (int r = 0; r < chart.rows(); ++r) omission.push_back(chart.cell(r, column));
      const history::TrendSummary& m = chart.summary[std::size_t(column)];
      values.push_back({{"value", panel::caption_of_tag(s.tags[k])},
                        {"omission", omission},
                        {"occurrences", m.occurrences},
                        {"average_omission", m.average_omission},
                        {"max_omission", m.max_omission},
                        {"max_run", m.max_run},
                        {"current_omission", m.current_omission}});
    }
    sections.push_back({{"group", s.title}, {"values", values}});
  }
  // The JSON library reads a braced list of pairs that each start with a string as an object.
  return {{"lottery", history::lottery_key(l)},
          {"chart", chart.title()},
          {"note", std::string(history::kPastNotForecast)},
          {"draws", draws},
          {"sections", sections}};
}

// The arguments are checked before the store is opened, so a bad option never touches the
// database.
int run(const Arguments& args, std::string& out, std::string& err) {
  auto o = trend_options(args);
  if (!o) return refuse(err, o.error().message);
  auto store = open_store(o->db, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  // Only a note: the run goes on and can still return 0 with text in err.
  if ((*store)->read_only())
    err += error_line((*store)->read_only()->message + " (the draws are read all the same)");
  auto draws = (*store)->last(o->lottery, o->last);
  if (!draws) return refuse(err, draws.error().message);
  const std::string key(history::lottery_key(o->lottery));
  // An empty result is refused instead of drawn as a chart without rows; the message gives the
  // import command for this lottery.
  if (draws->empty())
    return refuse(err, (*store)->path().string() + ": no draws of " + key +
                           " stored (numsieve-cli history import FILE --lottery " + key + ")");
  // The draws are moved into the shared vector, so the local draws must not be read after this;
  // the check for none has to come before it.
  const history::TrendChart chart = history::make_trend(
      o->choice, std::make_shared<const std::vector<history::Draw>>(std::move(*draws)));
  if (args.has("--json"))
    out += chart_json(chart, o->lottery).dump(2) + "\n";
  else
    out += history::trend_text(chart, o->lottery);
  return 0;
}

}  // namespace

const CommandSpec& trend_command() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const CommandSpec spec{
      .name = "trend",
      .summary = "走势图: the trend chart of the stored draws",
      .usage = "--lottery 3d|pl3 [--group NAME] [--last N] [--json] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the chart was printed; 2 bad input (an unknown option, lottery or group, "
          "a number of draws out of range), a store that does not exist or cannot be "
          "opened, no draws of the lottery stored, or stdout could not be written: "
          "one line on stderr names the culprit.",
      .example = "numsieve-cli trend --lottery 3d --group 和值 --last 30",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
