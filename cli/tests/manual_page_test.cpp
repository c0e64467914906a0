// The manual page (packaging/numsieve-cli.1) against the tables it
// describes: its synopsis and its options are the text the tables make, and
// its list of commands names every command of the table, in order. When a
// command or an option changes, this test prints the section to paste.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/manual_page.h"

namespace {

using namespace numsieve::cli;

std::string page() {
  std::ifstream in(NUMSIEVE_MANUAL_PAGE, std::ios::binary);
  EXPECT_TRUE(in.good()) << NUMSIEVE_MANUAL_PAGE;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The body of ".SH TITLE": the lines after it up to the next ".SH".
std::string section(const std::string& text, const std::string& title) {
  const std::string head = ".SH " + title + "\n";
  const auto at = text.find(head);
  if (at == std::string::npos) return "(no section " + title + ")";
  const auto start = at + head.size();
  const auto end = text.find("\n.SH ", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

TEST(ManualPage, SynopsisIsTheTablesUsage) {
  EXPECT_EQ(section(page(), "SYNOPSIS"), manual_synopsis())
      << "packaging/numsieve-cli.1: the SYNOPSIS section should read:\n"
      << manual_synopsis();
}

TEST(ManualPage, OptionsAreTheTablesOptions) {
  EXPECT_EQ(section(page(), "OPTIONS"), manual_options())
      << "packaging/numsieve-cli.1: the OPTIONS section should read:\n"
      << manual_options();
}

TEST(ManualPage, JsonNamesEveryCommandThatTakesIt) {
  const std::string options = section(page(), "OPTIONS");
  const auto json = options.find(".TP\n\\fB\\-\\-json\\fR\n");
  ASSERT_NE(json, std::string::npos) << options;
  const std::string entry = options.substr(json, options.find(".TP", json + 1) - json);
  for (const CommandSpec* c : commands()) {
    const bool named = entry.find("\\fB" + std::string(c->name) + "\\fR") != std::string::npos;
    EXPECT_EQ(named, c->takes("--json")) << c->name << " in " << entry;
  }
}

// The COMMANDS section has one ".TP" entry per command, headed by its name.
TEST(ManualPage, CommandsSectionDescribesEveryCommand) {
  const std::string body = section(page(), "COMMANDS");
  std::vector<std::string> described;
  for (auto at = body.find(".TP\n.B "); at != std::string::npos;
       at = body.find(".TP\n.B ", at + 1)) {
    const auto start = at + 7;
    described.push_back(body.substr(start, body.find('\n', start) - start));
  }
  std::vector<std::string> table;
  for (const CommandSpec* c : commands()) table.emplace_back(c->name);
  EXPECT_EQ(described, table);
}

struct TroffCase {
  const char* usage;
  const char* troff;
};
void PrintTo(const TroffCase& c, std::ostream* os) { *os << c.usage; }

class TroffUsage : public testing::TestWithParam<TroffCase> {};

TEST_P(TroffUsage, OptionsAndWordsBoldValuesItalic) {
  EXPECT_EQ(troff_usage(GetParam().usage), GetParam().troff);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TroffUsage,
    testing::Values(TroffCase{"SCHEME.json [--seed N]",
                              "\\fISCHEME.json\\fR [\\fB\\-\\-seed\\fR \\fIN\\fR]"},
                    TroffCase{"--lottery 3d|pl3", "\\fB\\-\\-lottery\\fR \\fB3d\\fR|\\fBpl3\\fR"},
                    TroffCase{"[--agree a[-b]]", "[\\fB\\-\\-agree\\fR \\fIa\\fR[\\-\\fIb\\fR]]"},
                    TroffCase{"A.json B.json|LIST.txt ...",
                              "\\fIA.json\\fR \\fIB.json\\fR|\\fILIST.txt\\fR ..."},
                    TroffCase{"[--issue N | --last N]",
                              "[\\fB\\-\\-issue\\fR \\fIN\\fR | \\fB\\-\\-last\\fR \\fIN\\fR]"}));

}  // namespace
