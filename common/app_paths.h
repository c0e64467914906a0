#pragma once
// Where numsieve keeps its files. Run from a build tree or any folder the user
// can write to, the program keeps everything in the folder that holds it, as it
// always has. Installed (the program sits in <prefix>/bin with
// <prefix>/share/numsieve beside it, or its folder is read-only), it reads its
// shipped files from <prefix>/share/numsieve (the player's manual from
// <prefix>/share/doc/numsieve/manual) and writes into the user's own folders
// instead:
//   daynews.dat, the history store  -> $XDG_DATA_HOME/numsieve (~/.local/share/numsieve)
//   pictures kept between runs      -> $XDG_CACHE_HOME/numsieve (~/.cache/numsieve)
//   downloaded installers           -> the XDG download folder (~/Downloads)
//   saved reports (dialog start)    -> the XDG documents folder (~/Documents)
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
  std::string home;             // $HOME (or the password entry's home)
  std::string xdg_data_home;    // $XDG_DATA_HOME, empty when unset
  std::string xdg_config_home;  // $XDG_CONFIG_HOME, empty when unset
  std::string xdg_cache_home;   // $XDG_CACHE_HOME, empty when unset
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

// Name of the folder under <prefix>/share and under the XDG data folder.
inline constexpr std::string_view kAppFolderName = "numsieve";
// The manual's folder: beside the program, or under <prefix>/share/doc/numsieve.
inline constexpr std::string_view kManualFolderName = "manual";

// Installed when `program_folder` is <prefix>/bin and <prefix>/share/numsieve
// exists, or when the folder cannot be written by this user.
FolderLayout detect_layout(const std::filesystem::path& program_folder);

// The folders for a layout. In the installed layout a missing documents folder
// falls back to the home folder (the dialog needs a folder that exists); the
// data, cache and download folders are made when first written (ensure_folder).
AppFolders app_folders(const std::filesystem::path& program_folder, FolderLayout layout,
                       const UserEnvironment& env);

// detect_layout + app_folders with this process's environment.
AppFolders app_folders_for(const std::filesystem::path& program_folder);

// The folder of the running executable (/proc/self/exe); empty if unknown.
std::filesystem::path executable_folder();

// Reads one entry (e.g. "XDG_DOWNLOAD_DIR") of an xdg-user-dirs file
// (user-dirs.dirs). Values are "$HOME/..." or absolute paths in double quotes;
// a value naming the home folder itself means the folder is not set, as does
// anything else.
std::optional<std::filesystem::path> xdg_user_dir(std::string_view user_dirs_text,
                                                  std::string_view key, const std::string& home);

// Creates `folder` and its parents if missing; an error names the folder.
Result<Done> ensure_folder(const std::filesystem::path& folder);

}  // namespace numsieve
