#pragma once
// What run, explain and backtest do with a scheme's history conditions: read
// the stored draws of the lottery they resolve against (the scheme's
// anchor, or --lottery when it has none) and give the panel those up to the
// anchor, or those before --as-of ISSUE, or the newest when it has no
// anchor. A scheme without history conditions is left as it is and no store
// is opened, so those commands answer as they always did.

#include <optional>
#include <string>

#include "cli/options.h"
#include "common/result.h"
#include "panel/panel_state.h"

namespace numsieve::cli {

// Resolves `state`'s history conditions; notes for stderr (a store read
// without write access, draws newer than the anchor) are appended to `err`.
// Errors name the culprit: no lottery, another lottery than the anchor's, no
// store, no draws before the issue.
numsieve::Result<bool> resolve_history(panel::PanelState& state, const Arguments& args,
                                       std::optional<long long> as_of, std::string& err);

}  // namespace numsieve::cli
