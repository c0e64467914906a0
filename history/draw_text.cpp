#include "history/draw_text.h"

#include <cstdio>

#include "common/file_bytes.h"
#include "common/gbk.h"
#include "common/utf8_path.h"
#include "results/import.h"

namespace numsieve::history {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_digit(c)) return false;
  return true;
}

void skip_separators(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && is_separator(line[pos])) ++pos;
}

// The next field: a quoted field whole (without its quotes), otherwise the
// run of characters up to the next separator.
std::string_view next_field(std::string_view line, std::size_t& pos) {
  skip_separators(line, pos);
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t end = line.find('"', pos + 1);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    std::string_view f = line.substr(pos + 1, stop - pos - 1);
    pos = end == std::string_view::npos ? line.size() : end + 1;
    return f;
  }
  const std::size_t start = pos;
  while (pos < line.size() && !is_separator(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

int to_int(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

enum class DateRead { not_a_date, valid, invalid };

// "2026-12-05", "2026/12/5", "2026.12.05" or "20261205".
DateRead read_date(std::string_view f, std::string& out) {
  std::string_view y, m, d;
  if (f.size() == 8 && all_digits(f)) {
    y = f.substr(0, 4);
    m = f.substr(4, 2);
    d = f.substr(6, 2);
  } else {
    const std::size_t a = f.find_first_of("-/.");
    if (a != 4 || !all_digits(f.substr(0, 4))) return DateRead::not_a_date;
    const char sep = f[a];
    const std::size_t b = f.find(sep, a + 1);
    if (b == std::string_view::npos) return DateRead::invalid;
    y = f.substr(0, 4);
    m = f.substr(a + 1, b - a - 1);
    d = f.substr(b + 1);
    if (!all_digits(m) || !all_digits(d) || m.size() > 2 || d.size() > 2) return DateRead::invalid;
  }
  const int year = to_int(y), month = to_int(m), day = to_int(d);
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
    return DateRead::invalid;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  out = buf;
  return DateRead::valid;
}

std::string_view trim_number_part(std::string_view s) {
  while (!s.empty() && is_separator(s.back())) s.remove_suffix(1);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "123", or three single digits joined by one kind of separator: spaces
// ("1 2 3"), a comma or a hyphen (either with spaces around it).
bool read_number(std::string_view s, int& number) {
  if (s.size() == 3 && all_digits(s)) {
    number = to_int(s);
    return true;
  }
  int digits[3];
  int count = 0;
  char kind = 0;  // ' ', ',' or '-' between the digits
  std::size_t i = 0;
  while (i < s.size()) {
    if (!is_digit(s[i])) return false;
    if (count == 3) return false;
    digits[count++] = s[i++] - '0';
    if (i < s.size() && is_digit(s[i])) return false;  // "12 3"
    if (i == s.size()) break;
    char sep = ' ';
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == ',' || s[i] == '-')) {
      sep = s[i++];
      while (i < s.size() && s[i] == ' ') ++i;
    }
    if (kind != 0 && sep != kind) return false;
    kind = sep;
    if (i == s.size()) return false;  // a separator at the end
  }
  if (count != 3) return false;
  number = digits[0] * 100 + digits[1] * 10 + digits[2];
  return true;
}

Error reason(std::string text) { return Error{ErrorCode::input, std::move(text)}; }

// Full-width digits and separators, as Chinese input methods and lottery
// sites write them, in their ASCII form: ０-９ ， ； － ． ／ ： and the
// ideographic space.
std::string fold_full_width(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == 0xEF && i + 2 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0xBC) {
      const auto t = static_cast<unsigned char>(line[i + 2]);
      char ascii = 0;
      if (t >= 0x90 && t <= 0x99)
        ascii = char('0' + (t - 0x90));
      else if (t == 0x8C)
        ascii = ',';
      else if (t == 0x9B)
        ascii = ';';
      else if (t == 0x8D)
        ascii = '-';
      else if (t == 0x8E)
        ascii = '.';
      else if (t == 0x8F)
        ascii = '/';
      else if (t == 0x9A)
        ascii = ':';
      if (ascii != 0) {
        out += ascii;
        i += 2;
        continue;
      }
    }
    if (c == 0xE3 && i + 2 < line.size() && line[i + 1] == '\x80' && line[i + 2] == '\x80') {
      out += ' ';
      i += 2;
      continue;
    }
    out += char(c);
  }
  return out;
}

// A line of columns (a comma, tab or semicolon between fields) may carry more
// columns after the number (sales, prize pool, the test number): the number
// is the first column after the issue and date, written whole ("123",
// "1-2-3", a quoted "1,2,3") or as three columns of one digit each; what
// follows is not looked at.
bool read_number_column(std::string_view line, std::size_t pos, int& number) {
  if (line.find_first_of(",\t;") == std::string_view::npos) return false;
  const std::string_view first = next_field(line, pos);
  if (read_number(first, number)) return true;
  const std::string_view second = next_field(line, pos);
  const std::string_view third = next_field(line, pos);
  if (first.size() != 1 || second.size() != 1 || third.size() != 1) return false;
  if (!is_digit(first[0]) || !is_digit(second[0]) || !is_digit(third[0])) return false;
  number = (first[0] - '0') * 100 + (second[0] - '0') * 10 + (third[0] - '0');
  return true;
}

std::string number_reason(std::string_view s) {
  int digits = 0;
  bool other = false;
  for (char c : s) {
    if (is_digit(c))
      ++digits;
    else if (c != ' ' && c != ',' && c != '-')
      other = true;
  }
  if (other) return "开奖号码含有数字以外的字符";
  if (digits != 3) return "开奖号码应为三个数字，这里有 " + std::to_string(digits) + " 个";
  return "开奖号码写法无法识别（可写成 123、1 2 3、1,2,3 或 1-2-3）";
}

bool is_header(std::string_view line) {
  if (line.find("期号") != std::string_view::npos || line.find("期数") != std::string_view::npos)
    return true;
  for (char c : line)
    if (is_digit(c)) return false;
  return true;
}

}  // namespace

Result<Draw> parse_draw_line(std::string_view original) {
  const std::string folded = fold_full_width(original);
  const std::string_view line = folded;
  std::size_t pos = 0;
  const std::string_view issue = next_field(line, pos);
  if (issue.empty()) return reason("空行");
  if (!all_digits(issue)) return reason("行首没有期号");
  if (issue.size() < 5 || issue.size() > 9) return reason("期号应为 5 到 9 位数字");

  Draw d;
  d.issue = std::stoll(std::string(issue));
  std::size_t after_issue = pos;
  const std::string_view second = next_field(line, pos);
  switch (read_date(second, d.date)) {
    case DateRead::valid: after_issue = pos; break;
    case DateRead::invalid: return reason("日期无效：" + std::string(second));
    case DateRead::not_a_date: break;
  }
  skip_separators(line, after_issue);
  const std::string_view rest = trim_number_part(line.substr(after_issue));
  if (rest.empty()) return reason("缺少开奖号码");
  if (read_number(rest, d.number) || read_number_column(line, after_issue, d.number)) return d;
  return reason(number_reason(rest));
}

ParsedDraws parse_draw_text(std::string_view text) {
  ParsedDraws out;
  bool first = true;
  int line_no = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // A line ends at CR LF, LF or a lone CR (old Mac files, some sites'
    // exports).
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++line_no;
    start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);

    std::size_t p = 0;
    skip_separators(line, p);
    if (p == line.size() || line[p] == '#') continue;
    if (first) {
      first = false;
      if (is_header(fold_full_width(line))) continue;
    }
    auto draw = parse_draw_line(line);
    if (draw)
      out.draws.push_back(std::move(draw).value());
    else
      out.rejected.push_back({line_no, draw.error().message, std::string(line)});
  }
  return out;
}

Result<std::string> decode_draw_bytes(std::string_view bytes) {
  const std::string_view text = results::cut_at_stop_byte(bytes);
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // Valid UTF-8 is taken as UTF-8 before GBK is tried: a UTF-8 file's
  // Chinese header also reads as (nonsense) GBK more often than not.
  if (is_valid_utf8(text))
    return std::string(text.starts_with(bom) ? text.substr(bom.size()) : text);
  auto gbk = gbk_to_utf8(text);
  if (gbk) return gbk;
  return Error{ErrorCode::encoding, "既不是 UTF-8 也不是 GBK 文本（" + gbk.error().message + "）"};
}

Result<ParsedDraws> read_draw_file(const std::string& path) {
  auto bytes = read_file_bytes(path_from_utf8(path), kMaxDrawFileBytes);
  if (!bytes) return bytes.error();
  auto text = decode_draw_bytes(*bytes);
  if (!text) return Error{ErrorCode::encoding, path + ": " + text.error().message};
  return parse_draw_text(*text);
}

}  // namespace numsieve::history
