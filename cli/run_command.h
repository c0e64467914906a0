#pragma once
// numsieve-cli run SCHEME.json: the report of the scheme's selection.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& run_command();

}  // namespace numsieve::cli
