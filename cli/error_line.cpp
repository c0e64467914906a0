/*
 * Builds the line for stderr, with the prefix counted in the excerpt's byte limit, and pairs it
 * with the failing exit status.
 */
#include "cli/error_line.h"

#include "scheme/message.h"

namespace numsieve::cli {

std::string error_line(std::string_view message) {
  constexpr std::string_view prefix = "numsieve-cli: ";
  return std::string(prefix) +
         scheme::printable_excerpt(message, scheme::kMaxErrorLineBytes - prefix.size()) + "\n";
}

int refuse(std::string& err, std::string_view message) {
  err += error_line(message);
  return kFailed;
}

}  // namespace numsieve::cli
