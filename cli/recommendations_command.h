#pragma once
// numsieve-cli recommendations: the vendor's daily 胆 and 大底 scored against
// the draws of their days, by provider and kind, beside the chance baseline.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& recommendations_command();

}  // namespace numsieve::cli
