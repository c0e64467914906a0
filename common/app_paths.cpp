/*
 * Joins the platform's answers into one set of folders, finds a user folder in the text of an
 * xdg-user-dirs file and creates folders on demand. app_folders_for detects the layout first,
 * because app_folders needs it together with the environment. No state is kept between calls.
 */
#include "common/app_paths.h"

// What every platform shares: the XDG user-dirs reading (pure text),
// making a folder, and the decision for this process.

#include <cerrno>
#include <system_error>

#include "common/storage_problem.h"

namespace numsieve {
namespace fs = std::filesystem;
namespace {

// Lines are split at the line feed alone, so a CR LF file leaves a carriage return at the end,
// which is dropped here.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Normal form without a trailing separator ("/home/u/x/" -> "/home/u/x").
fs::path clean(const fs::path& p) {
  fs::path n = p.lexically_normal();
  // A trailing separator leaves an empty filename. The root has none either and is kept.
  if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
  return n;
}

}  // namespace

AppFolders app_folders_for(const fs::path& program_folder) {
  return app_folders(program_folder, detect_layout(program_folder), user_environment());
}

std::optional<fs::path> xdg_user_dir(std::string_view text, std::string_view key,
                                     const std::string& home) {
  std::optional<fs::path> found;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    // Without the npos case, npos + 1 would wrap to 0 and the same text would be read forever.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
    std::string_view value = trim(line.substr(eq + 1));
    // A lone quote would pass as both first and last character, hence the size check. A malformed
    // later line also cancels an earlier good one.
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
    // "$HOME/Music" drops 6 characters and leaves "Music". Plain "$HOME" has only 5, and substr(6)
    // would throw, hence the min.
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
