// Command-line parsing of numsieve-cli: the shared reading of options, and
// every refusal of a bad command line, through the entry main uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/help_text.h"
#include "cli/option_values.h"
#include "cli/options.h"
#include "cli/run_command.h"

namespace {

using namespace numsieve::cli;

// Checks command-line reading at two levels. parse() calls parse_arguments directly with a list of
// accepted options, and the tests then read typed values out of the result with encoding_option
// and seed_option. run() sends a whole command line through run_command_line, which covers help,
// the version and the table of refusals. Since that table compares the complete line on stderr,
// changing the wording of a refusal means changing its row as well.
numsieve::Result<Arguments> parse(std::vector<std::string_view> args,
                                  std::vector<std::string_view> accepted) {
  return parse_arguments(args, accepted);
}

// The status starts at -1, which none of the tests expects, so a value that was never set cannot
// pass for a result.
struct Printed {
  int status = -1;
  std::string out, err;
};

// Everything happens in this process: the two strings stand in for stdout and stderr, and the
// status is the return value.
Printed run(std::vector<std::string_view> args) {
  Printed p;
  p.status = run_command_line(args, p.out, p.err);
  return p;
}

TEST(Options, RunWithOptionsInAnyPlace) {
  const std::vector<std::string_view> run_options = {"--encoding", "--seed"};
  // With no options given, the encoding falls back to utf8, while the seed stays an empty
  // optional: "no seed" can be told from every number, 0 included.
  auto a = parse({"s.json"}, run_options);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a->positional, std::vector<std::string>{"s.json"});
  EXPECT_EQ(*encoding_option(*a), OutputEncoding::utf8);
  EXPECT_FALSE(seed_option(*a)->has_value());

  // 4294967295 is the largest seed accepted; the refusal table tries the next number up. The line
  // also mixes both spellings, "--seed N" and "--encoding=gbk", around the positional argument.
  auto b = parse({"--seed", "4294967295", "s.json", "--encoding=gbk"}, run_options);
  ASSERT_TRUE(b.ok()) << b.error().message;
  EXPECT_EQ(b->positional, std::vector<std::string>{"s.json"});
  EXPECT_EQ(*encoding_option(*b), OutputEncoding::gbk);
  EXPECT_EQ(*seed_option(*b), 4294967295u);

  // The value of a bare option is the next argument, whatever it looks like.
  auto c = parse({"--db", "--lottery", "--lottery=3d"}, {"--db", "--lottery"});
  ASSERT_TRUE(c.ok()) << c.error().message;
  EXPECT_EQ(*c->value("--db"), "--lottery");
  EXPECT_EQ(*c->value("--lottery"), "3d");
  EXPECT_TRUE(c->positional.empty());
  // "--opt=" gives the empty value; "-x" is no option.
  auto d = parse({"--db=", "-x"}, {"--db"});
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(*d->value("--db"), "");
  EXPECT_EQ(d->positional, std::vector<std::string>{"-x"});
}

TEST(Options, HelpAndVersionComeBeforeAnyCommand) {
  EXPECT_EQ(run({"--help"}).out, general_help());
  EXPECT_EQ(run({"-h"}).out, general_help());
  EXPECT_EQ(run({"run", "s.json", "-h"}).out, command_help(run_command()));
  // The version is written out here once, and the other checks compare with version_text(). A new
  // version number has to be entered in this line.
  EXPECT_EQ(run({"--version"}).out, "numsieve-cli V3.63\n");
  EXPECT_EQ(run({"run", "s.json", "--version"}).out, version_text());
  // "ssq" is no lottery the command knows, but that is not reported, because --version is answered
  // first.
  EXPECT_EQ(run({"trend", "--lottery", "ssq", "--version"}).out, version_text())
      << "the version before reading a command's options";
  EXPECT_EQ(run({"--version", "--help"}).out, general_help()) << "help wins";
  EXPECT_EQ(run({"walk", "--help"}).out, general_help()) << "no command: the list of them";
  EXPECT_EQ(run({"run", "--seed", "--help"}).out, command_help(run_command()))
      << "--help even where a value was due";
  // Asking for help or the version is a success: status 0 and nothing on stderr, also for the
  // "help trend" form.
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--help"}, {"run", "-h"}, {"--version"}, {"help", "trend"}}) {
    const Printed p = run(args);
    EXPECT_EQ(p.status, 0) << args[0];
    EXPECT_EQ(p.err, "") << args[0];
  }
}

TEST(Options, ExplainTakesJsonAndEncoding) {
  const std::vector<std::string_view> explain_options = {"--json", "--encoding"};
  auto a = parse({"s.json"}, explain_options);
  ASSERT_TRUE(a.ok());
  EXPECT_FALSE(a->has("--json"));
  // --json is a switch and takes no value, so the "s.json" after it stays a positional argument.
  // Were it read as an option with a value, the scheme file would vanish from the positional list.
  auto b = parse({"--json", "s.json", "--encoding", "gbk"}, explain_options);
  ASSERT_TRUE(b.ok()) << b.error().message;
  EXPECT_TRUE(b->has("--json"));
  EXPECT_EQ(b->positional, std::vector<std::string>{"s.json"});
  EXPECT_EQ(*encoding_option(*b), OutputEncoding::gbk);
}

// The args are views of string literals, so a row can be copied freely without its text going
// away.
struct Refusal {
  const char* name;
  std::vector<std::string_view> args;
  const char* line;  // the whole line on stderr, without "numsieve-cli: " and the line break
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class CommandLineRefusals : public testing::TestWithParam<Refusal> {};

// Each is refused before anything is read or written: no file named here
// exists, so a refusal that came later would name the file instead.
TEST_P(CommandLineRefusals, ExitTwoWithOneLineNamingTheCulprit) {
  // Status, stdout and stderr are checked together: a refused command must print nothing on
  // stdout, so a script reading it never gets half a result.
  const Printed p = run(GetParam().args);
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(p.err, std::string("numsieve-cli: ") + GetParam().line + "\n");
}

// The rows also fix how a line begins: trend, check, backtest and the history subcommands put
// their name before an option error, while run, explain and merge give the bare message. A seed of
// "-1" reaches the number check because a bare option takes the next argument as its value. Giving
// an option twice is refused even when both values are equal, as in "last_twice", and in
// "twice_without_the_second_value" the repetition is reported rather than the missing value.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineRefusals,
    testing::Values(
        Refusal{"no_command", {}, "no command given (try numsieve-cli --help)"},
        Refusal{"unknown_command",
                {"walk", "s.json"},
                "unknown command \"walk\" (try numsieve-cli --help)"},
        Refusal{"run_without_scheme", {"run"}, "run: no scheme file given"},
        Refusal{"run_two_schemes",
                {"run", "a.json", "b.json"},
                "unexpected argument \"b.json\" (only one scheme file)"},
        Refusal{"unknown_option", {"run", "s.json", "--colour"}, "unknown option \"--colour\""},
        Refusal{
            "missing_value", {"run", "s.json", "--encoding"}, "option --encoding needs a value"},
        Refusal{"bad_encoding",
                {"run", "s.json", "--encoding", "latin1"},
                "--encoding: unknown encoding \"latin1\" (utf-8 or gbk)"},
        Refusal{"negative_seed",
                {"run", "s.json", "--seed", "-1"},
                "--seed: \"-1\" is not a number 0..4294967295"},
        Refusal{"seed_too_large",
                {"run", "s.json", "--seed=4294967296"},
                "--seed: \"4294967296\" is not a number 0..4294967295"},
        Refusal{"seed_not_a_number",
                {"run", "s.json", "--seed", "12x"},
                "--seed: \"12x\" is not a number 0..4294967295"},
        Refusal{"run_takes_no_json", {"run", "s.json", "--json"}, "unknown option \"--json\""},
        Refusal{"explain_without_scheme", {"explain"}, "explain: no scheme file given"},
        Refusal{"explain_takes_no_seed",
                {"explain", "s.json", "--seed", "1"},
                "unknown option \"--seed\""},
        Refusal{"switch_with_a_value",
                {"explain", "s.json", "--json=yes"},
                "unknown option \"--json\""},
        Refusal{"import_takes_no_last",
                {"history", "import", "d.txt", "--lottery", "3d", "--last", "2"},
                "history import: unknown option \"--last\""},
        Refusal{"no_subcommand",
                {"history"},
                "history: give a subcommand (import, list, delete or update)"},
        Refusal{"unknown_subcommand",
                {"history", "drop"},
                "history: unknown subcommand \"drop\" (import, list, delete or update)"},
        Refusal{"help_on_an_unknown_command",
                {"help", "walk"},
                "help: unknown command \"walk\" (try numsieve-cli --help)"},
        Refusal{"help_takes_no_option", {"help", "--json"}, "help: unknown option \"--json\""},
        // An option given twice: neither is taken, whichever comes first.
        Refusal{"lottery_twice",
                {"trend", "--lottery", "3d", "--lottery", "pl3"},
                "trend: option --lottery is given twice"},
        Refusal{"lottery_twice_in_both_forms",
                {"check", "x.txt", "--lottery=3d", "--lottery", "3d"},
                "check: option --lottery is given twice"},
        Refusal{"db_twice",
                {"history", "list", "--db", "a.db", "--db", "b.db"},
                "history list: option --db is given twice"},
        Refusal{"db_twice_on_import",
                {"history", "import", "d.txt", "--db=a.db", "--db=b.db"},
                "history import: option --db is given twice"},
        Refusal{"last_twice",
                {"backtest", "s.json", "--last", "5", "--last", "5"},
                "backtest: option --last is given twice"},
        Refusal{"json_twice",
                {"explain", "s.json", "--json", "--json"},
                "option --json is given twice"},
        Refusal{"seed_twice",
                {"run", "s.json", "--seed", "1", "--seed=1"},
                "option --seed is given twice"},
        Refusal{"encoding_twice",
                {"merge", "a.json", "--encoding", "gbk", "--encoding", "utf-8"},
                "option --encoding is given twice"},
        Refusal{"agree_twice",
                {"merge", "a.json", "b.json", "--agree", "1", "--agree", "2"},
                "option --agree is given twice"},
        Refusal{"issue_twice",
                {"check", "x.txt", "--issue", "1", "--issue", "2"},
                "check: option --issue is given twice"},
        Refusal{"group_twice",
                {"trend", "--group", "和值", "--group", "跨度"},
                "trend: option --group is given twice"},
        Refusal{"twice_without_the_second_value",
                {"trend", "--db", "a.db", "--db"},
                "trend: option --db is given twice"}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

}  // namespace
