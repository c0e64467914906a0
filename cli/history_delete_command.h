#pragma once
// numsieve-cli history delete --lottery 3d|pl3 --issue N[-M] [--db PATH]:
// removes stored draws.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& history_delete_command();

}  // namespace numsieve::cli
