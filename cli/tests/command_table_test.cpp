// The table of numsieve-cli's commands: every command's own help, what the
// general help says of it, and that what an entry says about its options is
// what the command takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/help_text.h"
#include "cli/options.h"

namespace numsieve::cli {
// A command as GoogleTest shows its row: by name, not by address (found by
// argument lookup, so in the command's own namespace).
void PrintTo(const CommandSpec* c, std::ostream* os) { *os << c->name; }
}  // namespace numsieve::cli

namespace {

using namespace numsieve::cli;

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> w;
  while (!line.empty()) {
    const auto space = line.find(' ');
    if (space != 0) w.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  return w;
}

// The option names a text mentions ("--lottery", "--db", "--as-of"), each once.
std::set<std::string> options_in(std::string_view text) {
  std::set<std::string> found;
  const std::string s(text);
  const std::regex option("--[a-z]+(-[a-z]+)*");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), option); it != std::sregex_iterator();
       ++it)
    found.insert(it->str());
  return found;
}

// `text` with its line breaks and the spaces after them read as one space,
// as a wrapped text is read.
std::string unwrapped(std::string_view text) {
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      s += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    s += ' ';
  }
  return s;
}

struct Printed {
  int status = -1;
  std::string out, err;
};

Printed run(const std::vector<std::string_view>& args) {
  Printed p;
  p.status = run_command_line(args, p.out, p.err);
  return p;
}

class EveryCommand : public testing::TestWithParam<const CommandSpec*> {};

TEST_P(EveryCommand, HelpGivesItsOwnDetails) {
  const CommandSpec& c = *GetParam();
  std::vector<std::string_view> line = words(c.name);
  line.push_back("--help");
  const Printed p = run(line);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.out, command_help(c));
  EXPECT_NE(p.out, general_help());
  const std::string help = unwrapped(p.out);
  EXPECT_TRUE(
      help.starts_with("numsieve-cli " + std::string(c.name) + " " + std::string(c.usage) + " "))
      << p.out;
  for (std::string_view option : c.options)
    EXPECT_NE(p.out.find("\n" + std::string(option) + " "), std::string::npos)
        << option << " is not described in " << c.name << " --help";
  EXPECT_NE(help.find("Exit status: " + std::string(c.exit_status)), std::string::npos) << p.out;
  EXPECT_TRUE(p.out.ends_with("\nExample:\n  " + std::string(c.example) + "\n")) << p.out;

  // -h, help NAME and --help after other arguments say the same.
  line.back() = "-h";
  EXPECT_EQ(run(line).out, p.out);
  std::vector<std::string_view> asked = {"help"};
  for (std::string_view w : words(c.name)) asked.push_back(w);
  EXPECT_EQ(run(asked).out, p.out);
  line.back() = "x.json";
  line.push_back("--help");
  EXPECT_EQ(run(line).out, p.out);
}

TEST_P(EveryCommand, UsageExampleAndOptionsAgree) {
  const CommandSpec& c = *GetParam();
  const std::set<std::string> listed(c.options.begin(), c.options.end());
  EXPECT_EQ(listed.size(), c.options.size()) << c.name << " lists an option twice";
  EXPECT_EQ(options_in(c.usage), listed) << c.name << ": the usage shows other options";
  for (const std::string& o : options_in(c.example))
    EXPECT_TRUE(listed.contains(o)) << c.name << "'s example uses " << o;
  for (std::string_view o : c.options) EXPECT_NE(find_option(o), nullptr) << o;
  EXPECT_TRUE(c.example.starts_with("numsieve-cli " + std::string(c.name) + " ")) << c.example;
  EXPECT_EQ(std::string_view(c.summary).find('\n'), std::string_view::npos) << c.name;
  EXPECT_FALSE(c.summary.empty());
  EXPECT_NE(c.run, nullptr);
}

TEST_P(EveryCommand, GeneralHelpListsItWithItsSummaryAndUsage) {
  const CommandSpec& c = *GetParam();
  const std::string help = unwrapped(general_help());
  EXPECT_NE(help.find(" numsieve-cli " + std::string(c.name) + " " + std::string(c.usage) + " "),
            std::string::npos)
      << c.name;
  std::string padded(c.name);
  padded.resize(std::max<std::size_t>(padded.size() + 1, 16), ' ');
  EXPECT_NE(help.find(" " + padded + std::string(c.summary) + " "), std::string::npos) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCommand, testing::ValuesIn(commands()),
                         [](const testing::TestParamInfo<const CommandSpec*>& i) {
                           std::string n(i.param->name);
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST(CommandTable, NamesAreDistinctAndEveryOptionIsTaken) {
  std::set<std::string_view> names;
  for (const CommandSpec* c : commands()) {
    EXPECT_TRUE(names.insert(c->name).second) << c->name;
    // A word that starts several commands ("history") is not one itself.
    EXPECT_TRUE(commands_under(c->name).empty()) << c->name;
  }
  for (const OptionInfo& o : known_options()) {
    EXPECT_TRUE(std::any_of(commands().begin(), commands().end(),
                            [&](const CommandSpec* c) { return c->takes(o.name); }))
        << o.name << " is taken by no command";
    EXPECT_TRUE(o.name.starts_with("--")) << o.name;
  }
}

TEST(CommandTable, JsonIsTakenByTheCommandsThatPrintIt) {
  std::vector<std::string_view> json;
  for (const CommandSpec* c : commands())
    if (c->takes("--json")) json.push_back(c->name);
  EXPECT_EQ(json, (std::vector<std::string_view>{"explain", "backtest", "suggest", "check", "trend",
                                                 "ledger list", "recommendations", "merge"}));
}

TEST(CommandTable, AWordOfSeveralCommandsHelpsWithEach) {
  const Printed p = run({"history", "--help"});
  EXPECT_EQ(p.status, 0);
  const auto members = commands_under("history");
  ASSERT_EQ(members.size(), 4u);  // import, list, delete, update
  std::string each;
  for (const CommandSpec* m : members) each += (each.empty() ? "" : "\n") + command_help(*m);
  EXPECT_EQ(p.out, each);
  EXPECT_EQ(run({"help", "history"}).out, p.out);
  EXPECT_EQ(run({"help"}).out, general_help());
}

}  // namespace
