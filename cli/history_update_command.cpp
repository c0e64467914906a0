/*
 * Describes the command that fetches the published draw lists; the work is done by
 * run_history_update(), which is defined elsewhere in one variant for builds with the online part
 * and one for builds without. Because the description does not depend on that choice, an offline
 * build shows the same help and refuses only when the command is run.
 */
#include "cli/history_update_command.h"

namespace numsieve::cli {
namespace {

// Both options are optional: without --lottery the two lists are asked for, and without --db the
// default store is used.
constexpr std::string_view kOptions[] = {"--lottery", "--db"};

// A raw string, so its line breaks and indentation belong to the text; keep the columns aligned by
// hand when editing.
constexpr std::string_view kDetails =
    R"(Asks the vendor's server now for its published draw lists (福彩3D and
排列3, or the one --lottery names), with the program's settings (vendor_host,
update_public_key; the system's settings files, then the user's), as the
window does after each daily check: a conditional request, so an unchanged
list costs one short answer. A list that changed is merged into the store
only when the vendor's signature beside it verifies and it holds readable
draws; the store is created when there is none, as the window's check does.
One line a list on stdout: "merged" with the import summary, "unchanged",
or "refused" / "not fetched", with the reason on stderr. The setting
draw_updates (the window's automatic updates) does not apply here.

--lottery L     3d (福彩3D) or pl3 (排列3); both without it.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

}  // namespace

const CommandSpec& history_update_command() {
  static const CommandSpec spec{
      .name = "history update",
      .summary = "fetch the vendor's published draw lists now and merge them into the store",
      .usage = "[--lottery 3d|pl3] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 every list asked for was merged or unchanged; 2 a list was refused (its "
          "signature, its content, a store that cannot be written) or could not be fetched, "
          "or bad input, with one line on stderr per list naming the reason.",
      .example = "numsieve-cli history update --lottery 3d",
      .run = run_history_update,
  };
  return spec;
}

}  // namespace numsieve::cli
