#pragma once
// numsieve-cli merge: reads every source (scheme or saved list), runs the
// schemes with one seed and prints the merge report (scheme/merge.h).

#include <string>

#include "cli/options.h"

namespace numsieve::cli {

// Output on `out` (encoded as the command asks), one line naming the culprit
// on `err`. Returns 0, or 2 for bad input (a source that cannot be read or
// is not a scheme, schemes of both kinds, a bad --agree or --base, a report
// GBK cannot hold).
int run_merge_command(const Command& command, std::string& out, std::string& err);

}  // namespace numsieve::cli
