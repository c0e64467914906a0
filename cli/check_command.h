#pragma once
// numsieve-cli check: 对奖, a list of numbers against stored draws.
//   numsieve-cli check FILE --lottery 3d|pl3 [--issue N | --last N] [--json]
//                [--encoding utf-8|gbk] [--db PATH]
// FILE is a saved report (its last report's numbers) or any text of numbers.
// The text is the table the window's 对奖 shows and saves; with --encoding gbk
// it is byte for byte the saved file (GBK, CR LF).

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& check_command();

}  // namespace numsieve::cli
