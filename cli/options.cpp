/*
 * Turns the words of the command line into a Command for run, explain, merge, help and version,
 * and holds the general help text. parse_command_line looks for --help and --version first, hands
 * merge to parse_merge and reads run and explain itself. Both parsers walk the words with an index
 * and share split_option, which cuts "--name=value", and take_value, which may move that index.
 * Only the form of the input is judged here: no file is opened, and errors come back as a Result
 * for the caller to print.
 */
#include "cli/options.h"

#include <charconv>

#include "common/version.h"

namespace numsieve::cli {
namespace {

// Gives every error of this file the code ErrorCode::input, so callers need only the message.
numsieve::Error bad(std::string message) {
  return {numsieve::ErrorCode::input, std::move(message)};
}

// The text starts right behind the opening parenthesis, so that no blank line is printed first. A
// closing parenthesis directly followed by a double quote would end the literal; the reverse
// order, as in ("word"), is fine. The parsers do not read this text, so a change to an option, a
// default or a limit has to be made here too.
constexpr std::string_view kHelp =
    R"(numsieve-cli: the number sieve of 福彩3D and 排列3 on the command line: run a
selection from a scheme file, keep past draws and backtest schemes on them,
check numbers against them (对奖), chart their trend and merge schemes.

Usage:
  numsieve-cli run SCHEME.json [--encoding utf-8|gbk] [--seed N]
  numsieve-cli explain SCHEME.json [--json] [--encoding utf-8|gbk]
  numsieve-cli history import FILE --lottery 3d|pl3 [--db PATH]
  numsieve-cli history list [--lottery 3d|pl3] [--last N] [--db PATH]
  numsieve-cli backtest SCHEME.json --lottery 3d|pl3 [--last N] [--json] [--seed N] [--db PATH]
  numsieve-cli check FILE --lottery 3d|pl3 [--issue N | --last N] [--json] [--encoding utf-8|gbk] [--db PATH]
  numsieve-cli trend --lottery 3d|pl3 [--group NAME] [--last N] [--json] [--db PATH]
  numsieve-cli merge A.json B.json|LIST.txt ... [--agree a[-b]] [--json]
                  [--seed N] [--base FILE] [--encoding utf-8|gbk]
  numsieve-cli --help
  numsieve-cli --version
  numsieve-cli COMMAND --help   the details of history, backtest, check, trend or merge

Commands:
run             Load the panel state listed in SCHEME.json, run the selection
                exactly as the window's 选号结果 button does (the digit boxes
                are normalised first) and print the result report on stdout.
                The report is printed exactly as the result box shows it, with
                CR LF line breaks and nothing added (no final line break).
explain         Load SCHEME.json and print, for every condition group the run
                tests, how many of the numbers reaching the conditions it would
                remove on its own (单独淘汰) and how many only it removes
                (仅此淘汰): which condition is the strongest, and which one
                alone costs a number. Text lines, or with --json one object
                {"candidates", "survivors", "groups": [{"group",
                "removed_alone", "removed_only"}]}.
history import  Read past draws from FILE (GBK or UTF-8, one draw a line) and
                merge them into the history store by issue number.
history list    Print the last N stored draws, of one lottery or of both.
backtest        Run SCHEME.json once and show how it would have done on the
                last N stored draws (default 100): hits, 注数, cost against the
                prizes, what removed each miss, the 遗漏 of the checked values.
check           对奖: check the numbers of FILE (a saved report or any text of
                numbers) against one stored draw or the last N: hits by play
                (直选, 组三, 组六), prizes, cost at 2 元 a bet, totals.
trend           走势图: the last N stored draws as the digit chart or the chart
                of a condition group, with 遗漏 and the summary rows.
merge           多方案合并: run every scheme (*.json) with the same random seed
                and read every saved list (any other file: a text of numbers
                or a saved report, GBK or UTF-8); keep the numbers that between
                a and b of them selected (--agree a-b; "a" alone: a to all;
                default: all of them, the intersection). The report groups the
                numbers by how many agreed ("3 个方案都选中：...") and names,
                per number, the sources that did not select it (未选明细);
                --json prints {"sources", "agree", "count", "numbers":
                [{"number", "agreed", "missing"}]}. --base FILE gives the
                大底 text the schemes with method 大底 run on. Schemes of 直选
                and 组选 types are not merged together. At most 32 sources.
                A source that cannot be read or is not a scheme, a bad
                --agree or schemes of both kinds exit with 2 (one line).
--encoding E    utf-8 (the default) or gbk: the encoding of the printed report.
--seed N        Seed (0..4294967295) of the random generator used when
                条件随机 trims the result to the pick count. Without it the
                generator is seeded from the clock.
--help, -h      Print this text and exit.
--version       Print the program's version and exit.

Scheme file: one JSON object (UTF-8) describing the condition panel. Every key
is optional; a missing key leaves its control in its initial state. Nothing is
derived: a select-all listed is checked, a button not listed is unchecked.

  type            "直选号" (initial), "组六直选", "组三直选", "组选号", "组六组选", "组三组选"
  method          "定位" (initial), "不定位", "胆拖", "大底"
  exclude         true/false: 排 除                          (initial false)
  random_pick     true/false: 条件随机                       (initial false)
  gold            true/false: 启用金选                       (initial false)
  include         array of "二码", "组三对码", "组三单码": the checked 包含 boxes
  checked         object: group name -> array of the captions checked in it,
                  e.g. {"和值": ["10", "11"], "大中小": ["小中大"]}
  select_all      array of group names whose select-all is checked
                  ("二码" is the shared select-all of 二码 and 组三对码)
  digits          string: 不定位 digit sequence box
  banker, drag    strings: 胆码 and 拖码 boxes
  position        integer -1..3: 位置 list (0 不定位, 1 百位, 2 十位, 3 个位,
                  -1 nothing selected; initial 0)
  base            string: 大底 box
  intersect       true/false: 取 交 集
  to_straight     true/false: 组选转直
  pick_count      string of digits: 选择注数 box ("" leaves it empty; a sign,
                  a letter or a space first is refused)
  compound        array of up to 4 strings: the 复式排除 boxes in order
  single          string: 单式排除 box
  classification  "常规" (initial), "和值", "和尾", "跨度", "奇偶比", "大小比"
  tolerance       integer 0..41: 容错 (initial 0). A number survives when it
                  fails at most this many of the checked condition groups
                  (the digit inputs, the number type and the exclusion boxes
                  stay strict); the report then names the tolerance and lists
                  which groups each number failed.
  tolerance_sets  array of at most 8 容错组 {"name": "稳胆", "groups": ["百位",
                  "十位"], "min": 0, "max": 1}: a number survives when in every
                  set the count of groups it fails lies in min..max (0 <= min
                  <= max <= the set's groups; name, min, max optional: 组N,
                  0, 0); checked groups in no set must pass. A group in two
                  sets, an unknown group or member, a bad range or a repeated
                  name is refused; not together with tolerance above 0.

Group names: 百位 十位 个位 和尾 跨度 和值 除三余 大中小 奇偶形态 大小形态 质合形态
大中小比 除三余比 二码 连号 奇偶比 大小比 质合比 废码 胆码 组三对码 组三单码 组三特征
组六高低形态 组三高低形态 连号定位 连号奇偶 连号高低 散度 百十合 十个合 百个合 百十差
十个差 百个差 百十位和 十个位和 百个位和 任意合 任意差 任意位和. Captions are the button
captions exactly ("0", "27", "小中大", "3:0:0", "12", "无连", "单号大", ...).
See docs/scheme-format.md for the full description.

Exit status:
  0  the report was printed
  1  the report could not be written to stdout
  2  bad input: unknown command or option, unreadable scheme file, invalid
     JSON, unknown key, group, caption or value, a value of the wrong type,
     a position out of range, more than 4 compound boxes, or a report that
     cannot be printed in GBK. One message naming the culprit goes to stderr
     and nothing is printed on stdout.
  3  history import only: draws were stored, but some lines were refused
     (unreadable, or in conflict with a stored draw); they are summarised on
     stdout. An import that stores nothing exits with 2.
The other commands exit the same way (0 done, 1 stdout, 2 bad input with one
line on stderr); COMMAND --help says what counts as bad input for each.
)";

// Takes plain decimal digits that fit 32 bits and nothing else: "0" and "4294967295" pass, while
// "4294967296" overflows and "-1", "+1", "7x" and an empty string are refused. The comparison of
// end with the end of s is what catches trailing characters, since from_chars would accept the 7
// of "7x".
std::optional<std::uint32_t> parse_seed(std::string_view s) {
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Sets out on success and leaves it alone on failure. The returned value is merely the input
// again; callers use the Result to tell success from error. Spellings are matched exactly, so
// "Gbk" or "Utf-8" is refused.
numsieve::Result<std::string_view> encoding_value(std::string_view value, OutputEncoding& out) {
  if (value == "utf-8" || value == "utf8" || value == "UTF-8")
    out = OutputEncoding::utf8;
  else if (value == "gbk" || value == "GBK")
    out = OutputEncoding::gbk;
  else
    return bad("--encoding: unknown encoding \"" + std::string(value) + "\" (utf-8 or gbk)");
  return value;
}

// merge SOURCE... [--agree a[-b]] [--json] [--seed N] [--base FILE] [--encoding E]
numsieve::Result<Command> parse_merge(std::span<const std::string_view> args) {
  // Reads sources and options in any order. Paths keep the order in which they were given, and a
  // repeated option keeps its last value.
  Command cmd;
  cmd.kind = Command::Kind::merge;
  // Starts at 1 because args[0] is the word "merge" itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Only two dashes mark an option, so a word such as "-x" is taken as a path. A file whose name
    // does start with two dashes can be given as "./--name".
    if (!a.starts_with("--")) {
      cmd.merge_paths.emplace_back(a);
      continue;
    }
    const OptionArgument opt = split_option(a);
    // With a value attached, as in "--json=1", this does not match and the word is refused as
    // unknown below.
    if (opt.name == "--json" && !opt.has_value) {
      cmd.json = true;
      continue;
    }
    // The name is checked before a value is taken, so "--foo" as the last word is called unknown
    // instead of being asked for a value.
    if (opt.name != "--agree" && opt.name != "--seed" && opt.name != "--base" &&
        opt.name != "--encoding")
      return bad("unknown option \"" + std::string(opt.name) + "\"");
    auto taken = take_value(opt, args, i);
    if (!taken) return taken.error();
    const std::string_view value = taken.value();
    // Only emptiness is checked here, because an empty cmd.agree means that the option was not
    // given. Whether the range fits is settled by parse_agree in run_merge_command, once the
    // number of loaded sources is known.
    if (opt.name == "--agree") {
      if (value.empty()) return bad("--agree: no count given (e.g. 2 or 2-3)");
      cmd.agree = std::string(value);
    } else if (opt.name == "--base") {
      cmd.base_path = std::string(value);
    } else if (opt.name == "--seed") {
      cmd.seed = parse_seed(value);
      if (!cmd.seed)
        return bad("--seed: \"" + std::string(value) + "\" is not a number 0..4294967295");
    } else if (auto e = encoding_value(value, cmd.encoding); !e) {
      // Reached only for a bad encoding. For a good one the call in the condition has already set
      // cmd.encoding, and the loop goes on.
      return e.error();
    }
  }
  // One source is enough to pass, but run_merge_command can count on the list not being empty.
  if (cmd.merge_paths.empty()) return bad("merge: no scheme or list given");
  return cmd;
}

}  // namespace

std::string_view help_text() { return kHelp; }

// Ends with a line break of its own, as the caller prints the string unchanged.
std::string version_text() {
  return "numsieve-cli " + std::string(numsieve::kCurrentVersion) + "\n";
}

// Cuts at the first equals sign, so a value may contain more of them: "--db=a=b" gives "--db" and
// "a=b". has_value separates "--last=", which has an empty value, from "--last", whose value is
// expected in the next word. The parts are views into arg and stay valid only as long as its
// characters do.
OptionArgument split_option(std::string_view arg) {
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, {}, false};
  return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

// Returns the value attached with an equals sign or else the next word, moving i onto it so that
// the caller's loop steps past it. For {"run", "--seed", "7"} with i at 1 it returns "7" and
// leaves i at 2. The next word is taken whatever it looks like: "--base --json" makes "--json" the
// value. An attached value leaves i unchanged, even when it is empty.
numsieve::Result<std::string_view> take_value(const OptionArgument& option,
                                              std::span<const std::string_view> args,
                                              std::size_t& i) {
  if (option.has_value) return option.value;
  if (i + 1 >= args.size()) return bad("option " + std::string(option.name) + " needs a value");
  return args[++i];
}

// Expects the words without the program name. Checks come in a fixed order: empty line, help,
// version, command word, then that command's options.
numsieve::Result<Command> parse_command_line(std::span<const std::string_view> args) {
  Command cmd;
  if (args.empty()) return bad("no command given (try numsieve-cli --help)");
  // Help wins over everything else on the line, including unknown commands and bad options. cmd is
  // returned untouched, so this relies on a fresh Command being of kind help.
  for (auto a : args)
    if (a == "--help" || a == "-h") return cmd;
  // A separate loop, so that --help wins over --version in whichever order they stand.
  for (auto a : args)
    if (a == "--version") {
      cmd.kind = Command::Kind::version;
      return cmd;
    }
  // Has to come before the check below, which accepts run and explain only.
  if (args[0] == "merge") return parse_merge(args);
  if (args[0] != "run" && args[0] != "explain")
    return bad("unknown command \"" + std::string(args[0]) + "\" (try numsieve-cli --help)");
  cmd.kind = args[0] == "run" ? Command::Kind::run : Command::Kind::explain;
  const bool explain = cmd.kind == Command::Kind::explain;

  // A flag and not a test for an empty scheme_path, so that an empty word counts as the one path
  // given and a second path is still refused.
  bool have_path = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a.starts_with("--")) {
      const OptionArgument opt = split_option(a);
      const std::string_view name = opt.name;
      // For run this does not match, and --json ends as an unknown option below.
      if (explain && name == "--json" && !opt.has_value) {
        cmd.json = true;
        continue;
      }
      // --encoding is valid for both commands, --seed for run only: explain draws no random
      // numbers, so "explain x.json --seed 1" is refused as an unknown option.
      if (name != "--encoding" && (explain || name != "--seed"))
        return bad("unknown option \"" + std::string(name) + "\"");
      auto taken = take_value(opt, args, i);
      if (!taken) return taken.error();
      const std::string_view value = taken.value();
      if (name == "--encoding") {
        if (value == "utf-8" || value == "utf8" || value == "UTF-8")
          cmd.encoding = OutputEncoding::utf8;
        else if (value == "gbk" || value == "GBK")
          cmd.encoding = OutputEncoding::gbk;
        else
          return bad("--encoding: unknown encoding \"" + std::string(value) + "\" (utf-8 or gbk)");
      } else {
        // A refused seed leaves cmd.seed empty, which would otherwise mean "seed from the clock",
        // so it must be reported here and not passed on.
        cmd.seed = parse_seed(value);
        if (!cmd.seed)
          return bad("--seed: \"" + std::string(value) + "\" is not a number 0..4294967295");
      }
      // Options end here; without this the option word would go on to be taken as the scheme path.
      continue;
    }
    // A second path is an error rather than a replacement, unlike a repeated option, where the
    // last value counts.
    if (have_path)
      return bad("unexpected argument \"" + std::string(a) + "\" (only one scheme file)");
    cmd.scheme_path = std::string(a);
    have_path = true;
  }
  // args[0] is run or explain at this point, so the message reads, for example, "run: no scheme
  // file given".
  if (!have_path) return bad(std::string(args[0]) + ": no scheme file given");
  return cmd;
}

}  // namespace numsieve::cli
