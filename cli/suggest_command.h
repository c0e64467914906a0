#pragma once
// numsieve-cli suggest: the suggestions read off the newest stored draws,
// each with its record over the last 100 draws beside the random share.
//   numsieve-cli suggest --lottery 3d|pl3 [--last N] [--json] [--db PATH]

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& suggest_command();

}  // namespace numsieve::cli
