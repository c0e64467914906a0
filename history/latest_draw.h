#pragma once
// The line the main window shows about the newest stored draw of the lottery
// the player chose (on the 历史回测 or 走势图 page):
//   "福彩3D 最新一期：第2025120期 891"
//   "福彩3D 最新一期：第2025120期 891，试机号 123"   when the 试机号 is known
//   "排列3 还没有开奖记录"                           when none is stored
// The store keeps no 试机号 yet; a caller that knows one passes it. Text is
// UTF-8.

#include <optional>
#include <string>

#include "history/draw.h"

namespace numsieve::history {

std::string latest_draw_text(Lottery lottery, const std::optional<Draw>& newest,
                             std::optional<int> trial_number = std::nullopt);

}  // namespace numsieve::history
