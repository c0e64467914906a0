#pragma once
// What run and explain share: the one scheme file they are given, and the
// report printed in the encoding asked for.

#include <string>
#include <string_view>

#include "cli/option_values.h"
#include "cli/options.h"
#include "common/result.h"
#include "panel/panel_state.h"

namespace numsieve::cli {

// The one positional argument of `command` ("run", "explain").
numsieve::Result<std::string> scheme_path_argument(const Arguments& args, std::string_view command);

// The panel state the file at `path` describes; errors start with the path.
numsieve::Result<panel::PanelState> load_scheme(const std::string& path);

// `report` (UTF-8) as it is printed: unchanged, or converted to GBK (an
// error naming the scheme when GBK cannot hold it).
numsieve::Result<std::string> encoded_report(std::string report, OutputEncoding encoding,
                                             const std::string& scheme_path);

}  // namespace numsieve::cli
