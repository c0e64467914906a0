#pragma once
// A table (common/table_file.h) written as an XLSX workbook of one sheet,
// through libxlsxwriter, which is opened when first needed
// (common/run_time_library.h): the windows start without it. Cells that
// are whole numbers (whole_number_cell) are written as numbers, every other
// cell as text, so that "007" stays "007". The workbook is written to a
// fresh file beside the one named and renamed over it (common/atomic_file.h):
// a failure leaves the old file as it was.

#include <filesystem>
#include <string>

#include "common/result.h"
#include "common/table_file.h"

namespace numsieve {

enum class XlsxFault {
  library_missing,  // detail: why libxlsxwriter could not be opened (the loader's Chinese words)
  library_failed,   // code: libxlsxwriter's error number; detail: its English words
  too_large,        // rows: the table's rows, more than a sheet holds (kXlsxMostRows)
};
struct XlsxProblem {
  XlsxFault fault = XlsxFault::library_failed;
  std::string path;
  std::string detail;
  int code = 0;
  std::size_t rows = 0;
};
std::string english(const XlsxProblem& p);
std::string chinese(const XlsxProblem& p);

// The most rows a sheet holds.
inline constexpr std::size_t kXlsxMostRows = 1048576;

// Empty when libxlsxwriter is loaded; else why not (Chinese, for the player).
const std::string& load_xlsx_library();

// Writes `table` to `path`. A failure of the library is an XlsxProblem
// (ErrorCode::io; input for a table too large), one of the file a
// StorageProblem.
Result<Done> write_xlsx(const std::filesystem::path& path, const Table& table);

}  // namespace numsieve
