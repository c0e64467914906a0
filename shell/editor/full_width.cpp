#include "shell/editor/full_width.h"

namespace numsieve::shell {
namespace {

constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kFirstFullWidth = 0xFF01;  // ！
constexpr char16_t kLastFullWidth = 0xFF5E;   // ～
constexpr char16_t kFullWidthOffset = 0xFF01 - 0x21;

bool is_full_width(char16_t c) {
  return c == kIdeographicSpace || (c >= kFirstFullWidth && c <= kLastFullWidth);
}

}  // namespace

bool has_full_width(const QString& text) {
  for (QChar c : text)
    if (is_full_width(c.unicode())) return true;
  return false;
}

QString fold_full_width(QString text) {
  if (!has_full_width(text)) return text;  // no detach of a large text
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u == kIdeographicSpace)
      c = QChar(u' ');
    else if (u >= kFirstFullWidth && u <= kLastFullWidth)
      c = QChar(static_cast<char16_t>(u - kFullWidthOffset));
  }
  return text;
}

std::string fold_full_width(std::string utf8) {
  // U+3000 is E3 80 80; U+FF01..U+FF3F are EF BC 81..BF and U+FF40..U+FF5E
  // are EF BD 80..9E. Every fold makes three bytes one, so it runs in place.
  std::size_t out = 0;
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    if (i + 2 < n && b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) {
      utf8[out++] = ' ';
      i += 3;
    } else if (i + 2 < n && b(0) == 0xEF && b(1) == 0xBC && b(2) >= 0x81 && b(2) <= 0xBF) {
      utf8[out++] = static_cast<char>(b(2) - 0x81 + 0x21);
      i += 3;
    } else if (i + 2 < n && b(0) == 0xEF && b(1) == 0xBD && b(2) >= 0x80 && b(2) <= 0x9E) {
      utf8[out++] = static_cast<char>(b(2) - 0x80 + 0x60);
      i += 3;
    } else {
      utf8[out++] = utf8[i++];
    }
  }
  utf8.resize(out);
  return utf8;
}

}  // namespace numsieve::shell
