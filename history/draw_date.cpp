/*
 * Checks, advances and produces dates in the fixed "YYYY-MM-DD" form. is_draw_date guards the
 * helpers, which assume plain digits and a month from 1 to 12, and day_after calls it before
 * reading any part.
 */
#include "history/draw_date.h"

#include <cstdio>
#include <ctime>

#include "common/environment.h"

namespace numsieve::history {
namespace {

// 2024 and 2000 are leap years, 1900 is not.
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

int digits(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::string text_of(int year, int month, int day) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

}  // namespace

bool is_draw_date(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  // digits() subtracts '0' without checking, so every position it will read is tested first.
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9') return false;
  const int year = digits(d.substr(0, 4)), month = digits(d.substr(5, 2)),
            day = digits(d.substr(8, 2));
  // The order matters: days_in indexes its table by month - 1, so the month must be known to be in
  // range before it is called.
  return year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= days_in(year, month);
}

std::string day_after(std::string_view d) {
  // Text that is no draw date comes back unchanged.
  if (!is_draw_date(d)) return std::string(d);
  int year = digits(d.substr(0, 4)), month = digits(d.substr(5, 2)), day = digits(d.substr(8, 2));
  if (++day > days_in(year, month)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return text_of(year, month, day);
}

std::string local_today() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = local_time(now);
  // std::tm counts years from 1900 and months from 0.
  return text_of(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace numsieve::history
