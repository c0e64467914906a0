/*
 * Turns the command line's one file argument into a loaded panel state, and a finished report into
 * the bytes to print. The three functions keep no state; each returns an error for its caller to
 * print.
 */
#include "cli/scheme_input.h"

#include "common/gbk.h"
#include "common/utf8_path.h"
#include "scheme/scheme.h"

namespace numsieve::cli {

numsieve::Result<std::string> scheme_path_argument(const Arguments& args,
                                                   std::string_view command) {
  // Only this message uses the command name; the one for a surplus argument quotes the second
  // argument instead.
  if (args.positional.empty())
    return Error{ErrorCode::input, std::string(command) + ": no scheme file given"};
  if (args.positional.size() > 1)
    return Error{ErrorCode::input,
                 "unexpected argument \"" + args.positional[1] + "\" (only one scheme file)"};
  return args.positional[0];
}

numsieve::Result<panel::PanelState> load_scheme(const std::string& path) {
  auto state = scheme::load_scheme_file(path_from_utf8(path));
  // The original error code is kept and only the text gains the path.
  if (!state) return Error{state.error().code, path + ": " + state.error().message};
  return state;
}

numsieve::Result<std::string> encoded_report(std::string report, OutputEncoding encoding,
                                             const std::string& scheme_path) {
  if (encoding == OutputEncoding::utf8) return report;
  auto gbk = numsieve::utf8_to_gbk(report);
  if (!gbk)
    return Error{ErrorCode::encoding,
                 scheme_path + ": the report cannot be printed in GBK: " + gbk.error().message};
  return gbk;
}

}  // namespace numsieve::cli
