#include "online/settings.h"

// Where the settings files are on Linux: the XDG configuration folders.

#include <cstdlib>

namespace numsieve::online {

std::filesystem::path default_settings_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "numsieve" / "numsieve.conf";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config" / "numsieve" / "numsieve.conf";
  return "numsieve.conf";
}

SettingsEnvironment settings_environment() {
  SettingsEnvironment env;
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) env.xdg_config_dirs = dirs;
  env.user_file = default_settings_path();
  return env;
}

std::vector<std::filesystem::path> settings_layers(const SettingsEnvironment& env) {
  // Most important first, as $XDG_CONFIG_DIRS lists them; /etc/xdg last.
  std::vector<std::filesystem::path> dirs;
  std::string_view rest = env.xdg_config_dirs;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/')
      continue;  // relative entries are ignored, as the standard says
    std::filesystem::path p = std::filesystem::path(dir).lexically_normal();
    if (p.has_filename() == false && p != "/") p = p.parent_path();
    bool seen = false;
    for (const auto& d : dirs) seen = seen || d == p;
    if (!seen) dirs.push_back(p);
  }
  bool etc_xdg = false;
  for (const auto& d : dirs) etc_xdg = etc_xdg || d == "/etc/xdg";
  if (!etc_xdg) dirs.emplace_back("/etc/xdg");
  std::vector<std::filesystem::path> layers;
  for (auto it = dirs.rbegin(); it != dirs.rend(); ++it)
    layers.push_back(*it / "numsieve" / "numsieve.conf");
  layers.push_back(env.user_file);
  return layers;
}

}  // namespace numsieve::online
