#include "results/listed_numbers.h"

#include <bitset>
#include <string>

#include "results/keep_aside.h"

namespace numsieve::results {
namespace {

constexpr std::string_view kCountLineStart = "符合条件的";
constexpr std::string_view kMergeCountLine = "符合条件的号码    共有";
constexpr std::string_view kKeptMark = "选中：";

// U+FF10..U+FF19 are EF BC 90..99 in UTF-8. Advances `i` past the
// character; -1 for anything that is not a digit.
int digit_at(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= '0' && c <= '9') {
    ++i;
    return c - '0';
  }
  if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBC) {
    const auto d = static_cast<unsigned char>(s[i + 2]);
    if (d >= 0x90 && d <= 0x99) {
      i += 3;
      return d - 0x90;
    }
  }
  ++i;
  return -1;
}

template <typename Take>
void for_each_number(std::string_view text, Take take) {
  int group = 0, digits = 0;
  for (std::size_t i = 0; i < text.size();) {
    const int d = digit_at(text, i);
    if (d < 0) {
      group = digits = 0;
      continue;
    }
    group = group * 10 + d;
    if (++digits < 3) continue;
    take(group);
    group = digits = 0;
  }
}

// Where the last count line starts, npos when there is none.
std::size_t last_count_line(std::string_view text) {
  for (std::size_t at = text.rfind(kCountLineStart); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : text.rfind(kCountLineStart, at - 1))
    if (at == 0 || text[at - 1] == '\n') return at;
  return std::string_view::npos;
}

// The kept numbers of a merge report whose count line starts at `line`:
// the part after "选中：" of each line up to the first blank line.
std::string merge_listing(std::string_view text, std::size_t line) {
  std::string out;
  std::size_t eol = text.find('\n', line);
  while (eol != std::string_view::npos) {
    const std::size_t start = eol + 1;
    eol = text.find('\n', start);
    std::string_view piece = text.substr(start, eol == std::string_view::npos ? eol : eol - start);
    if (piece.ends_with('\r')) piece.remove_suffix(1);
    const std::size_t mark = piece.find(kKeptMark);
    if (mark == std::string_view::npos) break;  // the blank line, or the text ends
    out += piece.substr(mark + kKeptMark.size());
    out += '\n';
  }
  return out;
}

}  // namespace

std::vector<int> numbers_in_text(std::string_view text) {
  std::vector<int> out;
  for_each_number(text, [&](int n) { out.push_back(n); });
  return out;
}

ListedNumbers listed_numbers(std::string_view text) {
  ListedNumbers out;
  std::string listing;
  const std::size_t line = last_count_line(text);
  if (line != std::string_view::npos) {
    if (text.substr(line).starts_with(kMergeCountLine)) {
      out.kind = ListedKind::merge_report;
      listing = merge_listing(text, line);
    } else if (text.find("共有", line) < text.find('\n', line)) {
      out.kind = ListedKind::report;
      listing = kept_listing(text);
    }
    if (out.kind != ListedKind::numbers) text = listing;
  }
  std::bitset<1000> seen;
  for_each_number(text, [&](int n) {
    if (seen.test(std::size_t(n))) {
      ++out.repeats;
      return;
    }
    seen.set(std::size_t(n));
    out.numbers.push_back(n);
  });
  return out;
}

}  // namespace numsieve::results
