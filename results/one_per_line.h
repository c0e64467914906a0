#pragma once
// Numbers written one bet a line, as lottery sites' upload pages take them:
// three digits and CR LF a line ("007\r\n123\r\n"), nothing else (no header,
// no time). The bytes are digits and line breaks only, so the file is the
// same in GBK and in UTF-8. Read back by the 大底 box's import (or 对奖, or
// 多方案合并), it gives the same numbers in the same order.

#include <span>
#include <string>
#include <string_view>

namespace numsieve::results {

// `numbers` (each 0..999; others are left out) one a line.
std::string one_per_line(std::span<const int> numbers);

// The numbers a report lists (results/listed_numbers.h: a selection
// report's listing, a merge report's kept numbers) one a line.
std::string report_one_per_line(std::string_view report);

}  // namespace numsieve::results
