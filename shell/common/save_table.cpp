/*
 * Asks where to save a table, settles its format and writes it. The dialog and the replace
 * question come first, and the table's functions are called only after both, so a cancelled save
 * makes no bytes. GBK text comes from gbk_bytes, while CSV and XLSX are both built from the cells
 * of text().
 */
#include "shell/common/save_table.h"

#include <filesystem>

#include "common/atomic_file.h"
#include "common/table_file.h"
#include "common/utf8_path.h"
#include "common/xlsx_file.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

// A name ending in .csv or .xlsx is saved so whatever type was chosen;
// otherwise the type decides.
TableFormat format_of(const Dialogs::SaveAnswer& answer) {
  // gbk_text here means that the name does not decide, so the type chosen in the dialog still
  // counts.
  const TableFormat named = table_format_of(path_from_utf8(to_utf8(answer.path)));
  if (named != TableFormat::gbk_text) return named;
  switch (static_cast<TableSaveType>(answer.type)) {
    case TableSaveType::csv: return TableFormat::csv;
    case TableSaveType::xlsx: return TableFormat::xlsx;
    case TableSaveType::gbk_text: break;
  }
  return TableFormat::gbk_text;
}

}  // namespace

void save_table(Dialogs& dialogs, const QString& title, const SavedTable& table) {
  const auto answer = dialogs.ask_save(FileKind::table_save);
  if (!answer || !may_replace(dialogs, title, answer->path)) return;
  const std::filesystem::path path = path_from_utf8(to_utf8(answer->path));
  Result<Done> written = Done{};
  switch (format_of(*answer)) {
    case TableFormat::gbk_text: {
      // A failed conversion returns before anything is written, so a file already at the path
      // keeps its contents.
      auto bytes = table.gbk_bytes();
      if (!bytes) {
        dialogs.warn(title, QStringLiteral("无法保存表格：") + failure_text(bytes.error()));
        return;
      }
      written = write_file_atomically(path, *bytes);
      break;
    }
    case TableFormat::csv:
      written = write_file_atomically(path, csv_bytes(table_of_text(table.text(), table.sheet)));
      break;
    case TableFormat::xlsx: written = write_xlsx(path, table_of_text(table.text(), table.sheet));
  }
  if (!written)
    dialogs.warn(title, QStringLiteral("保存表格失败：") + failure_text(written.error()));
}

}  // namespace numsieve::shell
