#pragma once
// A table the program saves (the backtest's, the 走势图, 对奖, the 投注记录)
// as a spreadsheet program opens it, next to the GBK text of old: rows of
// cells, made from the table's own text (one row a line, one cell between
// tabs: the texts the pages save are laid out so), and written as CSV
// (UTF-8 with a byte-order mark, CR LF, fields quoted as RFC 4180 says:
// what spreadsheet programs open without asking) or as XLSX
// (common/xlsx_file.h). Which one a path gets is told by its suffix.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace numsieve {

struct Table {
  std::string name;  // the sheet's name in an XLSX file (at most 31 characters)
  std::vector<std::vector<std::string>> rows;  // UTF-8 cells
  friend bool operator==(const Table&, const Table&) = default;
};

// One row a line (LF or CR LF), one cell between tabs; the line break
// after the last line makes no row of its own.
Table table_of_text(std::string_view text, std::string name);

// True for a cell a spreadsheet should hold as a number: a whole number of
// at most 15 digits, with a sign or without, and no leading zero ("2026155",
// "-360", "+1920", "0"). "007" (a drawn number), "12.5%" and the rest stay
// text.
bool whole_number_cell(std::string_view cell);

// The CSV bytes of `table`.
std::string csv_bytes(const Table& table);

enum class TableFormat { gbk_text, csv, xlsx };
// .csv and .xlsx (in any case) by their names; anything else is the GBK text.
TableFormat table_format_of(const std::filesystem::path& path);

}  // namespace numsieve
