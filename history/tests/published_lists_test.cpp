// Lists a hostile vendor could publish, merged into a store holding the
// player's own draws: what was stored afterwards and what the player was
// told. The player's draws never change; a list cannot tell the future, run
// far ahead of the draws known or pass for the other lottery.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "history/history_store.h"
#include "history/import_summary.h"
#include "history/published_draws.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

namespace fs = std::filesystem;
using O = DrawOrigin;

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The player's draws: one without a date, one with.
const std::vector<StoredDraw> kPlayers = {{{2026001, "", 123}, O::imported},
                                          {{2026002, "2026-01-02", 456}, O::imported}};
const char* const kToday = "2026-01-10";

struct ListCase {
  std::string name;
  std::string list;
  std::vector<StoredDraw> stored;  // afterwards (the list refused: kPlayers)
  std::string told;                // the summary, or the error's Chinese words
  std::string english;             // a refused list: the error's English words
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class HostileLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(HostileLists, NeverChangeThePlayersDraws) {
  const ListCase& c = GetParam();
  testing::TempFolder dir;
  const fs::path path = dir.path() / "h.db";
  {
    auto store = HistoryStore::open(path);
    ASSERT_TRUE(store.ok());
    const std::vector<Draw> players = {kPlayers[0].draw, kPlayers[1].draw};
    ASSERT_TRUE((*store)->merge(Lottery::fc3d, players).ok());
  }
  const std::string before = bytes_of(path);
  const auto merged = merge_published_list(path, Lottery::fc3d, c.list, list_rules(kToday));
  if (c.english.empty()) {
    ASSERT_TRUE(merged.ok()) << merged.error().message;
    EXPECT_EQ(merged->summary, c.told);
  } else {
    ASSERT_FALSE(merged.ok());
    EXPECT_NE(merged.error().problem_as<HistoryProblem>(), nullptr);
    EXPECT_EQ(merged.error().code, ErrorCode::input);
    EXPECT_EQ(merged.error().message, c.english);
    EXPECT_EQ(merged.error().chinese(), c.told);
    EXPECT_TRUE(bytes_of(path) == before) << "a refused list changed the store";
  }
  auto store = HistoryStore::open(path);
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(*(*store)->last_stored(Lottery::fc3d, -1), c.stored);
}

const std::string kHead = "# numsieve draws 3d\n";
const StoredDraw kThird{{2026003, "2026-01-03", 111}, O::published};

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileLists,
    ::testing::Values(
        ListCase{"DatesAfterTomorrow",
                 kHead + "2026003 2026-01-03 111\n2026004 2026-05-01 222\n2027120 2027-05-01 333\n",
                 {kPlayers[0], kPlayers[1], kThird},
                 "福彩3D：读入 3 期，新增 1 期，已有 0 期，冲突 0 期，无法读取 0 行；拒收 2 期：第 "
                 "2026004 期的日期 2026-05-01 晚于明天（2026-01-11）；第 2027120 期的日期 "
                 "2027-05-01 晚于明天（2026-01-11）",
                 ""},
        ListCase{"TomorrowIsStillTaken",
                 kHead + "2026003 2026-01-11 111\n",
                 {kPlayers[0], kPlayers[1], {{2026003, "2026-01-11", 111}, O::published}},
                 "福彩3D：读入 1 期，新增 1 期，已有 0 期，冲突 0 期，无法读取 0 行",
                 ""},
        ListCase{
            "IssuesFarAhead",
            kHead + "2026003 2026-01-03 111\n2026009 2026-01-09 333\n999999999 2026-01-09 999\n",
            {kPlayers[0], kPlayers[1], kThird},
            "福彩3D：读入 3 期，新增 1 期，已有 0 期，冲突 0 期，无法读取 0 行；拒收 2 期：第 "
            "2026009 期比应有的下一期 2026004 超前 3 期以上；第 999999999 期比应有的下一期 "
            "2026004 超前 3 期以上",
            ""},
        ListCase{"ReDatingThePlayersDraws",
                 kHead + "2026001 2026-01-01 123\n2026002 1900-01-01 456\n2026001 2099-12-31 123\n",
                 kPlayers,
                 "福彩3D：读入 3 期，新增 0 期，已有 2 期，冲突 0 期，无法读取 0 行；拒收 1 期：第 "
                 "2026001 期的日期 2099-12-31 晚于明天（2026-01-11）",
                 ""},
        ListCase{"ReplacingThePlayersDraw", kHead + "2026001 2026-01-01 999\n", kPlayers,
                 "福彩3D：读入 1 期，新增 0 期，已有 0 期，冲突 1 期，无法读取 0 行", ""},
        ListCase{"TheOtherLotterysList", "# numsieve draws pl3\n2026003 2026-01-03 111\n", kPlayers,
                 "发布的开奖列表是排列3的，不是福彩3D的，没有收下。",
                 "the published list is of pl3, not of 3d"},
        ListCase{"NoLotteryNamed", "期号 日期 开奖号\n2026003 2026-01-03 111\n", kPlayers,
                 "发布的开奖列表第一行没有写明彩种（应为“# numsieve draws 3d”），没有收下。",
                 "the published list does not name its lottery in its first line (# numsieve "
                 "draws 3d)"},
        ListCase{"TheLotteryNamedLaterOn", "# 福彩3D\n" + kHead + "2026003 2026-01-03 111\n",
                 kPlayers,
                 "发布的开奖列表第一行没有写明彩种（应为“# numsieve draws 3d”），没有收下。",
                 "the published list does not name its lottery in its first line (# numsieve "
                 "draws 3d)"}),
    [](const auto& row) { return row.param.name; });

// The next year's first issues follow the last of a year; nothing further.
TEST(ListRules, ANewYearStartsAtItsFirstIssues) {
  const std::vector<Draw> list = {
      {2026001, "2026-01-01", 1}, {2026002, "2026-01-02", 2}, {2026009, "2026-01-03", 3}};
  const ScreenedList s = screen_list(list, 2025358, list_rules("2026-01-05"));
  EXPECT_EQ(s.taken, (std::vector<Draw>{list[0], list[1]}));
  ASSERT_EQ(s.refused.size(), 1u);
  EXPECT_EQ(s.refused[0].fault, ListDrawFault::far_issue);
  EXPECT_EQ(s.refused[0].next_expected, 2026003);
  EXPECT_EQ(english(s.refused[0]),
            "issue 2026009: more than 3 beyond the next expected issue 2026003");
  // A year later is far ahead too.
  EXPECT_EQ(screen_list(std::vector<Draw>{{2027001, "", 1}}, 2025358, list_rules("2026-01-05"))
                .refused.size(),
            1u);
}

// The player's own file replaces what a list stored, says so, and owns the
// draw from then on; a list's draw the player removed does not come back
// with the next list.
TEST(PlayersDraws, AnImportCorrectsTheListAndARemovalStays) {
  testing::TempFolder dir;
  auto opened = HistoryStore::open(dir.path() / "h.db");
  ASSERT_TRUE(opened.ok());
  HistoryStore& store = **opened;
  const std::string list =
      kHead +
      "2026001 2026-01-01 111\n2026002 2026-01-02 222\n2026003 2026-01-03 333\n"
      "2026004 2026-01-04 444\n";
  ASSERT_TRUE(merge_published_list(store, Lottery::fc3d, list, list_rules(kToday)).ok());

  // The player's file: 2026001 as the list has it, 2026002 with another
  // number, 2026003 with another date, 2026005 new.
  const std::vector<Draw> file = {{2026001, "", 111},
                                  {2026002, "", 225},
                                  {2026003, "2026-01-05", 333},
                                  {2026005, "2026-01-05", 555}};
  const auto merged = store.merge(Lottery::fc3d, file);
  ASSERT_TRUE(merged.ok());
  ParsedDraws parsed;
  parsed.draws = file;
  EXPECT_EQ(import_summary(Lottery::fc3d, parsed, *merged),
            "福彩3D：读入 4 期，新增 1 期，已有 1 期，改正自动更新的 2 期，冲突 0 期，无法读取 0 "
            "行\n"
            "期号 2026002：自动更新的 222 已改为文件中的 225\n"
            "期号 2026003：自动更新的日期 2026-01-03 已改为文件中的 2026-01-05\n");
  EXPECT_EQ(import_outcome(parsed, *merged), ImportOutcome::all_stored);
  EXPECT_EQ(*store.last_stored(Lottery::fc3d, -1),
            (std::vector<StoredDraw>{{{2026001, "2026-01-01", 111}, O::imported},
                                     {{2026002, "2026-01-02", 225}, O::imported},
                                     {{2026003, "2026-01-05", 333}, O::imported},
                                     {{2026004, "2026-01-04", 444}, O::published},
                                     {{2026005, "2026-01-05", 555}, O::imported}}));

  // The list again, with 2026004 removed by the player first.
  const auto removed = store.remove(Lottery::fc3d, 2026004, 2026004);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(*removed, (std::vector<StoredDraw>{{{2026004, "2026-01-04", 444}, O::published}}));
  const auto again = merge_published_list(store, Lottery::fc3d, list, list_rules(kToday));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(
      again->summary,
      "福彩3D：读入 4 期，新增 0 期，已有 2 期，已删除的 1 期未收回，冲突 1 期，无法读取 0 行");
  EXPECT_EQ(*store.size(Lottery::fc3d), 4);
  EXPECT_TRUE(store.between(Lottery::fc3d, 2026004, 2026004)->empty());
  // Put back (undone), it is the list's draw again.
  ASSERT_TRUE(store.put(Lottery::fc3d, *removed).ok());
  EXPECT_EQ(*store.between(Lottery::fc3d, 2026004, 2026004), *removed);
}

}  // namespace
}  // namespace numsieve::history
