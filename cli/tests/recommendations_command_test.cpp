// numsieve-cli recommendations: the recommendations kept in a store, scored
// against the draws of their days, as text and as JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "history/history_store.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;

// Fills a store directly through HistoryStore with two days of recommendations and draws, then
// reads the scores back through the recommendations command as text and as JSON. Recommendations
// and draws meet by date, so the dates in both lists must agree. The expected percentages follow
// from these few rows by hand.
struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome run(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  Outcome r;
  r.status = run_command_line(views, r.out, r.err);
  return r;
}

TEST(RecommendationsCli, ScoresByProviderBesideTheChance) {
  const fs::path dir =
      fs::temp_directory_path() / ("numsieve-cli-recs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string db = (dir / "h.db").string();
  {
    // The inner block closes this handle before the command opens the same file.
    auto s = history::HistoryStore::open(db);
    ASSERT_TRUE(s.ok());
    const std::vector<history::Recommendation> recs = {
        {"2026-06-13", history::Lottery::pl3, "甲", "4 9", "409 904 123"},
        {"2026-06-14", history::Lottery::pl3, "甲", "1", "555"}};
    ASSERT_TRUE((*s)->keep_recommendations(recs).ok());
    const std::vector<history::Draw> draws = {{2026154, "2026-06-13", 490},
                                              {2026155, "2026-06-14", 555}};
    ASSERT_TRUE((*s)->merge(history::Lottery::pl3, draws).ok());
  }
  const Outcome text = run({"recommendations", "--lottery", "pl3", "--db", db});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(
      text.out.starts_with("推荐命中：排列3，有开奖可对的最近 2 天（2026-06-13 – 2026-06-14）\n"))
      << text.out;
  // Bankers 4 and 9 are both in 490, and 1 is not in 555: 2 hits of 3 is 66.7%. By chance a digit
  // appears in 1 - 0.9³ = 27.1% of draws.
  EXPECT_NE(text.out.find("甲\t胆码\t2\t3\t2\t66.7%\t27.1%\n"), std::string::npos) << text.out;
  // 490 is not among the first day's three numbers, 555 is the second day's only one: 1 day of 2.
  // The chance is the mean of 3/1000 and 1/1000, 0.2%.
  EXPECT_NE(text.out.find("甲\t大底（直选）\t2\t2\t1\t50.0%\t0.2%\n"), std::string::npos)
      << text.out;
  // --last 1 keeps the later day alone, so its banker 1 scores 0 hits against 555.
  const Outcome json =
      run({"recommendations", "--lottery", "pl3", "--last", "1", "--json", "--db", db});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["days"].size(), 1u);
  EXPECT_EQ(j["days"][0]["held_direct"], true);
  EXPECT_EQ(j["scores"][0]["kind"], "banker");
  EXPECT_EQ(j["scores"][0]["hits"], 0);
  const Outcome none = run({"recommendations", "--lottery", "3d", "--db", db});
  EXPECT_EQ(none.out,
            "推荐命中：福彩3D，还没有能对上开奖的推荐（推荐要等当天带日期的开奖存入后才能评分）\n");
  const Outcome no_lottery = run({"recommendations", "--db", db});
  EXPECT_EQ(no_lottery.status, 2);
  EXPECT_NE(no_lottery.err.find("--lottery"), std::string::npos) << no_lottery.err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace numsieve::cli
