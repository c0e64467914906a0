#pragma once
// numsieve-cli history list [--lottery 3d|pl3] [--last N] [--db PATH]: the
// stored draws.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& history_list_command();

}  // namespace numsieve::cli
