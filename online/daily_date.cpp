/*
 * Turns text into calendar dates and dates back into text, and reads today's date from the local
 * clock. parse_date() walks the text with a shared position that read_number() and read_literal()
 * advance, then passes the three numbers to checked(), which alone decides whether such a day
 * exists. The formatting functions do no checking of their own.
 */
#include "online/daily_date.h"

#include <cstdio>
#include <ctime>

#include "common/environment.h"

namespace numsieve::online {

namespace {

// 2024 and 2000 are leap years, 1900 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; checked() tests the month before it calls this.
int days_in_month(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

std::optional<Date> checked(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
  return Date{y, m, d};
}

// Reads up to `max` digits at `pos`; -1 when there are none.
int read_number(std::string_view t, size_t& pos, size_t max) {
  int v = 0;
  size_t n = 0;
  while (pos < t.size() && n < max && t[pos] >= '0' && t[pos] <= '9') {
    v = v * 10 + (t[pos] - '0');
    ++pos;
    ++n;
  }
  return n == 0 ? -1 : v;
}

// Leaves pos where it was on a mismatch, so the caller can try one separator after another.
bool read_literal(std::string_view t, size_t& pos, std::string_view lit) {
  if (t.substr(pos, lit.size()) != lit) return false;
  pos += lit.size();
  return true;
}

}  // namespace

Date local_today() {
  const std::time_t now = std::time(nullptr);
  const std::tm tm = local_time(now);
  // tm_year counts from 1900 and tm_mon from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::optional<Date> parse_date(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  size_t pos = 0;
  // The digit test is needed besides the length: "2026-1-2" has eight characters too.
  if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) {
    const int y = read_number(text, pos, 4);  // one at a time: argument order is unspecified
    const int m = read_number(text, pos, 2);
    const int d = read_number(text, pos, 2);
    return checked(y, m, d);
  }
  const int y = read_number(text, pos, 4);
  if (y < 0) return std::nullopt;
  const bool chinese = read_literal(text, pos, "年");
  if (!chinese && !read_literal(text, pos, "-") && !read_literal(text, pos, "/") &&
      !read_literal(text, pos, "."))
    return std::nullopt;
  // Remembers which separator matched, because the second must be the same: "2026-1/21" is
  // refused.
  const char sep = chinese ? 0 : text[pos - 1];
  const int m = read_number(text, pos, 2);
  if (m < 0) return std::nullopt;
  if (chinese ? !read_literal(text, pos, "月") : !(pos < text.size() && text[pos] == sep))
    return std::nullopt;
  if (!chinese) ++pos;
  const int d = read_number(text, pos, 2);
  if (d < 0) return std::nullopt;
  // The closing 日 may be missing.
  if (chinese) read_literal(text, pos, "日");
  // Only a time of day may follow.
  if (pos < text.size() && text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
  return checked(y, m, d);
}

std::string format_date_cn(const Date& d) {
  return std::to_string(d.year) + "年" + std::to_string(d.month) + "月" + std::to_string(d.day) +
         "日";
}

std::string format_date_iso(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string daily_file_name(const Date& d) {
  return std::to_string(d.month) + "-" + std::to_string(d.day) + "daynews.jpg";
}

}  // namespace numsieve::online
