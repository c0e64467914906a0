// Settings of the stand-in platform, read from the environment.
#pragma once

#include <string>

namespace k32 {

enum class Setting {
  windows_dir,  // XLBR_WINDOWS_DIR: what GetWindowsDirectoryA reports
  module_path,  // XLBR16_PATH: where 16-bit libraries are looked for
  short_names,  // XLBR_SHORT_NAMES: 8.3 aliases of folders, "long=short;..."
};

// The value of a setting, or its default when the variable is unset or empty.
std::string setting(Setting key);

}  // namespace k32
