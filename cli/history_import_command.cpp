/*
 * Merges the draws of a text file into the history store. Data goes from the parsed file, with its
 * readable draws and rejected lines, through merge() to a result that tells stored draws from
 * conflicts; the summary and the exit status are both worked out from the parse and the merge
 * together. The store is opened last, because opening it for writing may create it, and a bad
 * option or an unreadable file should not leave an empty database behind.
 */
#include "cli/history_import_command.h"

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/draw_text.h"
#include "history/import_summary.h"
#include "history/text_join.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--lottery", "--db"};

constexpr std::string_view kDetails =
    R"(Reads past draws from FILE (GBK or UTF-8; one draw a line: 期号, an optional
date, the number as 123, 1 2 3, 1,2,3 or 1-2-3; CSV with a header row reads
too, columns after the number are ignored; full-width digits and CR, LF or
CR LF line ends read alike; the free archives' layout reads too, the digits
as three columns and the 试机号 as the next three, "2026155 2026-06-14 4 0 9
9 0 3 1 1 106919648", and a line naming the columns is skipped wherever it
stands) and merges them into the store by issue number; a 试机号 is stored.
The first 10 lines that cannot be read are listed with their line numbers
and reasons, then how many more there are; an issue stored with another
number is listed as a conflict and kept as it was. A damaged store is
refused and left as it is. A store that does not exist yet is created, with
its folder.

FILE            The draws.
--lottery L     3d (福彩3D) or pl3 (排列3): the lottery of the draws. Required.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  // lottery_option() accepts a missing --lottery and returns an empty optional; this command needs
  // one, so the absence is refused separately below, after the count of files has been checked.
  auto lottery = lottery_option(args);
  if (!lottery) return refuse(err, "history import: " + lottery.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, "history import: " + path.error().message);
  if (args.positional.size() != 1) return refuse(err, "history import: give exactly one FILE");
  if (!*lottery) return refuse(err, "history import: --lottery 3d or --lottery pl3 is required");
  const std::string& file = args.positional[0];
  // An error here concerns the file as a whole. Lines that cannot be read do not fail the call;
  // they are collected in parsed->rejected next to the draws that were read.
  auto parsed = history::read_draw_file(file);
  if (!parsed) return refuse(err, parsed.error().message);
  if (parsed->draws.empty()) {
    std::string why = file + ": no draw could be read";
    if (!parsed->rejected.empty())
      why += history::join(" (line ", std::to_string(parsed->rejected[0].line), ": ",
                           parsed->rejected[0].reason, ")");
    return refuse(err, why);
  }
  auto store = open_store(*path, StoreUse::write);
  if (!store) return refuse(err, store.error().message);
  auto merged = (*store)->merge(**lottery, parsed->draws);
  if (!merged) return refuse(err, merged.error().message);

  // The summary is added before the outcome is judged, so the conflicts are listed on stdout even
  // when the command ends with status 2.
  out += history::import_summary(**lottery, *parsed, *merged);
  // There is no default case, which lets the compiler warn when an outcome is added. A file with
  // 100 lines of which 2 are refused and 98 stored returns kSomeLinesRefused, so scripts can tell
  // a partial import from a complete one.
  switch (history::import_outcome(*parsed, *merged)) {
    case history::ImportOutcome::all_stored: return 0;
    case history::ImportOutcome::some_refused: return kSomeLinesRefused;
    // Leaves the switch for the refusal below. Unreadable files were turned away earlier, so by
    // now at least one draw was read.
    case history::ImportOutcome::nothing_stored: break;
  }
  return refuse(err, file + ": nothing was stored (every draw read is in conflict with the store)");
}

}  // namespace

const CommandSpec& history_import_command() {
  static const CommandSpec spec{
      .name = "history import",
      .summary = "read past draws from a file into the history store",
      .usage = "FILE --lottery 3d|pl3 [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 every line was read and stored; 3 draws were stored but some lines were "
          "refused (unreadable, or in conflict with the store), summarised on stdout; "
          "2 nothing was stored (bad input, no line could be read, every draw in "
          "conflict, a store that cannot be written or is damaged) or stdout could "
          "not be written, with one line on stderr naming the culprit.",
      .example = "numsieve-cli history import draws.txt --lottery 3d",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
