#pragma once
// Paths and the program's UTF-8 texts. Inside, every text is UTF-8; a path
// made from a narrow string reads it in the C library's code page, which on
// Windows is not UTF-8 (a Chinese file name would come out as other
// characters). A path made from a text of the program, or a path shown in
// one, goes through these two instead: the same bytes on Linux, the right
// characters on Windows.

#include <filesystem>
#include <string>
#include <string_view>

namespace numsieve {

inline std::filesystem::path path_from_utf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string utf8_of(const std::filesystem::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace numsieve
