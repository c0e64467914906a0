/*
 * Collects the user's folders as UTF-8 strings, decides whether the program counts as installed or
 * keeps everything in its own folder, and combines the two into the set of paths to use. An empty
 * string means a folder is unknown, and each fallback tests for that. The layout and environment
 * are passed to app_folders as arguments, so the one thing it asks the system itself is whether
 * the documents folder exists.
 */
#include "common/app_paths.h"

// Where the files live on Windows: the user's known folders (roaming and
// local application data, Documents, Downloads) through the shell's
// known-folder call, the program's folder from its module name.

#include <windows.h>

#include <shlobj.h>

#include <io.h>

#include <cerrno>
#include <cwchar>
#include <random>
#include <system_error>

#include "common/windows_text.h"

namespace numsieve {
namespace fs = std::filesystem;
namespace {

std::string known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string out;
  // The shell allocates the text, and CoTaskMemFree has to follow on failure too; it accepts null.
  if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path)
    out = windows::utf8(path);
  ::CoTaskMemFree(path);
  return out;
}

std::string env_or_empty(const wchar_t* name) {
  const wchar_t* v = ::_wgetenv(name);
  return v ? windows::utf8(v) : std::string();
}

// Going through char8_t makes the path decode the bytes as UTF-8; a plain std::string would be
// read in the ANSI code page.
fs::path utf8_path(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

}  // namespace

// The folder's read-only attribute says nothing on Windows (access rights
// decide), so a file is made and removed.
bool folder_writable(const fs::path& folder) {
  std::random_device rd;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path probe = folder / (L".numsieve-probe-" + std::to_wstring(rd()));
    // CREATE_NEW never opens a file that is already there, and delete-on-close makes CloseHandle
    // the removal as well.
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(h);
      return true;
    }
    // Only a name already taken is worth another draw; any other error, such as denied access,
    // settles the answer at once.
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

UserEnvironment user_environment() {
  UserEnvironment env;
  env.home = known_folder(FOLDERID_Profile);
  if (env.home.empty()) env.home = env_or_empty(L"USERPROFILE");
  env.roaming_app_data = known_folder(FOLDERID_RoamingAppData);
  if (env.roaming_app_data.empty()) env.roaming_app_data = env_or_empty(L"APPDATA");
  env.local_app_data = known_folder(FOLDERID_LocalAppData);
  if (env.local_app_data.empty()) env.local_app_data = env_or_empty(L"LOCALAPPDATA");
  env.documents = known_folder(FOLDERID_Documents);
  env.downloads = known_folder(FOLDERID_Downloads);
  return env;
}

FolderLayout detect_layout(const fs::path& program_folder) {
  std::error_code ec;
  // Tested before the write probe, so an installed copy counts as installed even where its folder
  // is writable.
  if (fs::is_regular_file(program_folder / "uninstall.exe", ec)) return FolderLayout::installed;
  if (!folder_writable(program_folder)) return FolderLayout::installed;
  return FolderLayout::program_folder;
}

AppFolders app_folders(const fs::path& program_folder, FolderLayout layout,
                       const UserEnvironment& env) {
  AppFolders f;
  f.layout = layout;
  f.program_folder = program_folder;
  // The installer puts the shipped files beside the program.
  f.resource_folder = f.data_folder = f.cache_folder = f.download_folder = f.documents_folder =
      program_folder;
  f.manual_folder = program_folder / kManualFolderName;
  // Without the application data folder there is nowhere better than the
  // program's own.
  if (layout == FolderLayout::program_folder || env.roaming_app_data.empty()) return f;
  const fs::path home = utf8_path(env.home);
  f.data_folder = utf8_path(env.roaming_app_data) / kAppFolderName;
  // With no local folder the cache shares the roaming one, making it equal to data_folder.
  f.cache_folder = (env.local_app_data.empty() ? utf8_path(env.roaming_app_data)
                                               : utf8_path(env.local_app_data)) /
                   kAppFolderName;
  // The last choice reads f.data_folder, so that must be set first.
  f.download_folder = !env.downloads.empty() ? utf8_path(env.downloads)
                      : !env.home.empty()    ? home / "Downloads"
                                             : f.data_folder;
  f.documents_folder = !env.documents.empty() ? utf8_path(env.documents) : home / "Documents";
  std::error_code ec;
  if (!fs::is_directory(f.documents_folder, ec))
    f.documents_folder = env.home.empty() ? program_folder : home;
  return f;
}

// Gives the data_folder of the installed layout without probing the program's folder, or an empty
// path when no roaming folder is known.
fs::path user_data_folder() {
  std::string base = known_folder(FOLDERID_RoamingAppData);
  if (base.empty()) base = env_or_empty(L"APPDATA");
  if (base.empty()) return {};
  return utf8_path(base) / kAppFolderName;
}

// Mode 2 asks for write permission; a missing path gives ENOENT.
int write_access_error(const fs::path& path) {
  return ::_waccess(path.c_str(), 2) == 0 ? 0 : errno;
}

fs::path executable_folder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    // A result that fits is shorter than the buffer, as the terminator isn't counted; a cut one
    // fills it, so the size doubles: 260, 520, 1040.
    if (n < name.size()) {
      name.resize(n);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace numsieve
