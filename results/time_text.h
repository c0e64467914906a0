#pragma once
// The date-and-time text written above every saved report, e.g.
// 2021年3月5日9时5分 for 2021-03-05 09:05:00. Trailing zero parts of the time of
// day are left out: seconds when 0, then minutes when also 0, then the hour
// when all three are 0. Numbers are plain decimal without leading zeros.

#include <string>

namespace numsieve::results {

struct LocalTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60
};

std::string time_text(const LocalTime& t);

// The current local date and time, from the system clock.
LocalTime local_now();

}  // namespace numsieve::results
