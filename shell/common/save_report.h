#pragma once
// The 保存 of a report (the selection's, a merge's): the report dialog's
// first type appends the report to the file chosen, as it always has
// (results/saved_file.h); its second type writes the numbers the report
// lists, one bet a line (results/one_per_line.h), replacing the file after
// asking. Every failure is said in a box titled "保存".

#include <string_view>

#include "results/time_text.h"

namespace numsieve::shell {

class Dialogs;

void save_report_file(Dialogs& dialogs, std::string_view report, const results::LocalTime& now);

}  // namespace numsieve::shell
