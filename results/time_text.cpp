/*
 * Writes a calendar time as Chinese date text and fills such a time from the system clock.
 */
#include "results/time_text.h"

#include <ctime>

#include "common/environment.h"

namespace numsieve::results {

std::string time_text(const LocalTime& t) {
  std::string s =
      std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) + "日";
  // A nonzero later part brings the earlier ones with it, so 09:00:07 keeps its zero minutes:
  // 9时0分7秒.
  if (t.second != 0)
    s += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分" +
         std::to_string(t.second) + "秒";
  else if (t.minute != 0)
    s += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
  else if (t.hour != 0)
    s += std::to_string(t.hour) + "时";
  return s;
}

LocalTime local_now() {
  const std::time_t now = std::time(nullptr);
  const std::tm tm = local_time(now);
  // tm counts years from 1900 and months from 0.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace numsieve::results
