#pragma once
// The dates of draws as the store keeps them: "YYYY-MM-DD" (a real day of
// the calendar, years 1900 to 9999), which compare as texts in the order of
// the days; and the local calendar's today, which decides what is too new
// for a published list.

#include <string>
#include <string_view>

namespace numsieve::history {

// True for "2026-01-05": four digits, "-", two, "-", two, a day that exists.
bool is_draw_date(std::string_view text);

// The day after `date` (a draw date), e.g. "2026-12-31" -> "2027-01-01".
std::string day_after(std::string_view date);

// Today on the local calendar, as a draw date.
std::string local_today();

}  // namespace numsieve::history
