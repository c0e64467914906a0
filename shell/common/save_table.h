#pragma once
// Saving a table a page shows (backtest, 对奖, 走势图, 投注记录): the tables'
// own save dialog, a question before an old file is replaced, the bytes made
// only once a path is chosen, written beside and renamed over (a failure
// leaves the old file as it was), and every failure said in the box titled
// `title`. The file is the GBK text of old, a CSV table or an Excel workbook
// (common/table_file.h), as the type chosen in the dialog, or a name ending
// in .csv or .xlsx, says.

#include <QString>
#include <functional>
#include <string>

#include "common/result.h"

namespace numsieve::shell {

class Dialogs;

struct SavedTable {
  // The GBK text file, CR LF (the bytes the command line prints with --encoding gbk).
  std::function<Result<std::string>()> gbk_bytes;
  // The same table as UTF-8 text, a row a line and tabs between the cells:
  // the cells of the CSV and XLSX files.
  std::function<std::string()> text;
  std::string sheet;  // the sheet's name in a workbook
};

void save_table(Dialogs& dialogs, const QString& title, const SavedTable& table);

}  // namespace numsieve::shell
