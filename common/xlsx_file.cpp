// libxlsxwriter 1.1, opened on first use (common/run_time_library.h); only
// its header is needed to build.
#include "common/xlsx_file.h"

#include <xlsxwriter.h>

#include <cstdlib>

#include "common/atomic_file.h"
#include "common/run_time_library.h"
#include "common/utf8_path.h"

namespace numsieve {
namespace {

// The libxlsxwriter calls used here, as pointers. decltype takes each signature from the header
// without linking to the library.
struct XlsxFunctions {
  decltype(&::workbook_new) workbook_new;
  decltype(&::workbook_add_worksheet) add_worksheet;
  decltype(&::worksheet_write_string) write_string;
  decltype(&::worksheet_write_number) write_number;
  decltype(&::workbook_close) close;
  decltype(&::lxw_strerror) strerror;
};

// f refers into l, so each bind fills the table that is returned. The error is read after the last
// bind.
FunctionTable<XlsxFunctions> load() {
  FunctionTable<XlsxFunctions> l;
  RunTimeLibrary library("libxlsxwriter.so.4");
  XlsxFunctions& f = l.functions;
  library.bind("workbook_new", f.workbook_new);
  library.bind("workbook_add_worksheet", f.add_worksheet);
  library.bind("worksheet_write_string", f.write_string);
  library.bind("worksheet_write_number", f.write_number);
  library.bind("workbook_close", f.close);
  library.bind("lxw_strerror", f.strerror);
  l.error = library.error();
  return l;
}

const FunctionTable<XlsxFunctions>& loaded() { return load_once<XlsxFunctions, load>(); }

// Only a table too large counts as bad input; the other faults are I/O. The code is worked out
// before p is moved from.
Error xlsx_error(XlsxProblem p) {
  const ErrorCode code = p.fault == XlsxFault::too_large ? ErrorCode::input : ErrorCode::io;
  return problem_error(code, std::move(p));
}

// Callers pass the destination path, not the temporary one, so the message names the file the user
// chose. A null text becomes "", since a std::string cannot be built from null.
Error failed(const XlsxFunctions& f, const std::filesystem::path& path, lxw_error code) {
  const char* words = f.strerror(code);
  return xlsx_error({XlsxFault::library_failed, path.string(), words ? words : "", int(code)});
}

// A sheet's name: at most 31 characters, none of []:*?/\.
std::string sheet_name(const std::string& name) {
  std::string out;
  std::size_t characters = 0;
  // i steps through bytes while characters counts whole UTF-8 sequences, so 31 Chinese characters
  // keep all their 93 bytes and the cut never splits one.
  for (std::size_t i = 0; i < name.size() && characters < 31; ++characters) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The lead byte tells the length: 0xE8 is at least 0xE0 but below 0xF0, so 3 bytes.
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const std::string_view piece = std::string_view(name).substr(i, len);
    // The forbidden characters are all ASCII, so testing the first byte is enough: "a/b" becomes
    // "a_b".
    out += std::string_view("[]:*?/\\").find(name[i]) == std::string_view::npos ? piece : "_";
    i += len;
  }
  return out.empty() ? "Sheet1" : out;
}

}  // namespace

std::string english(const XlsxProblem& p) {
  switch (p.fault) {
    case XlsxFault::library_missing:
      return "cannot write " + p.path + ": the XLSX library (libxlsxwriter.so.4) cannot be loaded";
    case XlsxFault::library_failed:
      return "cannot write " + p.path + ": libxlsxwriter: " + p.detail + " (error " +
             std::to_string(p.code) + ")";
    case XlsxFault::too_large:
      return "cannot write " + p.path + ": " + std::to_string(p.rows) +
             " rows are more than a sheet holds (" + std::to_string(kXlsxMostRows) + ")";
  }
  return {};
}

std::string chinese(const XlsxProblem& p) {
  switch (p.fault) {
    case XlsxFault::library_missing: return "无法保存表格“" + p.path + "”：" + p.detail + "。";
    // Leaves out the library's English words and keeps only its error number.
    case XlsxFault::library_failed:
      return "无法保存表格“" + p.path + "”：写电子表格的程序库出错（错误 " +
             std::to_string(p.code) + "）。";
    case XlsxFault::too_large:
      return "无法保存表格“" + p.path + "”：表格有 " + std::to_string(p.rows) +
             " 行，超过电子表格一页最多的 " + std::to_string(kXlsxMostRows) + " 行。";
  }
  return {};
}

const std::string& load_xlsx_library() { return loaded().error; }

Result<Done> write_xlsx(const std::filesystem::path& path, const Table& table) {
  // Checked before the library is loaded or a file is touched. Exactly 1048576 rows still pass;
  // one more is refused.
  if (table.rows.size() > kXlsxMostRows)
    return xlsx_error({XlsxFault::too_large, path.string(), {}, 0, table.rows.size()});
  const FunctionTable<XlsxFunctions>& lib = loaded();
  if (!lib.usable()) return xlsx_error({XlsxFault::library_missing, path.string(), lib.error});
  const XlsxFunctions& f = lib.functions;
  // The callback writes to temp; its errors still name path.
  return replace_file_with(path, [&](const std::filesystem::path& temp) -> Result<Done> {
    lxw_workbook* book = f.workbook_new(utf8_of(temp).c_str());
    if (!book) return failed(f, path, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet* sheet = f.add_worksheet(book, sheet_name(table.name).c_str());
    // A missing sheet is recorded as an error instead of returning here, so the book still reaches
    // close below.
    lxw_error first = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The first failing cell ends both loops, and its error is kept in first.
    for (std::size_t r = 0; sheet && r < table.rows.size() && first == LXW_NO_ERROR; ++r)
      for (std::size_t c = 0; c < table.rows[r].size() && first == LXW_NO_ERROR; ++c) {
        const std::string& cell = table.rows[r][c];
        // Skipping a cell moves nothing, as positions come from r and c.
        if (cell.empty()) continue;
        first = whole_number_cell(cell)
                    ? f.write_number(sheet, lxw_row_t(r), lxw_col_t(c),
                                     std::strtod(cell.c_str(), nullptr), nullptr)
                    : f.write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.c_str(), nullptr);
      }
    // The workbook is closed (and its memory given back) whatever happened.
    const lxw_error closed = f.close(book);
    // A cell's error is reported ahead of one from closing, because it happened earlier.
    if (first != LXW_NO_ERROR) return failed(f, path, first);
    if (closed != LXW_NO_ERROR) return failed(f, path, closed);
    return Done{};
  });
}

}  // namespace numsieve
