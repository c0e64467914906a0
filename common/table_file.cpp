/*
 * Cuts tab-separated text into a Table, writes a Table as CSV bytes, and picks the file format
 * from a path's suffix.
 */
#include "common/table_file.h"

namespace numsieve {
namespace {

// Besides the characters that have a meaning in CSV, a space at either end calls for quotes, so
// that a reader that trims bare fields keeps it.
bool needs_quotes(std::string_view cell) {
  return cell.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
}

// Changes ASCII letters only and ignores the locale; the bytes of a multi-byte UTF-8 character lie
// outside A to Z and pass unchanged.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

Table table_of_text(std::string_view text, std::string name) {
  Table t{std::move(name), {}};
  std::size_t start = 0;
  // "a\tb\n\nc" gives the rows {a, b}, {} and {c}. After a final line break start equals the size,
  // so the loop ends without another row.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string>& row = t.rows.emplace_back();
    // A tab always opens another cell, even at the end of a line: "a\t" gives "a" and an empty
    // cell.
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      row.emplace_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    // An empty line is a row of no cells (a gap between two tables).
    if (row.size() == 1 && row.front().empty()) row.clear();
    start = end + 1;
  }
  return t;
}

bool whole_number_cell(std::string_view cell) {
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  // The sign is already gone, so 15 counts digits alone. A double holds every whole number of that
  // length exactly.
  if (cell.empty() || cell.size() > 15) return false;
  if (cell.size() > 1 && cell.front() == '0') return false;
  for (char c : cell)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string csv_bytes(const Table& table) {
  // The byte-order mark is written even when the table has no rows.
  std::string out = "\xEF\xBB\xBF";
  for (const auto& row : table.rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ',';
      const std::string& cell = row[i];
      if (!needs_quotes(cell)) {
        out += cell;
        continue;
      }
      out += '"';
      for (char c : cell) {
        // A quote inside a quoted cell is doubled: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
      }
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

TableFormat table_format_of(const std::filesystem::path& path) {
  const std::string suffix = lower(path.extension().string());
  if (suffix == ".csv") return TableFormat::csv;
  if (suffix == ".xlsx") return TableFormat::xlsx;
  return TableFormat::gbk_text;
}

}  // namespace numsieve
