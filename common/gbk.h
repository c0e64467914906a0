#pragma once
// Conversions between the program's inner texts (UTF-8) and GBK, the encoding
// of every file the program writes for users. Built on the C library's iconv.
// Conversions are strict: a character GBK cannot hold, or a byte sequence that
// is not valid in the source encoding, is an error naming its byte offset;
// nothing is silently replaced.

#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve {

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
