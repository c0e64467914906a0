/*
 * Words the newest stored draw as one line, or says none is stored; three_digits keeps leading
 * zeros, so 7 shows as 007.
 */
#include "history/latest_draw.h"

#include <cstdio>

namespace numsieve::history {
namespace {

std::string three_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", n % 1000);
  return text;
}

}  // namespace

std::string latest_draw_text(Lottery lottery, const std::optional<Draw>& newest,
                             std::optional<int> trial_number) {
  std::string text(lottery_name(lottery));
  if (!newest) return text + " 还没有开奖记录";
  text += " 最新一期：第" + std::to_string(newest->issue) + "期 " + three_digits(newest->number);
  // A trial number outside 0 to 999 is left out, not cut to three digits.
  if (trial_number && *trial_number >= 0 && *trial_number <= 999)
    text += "，试机号 " + three_digits(*trial_number);
  return text;
}

}  // namespace numsieve::history
