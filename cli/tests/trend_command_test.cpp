// numsieve-cli trend, through the entry the program's main uses, on a store
// in a temporary folder: the chart's text and JSON, and one line for each
// kind of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "common/testing/test_platform.h"
#include "history/history_store.h"
#include "history/trend.h"
#include "history/trend_text.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

// args is taken by value, so the strings that views points into live until the command has
// returned.
Outcome run(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  Outcome r{};
  r.status = run_command_line(views, r.out, r.err);
  return r;
}

// Gives each test its own folder and a store of six draws, filled through the history import
// command itself. Tests can therefore count on exact figures: the digit sums, oldest first, are 6,
// 15, 4, 24, 0, 15 and the spans 2, 2, 1, 2, 0, 6.
class TrendCli : public ::testing::Test {
 protected:
  TrendCli() {
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the tests within one process.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("numsieve-cli-trend-" + std::to_string(test_platform::process_id()) + "-" +
           std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "h.db").string();
    const std::string f = (dir / "d.txt").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // import reads the file. The last three rows have no date, which the table test below relies
    // on.
    std::ofstream(f, std::ios::binary)
        << "2026001 2026-01-01 123\n2026002 2026-01-02 456\n2026003 2026-01-03 112\n"
           "2026004 789\n2026005 000\n2026006 258\n";
    const Outcome imported = run({"history", "import", f, "--lottery", "3d", "--db", db});
    // A fatal ASSERT cannot be used in a constructor, because it returns from the function, so a
    // failed import is only recorded here.
    EXPECT_EQ(imported.status, 0) << imported.err;
  }
  ~TrendCli() override { fs::remove_all(dir); }

  // Reads the newest draws straight from the store, past the command line, so that a test can
  // build the chart it expects from the same data.
  std::vector<history::Draw> stored(int last) {
    auto store = history::HistoryStore::open(db);
    return *(*store)->last(history::Lottery::fc3d, last);
  }

  fs::path dir;
  std::string db;
};

TEST_F(TrendCli, TextIsTheChartsTable) {
  Outcome r = run({"trend", "--lottery", "3d", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Both sides come from trend_text, so this pins which draws, chart and lottery the command
  // picks, not the layout. 100 is the default count and covers all six draws.
  EXPECT_EQ(r.out, history::trend_text(history::digit_trend(stored(100)), history::Lottery::fc3d));
  // The two tabs in a row are the empty date column of a draw imported without a date.
  EXPECT_NE(r.out.find("\n2026006\t\t258\t"), std::string::npos);

  // Uses the --name=value form next to the separate form. With four draws the chart starts at
  // 2026003, so omissions are counted from there and the first two draws have no influence.
  r = run({"trend", "--lottery=3d", "--group", "跨度", "--last", "4", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, history::trend_text(history::group_trend(panel::GroupId::span, stored(4)),
                                       history::Lottery::fc3d));
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "走势图：福彩3D，跨度，最近 4 期");
}

TEST_F(TrendCli, JsonHoldsTheSameFigures) {
  const Outcome r = run({"trend", "--lottery", "3d", "--group", "和值", "--json", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["lottery"], "3d");
  EXPECT_EQ(j["chart"], "和值");
  ASSERT_EQ(j["draws"].size(), 6u);
  // Draws are listed oldest first, so index 4 is 2026005. The number is text, which keeps its
  // leading zeros.
  EXPECT_EQ(j["draws"][4]["number"], "000");
  const auto chart = history::group_trend(panel::GroupId::digit_sum, stored(100));
  const auto& values = j["sections"][0]["values"];
  // Three digits add up to anything from 0 to 27, which makes 28 values, and a sum is its own
  // index.
  ASSERT_EQ(values.size(), 28u);
  // 和值 6: drawn first (123), then not again in six draws.
  EXPECT_EQ(values[6]["value"], "6");
  EXPECT_EQ(values[6]["omission"], nlohmann::json({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(values[6]["occurrences"], 1);
  // One of six draws shows the value: (6 - 1) / (1 + 1) = 2.5, truncated to 2.
  EXPECT_EQ(values[6]["average_omission"], 2);
  EXPECT_EQ(values[6]["max_omission"], 5);
  EXPECT_EQ(values[6]["max_run"], 1);
  EXPECT_EQ(values[6]["current_omission"], 5);
  // The chart has its only section at column 0, so the index in the JSON is also the index in the
  // summary.
  for (int c = 0; c < 28; ++c)
    EXPECT_EQ(values[std::size_t(c)]["current_omission"],
              chart.summary[std::size_t(c)].current_omission);
}

// The help is handwritten text, so a summary row that is renamed or added in kTrendSummaryNames
// fails here until the help names it too.
TEST_F(TrendCli, HelpNamesEverySummaryRow) {
  const Outcome r = run({"trend", "--help"});
  EXPECT_EQ(r.status, 0);
  for (std::string_view row : history::kTrendSummaryNames)
    EXPECT_NE(r.out.find(row), std::string::npos) << row;
}

struct Bad {
  std::string name;
  // After "trend"; "DB" is the test's store, "EMPTY" a store without draws,
  // "MISSING" a path with no store, "DIR" the test's folder.
  std::vector<std::string> args;
  std::string line;  // stderr, whole
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Bad.
// It makes a failure show the name of the case.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

class TrendBadInput : public TrendCli, public ::testing::WithParamInterface<Bad> {};

TEST_P(TrendBadInput, OneLineAndStatusTwo) {
  // Opening a path that does not exist yet creates the store there; this one stays without draws
  // for the EMPTY cases.
  ASSERT_TRUE(history::HistoryStore::open(dir / "empty.db").ok());
  std::vector<std::string> args{"trend"};
  // Only an argument that is a placeholder as a whole is replaced, so "--db=" and "--lottery=3d"
  // go through unchanged.
  for (const auto& a : GetParam().args)
    args.push_back(a == "DB"        ? db
                   : a == "EMPTY"   ? (dir / "empty.db").string()
                   : a == "MISSING" ? (dir / "missing.db").string()
                   : a == "DIR"     ? dir.string()
                                    : a);
  const Outcome r = run(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Puts the real paths into the expected line, the first place of each word only. The search is
  // case-sensitive, so DB does not hit the "--db" of a message, and a line without placeholders
  // stays as written.
  std::string expected = GetParam().line;
  for (auto [word, path] :
       {std::pair{std::string("EMPTY"), (dir / "empty.db").string()},
        std::pair{std::string("MISSING"), (dir / "missing.db").string()},
        std::pair{std::string("DIR"), dir.string()}, std::pair{std::string("DB"), db}})
    if (auto at = expected.find(word); at != std::string::npos)
      expected.replace(at, word.size(), path);
  EXPECT_EQ(r.err, expected);
  // With the texts already compared, this holds the table itself to the rule: a case whose
  // expected line had a second line break would fail here.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

// Messages about the arguments start with "trend:", while those about the store name its path
// instead. The case names become part of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, TrendBadInput,
    ::testing::Values(
        Bad{"no_lottery",
            {"--db", "DB"},
            "numsieve-cli: trend: --lottery 3d or --lottery pl3 is required\n"},
        Bad{"unknown_lottery",
            {"--lottery", "ssq", "--db", "DB"},
            "numsieve-cli: trend: --lottery: unknown lottery \"ssq\" (3d or pl3)\n"},
        Bad{"lottery_without_value",
            {"--lottery"},
            "numsieve-cli: trend: option --lottery needs a value\n"},
        Bad{"unknown_group",
            {"--lottery", "3d", "--group", "和数", "--db", "DB"},
            "numsieve-cli: trend: --group: unknown group \"和数\" (号码, or a condition group "
            "such as 和值, 跨度, 奇偶形态)\n"},
        Bad{"empty_group",
            {"--lottery", "3d", "--group=", "--db", "DB"},
            "numsieve-cli: trend: --group: unknown group \"\" (号码, or a condition group "
            "such as 和值, 跨度, 奇偶形态)\n"},
        Bad{"zero_draws",
            {"--lottery", "3d", "--last", "0", "--db", "DB"},
            "numsieve-cli: trend: --last: \"0\" is not a number of draws 1 to 50000\n"},
        Bad{"too_many_draws",
            {"--lottery", "3d", "--last", "50001", "--db", "DB"},
            "numsieve-cli: trend: --last: \"50001\" is not a number of draws 1 to 50000\n"},
        Bad{"draws_not_a_number",
            {"--lottery", "3d", "--last", "12a", "--db", "DB"},
            "numsieve-cli: trend: --last: \"12a\" is not a number of draws 1 to 50000\n"},
        Bad{"unknown_option",
            {"--lottery", "3d", "--seed", "1", "--db", "DB"},
            "numsieve-cli: trend: unknown option \"--seed\"\n"},
        Bad{"stray_argument",
            {"scheme.json", "--lottery", "3d"},
            "numsieve-cli: trend: unexpected argument \"scheme.json\"\n"},
        Bad{"empty_db", {"--lottery", "3d", "--db="}, "numsieve-cli: trend: --db: empty path\n"},
        Bad{"no_draws_of_the_lottery",
            {"--lottery", "pl3", "--db", "DB"},
            "numsieve-cli: DB: no draws of pl3 stored (numsieve-cli history import FILE "
            "--lottery pl3)\n"},
        Bad{"new_store",
            {"--lottery", "3d", "--db", "EMPTY"},
            "numsieve-cli: EMPTY: no draws of 3d stored (numsieve-cli history import FILE "
            "--lottery 3d)\n"},
        Bad{"missing_store",
            {"--lottery", "3d", "--db", "MISSING"},
            "numsieve-cli: MISSING: no such history database (numsieve-cli history import FILE "
            "--lottery 3d|pl3 creates it)\n"},
        Bad{"lottery_twice",
            {"--lottery", "3d", "--db", "DB", "--lottery=3d"},
            "numsieve-cli: trend: option --lottery is given twice\n"},
        Bad{"store_is_a_folder",
            {"--lottery", "3d", "--db", "DIR"},
            "numsieve-cli: cannot open DIR: unable to open database file (Is a directory)\n"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::cli
