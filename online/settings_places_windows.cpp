#include "online/settings.h"

// Where the settings files are on Windows: the vendor's beside the program
// (the installer writes it), the machine's in %ProgramData%, the user's in
// %APPDATA% (the known folders).

#include <windows.h>

#include <shlobj.h>

#include "common/app_paths.h"
#include "common/windows_text.h"

namespace numsieve::online {
namespace {

std::filesystem::path known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::filesystem::path out;
  if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path) out = path;
  ::CoTaskMemFree(path);
  return out;
}

}  // namespace

std::filesystem::path default_settings_path() {
  const std::filesystem::path roaming = known_folder(FOLDERID_RoamingAppData);
  if (roaming.empty()) return "numsieve.conf";
  return roaming / "numsieve" / "numsieve.conf";
}

SettingsEnvironment settings_environment() {
  SettingsEnvironment env;
  env.user_file = default_settings_path();
  if (const auto program = executable_folder(); !program.empty())
    env.machine_files.push_back(program / "numsieve.conf");
  if (const auto machine = known_folder(FOLDERID_ProgramData); !machine.empty())
    env.machine_files.push_back(machine / "numsieve" / "numsieve.conf");
  return env;
}

std::vector<std::filesystem::path> settings_layers(const SettingsEnvironment& env) {
  std::vector<std::filesystem::path> layers = env.machine_files;
  layers.push_back(env.user_file);
  return layers;
}

}  // namespace numsieve::online
