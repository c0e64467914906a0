#pragma once
// numsieve-cli ledger settle: the bets whose draws are stored, settled.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& ledger_settle_command();

}  // namespace numsieve::cli
