#pragma once
// numsieve-cli history update [--lottery 3d|pl3] [--db PATH]: the vendor's
// published draw lists fetched now, with the program's settings, and merged
// into the history store by the code the window's daily check runs.

#include "cli/command.h"

namespace numsieve::cli {

const CommandSpec& history_update_command();

// The command's work: in history_update_online.cpp, or, in a build without
// the online part, history_update_offline.cpp (which refuses).
int run_history_update(const Arguments& args, std::string& out, std::string& err);

}  // namespace numsieve::cli
