#pragma once
// numsieve-cli ledger list: the 投注记录 as the page " 投注记录 " shows it.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& ledger_list_command();

}  // namespace numsieve::cli
