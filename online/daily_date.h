// Calendar dates of the daily file, and the clock that says what today is.
#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace numsieve::online {

struct Date {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  auto operator<=>(const Date&) const = default;
};

// Today's date on the local calendar; tests inject a fixed one.
using TodayFn = std::function<Date()>;
Date local_today();

// Reads a date written as "2026-01-21" (the form the publisher writes),
// "2026/1/21", "2026.1.21", "2026年1月21日" or "20260121"; a time after the
// date ("2026-01-21 08:00:00") is ignored. nullopt for anything else,
// including impossible dates such as 2026-02-30.
std::optional<Date> parse_date(std::string_view text);

// "%d年%d月%d日": "2026年1月21日".
std::string format_date_cn(const Date& d);

// "2026-01-21".
std::string format_date_iso(const Date& d);

// The day's file on the vendor's server: month and day without leading
// zeros, "-", "daynews.jpg": "1-21daynews.jpg", "12-5daynews.jpg".
std::string daily_file_name(const Date& d);

}  // namespace numsieve::online
