#pragma once
// numsieve-cli ledger add: a bet recorded in the 投注记录 (history/ledger.h),
// from a file of numbers, a saved report or a scheme run now.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& ledger_add_command();

}  // namespace numsieve::cli
