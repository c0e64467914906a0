// The description a publisher writes for one day's daily file, in either of
// two forms (UTF-8):
//   JSON: an object of field name -> text, e.g. {"排3日期": "2026-01-21", ...}
//   text: one "字段=值" per line; '#' starts a comment line; "\n" in a value
//         stands for a CR LF line break, "\\" for a backslash.
// Field names are the twelve of the daily file; others are refused.
#pragma once

#include <string>

#include "common/result.h"
#include "online/daily_file.h"

namespace numsieve::online {

Result<Done> parse_daynews_description(const std::string& text, DailyRecord& out);

}  // namespace numsieve::online
