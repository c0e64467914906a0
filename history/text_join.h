#pragma once
// join(a, b, c...): the texts one after another. Building with += keeps clear
// of GCC 12's false -Wrestrict alarm on "literal" + std::string.

#include <string>
#include <string_view>

namespace numsieve::history {

template <typename... Parts>
std::string join(const Parts&... parts) {
  std::string s;
  ((s += std::string_view(parts)), ...);
  return s;
}

}  // namespace numsieve::history
