// The vendor's recommendations: scored by hand-worked days against the
// chance of the same days, kept by day in the store and frozen once that
// day's draw is in, refused when the store holds one it never wrote.
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include "history/history_store.h"
#include "history/recommendation_text.h"
#include "history/recommendations.h"
#include "history/store_problem.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

TEST(Recommendations, BankerDigitsAreEachDigitOnce) {
  EXPECT_EQ(banker_digits("胆：3、8"), (std::vector<int>{3, 8}));
  EXPECT_EQ(banker_digits("383"), (std::vector<int>{3, 8}));
  EXPECT_EQ(banker_digits("０ 9"), (std::vector<int>{0, 9}));
  EXPECT_TRUE(banker_digits("暂无").empty());
}

// Three days of two providers against their draws, worked by hand:
//   2026-06-01 甲  胆 3 8   大底 409 123        draw 409: 胆 0 of 2; 大底 holds it
//   2026-06-02 乙  胆 1 2   大底 211            draw 112: 胆 2 of 2; 组选 only
//   2026-06-03 甲  胆 5     (none)              draw 456: 胆 1 of 1
//   2026-06-04 甲  胆 7                         no draw of that day: not scored
TEST(Recommendations, ScoredByHandAgainstTheChanceOfTheSameDays) {
  const std::vector<Recommendation> recs = {{"2026-06-01", Lottery::fc3d, "甲", "3 8", "409 123"},
                                            {"2026-06-02", Lottery::fc3d, "乙", "12", "211"},
                                            {"2026-06-03", Lottery::fc3d, "甲", "5", ""},
                                            {"2026-06-04", Lottery::fc3d, "甲", "7", "777"}};
  const std::vector<Draw> draws = {{2026150, "2026-06-01", 409},
                                   {2026151, "2026-06-02", 112},
                                   {2026152, "2026-06-03", 456},
                                   {2026153, "", 777}};
  const RecommendationScores s = score_recommendations(recs, draws, 30);
  ASSERT_EQ(s.days.size(), 3u);
  EXPECT_EQ(s.days[0].digits_shown, 0);
  EXPECT_TRUE(s.days[0].held_direct);
  EXPECT_EQ(s.days[0].base_numbers, 2);
  EXPECT_EQ(s.days[0].base_group_cover, 12);  // 409: six arrangements, 123: six
  EXPECT_FALSE(s.days[1].held_direct);
  EXPECT_TRUE(s.days[1].held_group);
  EXPECT_EQ(s.days[1].base_group_cover, 3);  // 112 121 211
  ASSERT_EQ(s.rows.size(), 9u);              // the three kinds of 甲, of 乙 and of everyone
  const KindScore& banker = s.rows[0];
  EXPECT_EQ(banker.provider, "甲");
  EXPECT_EQ(banker.kind, RecommendationKind::banker);
  EXPECT_EQ(banker.days, 2);
  EXPECT_EQ(banker.tries, 3);
  EXPECT_EQ(banker.hits, 1);
  EXPECT_NEAR(banker.baseline(), 0.271, 1e-9);
  const KindScore& direct = s.rows[1];
  EXPECT_EQ(direct.kind, RecommendationKind::base_direct);
  EXPECT_EQ(direct.days, 1);  // the day without a 大底 is no try
  EXPECT_EQ(direct.hits, 1);
  EXPECT_NEAR(direct.baseline(), 0.002, 1e-9);
  const KindScore& everyone_group = s.rows.back();
  EXPECT_TRUE(everyone_group.everyone);
  EXPECT_EQ(everyone_group.kind, RecommendationKind::base_group);
  EXPECT_EQ(everyone_group.tries, 2);
  EXPECT_EQ(everyone_group.hits, 2);
  EXPECT_NEAR(everyone_group.baseline(), (12 + 3) / 2000.0, 1e-9);
  // The last N days only.
  EXPECT_EQ(score_recommendations(recs, draws, 1).days.front().recommendation.day, "2026-06-03");
  EXPECT_EQ(recommendations_line(score_recommendations(recs, draws, 1), Lottery::fc3d),
            "福彩3D，有开奖可对的最近 1 天（2026-06-03 – 2026-06-03）：甲 胆码 100.0%（随机 "
            "27.1%）");
  const std::string text = recommendations_text(s, Lottery::fc3d);
  EXPECT_NE(text.find("甲\t胆码\t2\t3\t1\t33.3%\t27.1%\n"), std::string::npos) << text;
  EXPECT_NE(text.find("2026-06-02\t乙\t112\t12\t2/2\t1\t否\t是\n"), std::string::npos) << text;
  EXPECT_EQ(recommendations_text({}, Lottery::pl3),
            "推荐命中：排列3，还没有能对上开奖的推荐（推荐要等当天带日期的开奖存入后才能评分）\n");
}

// Kept by day: a day's recommendation is replaced by the day's later copy
// until that day's draw is stored, then kept as it was.
TEST(Recommendations, KeptByDayAndFrozenOnceTheDrawIsIn) {
  testing::TempFolder dir;
  auto s = HistoryStore::open(dir.path() / "h.db");
  ASSERT_TRUE(s.ok());
  const std::vector<Recommendation> first = {{"2026-06-14", Lottery::pl3, "甲", "3", "123"},
                                             {"2026-06-14", Lottery::fc3d, "甲", "4", ""}};
  EXPECT_EQ(*(*s)->keep_recommendations(first), 2);
  const std::vector<Recommendation> again = {{"2026-06-14", Lottery::pl3, "乙", "5", "456"}};
  EXPECT_EQ(*(*s)->keep_recommendations(again), 1);
  EXPECT_EQ(*(*s)->recommendations(Lottery::pl3), again);
  const std::vector<Draw> draw = {{2026155, "2026-06-14", 456}};
  ASSERT_TRUE((*s)->merge(Lottery::pl3, draw).ok());
  const std::vector<Recommendation> late = {{"2026-06-14", Lottery::pl3, "丙", "6", "789"}};
  EXPECT_EQ(*(*s)->keep_recommendations(late), 0);
  EXPECT_EQ(*(*s)->recommendations(Lottery::pl3), again);
  EXPECT_EQ((*s)->recommendations(Lottery::fc3d)->size(), 1u);
  // What a read would refuse is not kept.
  const std::vector<Recommendation> bad = {{"2026-13-01", Lottery::pl3, "", "1", ""},
                                           {"2026-06-15", Lottery::pl3, "\x1b[2J", "1", ""}};
  EXPECT_EQ(*(*s)->keep_recommendations(bad), 0);
}

TEST(Recommendations, OneTheProgramNeverWroteIsRefused) {
  testing::TempFolder dir;
  const auto path = dir.path() / "h.db";
  {
    auto s = HistoryStore::open(path);
    ASSERT_TRUE(s.ok());
    const std::vector<Recommendation> one = {{"2026-06-14", Lottery::pl3, "甲", "3", "123"}};
    ASSERT_TRUE((*s)->keep_recommendations(one).ok());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE recommendations SET day = 'soon'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto s = HistoryStore::open(path);
  ASSERT_TRUE(s.ok());
  auto read = (*s)->recommendations(Lottery::pl3);
  ASSERT_FALSE(read.ok());
  ASSERT_NE(read.error().problem_as<StoreProblem>(), nullptr);
  EXPECT_EQ(read.error().problem_as<StoreProblem>()->fault, StoreFault::bad_record);
  EXPECT_NE(read.error().chinese().find("推荐记录超出范围（第 1 条的日期“soon”无法识别）"),
            std::string::npos)
      << read.error().chinese();
  const std::vector<Draw> draw = {{2026155, "", 1}};
  EXPECT_FALSE((*s)->merge(Lottery::pl3, draw).ok());  // no write goes past it
}

}  // namespace
}  // namespace numsieve::history
