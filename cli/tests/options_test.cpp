// Command-line parsing of numsieve-cli.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "cli/options.h"

namespace {

using namespace numsieve::cli;

// Takes a vector so that a test can write its arguments in braces. The views are of string
// literals, which outlive the call, so a result may hold on to them.
numsieve::Result<Command> parse(std::vector<std::string_view> args) {
  return parse_command_line(args);
}

TEST(Options, RunWithOptionsInAnyPlace) {
  auto a = parse({"run", "s.json"});
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.value().kind, Command::Kind::run);
  EXPECT_EQ(a.value().scheme_path, "s.json");
  EXPECT_EQ(a.value().encoding, OutputEncoding::utf8);
  EXPECT_FALSE(a.value().seed.has_value());

  // 4294967295 is the largest 32-bit unsigned value; the next one up is refused in the error table
  // below. With --seed first, its value must not be mistaken for the scheme path.
  auto b = parse({"run", "--seed", "4294967295", "s.json", "--encoding=gbk"});
  ASSERT_TRUE(b.ok()) << b.error().message;
  EXPECT_EQ(b.value().scheme_path, "s.json");
  EXPECT_EQ(b.value().encoding, OutputEncoding::gbk);
  EXPECT_EQ(b.value().seed, 4294967295u);

  EXPECT_EQ(parse({"--help"}).value().kind, Command::Kind::help);
  // Help and version replace the command even after a complete run line, and help beats version
  // although it comes second.
  EXPECT_EQ(parse({"run", "s.json", "-h"}).value().kind, Command::Kind::help);
  EXPECT_EQ(parse({"--version"}).value().kind, Command::Kind::version);
  EXPECT_EQ(parse({"run", "s.json", "--version"}).value().kind, Command::Kind::version);
  EXPECT_EQ(parse({"--version", "--help"}).value().kind, Command::Kind::help) << "help wins";
}

TEST(Options, ExplainTakesJsonAndEncoding) {
  auto a = parse({"explain", "s.json"});
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.value().kind, Command::Kind::explain);
  EXPECT_EQ(a.value().scheme_path, "s.json");
  EXPECT_FALSE(a.value().json);
  // --json takes no value, so the s.json after it has to be read as the scheme path.
  auto b = parse({"explain", "--json", "s.json", "--encoding", "gbk"});
  ASSERT_TRUE(b.ok()) << b.error().message;
  EXPECT_TRUE(b.value().json);
  EXPECT_EQ(b.value().encoding, OutputEncoding::gbk);
}

// Options belong to a command: --json is unknown to run and --seed is unknown to explain. A
// separate value is taken even when it starts with a dash, so "-1" fails as a number and not as an
// option.
TEST(Options, ErrorsNameTheArgument) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"walk", "s.json"}, "unknown command \"walk\""},
      {{"run"}, "no scheme file given"},
      {{"run", "a.json", "b.json"}, "unexpected argument \"b.json\""},
      {{"run", "s.json", "--colour"}, "unknown option \"--colour\""},
      {{"run", "s.json", "--encoding"}, "option --encoding needs a value"},
      {{"run", "s.json", "--encoding", "latin1"}, "unknown encoding \"latin1\""},
      {{"run", "s.json", "--seed", "-1"}, "--seed: \"-1\" is not a number"},
      {{"run", "s.json", "--seed=4294967296"}, "--seed: \"4294967296\" is not a number"},
      {{"run", "s.json", "--seed", "12x"}, "--seed: \"12x\" is not a number"},
      {{"run", "s.json", "--json"}, "unknown option \"--json\""},
      {{"explain"}, "explain: no scheme file given"},
      {{"explain", "s.json", "--seed", "1"}, "unknown option \"--seed\""},
      {{"explain", "s.json", "--json=yes"}, "unknown option \"--json\""},
  };
  for (const auto& c : cases) {
    auto r = parse(c.args);
    // error() is read only after this check, so a row that parses by mistake ends the test here,
    // and its expected message tells which row it was.
    ASSERT_FALSE(r.ok()) << c.message;
    EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().message;
  }
}

}  // namespace
