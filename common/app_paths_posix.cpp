/*
 * Answers the folder questions from the environment, the password entry, file permissions and
 * /proc/self/exe. app_folders turns a layout and an environment into paths: the shipped files
 * follow the layout, while the user's folders come from XDG variables or user-dirs.dirs, with
 * fixed names under the home folder as the fallback. Apart from reading that file and checking the
 * documents folder it touches no disk, and it creates nothing.
 */
#include "common/app_paths.h"

// Where the files live on Linux and other POSIX systems: XDG folders, the
// password entry, /proc/self/exe.

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace numsieve {
namespace fs = std::filesystem;
namespace {

// getenv gives null for an unset variable; here unset and empty become the same.
std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG variables only count when they hold an absolute path.
fs::path xdg_base(const std::string& value, const std::string& home, const char* fallback) {
  if (!value.empty() && fs::path(value).is_absolute()) return fs::path(value);
  return fs::path(home) / fallback;
}

// A file that cannot be opened reads as empty text, in which xdg_user_dir finds no entry, so the
// caller ends up with its fallback.
std::string read_small_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path user_dir_or(const UserEnvironment& env, std::string_view key, const char* fallback) {
  const fs::path config = xdg_base(env.xdg_config_home, env.home, ".config");
  const std::string text = read_small_file(config / "user-dirs.dirs");
  if (auto dir = xdg_user_dir(text, key, env.home)) return *dir;
  return fs::path(env.home) / fallback;
}

}  // namespace

UserEnvironment user_environment() {
  // Filled by position: the order must follow the first four fields of UserEnvironment. The
  // Windows fields stay empty.
  UserEnvironment env{env_or_empty("HOME"), env_or_empty("XDG_DATA_HOME"),
                      env_or_empty("XDG_CONFIG_HOME"), env_or_empty("XDG_CACHE_HOME")};
  if (env.home.empty()) {
    // Started without HOME (from a service, say): the password entry knows it.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
  }
  return env;
}

FolderLayout detect_layout(const fs::path& program_folder) {
  std::error_code ec;
  // The share folder is tested before the permissions, so an installation in a prefix the user can
  // write to still counts as installed. The path must not end in a separator, or its filename
  // would be empty and not "bin".
  if (program_folder.filename() == "bin" &&
      fs::is_directory(program_folder.parent_path() / "share" / kAppFolderName, ec))
    return FolderLayout::installed;
  // This also fails for a folder that does not exist.
  if (::access(program_folder.c_str(), W_OK) != 0) return FolderLayout::installed;
  return FolderLayout::program_folder;
}

AppFolders app_folders(const fs::path& program_folder, FolderLayout layout,
                       const UserEnvironment& env) {
  AppFolders f;
  f.layout = layout;
  f.program_folder = program_folder;
  const fs::path share = program_folder.parent_path() / "share";
  // Shipped files depend on the layout alone, never on the user.
  f.manual_folder = layout == FolderLayout::installed
                        ? share / "doc" / kAppFolderName / kManualFolderName
                        : program_folder / kManualFolderName;
  if (layout == FolderLayout::program_folder || env.home.empty()) {
    // Without a home folder there is nowhere better than the program's own.
    f.resource_folder = f.data_folder = f.cache_folder = f.download_folder = f.documents_folder =
        program_folder;
    // Only the files to read move to the share folder; data, cache and the rest stay at the
    // program's folder.
    if (layout == FolderLayout::installed) f.resource_folder = share / kAppFolderName;
    return f;
  }
  f.resource_folder = share / kAppFolderName;
  f.data_folder = xdg_base(env.xdg_data_home, env.home, ".local/share") / kAppFolderName;
  f.cache_folder = xdg_base(env.xdg_cache_home, env.home, ".cache") / kAppFolderName;
  f.download_folder = user_dir_or(env, "XDG_DOWNLOAD_DIR", "Downloads");
  f.documents_folder = user_dir_or(env, "XDG_DOCUMENTS_DIR", "Documents");
  std::error_code ec;
  if (!fs::is_directory(f.documents_folder, ec)) f.documents_folder = env.home;
  return f;
}

fs::path user_data_folder() {
  fs::path base;
  // An empty or relative XDG_DATA_HOME falls through to HOME: with /home/u the result is
  // /home/u/.local/share/numsieve.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute())
    base = x;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "share";
  else
    return {};
  return base / kAppFolderName;
}

// On a folder, X_OK asks for search permission, without which no file can be made in it even with
// write permission.
bool folder_writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

int write_access_error(const fs::path& path) {
  // errno is read only after access has failed, with no other call in between that could change
  // it.
  return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

fs::path executable_folder() {
  std::error_code ec;
  // The link names the real file, so a program started through a symbolic link still finds the
  // folder that holds the executable.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace numsieve
