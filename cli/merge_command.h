#pragma once
// numsieve-cli merge: reads every source (scheme or saved list), runs the
// schemes with one seed and prints the merge report (scheme/merge.h).

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& merge_command();

}  // namespace numsieve::cli
