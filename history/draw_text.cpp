#include "history/draw_text.h"

#include <cstdio>

#include "common/file_bytes.h"
#include "common/gbk.h"
#include "common/utf8_path.h"
#include "history/history_problem.h"
#include "history/text_join.h"
#include "results/import.h"

namespace numsieve::history {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The hyphen, slash and dot are left out on purpose of the splitting: "2026-12-05" and "1-2-3"
// must each stay one field.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }
// An empty text is not a number, which also turns down a date with a missing part, such as
// "2026--05".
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
  // A run of separators counts as one, so an empty column vanishes and the columns after it move
  // up.
  skip_separators(line, pos);
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t end = line.find('"', pos + 1);
    // A quote that is never closed takes the rest of the line as its field.
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    std::string_view f = line.substr(pos + 1, stop - pos - 1);
    pos = end == std::string_view::npos ? line.size() : end + 1;
    return f;
  }
  const std::size_t start = pos;
  while (pos < line.size() && !is_separator(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// The caller must have checked that s holds digits only. The callers pass at most four of them, so
// the value cannot overflow.
int to_int(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // By this rule 2000 is a leap year and 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The caller treats the two failures differently: not_a_date means the field may already be the
// number, while invalid rejects the line.
enum class DateRead { not_a_date, valid, invalid };

// "2026-12-05", "2026/12/5", "2026.12.05" or "20261205".
DateRead read_date(std::string_view f, std::string& out) {
  std::string_view y, m, d;
  // Eight digits are always taken as a date, so "20261305" is an invalid date and is not tried as
  // anything else.
  if (f.size() == 8 && all_digits(f)) {
    y = f.substr(0, 4);
    m = f.substr(4, 2);
    d = f.substr(6, 2);
  } else {
    const std::size_t a = f.find_first_of("-/.");
    // Only four digits followed by a separator look like a date. In "1-2-3" the first hyphen is at
    // index 1, so the field is left for the number.
    if (a != 4 || !all_digits(f.substr(0, 4))) return DateRead::not_a_date;
    const char sep = f[a];
    // The second separator must be the same as the first: "2026-12/05" is invalid.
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
  // Padding gives every accepted spelling one stored form, so "2026/12/5" becomes "2026-12-05".
  // out is untouched unless the date is valid.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  out = buf;
  return DateRead::valid;
}

// Trailing separators go first, so that the closing quote in a text like "1,2,3", with a comma
// after it is the last character and the pair can be removed. Spaces inside the quotes go last.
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
    // Spaces around a comma or hyphen belong to it, so "1 , 2 , 3" has the kind ','. For any other
    // character, as in "1x2", i stays on it and the next turn rejects it as no digit.
    char sep = ' ';
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == ',' || s[i] == '-')) {
      sep = s[i++];
      while (i < s.size() && s[i] == ' ') ++i;
    }
    // Mixed spellings such as "1 2,3" are refused, since they may be two columns and not one
    // number.
    if (kind != 0 && sep != kind) return false;
    kind = sep;
    if (i == s.size()) return false;  // a separator at the end
  }
  if (count != 3) return false;
  number = digits[0] * 100 + digits[1] * 10 + digits[2];
  return true;
}

Error reason(LineFault fault) { return line_error({fault}); }

// Full-width digits and separators, as Chinese input methods and lottery
// sites write them, in their ASCII form: ０-９ ， ； － ． ／ ： and the
// ideographic space.
std::string fold_full_width(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // These characters are three bytes in UTF-8, starting EF BC. The digit ３ ends in 0x93, and
    // 0x93 - 0x90 gives 3. The length test keeps a sequence cut off at the end of the line from
    // being read past.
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
      // A character not in the list is copied byte by byte below and so stays intact. Here i moves
      // by 2 and the loop adds the third step.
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
  // Without a column separator in the line, extra text after the number is an error and not a
  // further column, so "2026338 123 456" is rejected.
  if (line.find_first_of(",\t;") == std::string_view::npos) return false;
  const std::string_view first = next_field(line, pos);
  // In "2026338,1,2,3,500" the first field "1" is no number by itself, so the next two fields are
  // read as well and give 123.
  if (read_number(first, number)) return true;
  const std::string_view second = next_field(line, pos);
  const std::string_view third = next_field(line, pos);
  // next_field returns an empty view at the end of the line, so the sizes must be tested before
  // the first characters are used.
  if (first.size() != 1 || second.size() != 1 || third.size() != 1) return false;
  if (!is_digit(first[0]) || !is_digit(second[0]) || !is_digit(third[0])) return false;
  number = (first[0] - '0') * 100 + (second[0] - '0') * 10 + (third[0] - '0');
  return true;
}

// One field of a single digit, as the archives write each digit of a draw.
bool single_digit(std::string_view f, int& digit) {
  if (f.size() != 1 || !is_digit(f[0])) return false;
  digit = f[0] - '0';
  return true;
}

// Three fields of one digit each, starting at `pos` (moved past them).
bool three_digit_fields(std::string_view line, std::size_t& pos, int& number) {
  int d[3];
  for (int& digit : d)
    if (!single_digit(next_field(line, pos), digit)) return false;
  number = d[0] * 100 + d[1] * 10 + d[2];
  return true;
}

// The archives' layout: the number as three fields of one digit each, then
// (when three more such fields follow) the 试机号, then columns that are not
// looked at (机号, 球号, sales): "4 0 9 9 0 3 1 1 106919648". Fields are
// separated as the rest of the line is (spaces, tabs, commas, semicolons).
bool read_digit_fields(std::string_view line, std::size_t pos, bool read_test, Draw& d) {
  if (!three_digit_fields(line, pos, d.number)) return false;
  int test = kNoTestNumber;
  if (read_test && three_digit_fields(line, pos, test)) d.test_number = test;
  return true;
}

LineProblem number_reason(std::string_view s) {
  int digits = 0;
  bool other = false;
  for (char c : s) {
    if (is_digit(c))
      ++digits;
    else if (c != ' ' && c != ',' && c != '-')
      other = true;
  }
  if (other) return {LineFault::not_digits};
  if (digits != 3) return {LineFault::digit_count, {}, digits};
  return {LineFault::unknown_shape};
}

bool names_column(std::string_view line, std::string_view word) {
  return line.find(word) != std::string_view::npos;
}

// A line of column names ("期号 日期 开奖号", "期号,开奖日期,百位,十位,个位"):
// it names the issue, date or number column and does not start with an
// issue. Archives repeat it (a page or a year at a time), so it is taken
// wherever it stands.
bool names_columns(std::string_view line) {
  std::size_t pos = 0;
  if (all_digits(next_field(line, pos))) return false;
  for (std::string_view word : {"期号", "期数", "开奖", "日期", "试机"})
    if (names_column(line, word)) return true;
  return false;
}

// The first line is a header too when it holds no digit at all (a title).
bool is_first_line_header(std::string_view line) {
  if (names_columns(line)) return true;
  for (char c : line)
    if (is_digit(c)) return false;
  return true;
}

}  // namespace

Result<Draw> parse_draw_line(std::string_view original) { return parse_draw_line(original, true); }

Result<Draw> parse_draw_line(std::string_view original, bool read_test_number) {
  const std::string folded = fold_full_width(original);
  const std::string_view line = folded;
  std::size_t pos = 0;
  const std::string_view issue = next_field(line, pos);
  if (issue.empty()) return reason(LineFault::empty);
  if (!all_digits(issue)) return reason(LineFault::no_issue);
  if (issue.size() < 5 || issue.size() > 9) return reason(LineFault::issue_length);

  Draw d;
  d.issue = std::stoll(std::string(issue));
  std::size_t after_issue = pos;
  const std::string_view second = next_field(line, pos);
  switch (read_date(second, d.date)) {
    case DateRead::valid: after_issue = pos; break;
    case DateRead::invalid: return line_error({LineFault::bad_date, std::string(second)});
    case DateRead::not_a_date: break;
  }
  skip_separators(line, after_issue);
  const std::string_view rest = trim_number_part(line.substr(after_issue));
  if (rest.empty()) return reason(LineFault::no_number);
  if (read_number(rest, d.number) || read_digit_fields(line, after_issue, read_test_number, d) ||
      read_number_column(line, after_issue, d.number))
    return d;
  return line_error(number_reason(rest));
}

Result<Draw> read_typed_draw(const TypedDraw& typed) {
  const std::string date = fold_full_width(typed.date);
  std::string normal;
  if (date.find_first_not_of(' ') != std::string::npos &&
      read_date(trim_number_part(date), normal) != DateRead::valid)
    return line_error({LineFault::bad_date, std::string(trim_number_part(date))});
  auto d = parse_draw_line(join(typed.issue, " ", normal, " ", typed.number), false);
  if (!d) return d;
  const std::string test = fold_full_width(typed.test_number);
  const std::string_view t = trim_number_part(test);
  if (!t.empty() && !read_number(t, d->test_number)) return reason(LineFault::bad_test_number);
  return d;
}

ParsedDraws parse_draw_text(std::string_view text) {
  ParsedDraws out;
  bool first = true;
  // The 试机号 is read where three more digits follow the number, unless a
  // header names the columns and none of them is the 试机号 (then the digits
  // after the number are something else: 和值, 跨度, ...).
  bool read_test = true;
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
    const std::string folded = fold_full_width(line);
    const bool header = first ? is_first_line_header(folded) : names_columns(folded);
    first = false;
    if (header) {
      if (names_columns(folded)) read_test = names_column(folded, "试机");
      continue;
    }
    auto draw = parse_draw_line(line, read_test);
    if (draw)
      out.draws.push_back(std::move(draw).value());
    else
      out.rejected.push_back({line_no, draw.error().chinese(), std::string(line)});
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
  HistoryProblem p{HistoryFault::not_text};
  p.encoding = encoding_of(gbk.error());
  return history_error(std::move(p));
}

Result<ParsedDraws> read_draw_file(const std::string& path) {
  auto bytes = read_file_bytes(path_from_utf8(path), kMaxDrawFileBytes);
  if (!bytes) return bytes.error();
  auto text = decode_draw_bytes(*bytes);
  if (!text) {
    const auto* not_text = text.error().problem_as<HistoryProblem>();
    HistoryProblem p = not_text ? *not_text : HistoryProblem{};
    p.path = path;
    return history_error(std::move(p));
  }
  return parse_draw_text(*text);
}

}  // namespace numsieve::history
