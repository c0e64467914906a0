#pragma once
// numsieve-cli explain SCHEME.json: what each condition group removes.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& explain_command();

}  // namespace numsieve::cli
