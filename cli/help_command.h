#pragma once
// numsieve-cli help [COMMAND]: the same as numsieve-cli [COMMAND] --help.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& help_command();

}  // namespace numsieve::cli
