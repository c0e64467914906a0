#pragma once
// The program's own version text: shown in the title line and the welcome
// window, written into saved reports, and compared with the newest published
// version (byte by byte, an empty text being the smallest).

#include <string_view>

namespace numsieve {

inline constexpr std::string_view kCurrentVersion = "V3.63";

}  // namespace numsieve
