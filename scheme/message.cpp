#include "scheme/message.h"

#include <cstdio>

namespace numsieve::scheme {
namespace {

// Length of the well-formed UTF-8 character at the start of `s`, 0 when the
// bytes there are not one (same rules as is_valid_utf8: no overlong forms,
// no surrogates, nothing above U+10FFFF).
std::size_t utf8_length(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  std::size_t len;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  const auto second = static_cast<unsigned char>(s[1]);
  if (second < lo || second > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
  return len;
}

std::string escape_byte(unsigned char c) {
  switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      return buf;
    }
  }
}

}  // namespace

std::string printable_excerpt(std::string_view text, std::size_t max_bytes) {
  constexpr std::string_view ellipsis = "...";
  std::string out;
  std::size_t keep = 0;  // where a cut goes: the longest prefix that leaves room for the mark
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::string escaped;
    std::string_view piece;
    std::size_t used = 1;
    if (c < 0x20 || c == 0x7F) {
      escaped = escape_byte(c);
      piece = escaped;
    } else if (c < 0x80) {
      piece = text.substr(i, 1);
    } else if (const std::size_t len = utf8_length(text.substr(i)); len > 0) {
      piece = text.substr(i, len);
      used = len;
    } else {
      escaped = escape_byte(c);
      piece = escaped;
    }
    if (out.size() + piece.size() > max_bytes) {
      out.resize(keep);
      out += ellipsis;
      return out;
    }
    out += piece;
    i += used;
    if (out.size() + ellipsis.size() <= max_bytes) keep = out.size();
  }
  return out;
}

}  // namespace numsieve::scheme
