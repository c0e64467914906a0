// GBK <-> UTF-8 conversion (glibc iconv). Texts are UTF-8 inside the program;
// GBK is what the vendor's server and Windows-era files speak.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace numsieve::online {

// nullopt when the input holds a sequence that the other side cannot express
// or that is not valid in the source encoding.
std::optional<std::string> utf8_to_gbk(std::string_view utf8);
std::optional<std::string> gbk_to_utf8(std::string_view gbk);

}  // namespace numsieve::online
