// Schemes with history conditions on the command line: run reads the stored
// draws up to the scheme's anchor (or before --as-of ISSUE, or the newest of
// --lottery), says when the store holds newer ones, and refuses what it
// cannot resolve; backtest --as-of judges each draw as of itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;

// Checks the run, backtest, explain and suggest commands on a store of twelve consecutive 3d draws
// that the fixture's constructor imports through the command line. Most tests use a scheme from
// scheme(), whose condition excludes the digits of the last draw read, so the number of bets left
// reveals which draw that was: 343 after 024, 729 after 000 and 512 after 699. The refusal table
// compares whole error lines, and the later tests derive their figures by hand from the same
// twelve draws.
struct Outcome {
  int status;
  std::string out, err;
};

// The twelve draws are part of the fixture's contract: bet counts, hit records and suggested
// digits in the tests are worked out from them, and so is the newest issue, 2026012.
class HistoryConditionsCli : public ::testing::Test {
 protected:
  HistoryConditionsCli() {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("numsieve-cli-hcond-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "h.db").string();
    // 2026001 .. 2026012: 123 456 112 789 000 258 330 907 141 555 024 699
    const std::string draws =
        "2026001 123\n2026002 456\n2026003 112\n2026004 789\n2026005 000\n2026006 258\n"
        "2026007 330\n2026008 907\n2026009 141\n2026010 555\n2026011 024\n2026012 699\n";
    // An ASSERT macro does not compile in a constructor, because it returns from the function. A
    // failed import is therefore recorded, but the test body still runs.
    EXPECT_EQ(
        run({"history", "import", file("d.txt", draws), "--lottery", "3d", "--db", db}).status, 0);
  }
  ~HistoryConditionsCli() override { fs::remove_all(dir); }

  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  Outcome run(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    Outcome r{};
    r.status = run_command_line(views, r.out, r.err);
    return r;
  }
  // 重号 0: no digit of the last draw read.
  std::string scheme(const std::string& anchor) {
    // The anchor text is pasted behind the "checked" object, so it must be empty or start with a
    // comma. Each call overwrites the same file, so one test can hold one scheme at a time.
    return file("s.numsieve", "{\"checked\": {\"重号\": [\"0\"]}" + anchor + "}");
  }

  fs::path dir;
  std::string db;
};

const std::string kAnchor11 = ", \"anchor\": {\"lottery\": \"3d\", \"issue\": 2026011}";

TEST_F(HistoryConditionsCli, RunReadsUpToTheAnchorAndSaysWhenThereAreNewer) {
  // Up to 2026011 (024): no 0, 2 or 4, 7 × 7 × 7.
  const Outcome r = run({"run", scheme(kAnchor11), "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  // Compares everything printed before the count, including the CRLF line ends and the padding.
  // Were the word missing, find would give npos and the whole output would be compared, which
  // fails as well.
  EXPECT_EQ(r.out.substr(0, r.out.find("共有")),
            "重号：0 \r\n历史条件依据：福彩3D第2026011期及以前的开奖\r\n符合条件的直选号    ");
  EXPECT_NE(r.out.find("共有343注"), std::string::npos) << r.out;
  // The note goes to stderr and the status stays 0, so the result on stdout can be used as it is.
  // One draw is newer, because the store ends one issue after the anchor.
  EXPECT_EQ(r.err,
            "numsieve-cli: note: the store holds 1 draw of 3d after issue 2026011 (the newest "
            "2026012); the history conditions read up to 2026011 as the scheme says (--as-of "
            "ISSUE reads the draws before another issue)\n");
}

TEST_F(HistoryConditionsCli, RunAsOfAnIssueReadsTheDrawsBeforeIt) {
  // Before 2026006: the last is 000, so no 0: 9 × 9 × 9.
  const Outcome r = run({"run", scheme(kAnchor11), "--as-of", "2026006", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  // --as-of takes precedence over the anchor at 2026011 and excludes the issue it names: 2026006
  // makes 2026005 the last draw read.
  EXPECT_NE(r.out.find("历史条件依据：福彩3D第2026005期及以前的开奖\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("共有729注"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST_F(HistoryConditionsCli, WithoutAnAnchorTheNewestDrawsOfTheLottery) {
  // 699 last: no 6 or 9, 8 × 8 × 8.
  const Outcome r = run({"run", scheme(""), "--lottery", "3d", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("第2026012期及以前"), std::string::npos);
  EXPECT_NE(r.out.find("共有512注"), std::string::npos);
}

// "DB: " at the start of an expected line stands for the store's path.
struct Refusal {
  std::string name;
  std::string anchor;
  std::vector<std::string> options;
  // The complete line without the program's prefix and the final newline.
  std::string err;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
class HistoryRefusals : public HistoryConditionsCli,
                        public ::testing::WithParamInterface<Refusal> {};

TEST_P(HistoryRefusals, OneLineNamesTheCulprit) {
  std::vector<std::string> args = {"run", scheme(GetParam().anchor), "--db", db};
  for (const auto& o : GetParam().options) args.push_back(o);
  const Outcome r = run(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  std::string expected = GetParam().err;
  // Two characters are replaced, not four, so the colon and the space stay behind the path.
  if (expected.starts_with("DB: ")) expected.replace(0, 2, db);
  EXPECT_EQ(r.err, "numsieve-cli: " + expected + "\n");
}

// 2026001 is the oldest stored issue, so nothing lies before it. 12a is refused as a whole and not
// read as 12. The pl3 row finds no draws because the fixture imports into 3d alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRefusals,
    ::testing::Values(
        Refusal{"NoLottery",
                "",
                {},
                "the scheme's history conditions read the draws of a lottery: give --lottery "
                "3d|pl3 (or an \"anchor\" in the scheme)"},
        Refusal{"AnotherLottery",
                kAnchor11,
                {"--lottery", "pl3"},
                "--lottery pl3 is not the lottery of the scheme's anchor (3d)"},
        Refusal{"NothingBefore",
                kAnchor11,
                {"--as-of", "2026001"},
                "DB: no draws of 3d before "
                "issue 2026001 stored (the history conditions read the draws before the issue)"},
        Refusal{
            "NotAnIssue", kAnchor11, {"--as-of", "12a"}, "--as-of: \"12a\" is not an issue number"},
        Refusal{"NoDrawsOfThatLottery",
                "",
                {"--lottery", "pl3"},
                "DB: no draws of pl3 stored (numsieve-cli history import FILE --lottery pl3)"}),
    [](const auto& row) { return row.param.name; });

TEST_F(HistoryConditionsCli, ASchemeWithoutThemOpensNoStore) {
  const Outcome r = run({"run", file("p.numsieve", "{\"checked\": {\"百位\": [\"1\"]}}"), "--db",
                         (dir / "none.db").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The path was free before the run, so this shows that the command did not create a store as a
  // side effect.
  EXPECT_FALSE(fs::exists(dir / "none.db"));
}

TEST_F(HistoryConditionsCli, BacktestAsOfJudgesEachDrawAsOfItself) {
  // For backtest --as-of is a switch without a value, so --db directly after it is the next
  // option. For run the same option takes an issue number.
  const Outcome r = run({"backtest", scheme(kAnchor11), "--lottery", "3d", "--as-of", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("历史回测（逐期）：福彩3D，最近 12 期\n")) << r.out;
  // 123 has no draw before it; 456 follows 123 with no digit in common.
  EXPECT_NE(
      r.out.find("\n2026001\t\t123\t未中\t0\t0\t0\t重号\n2026002\t\t456\t中\t343\t686\t1040\t\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n随机选同样多的注：平均中 "), std::string::npos);
  const Outcome j =
      run({"backtest", scheme(kAnchor11), "--lottery", "3d", "--as-of", "--json", "--db", db});
  ASSERT_EQ(j.status, 0) << j.err;
  const auto doc = nlohmann::json::parse(j.out);
  EXPECT_EQ(doc["totals"]["as_of"], true);
  EXPECT_EQ(doc["draws"][1]["bets"], 343);
  EXPECT_EQ(doc["draws"][1]["cost"], 686);
  EXPECT_EQ(doc["totals"]["random_odds"], "每注 0.100%");
  // A bet matches a random draw with a chance of 1 in 1000, so the expected hits are the bets
  // divided by 1000. Here six draws have 343 bets, three have 512, two have 729 and the first has
  // none: 5052 in total, or 5.052 hits.
  long long bets = 0;
  for (const auto& d : doc["draws"]) bets += d["bets"].get<long long>();
  EXPECT_DOUBLE_EQ(doc["totals"]["random_hits"].get<double>(), double(bets) / 1000);
}

TEST_F(HistoryConditionsCli, ExplainReadsTheAnchoredDraws) {
  const Outcome r = run({"explain", scheme(kAnchor11), "--json", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  // The same 343 numbers that run leaves for this anchor, so both commands read the draws up to
  // the same issue.
  EXPECT_EQ(doc["survivors"], 343);
  EXPECT_EQ(doc["groups"][0]["group"], "重号");
}

TEST_F(HistoryConditionsCli, SuggestPrintsTheRulesWithTheirRecord) {
  const Outcome r = run({"suggest", "--lottery", "3d", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      r.out.starts_with("建议：福彩3D，依据第2026012期及以前的开奖\n"
                        "这是对过去开奖的记录，不是对未来的预测。\n"))
      << r.out;
  // The digit to avoid is the last digit of the previous draw's sum; 699 adds up to 24, hence 4.
  // Over the 11 pairs of neighbouring draws the rule fails twice, 123 (6) before 456 and 024 (6)
  // before 699, which gives 9/11. The 72.9% is 0.9 × 0.9 × 0.9, the chance that a random number
  // lacks a given digit.
  EXPECT_NE(r.out.find("\n杀码（上期和尾）\t废码 4\t9/11\t81.8%\t72.9%\n"), std::string::npos)
      << r.out;
  // The last three draws are 555, 024 and 699. Digit 5 occurs three times and 9 twice, the others
  // at most once, which gives the pair expected below.
  const Outcome j = run({"suggest", "--lottery", "3d", "--last", "3", "--json", "--db", db});
  ASSERT_EQ(j.status, 0) << j.err;
  const auto doc = nlohmann::json::parse(j.out);
  EXPECT_EQ(doc["newest_issue"], 2026012);
  const auto& rows = doc["suggestions"];
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2]["name"], "胆码（近3期最热）");
  EXPECT_EQ(rows[2]["values"], nlohmann::json({"5", "9"}));
  // nlohmann turns a braced list of pairs that start with a string into an object, so this is 胆码
  // mapped to an array of two strings.
  EXPECT_EQ(rows[2]["checked"], nlohmann::json({{"胆码", {"5", "9"}}}));
  // Sums run from 0 to 27, which is 28 values; the one left out is the sum of the newest draw,
  // 699.
  EXPECT_EQ(rows[3]["checked"]["和值"].size(), 27u);  // every sum but 24
  EXPECT_EQ(run({"suggest", "--db", db}).err,
            "numsieve-cli: suggest: --lottery 3d or --lottery pl3 is required\n");
}

}  // namespace
}  // namespace numsieve::cli
