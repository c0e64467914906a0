/*
 * Removes the stored draws of one issue or a range of issues and reports what went. The input is
 * checked in full before the store is opened, so a mistyped command leaves the database alone. The
 * draws that remove() hands back serve twice: an empty result turns into an error, and a filled
 * one becomes the printed summary. Failures leave through refuse(), whose result is the exit
 * status.
 */
#include "cli/history_delete_command.h"

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/history_problem.h"
#include "history/removal_summary.h"

namespace numsieve::cli {
namespace {

// These are the options run() reads; keep the list in step with it and with the usage text in
// history_delete_command().
constexpr std::string_view kOptions[] = {"--lottery", "--issue", "--db"};

constexpr std::string_view kDetails =
    R"(Removes the stored draws of one issue (--issue N) or of a range of issues
(--issue N-M) from the store, in one step, and prints what was removed: the
count, then the first 10 draws with their numbers and dates. A draw that came
from the vendor's published lists is remembered as removed, so the automatic
updates do not bring it back; an import of a file can. A store that does not
exist is refused and not created.

--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--issue N[-M]   The issue (期号), or the first and last issue of a range.
                Required.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  constexpr std::string_view name = "history delete: ";
  // required_lottery() yields a plain lottery and treats a missing option as an error, so one
  // dereference is enough here, unlike lottery_option() in the sibling commands.
  auto lottery = required_lottery(args);
  if (!lottery) return refuse(err, std::string(name) + lottery.error().message);
  // The result has two levels: an error means the value could not be used, an empty optional means
  // --issue was not given. A single issue comes back as a range whose first and last are equal, so
  // --issue 2026120 removes from 2026120 to 2026120.
  auto issues = issue_range_option(args);
  if (!issues) return refuse(err, std::string(name) + issues.error().message);
  if (!*issues) return refuse(err, std::string(name) + "--issue N or --issue N-M is required");
  auto path = store_path_option(args);
  if (!path) return refuse(err, std::string(name) + path.error().message);
  if (!args.positional.empty())
    return refuse(err, std::string(name) + "unexpected argument \"" + args.positional[0] + "\"");
  // Opened for reading although draws are removed: that use refuses a store that does not exist,
  // where StoreUse::write would create one just to delete from it.
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  auto removed = (*store)->remove(*lottery, (*issues)->first, (*issues)->last);
  if (!removed) return refuse(err, removed.error().message);
  // Removing nothing is no failure for the store, but it is one for the command: the user gets
  // exit status 2 and a message built from both ends of the range, rather than a summary of zero
  // draws.
  if (removed->empty()) {
    history::HistoryProblem p;
    p.fault = history::HistoryFault::none_in_range;
    p.path = path->string();
    p.lottery = *lottery;
    p.issue = (*issues)->first;
    p.last_issue = (*issues)->last;
    return refuse(err, history::history_error(std::move(p)).message);
  }
  out += history::removal_summary(*lottery, *removed);
  return 0;
}

}  // namespace

const CommandSpec& history_delete_command() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The run pointer is the way in to the function above, which has internal linkage.
  static const CommandSpec spec{
      .name = "history delete",
      .summary = "remove stored draws",
      .usage = "--lottery 3d|pl3 --issue N[-M] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the draws were removed and listed; 2 bad input, no draw stored in the range, a "
          "store that does not exist, cannot be written or is damaged, or stdout could not be "
          "written: one line on stderr names the culprit.",
      .example = "numsieve-cli history delete --lottery 3d --issue 2026120",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
