#include "settings.h"

#include <cstdlib>

namespace k32 {
namespace {

struct SettingDef {
  Setting key;
  const char* variable;
  const char* fallback;
};

// An empty module path means "the folder of the 32-bit library".
constexpr SettingDef kSettings[] = {
    {Setting::windows_dir, "XLBR_WINDOWS_DIR", "/var/lib/xlbr/windows"},
    {Setting::module_path, "XLBR16_PATH", ""},
    {Setting::short_names, "XLBR_SHORT_NAMES", ""},
};

}  // namespace

std::string setting(Setting key) {
  for (const auto& def : kSettings) {
    if (def.key != key) continue;
    const char* v = std::getenv(def.variable);
    return (v && *v) ? std::string(v) : std::string(def.fallback);
  }
  return {};
}

}  // namespace k32
