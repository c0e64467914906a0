// history update in a build without the online part: nothing can be fetched.
#include "cli/error_line.h"
#include "cli/history_update_command.h"

namespace numsieve::cli {

int run_history_update(const Arguments&, std::string&, std::string& err) {
  return refuse(err, "history update: this numsieve-cli is built without the online part");
}

}  // namespace numsieve::cli
