// The main window's line about the newest stored draw.
#include "history/latest_draw.h"

#include <gtest/gtest.h>

#include <vector>

namespace numsieve::history {
namespace {

// Runs latest_draw_text over a table of cases and compares the whole line, with an empty optional
// standing for no stored draw or no known trial number.
struct Case {
  const char* name;
  Lottery lottery;
  std::optional<Draw> newest;
  std::optional<int> trial;
  const char* expected;
};

TEST(LatestDraw, TheLineNamesIssueNumberAndTrialWhenKnown) {
  // Numbers are padded to three digits, so 7 reads 007 and 23 reads 023; 1000 does not fit and
  // drops the whole trial part.
  const std::vector<Case> cases = {
      {"a draw", Lottery::fc3d, Draw{2025120, "2025-04-30", 891}, std::nullopt,
       "福彩3D 最新一期：第2025120期 891"},
      {"leading zeros", Lottery::pl3, Draw{25001, "", 7}, std::nullopt,
       "排列3 最新一期：第25001期 007"},
      {"with its 试机号", Lottery::fc3d, Draw{2025120, "", 891}, 23,
       "福彩3D 最新一期：第2025120期 891，试机号 023"},
      {"a 试机号 out of range is left out", Lottery::fc3d, Draw{2025120, "", 891}, 1000,
       "福彩3D 最新一期：第2025120期 891"},
      {"nothing stored", Lottery::pl3, std::nullopt, std::nullopt, "排列3 还没有开奖记录"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(latest_draw_text(c.lottery, c.newest, c.trial), c.expected) << c.name;
}

}  // namespace
}  // namespace numsieve::history
