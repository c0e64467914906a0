#include "common/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include "common/storage_problem.h"

namespace numsieve {
namespace fs = std::filesystem;
namespace {

std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG variables only count when they hold an absolute path.
fs::path xdg_base(const std::string& value, const std::string& home, const char* fallback) {
  if (!value.empty() && fs::path(value).is_absolute()) return fs::path(value);
  return fs::path(home) / fallback;
}

std::string read_small_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Normal form without a trailing separator ("/home/u/x/" -> "/home/u/x").
fs::path clean(const fs::path& p) {
  fs::path n = p.lexically_normal();
  if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
  return n;
}

fs::path user_dir_or(const UserEnvironment& env, std::string_view key, const char* fallback) {
  const fs::path config = xdg_base(env.xdg_config_home, env.home, ".config");
  const std::string text = read_small_file(config / "user-dirs.dirs");
  if (auto dir = xdg_user_dir(text, key, env.home)) return *dir;
  return fs::path(env.home) / fallback;
}

}  // namespace

UserEnvironment user_environment() {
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
  if (program_folder.filename() == "bin" &&
      fs::is_directory(program_folder.parent_path() / "share" / kAppFolderName, ec))
    return FolderLayout::installed;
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

AppFolders app_folders_for(const fs::path& program_folder) {
  return app_folders(program_folder, detect_layout(program_folder), user_environment());
}

fs::path executable_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

std::optional<fs::path> xdg_user_dir(std::string_view text, std::string_view key,
                                     const std::string& home) {
  std::optional<fs::path> found;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
    std::string_view value = trim(line.substr(eq + 1));
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
      found.reset();
      continue;
    }
    value = value.substr(1, value.size() - 2);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      unescaped += value[i];
    }
    fs::path p;
    if (unescaped == "$HOME" || unescaped.starts_with("$HOME/"))
      p = fs::path(home) / unescaped.substr(std::min<std::size_t>(unescaped.size(), 6));
    else if (!unescaped.empty() && unescaped.front() == '/')
      p = fs::path(unescaped);
    // The last line for a key wins.
    if (p.empty() || clean(p) == clean(fs::path(home)))
      found.reset();
    else
      found = clean(p);
  }
  return found;
}

Result<Done> ensure_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return storage_error(StorageAction::create_folder, folder.string(), ec.value());
  // Something other than a folder at the name.
  if (!fs::is_directory(folder, ec))
    return storage_error(StorageAction::create_folder, folder.string(), ENOTDIR);
  return Done{};
}

}  // namespace numsieve
