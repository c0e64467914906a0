/*
 * Carries out three commands: importing past draws into the history store, listing them, and
 * backtesting a scheme on them. run_history_command picks a handler by the leading words,
 * parse_options turns the remaining words into one Options, and the handler opens the store and
 * appends its result to out. Failures go through fail, which appends a line to err and yields
 * status 2. Import and backtest read their input file before they open the store, so a bad file
 * stops them first. Nothing here writes to a stream; the caller prints out and err.
 */
#include "cli/history_commands.h"

#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/options.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "history/draw_text.h"
#include "history/history_store.h"
#include "history/import_summary.h"
#include "history/text_join.h"
#include "scheme/scheme.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

// Plain text that parse_options never consults: an option added there has to be described here by
// hand as well. The default number of draws a backtest uses comes from history::kDefaultLast, not
// from this text.
constexpr std::string_view kHelp = R"(numsieve-cli history import FILE --lottery 3d|pl3 [--db PATH]
numsieve-cli history list [--lottery 3d|pl3] [--last N] [--db PATH]
numsieve-cli backtest SCHEME.json --lottery 3d|pl3 [--last N] [--json] [--seed N] [--db PATH]

history import  Reads past draws from FILE (GBK or UTF-8; one draw a line:
                期号, an optional date, the number as 123, 1 2 3, 1,2,3 or
                1-2-3; CSV with a header row reads too) and merges them into
                the store by issue number. Lines that cannot be read are listed
                with their line numbers and reasons; an issue stored with
                another number is listed as a conflict and kept as it was.
history list    Prints the last N stored draws (all without --last), of one
                lottery or of both.
backtest        Runs SCHEME.json once and looks up the last N draws (default
                100): hit or miss, 注数, and for a miss the groups that removed
                it; totals, cost at 2 元 a 注 against the fixed prizes, and the
                遗漏 of the values of the checked groups. --json prints the
                same as one JSON object.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).

Exit status: 0 done, 1 stdout could not be written, 2 bad input (one line on
stderr naming the culprit).
)";

// Shared by the three commands. lottery, last and seed stay empty when not given, so each handler
// can demand the option or apply its own default; an empty db stands for the default store.
struct Options {
  std::vector<std::string> positional;
  std::optional<Lottery> lottery;
  std::optional<int> last;
  bool json = false;
  std::optional<std::uint32_t> seed;
  std::string db;
};

// Accepts s only if the whole of it is a number that fits T: "12" gives 12, while "12x", "+5", "
// 5" and an empty string give nothing. With a signed T a minus sign is read too, so "-3" as int
// gives -3 and the caller must check the range itself.
template <typename T>
std::optional<T> parse_uint(std::string_view s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Options and positional words may come in any order, and a repeated option keeps its last value.
// allow_json admits both --json and --seed, which only backtest takes. The count of positional
// words is left to the handlers.
Result<Options> parse_options(std::span<const std::string_view> args, bool allow_json) {
  Options o;
  auto bad = [](std::string m) { return Error{ErrorCode::input, std::move(m)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!a.starts_with("--")) {
      o.positional.emplace_back(a);
      continue;
    }
    const OptionArgument opt = split_option(a);
    const std::string_view name = opt.name;
    // --json is a bare flag: "--json=1" has a value, falls through to the check below and is
    // refused as unknown.
    if (name == "--json" && allow_json && !opt.has_value) {
      o.json = true;
      continue;
    }
    // Tested before a value is taken, so that a mistyped option at the end of the line is reported
    // as unknown and not as lacking a value.
    const bool known = name == "--lottery" || name == "--last" || name == "--db" ||
                       (allow_json && name == "--seed");
    if (!known) return bad("unknown option \"" + std::string(name) + "\"");
    // Moves i forward when the value is the next word, so the loop does not read that word again
    // as a positional one.
    auto taken = take_value(opt, args, i);
    if (!taken) return taken.error();
    const std::string_view value = taken.value();
    if (name == "--lottery") {
      o.lottery = history::parse_lottery(value);
      if (!o.lottery)
        return bad("--lottery: unknown lottery \"" + std::string(value) + "\" (3d or pl3)");
    } else if (name == "--last") {
      auto n = parse_uint<int>(value);
      // Zero and negative counts stop here, which keeps -1 free as the "all draws" count that
      // list_command passes to the store.
      if (!n || *n < 1)
        return bad("--last: \"" + std::string(value) + "\" is not a number of draws 1 or more");
      o.last = *n;
    } else if (name == "--seed") {
      o.seed = parse_uint<std::uint32_t>(value);
      if (!o.seed)
        return bad("--seed: \"" + std::string(value) + "\" is not a number 0..4294967295");
    } else {
      // An empty path has to be refused because open_store reads an empty db as "use the default
      // store".
      if (value.empty()) return bad("--db: empty path");
      o.db = std::string(value);
    }
  }
  return o;
}

Result<std::unique_ptr<history::HistoryStore>> open_store(const Options& o) {
  const std::filesystem::path path =
      o.db.empty() ? history::default_store_path() : std::filesystem::path(o.db);
  return history::HistoryStore::open(path);
}

int fail(std::string& err, const std::string& message) {
  err += "numsieve-cli: " + message + "\n";
  return 2;
}

// The file is read and must hold at least one draw before the store is opened, so an unusable FILE
// never reaches the merge.
int import_command(const Options& o, std::string& out, std::string& err) {
  if (o.positional.size() != 1) return fail(err, "history import: give exactly one FILE");
  if (!o.lottery) return fail(err, "history import: --lottery 3d or --lottery pl3 is required");
  auto parsed = history::read_draw_file(o.positional[0]);
  if (!parsed) return fail(err, parsed.error().message);
  if (parsed->draws.empty()) {
    std::string why = o.positional[0] + ": no draw could be read";
    if (!parsed->rejected.empty())
      why += history::join(" (line ", std::to_string(parsed->rejected[0].line), ": ",
                           parsed->rejected[0].reason, ")");
    return fail(err, why);
  }
  auto store = open_store(o);
  if (!store) return fail(err, store.error().message);
  auto merged = (*store)->merge(*o.lottery, parsed->draws);
  if (!merged) return fail(err, merged.error().message);

  out += history::import_summary(*o.lottery, *parsed, *merged);
  return 0;
}

int list_command(const Options& o, std::string& out, std::string& err) {
  if (!o.positional.empty())
    return fail(err, "history list: unexpected argument \"" + o.positional[0] + "\"");
  auto store = open_store(o);
  if (!store) return fail(err, store.error().message);
  bool first = true;
  // Fixes the output order: 3D first, then PL3, with --lottery leaving out the other one.
  for (Lottery l : {Lottery::fc3d, Lottery::pl3}) {
    if (o.lottery && *o.lottery != l) continue;
    auto draws = (*store)->last(l, o.last.value_or(-1));
    if (!draws) return fail(err, draws.error().message);
    // The blank line goes between two tables only. first is cleared after a table is added, not on
    // a skipped lottery, so --lottery pl3 alone does not start with an empty line.
    out += history::join(first ? "" : "\n", history::draws_text(*draws, l));
    first = false;
  }
  return 0;
}

// Each braced list of pairs starting with a string becomes a JSON object, while draws, groups and
// values are made arrays explicitly so that they stay arrays when empty. nlohmann::json sorts
// object keys, so the order written here does not show in the output.
nlohmann::json backtest_json(const history::Backtest& bt, Lottery l) {
  using nlohmann::json;
  json draws = json::array();
  for (const auto& o : bt.draws)
    draws.push_back({{"issue", o.draw.issue},
                     {"date", o.draw.date},
                     {"number", history::draw_number_text(o.draw.number)},
                     {"hit", o.hit},
                     {"bets", o.bets},
                     {"prize", o.prize},
                     {"removed_by", o.removed_by}});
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
  // net is worked out here and not stored in the totals: prizes of 1040 against a cost of 600 give
  // 440.
  return {{"lottery", history::lottery_key(l)},
          {"note", std::string(history::kPastNotForecast)},
          {"draw_dependent_note", std::string(history::kDrawDependentNote)},
          {"draws", draws},
          {"totals",
           {{"draws", t.draws},
            {"hits", t.hits},
            {"hit_rate", t.hit_rate},
            {"average_bets", t.average_bets},
            {"cost", t.cost},
            {"prizes", t.prizes},
            {"net", t.prizes - t.cost},
            {"longest_miss_run", t.longest_miss_run},
            {"prize_rule", t.prize_rule}}},
          {"groups", groups}};
}

// Checks run from the cheapest to the dearest: arguments, scheme file, store, draws. The backtest
// itself starts only when there is at least one draw to look up.
int backtest_command(const Options& o, std::string& out, std::string& err) {
  if (o.positional.size() != 1) return fail(err, "backtest: give exactly one SCHEME.json");
  if (!o.lottery) return fail(err, "backtest: --lottery 3d or --lottery pl3 is required");
  auto state = scheme::load_scheme_file(o.positional[0]);
  if (!state) return fail(err, o.positional[0] + ": " + state.error().message);
  auto store = open_store(o);
  if (!store) return fail(err, store.error().message);
  auto draws = (*store)->last(*o.lottery, o.last.value_or(history::kDefaultLast));
  if (!draws) return fail(err, draws.error().message);
  // The message names the store's path, which shows a user who mistyped --db where the program
  // looked, and spells out the import command that would fill it.
  if (draws->empty())
    return fail(err, (*store)->path().string() + ": no draws of " +
                         std::string(history::lottery_key(*o.lottery)) +
                         " stored (numsieve-cli history import FILE --lottery " +
                         std::string(history::lottery_key(*o.lottery)) + ")");
  // Seeded only on request: the same --seed repeats the same random trimming, while without it the
  // generator keeps the state it was constructed with.
  panel::RandomSource random;
  if (o.seed) random.seed(*o.seed);
  const history::Backtest bt = history::run_backtest(*state, *draws, random);
  if (o.json)
    out += backtest_json(bt, *o.lottery).dump(2) + "\n";
  else
    out += history::backtest_text(bt, *o.lottery) + "\n" + history::value_stats_text(bt);
  return 0;
}

}  // namespace

std::string_view history_help_text() { return kHelp; }

bool is_history_command(std::span<const std::string_view> args) {
  return !args.empty() && (args[0] == "history" || args[0] == "backtest");
}

// args must not be empty, as args[0] is read without a check; is_history_command returning true
// guarantees that.
int run_history_command(std::span<const std::string_view> args, std::string& out,
                        std::string& err) {
  // Looked for before any parsing, so help also appears for "history --help", where the subcommand
  // is missing, and beside options that would be refused.
  for (auto a : args)
    if (a == "--help" || a == "-h") {
      out += kHelp;
      return 0;
    }
  if (args[0] == "backtest") {
    auto o = parse_options(args.subspan(1), true);
    if (!o) return fail(err, "backtest: " + o.error().message);
    return backtest_command(*o, out, err);
  }
  if (args.size() < 2) return fail(err, "history: give a subcommand (import or list)");
  // Skips two words, "history" and the subcommand, where backtest skips one. Options are parsed
  // before the subcommand's name is checked, so a bad option is reported first when both are
  // wrong.
  auto o = parse_options(args.subspan(2), false);
  if (!o) return fail(err, "history " + std::string(args[1]) + ": " + o.error().message);
  if (args[1] == "import") return import_command(*o, out, err);
  if (args[1] == "list") return list_command(*o, out, err);
  return fail(err, "history: unknown subcommand \"" + std::string(args[1]) + "\" (import or list)");
}

}  // namespace numsieve::cli
