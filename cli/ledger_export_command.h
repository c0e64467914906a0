#pragma once
// numsieve-cli ledger export: the 投注记录 saved as CSV, XLSX or GBK text.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& ledger_export_command();

}  // namespace numsieve::cli
