#pragma once
// Where numsieve keeps its files. Run from a build tree or any folder the user
// can write to, the program keeps everything in the folder that holds it, as it
// always has. Installed, it reads its shipped files from where they were
// installed and writes into the user's own folders instead.
//
// Linux (app_paths_posix.cpp): installed when the program sits in
// <prefix>/bin with <prefix>/share/numsieve beside it, or its folder is
// read-only; shipped files in <prefix>/share/numsieve (the player's manual
// in <prefix>/share/doc/numsieve/manual);
//   daynews.dat, the history store  -> $XDG_DATA_HOME/numsieve (~/.local/share/numsieve)
//   pictures kept between runs      -> $XDG_CACHE_HOME/numsieve (~/.cache/numsieve)
//   downloaded installers           -> the XDG download folder (~/Downloads)
//   saved reports (dialog start)    -> the XDG documents folder (~/Documents)
// Windows (app_paths_windows.cpp): installed when the installer's
// uninstall.exe sits beside the program, or the folder cannot be written;
// shipped files beside the program (the manual in its folder manual);
//   daynews.dat, the history store  -> %APPDATA%\numsieve
//   pictures kept between runs      -> %LOCALAPPDATA%\numsieve
//   downloaded installers           -> the Downloads known folder
//   saved reports (dialog start)    -> the Documents known folder
// Plain C++; the decisions are pure functions of the folder and the
// environment, so tests never touch the real home folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve {

// The parts of the environment the folder decision reads.
struct UserEnvironment {
  std::string home;             // $HOME (or the password entry's home); Windows: the profile
  std::string xdg_data_home;    // $XDG_DATA_HOME, empty when unset
  std::string xdg_config_home;  // $XDG_CONFIG_HOME, empty when unset
  std::string xdg_cache_home;   // $XDG_CACHE_HOME, empty when unset
  // Windows: the user's known folders (UTF-8), empty elsewhere or when unknown.
  std::string roaming_app_data;  // FOLDERID_RoamingAppData (%APPDATA%)
  std::string local_app_data;    // FOLDERID_LocalAppData (%LOCALAPPDATA%)
  std::string documents;         // FOLDERID_Documents
  std::string downloads;         // FOLDERID_Downloads
};

// The environment of this process.
UserEnvironment user_environment();

enum class FolderLayout {
  program_folder,  // everything beside the program (build tree, writable folder)
  installed,       // shipped files under <prefix>/share, user files in the user's folders
};

struct AppFolders {
  FolderLayout layout = FolderLayout::program_folder;
  std::filesystem::path program_folder;    // the folder that holds the executable
  std::filesystem::path resource_folder;   // files shipped with the program (read only)
  std::filesystem::path manual_folder;     // the player's manual, index.html and its pictures
  std::filesystem::path data_folder;       // daynews.dat and the history store
  std::filesystem::path cache_folder;      // what can be made again (the welcome pictures)
  std::filesystem::path download_folder;   // downloaded installers
  std::filesystem::path documents_folder;  // where the save and import dialogs start
};

// Name of the folder under <prefix>/share, under the XDG data folder and
// under the Windows application data folders.
inline constexpr std::string_view kAppFolderName = "numsieve";
// The manual's folder: beside the program, or under <prefix>/share/doc/numsieve.
inline constexpr std::string_view kManualFolderName = "manual";

// Installed when `program_folder` is <prefix>/bin and <prefix>/share/numsieve
// exists (Windows: uninstall.exe is beside the program), or when the folder
// cannot be written by this user.
FolderLayout detect_layout(const std::filesystem::path& program_folder);

// The folders for a layout. In the installed layout a missing documents folder
// falls back to the home folder (the dialog needs a folder that exists); the
// data, cache and download folders are made when first written (ensure_folder).
AppFolders app_folders(const std::filesystem::path& program_folder, FolderLayout layout,
                       const UserEnvironment& env);

// detect_layout + app_folders with this process's environment.
AppFolders app_folders_for(const std::filesystem::path& program_folder);

// The folder of the running executable (/proc/self/exe, Windows: the module's
// file name); empty if unknown.
std::filesystem::path executable_folder();

// Reads one entry (e.g. "XDG_DOWNLOAD_DIR") of an xdg-user-dirs file
// (user-dirs.dirs). Values are "$HOME/..." or absolute paths in double quotes;
// a value naming the home folder itself means the folder is not set, as does
// anything else.
std::optional<std::filesystem::path> xdg_user_dir(std::string_view user_dirs_text,
                                                  std::string_view key, const std::string& home);

// The user's own data folder of the program, whatever the layout, read from
// this process's environment: $XDG_DATA_HOME/numsieve when that is an
// absolute path, else $HOME/.local/share/numsieve (Windows:
// %APPDATA%\numsieve); empty when there is no home folder.
std::filesystem::path user_data_folder();

// 0 when this process may write the existing file or folder `path`, else the
// C library's error number why not (ENOENT when it is missing). Windows
// answers for a file's read-only attribute only, as its C library does.
int write_access_error(const std::filesystem::path& path);

// Whether this process can make files in `folder` (Linux: write and search
// permission; Windows: a file is made there and removed, as access rights
// decide).
bool folder_writable(const std::filesystem::path& folder);

// Creates `folder` and its parents if missing; an error names the folder.
Result<Done> ensure_folder(const std::filesystem::path& folder);

}  // namespace numsieve
