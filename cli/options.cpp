/*
 * Holds the table of options and splits a command's arguments by it into options and positional
 * words. An argument is looked up by its name and the command's, checked against the list that
 * command accepts, and stored with its value; the commands then ask for values by name. The table
 * decides whether an option takes a value, so an entry with an empty value field is a switch. The
 * first error ends the reading.
 */
#include "cli/options.h"

#include <algorithm>

namespace numsieve::cli {
namespace {

numsieve::Error bad(std::string message) {
  return {numsieve::ErrorCode::input, std::move(message)};
}

// clang-format off
constexpr OptionInfo kOptions[] = {
    {"--lottery", "3d|pl3",
     "3d (福彩3D) or pl3 (排列3): the lottery whose draws are read or stored."},
    {"--last", "N",
     "The last N stored draws (recommendations: the last N days with a draw; each command's "
     "--help gives its default)."},
    {"--issue", "N",
     "Only the stored draw of issue (期号) N (history delete: N or N-M; ledger add: the issue the "
     "bet is for)."},
    {"--group", "NAME",
     "号码 (the digit chart) or the name of a condition group: the columns of the trend chart."},
    {"--agree", "a[-b]",
     "Keep the numbers that between a and b of the sources selected (a alone: a to all of them; "
     "default: all of them)."},
    {"--base", "FILE", "The 大底 text the schemes with method 大底 run on."},
    {"--play", "直选|组选|组三|组六",
     "The play the numbers were bought as (组选: a number and its arrangements are one bet)."},
    {"--multiple", "K", "The 倍数 the numbers were bought at, 1 to 99 (default 1)."},
    {"--json", "", "One JSON object instead of the text."},
    {"--one-per-line", "",
     "Only the numbers, one bet a line (three digits and CR LF), as upload pages take them."},
    {"--encoding", "E", "utf-8 (the default) or gbk: the encoding of the printed text."},
    {"--seed", "N",
     "Seed (0..4294967295) of the random generator used when 条件随机 trims a result to the pick "
     "count; without it the generator is seeded from the clock."},
    {"--out", "FILE", "The file written (ledger export: FILE.csv, FILE.xlsx or a GBK text)."},
    {"--db", "PATH",
     "The history database (default: $NUMSIEVE_HISTORY_DB, else "
     "$XDG_DATA_HOME/numsieve/history.db, else ~/.local/share/numsieve/history.db). Only "
     "history import, history update and ledger add create one that does not exist; the other "
     "commands refuse it."},
    {"--as-of", "ISSUE",
     "The history conditions read the stored draws before issue (期号) ISSUE instead of those "
     "up to the scheme's anchor.",
     "run"},
    {"--as-of", "",
     "Judge each draw against a run of the scheme whose every condition reads only the draws "
     "before it; beside the hits, what as many random bets would have hit.",
     "backtest"},
};
// clang-format on

struct NamedOption {
  std::string_view name;
  std::string_view value;
  // Tells "--db=", an empty value that was given, from "--db", whose value is still to come.
  bool has_value = false;
};

// "--name=value" or "--name".
NamedOption split_option(std::string_view arg) {
  // Splits at the first "=", so "--db=a=b" gives "--db" and "a=b". Both views point into arg and
  // last as long as its text does.
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, {}, false};
  return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

}  // namespace

std::span<const OptionInfo> known_options() { return kOptions; }

const OptionInfo* find_option(std::string_view name) {
  // Gives the first entry of that name whatever the command, which for --as-of is the reading of
  // run.
  for (const OptionInfo& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

const OptionInfo* find_option(std::string_view name, std::string_view command) {
  // With an empty command name, entries meant for one command do not match, so --as-of is unknown
  // then.
  for (const OptionInfo& o : kOptions)
    if (o.name == name && o.read_by(command)) return &o;
  return nullptr;
}

const std::string* Arguments::value(std::string_view option) const {
  // The pointer refers into given and holds while these Arguments live and given is not changed. A
  // switch yields a pointer to an empty string, not nullptr, which is what has relies on.
  for (const auto& [name, v] : given)
    if (name == option) return &v;
  return nullptr;
}

numsieve::Result<Arguments> parse_arguments(std::span<const std::string_view> args,
                                            std::span<const std::string_view> accepted,
                                            std::string_view command) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // A single dash does not make an option: "-5" is positional. "--" on its own does count as
    // one, matches no entry and is refused as unknown.
    if (!a.starts_with("--")) {
      parsed.positional.emplace_back(a);
      continue;
    }
    const NamedOption opt = split_option(a);
    const OptionInfo* info = find_option(opt.name, command);
    const bool takes_value = info != nullptr && !info->value.empty();
    // The null test comes first and guards what follows; past this check info is not null.
    // "--json=1" is refused here, as a switch takes no value.
    if (info == nullptr ||
        std::find(accepted.begin(), accepted.end(), opt.name) == accepted.end() ||
        (opt.has_value && !takes_value))
      return bad("unknown option \"" + std::string(opt.name) + "\"");
    // Compared by the name in the table, so "--db=x" after "--db y" counts as the second --db.
    if (parsed.has(info->name)) return bad("option " + std::string(info->name) + " is given twice");
    std::string value;
    // A value after "=" wins, even an empty one. Otherwise ++i steps onto the next argument, so
    // the loop does not read it again: in "--seed 3" the 3 becomes the value and not a positional
    // word.
    if (takes_value) {
      if (opt.has_value)
        value = std::string(opt.value);
      else if (i + 1 < args.size())
        value = std::string(args[++i]);
      else
        return bad("option " + std::string(info->name) + " needs a value");
    }
    // Stores the table's name, not opt.name: given keeps a view, and the table outlives the text
    // of the command line. The value is an owned copy.
    parsed.given.emplace_back(info->name, std::move(value));
  }
  return parsed;
}

}  // namespace numsieve::cli
