/*
 * Saves the whole ledger to a file whose format follows from its name. The bets are read from the
 * store once, rendered in one of three formats and written, and a single check after the switch
 * covers the write of whichever format was chosen. CSV and XLSX are both built from the text that
 * the list command prints, so a change to that text's layout reaches them as well.
 */
#include "cli/ledger_export_command.h"

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "common/atomic_file.h"
#include "common/table_file.h"
#include "common/xlsx_file.h"
#include "history/ledger_text.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--out", "--db"};

constexpr std::string_view kDetails =
    R"(Writes the 投注记录 (the table ledger list prints) to FILE: FILE.csv as CSV
(UTF-8 with a byte-order mark, as spreadsheet programs open it), FILE.xlsx
as an Excel workbook (whole numbers as numbers, "007" as text), any other
name as the GBK text the page saves (CR LF). The file is written beside
and renamed over: a failure leaves an old one as it was. A store that does
not exist is refused and not created.

--out FILE      The file to write. Required.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string name = "ledger export: ";
  if (!args.positional.empty())
    return refuse(err, name + "unexpected argument \"" + args.positional[0] + "\"");
  // value() gives a null pointer when the option is absent. An empty value, as in --out "", is
  // refused too, since it names no file.
  const std::string* file = args.value("--out");
  if (!file || file->empty()) return refuse(err, name + "--out FILE is required");
  auto path = store_path_option(args);
  if (!path) return refuse(err, name + path.error().message);
  // Opened for reading, so a missing store is refused instead of being created and exported as an
  // empty ledger.
  auto store = open_store(*path, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  auto bets = (*store)->bets();
  if (!bets) return refuse(err, bets.error().message);
  const std::filesystem::path target = *file;
  // Starts as success and is overwritten by the chosen format; a new case must assign it or
  // return, or a failure would be reported as a written file.
  Result<Done> written = Done{};
  // bets.csv takes the first case, bets.xlsx the second, and a name such as bets.txt the last,
  // which is the fallback for other names.
  switch (table_format_of(target)) {
    case TableFormat::csv:
      // The table is rendered in memory first and then replaces the target in one go, so an
      // interrupted write does not leave half a table under that name.
      written = write_file_atomically(
          target, csv_bytes(table_of_text(history::ledger_text(*bets), "投注记录")));
      break;
    case TableFormat::xlsx:
      written = write_xlsx(target, table_of_text(history::ledger_text(*bets), "投注记录"));
      break;
    // The conversion to GBK can fail on its own, before any writing; returning here leaves an
    // existing file as it was. The braces give bytes a scope of its own within the switch.
    case TableFormat::gbk_text: {
      auto bytes = history::ledger_file(*bets);
      if (!bytes) return refuse(err, bytes.error().message);
      written = write_file_atomically(target, *bytes);
    }
  }
  if (!written) return refuse(err, written.error().message);
  // The count is that of the bets exported, open ones included, not the number of lines in the
  // file.
  out += "投注记录 " + std::to_string(bets->size()) + " 笔已写入 " + target.string() + "\n";
  return 0;
}

}  // namespace

const CommandSpec& ledger_export_command() {
  static const CommandSpec spec{
      .name = "ledger export",
      .summary = "投注记录: save the table as CSV, XLSX or GBK text",
      .usage = "--out FILE.csv|FILE.xlsx|FILE.txt [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the file was written; 2 bad input, a store that does not exist or cannot be "
          "read, a file that cannot be written (the XLSX library missing, a full disk), or "
          "stdout could not be written: one line on stderr names the culprit.",
      .example = "numsieve-cli ledger export --out bets.xlsx",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
