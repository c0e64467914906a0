#pragma once
// numsieve-cli trend: the trend chart (走势图) of the last stored draws.
//   numsieve-cli trend --lottery 3d|pl3 [--group NAME] [--last N] [--json] [--db PATH]
// The text is the table the 走势图 page saves (there as GBK with CR LF).

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& trend_command();

}  // namespace numsieve::cli
