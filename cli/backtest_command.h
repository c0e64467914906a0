#pragma once
// numsieve-cli backtest SCHEME.json --lottery 3d|pl3: how the scheme would
// have done on the stored draws.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& backtest_command();

}  // namespace numsieve::cli
