/*
 * Turns a trend command line into a chart of stored draws, as a text table or a JSON object.
 * Options are parsed in full before the store is touched; then the newest draws of one lottery are
 * read, handed to the chart, and written out in the chosen form. Results and messages are appended
 * to strings the caller owns, and nothing is printed here. Each failure ends the run with one
 * error line and status 2, before any chart text is added. A read-only store is the exception: it
 * adds a line to the errors, but the chart still follows with status 0.
 */
#include "cli/trend_command.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/options.h"
#include "history/backtest_text.h"
#include "history/history_store.h"
#include "history/trend.h"
#include "history/trend_text.h"
#include "scheme/message.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

// Printed exactly as it stands, line breaks included. The limits 100 and 50000 are written out by
// hand, while the parser takes them from constants in history, so a change there has to be
// repeated here.
constexpr std::string_view kHelp =
    R"(numsieve-cli trend --lottery 3d|pl3 [--group NAME] [--last N] [--json] [--db PATH]

trend           Prints the trend chart (走势图) of the last N stored draws
                (default 100, at most 50000), oldest first, newest at the
                bottom: one row per draw with its 期号, date and number, one
                column per value. A cell holds the value in brackets ("[6]")
                where the draw shows it, else its 遗漏 at that draw (draws
                since it last showed, counted within the chart). Under the
                rows, by column:
                  出现次数  the draws that show the value;
                  平均遗漏  (draws - 出现次数) / (出现次数 + 1), truncated;
                  最大遗漏  the longest run of draws without it (N if never);
                  最大连出  the longest run of draws that show it;
                  当前遗漏  draws since it last showed (0: the newest draw).
                The text is the table the window's 走势图 page saves (the
                file is GBK with CR LF line breaks).
--group NAME    Without it (or with 号码): the digit chart, 百位, 十位 and
                个位 each as columns 0-9. With a condition group's name (as the
                panel and scheme files name it: 和值, 跨度, 奇偶形态, 二码, ...):
                one column per value of that group. A value shows as the
                filter tests it; 废码 is marked where the draw holds the digit
                (where its condition would remove the draw), the 组三 rows
                on a 组三 draw, and a 豹子 as 组三对码 00 and 组三单码 0 (as
                the filter reads it).
--last N        The number of draws, 1 to 50000 (fewer when fewer are stored).
--json          One JSON object: {"lottery", "chart", "draws": [{"issue",
                "date", "number"}], "sections": [{"group", "values":
                [{"value", "omission": [per draw, 0 where shown],
                "occurrences", "average_omission", "max_omission", "max_run",
                "current_omission"}]}]}.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).

Exit status: 0 done, 1 stdout could not be written, 2 bad input or nothing
done (one line on stderr naming the culprit: an unknown option, lottery or
group, a number of draws out of range, a store that cannot be opened, no
draws of the lottery stored).
)";

// The defaults stand for options not given. lottery is optional so that its absence can be told
// from a choice, and an empty db means the default store path.
struct Options {
  std::optional<Lottery> lottery;
  history::TrendChoice choice;
  int last = history::kDefaultTrendDraws;
  bool json = false;
  std::string db;
};

// The excerpt gets what the 14-byte prefix leaves of the line limit, so a long argument quoted in
// a message can't stretch the line. The closing line break comes on top of that limit.
std::string error_line(std::string_view message) {
  constexpr std::string_view prefix = "numsieve-cli: ";
  return std::string(prefix) +
         scheme::printable_excerpt(message, scheme::kMaxErrorLineBytes - prefix.size()) + "\n";
}

// Expects the arguments after the word "trend" and stops at the first bad one. When --lottery,
// --last or --db is repeated, the later value replaces the earlier one.
Result<Options> parse(std::span<const std::string_view> args) {
  Options o;
  auto bad = [](std::string m) { return Error{ErrorCode::input, "trend: " + std::move(m)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Values are consumed together with their option further down, so whatever arrives here
    // without "--" belongs to no option. A single-dash word is refused here too.
    if (!a.starts_with("--")) return bad("unexpected argument \"" + std::string(a) + "\"");
    const OptionArgument opt = split_option(a);
    // With "--json=yes" this test fails and the argument falls through to the unknown-option
    // error, so the flag can't seem to accept a value.
    if (opt.name == "--json" && !opt.has_value) {
      o.json = true;
      continue;
    }
    if (opt.name != "--lottery" && opt.name != "--group" && opt.name != "--last" &&
        opt.name != "--db")
      return bad("unknown option \"" + std::string(opt.name) + "\"");
    // The value is the part after "=" or the next argument. In the second case i moves on past it;
    // otherwise the 3d of "--lottery 3d" would come round again as a stray argument.
    auto taken = take_value(opt, args, i);
    if (!taken) return bad(taken.error().message);
    const std::string_view value = taken.value();
    if (opt.name == "--lottery") {
      o.lottery = history::parse_lottery(value);
      if (!o.lottery)
        return bad("--lottery: unknown lottery \"" + std::string(value) + "\" (3d or pl3)");
    } else if (opt.name == "--group") {
      // The empty name is refused before the lookup, so "--group=" is an error whatever the lookup
      // would make of it.
      if (value.empty() || !history::parse_trend_name(value, o.choice))
        return bad("--group: unknown group \"" + std::string(value) +
                   "\" (号码, or a condition group such as 和值, 跨度, 奇偶形态)");
    } else if (opt.name == "--last") {
      int n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // from_chars stops at the first character that doesn't fit: "12a" yields 12 with end at the
      // "a", so end must be compared too. A value too large for int sets ec, and "-5" parses but
      // fails n < 1.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1 ||
          n > history::kMaxTrendDraws)
        return bad("--last: \"" + std::string(value) + "\" is not a number of draws 1 to " +
                   std::to_string(history::kMaxTrendDraws));
      o.last = n;
    } else {
      // An empty path has to be refused here, because an empty db later selects the default store;
      // "--db=" would otherwise quietly open that one.
      if (value.empty()) return bad("--db: empty path");
      o.db = std::string(value);
    }
  }
  // Checked after the loop, since --lottery may stand anywhere. A bad option is therefore reported
  // before a missing lottery.
  if (!o.lottery) return bad("--lottery 3d or --lottery pl3 is required");
  return o;
}

// Entry r of each "omission" list belongs to entry r of "draws", as both follow the chart's row
// order. The lists start as json::array(), so an empty one is written as [] and not null.
nlohmann::json chart_json(const history::TrendChart& chart, Lottery l) {
  using nlohmann::json;
  json draws = json::array();
  for (const auto& d : chart.draws())
    draws.push_back(
        {{"issue", d.issue}, {"date", d.date}, {"number", history::draw_number_text(d.number)}});
  json sections = json::array();
  for (const auto& s : chart.sections) {
    json values = json::array();
    for (std::size_t k = 0; k < s.tags.size(); ++k) {
      // Columns are numbered across the whole chart while tags are numbered within a section: in a
      // section starting at column 20, tag 3 is column 23. The cells and the summary both use the
      // chart-wide number.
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
  // nlohmann::json sorts object keys by name, so the output order isn't the order written here.
  return {{"lottery", history::lottery_key(l)},
          {"chart", chart.title()},
          {"note", std::string(history::kPastNotForecast)},
          {"draws", draws},
          {"sections", sections}};
}

}  // namespace

std::string_view trend_help_text() { return kHelp; }

// Looks at the first word alone. A true result also guarantees the non-empty list that
// run_trend_command needs.
bool is_trend_command(std::span<const std::string_view> args) {
  return !args.empty() && args[0] == "trend";
}

// args must still begin with the command word, because subspan(1) on an empty span is undefined.
// Returns 0 or 2; writing the two strings out is left to the caller.
int run_trend_command(std::span<const std::string_view> args, std::string& out, std::string& err) {
  // Searched before parsing, so help is given even next to a bad option or without a lottery, and
  // no store is opened for it.
  for (auto a : args.subspan(1))
    if (a == "--help" || a == "-h") {
      out += kHelp;
      return 0;
    }
  auto o = parse(args.subspan(1));
  if (!o) {
    err += error_line(o.error().message);
    return 2;
  }
  const std::filesystem::path path =
      o->db.empty() ? history::default_store_path() : std::filesystem::path(o->db);
  auto store = history::HistoryStore::open(path);
  if (!store) {
    err += error_line(store.error().message);
    return 2;
  }
  // Reading works on such a store, so this is only a notice: the run goes on and can still end
  // with status 0.
  if ((*store)->read_only())
    err += error_line((*store)->read_only()->message + " (the draws are read all the same)");
  // The lottery can be dereferenced because parse fails without one. Fewer draws than asked for is
  // no error; the chart is then just shorter.
  auto draws = (*store)->last(*o->lottery, o->last);
  if (!draws) {
    err += error_line(draws.error().message);
    return 2;
  }
  const std::string key(history::lottery_key(*o->lottery));
  // Having no draws is kept apart from a failed read, so that the message can give the import
  // command to run, with the lottery's key filled in.
  if (draws->empty()) {
    err += error_line((*store)->path().string() + ": no draws of " + key +
                      " stored (numsieve-cli history import FILE --lottery " + key + ")");
    return 2;
  }
  // The draws are moved into a shared, constant vector that the chart can refer to without a copy
  // of its own. The local draws must not be used after this.
  const history::TrendChart chart = history::make_trend(
      o->choice, std::make_shared<const std::vector<history::Draw>>(std::move(*draws)));
  // dump(2) indents by two spaces and ends without a line break, so one is added; the text table
  // is appended as it comes.
  if (o->json)
    out += chart_json(chart, *o->lottery).dump(2) + "\n";
  else
    out += history::trend_text(chart, *o->lottery);
  return 0;
}

}  // namespace numsieve::cli
