/*
 * Words an encoding failure in English and in Chinese, wraps it as an Error, and checks whether
 * bytes are well-formed UTF-8. encoding_error goes through problem_error, which takes the English
 * words at once as the message and keeps the problem, so the Chinese ones are made only when asked
 * for. The UTF-8 check converts nothing and gives no position: it walks forward one character at a
 * time and stops at the first bad one.
 */
#include "common/gbk.h"

#include <cstdio>

namespace numsieve {

std::string english(const EncodingProblem& p) {
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", p.byte);
  const std::string at = "byte " + std::to_string(p.offset) + " (" + byte + "): ";
  switch (p.fault) {
    case EncodingFault::no_converter:
      return p.to_gbk ? "the C library cannot convert UTF-8 to GBK"
                      : "the C library cannot convert GBK to UTF-8";
    case EncodingFault::not_a_character:
      return at + (p.to_gbk ? "not a character GBK can hold" : "not a character of GBK");
    case EncodingFault::ends_inside:
      return at + "the text ends inside a " + (p.to_gbk ? "UTF-8" : "GBK") + " character";
    case EncodingFault::not_utf8: return "the text is not valid UTF-8";
  }
  return {};
}

std::string chinese(const EncodingProblem& p) {
  // Four characters and the terminator, as in "0xA3", fit in the 8 bytes.
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", p.byte);
  // The offset counts from 0; a reader counts the first byte as the 1st.
  const std::string at = "第 " + std::to_string(p.offset + 1) + " 个字节（" + byte + "）";
  switch (p.fault) {
    case EncodingFault::no_converter: return "系统缺少 GBK 文字转换";
    case EncodingFault::not_a_character:
      return p.to_gbk ? "文字中有 GBK 无法表示的字符（" + at + "）" : at + "不是 GBK 文字";
    case EncodingFault::ends_inside: return "文字在一个字符中间结束（" + at + "）";
    case EncodingFault::not_utf8: return "文字不是有效的 UTF-8";
  }
  return {};
}

Error encoding_error(EncodingProblem p) { return problem_error(ErrorCode::encoding, p); }

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong ASCII, so
    // none of them is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // no overlong forms
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    // Must come before p[i + 1] is read: a three-byte lead with only two bytes left gives i + 3 >
    // n.
    if (i + len > n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += len;
  }
  return true;
}

}  // namespace numsieve
