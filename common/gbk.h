#pragma once
// Conversions between the program's inner texts (UTF-8) and GBK, the encoding
// of every file the program writes for users. Built on the C library's iconv
// (gbk_posix.cpp) or, on Windows, on the system's code page 936 held to
// exactly what iconv's GBK accepts (gbk_windows.cpp).
// Conversions are strict: a character GBK cannot hold, or a byte sequence that
// is not valid in the source encoding, is an error naming its byte offset;
// nothing is silently replaced.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve {

// Why a conversion failed, as a value, worded for the command line and the
// window.
enum class EncodingFault {
  no_converter,     // the C library offers no such conversion
  not_a_character,  // at `offset`: a character GBK cannot hold, or bytes that are no GBK
  ends_inside,      // at `offset`: the text ends inside a multi-byte character
  not_utf8,         // the UTF-8 to convert is not valid UTF-8
};
struct EncodingProblem {
  EncodingFault fault = EncodingFault::not_a_character;
  bool to_gbk = true;      // UTF-8 -> GBK (false: GBK -> UTF-8)
  std::size_t offset = 0;  // 0-based, in the text converted
  unsigned char byte = 0;  // the byte there
};
std::string english(const EncodingProblem& p);  // "byte 5 (0xA3): not a character GBK can hold"
std::string chinese(const EncodingProblem& p);
Error encoding_error(EncodingProblem p);

// UTF-8 text -> GBK bytes. Fails (ErrorCode::encoding) on invalid UTF-8 or on
// a character outside GBK (an emoji, for example).
Result<std::string> utf8_to_gbk(std::string_view utf8);

// GBK bytes -> UTF-8 text. Fails (ErrorCode::encoding) on a byte sequence that
// is not GBK (a lone lead byte, a trail byte out of range, an unmapped pair).
Result<std::string> gbk_to_utf8(std::string_view gbk);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace numsieve
