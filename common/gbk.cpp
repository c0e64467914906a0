#include "common/gbk.h"

#include <iconv.h>

#include <cerrno>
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

namespace {

// One iconv conversion descriptor per call: the descriptors carry shift state
// and are not safe to share between threads, and opening one is cheap next to
// the file operations these conversions serve.
Result<std::string> convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  const bool to_gbk = std::string_view(to) == "GBK";
  if (cd == reinterpret_cast<iconv_t>(-1))
    return encoding_error({EncodingFault::no_converter, to_gbk});

  // The output grows with what is converted: reserved at the input's size
  // (exact for ASCII, the usual content) and filled through a small buffer,
  // never a zero-filled block twice the size of a large text.
  std::string out;
  out.reserve(in.size());
  char chunk[65536];
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();

  EncodingProblem failure{EncodingFault::not_a_character, to_gbk};
  bool failed = false;
  while (src_left > 0) {
    char* dst = chunk;
    std::size_t dst_left = sizeof chunk;
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    const int err = errno;
    out.append(chunk, sizeof chunk - dst_left);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    failure.offset = in.size() - src_left;
    failure.byte = static_cast<unsigned char>(in[failure.offset]);
    // EINVAL: the input ends inside a multi-byte sequence.
    failure.fault = err == EILSEQ ? EncodingFault::not_a_character : EncodingFault::ends_inside;
    failed = true;
    break;
  }
  iconv_close(cd);
  if (failed) return encoding_error(failure);
  return out;
}

}  // namespace

Result<std::string> utf8_to_gbk(std::string_view utf8) {
  if (!is_valid_utf8(utf8)) return encoding_error({EncodingFault::not_utf8, true});
  return convert(utf8, "GBK", "UTF-8");
}

Result<std::string> gbk_to_utf8(std::string_view gbk) { return convert(gbk, "UTF-8", "GBK"); }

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
    if (i + len > n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += len;
  }
  return true;
}

}  // namespace numsieve
