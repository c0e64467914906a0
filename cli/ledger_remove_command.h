#pragma once
// numsieve-cli ledger remove: one bet taken out of the 投注记录.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& ledger_remove_command();

}  // namespace numsieve::cli
