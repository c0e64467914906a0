#pragma once
// numsieve-cli history import FILE --lottery 3d|pl3 [--db PATH]: past draws
// from a player's file into the history store (the one command that creates
// a store).

#include "cli/command.h"

namespace numsieve::cli {

// The exit status of an import that stored draws but refused some lines
// (unreadable, or in conflict with the store).
inline constexpr int kSomeLinesRefused = 3;

const CommandSpec& history_import_command();

}  // namespace numsieve::cli
