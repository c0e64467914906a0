#pragma once
// Why the program's own update did not go ahead, as a value: an edition
// without an installer, a manifest or an installer refused (ManifestCheck),
// a failed transfer of the installer (the transfer's error inside), the
// private folder that could not be made, an installer changed after it was
// verified or one that would not start. Worded in English for logs and in
// Chinese for the window.

#include <string>

#include "common/result.h"
#include "online/update_manifest.h"

namespace numsieve::online {

// What the window says when the new installer cannot be had or started.
inline constexpr const char* kDownloadFailedText = "新版安装程序下载失败，请稍候再试。";
inline constexpr const char* kStartFailedText = "新版安装程序无法启动。";
inline constexpr const char* kInstallerChangedText = "新版安装程序在验证之后被改动过，未启动安装。";

enum class UpdateFault {
  no_installer,        // `edition` has no installer of its own
  refused,             // `check` says why the manifest or the installer was refused
  download_failed,     // the installer's transfer failed: `inner`
  stopped,             // the program is ending
  cannot_make_folder,  // no private folder in `path` (`os_error`)
  installer_changed,   // `path` no longer holds the bytes that were verified
  start_failed,        // `path` could not be started
};

struct UpdateProblem {
  UpdateFault fault = UpdateFault::refused;
  ManifestCheck check = ManifestCheck::ok;
  std::string edition;
  std::string path;
  int os_error = 0;
  Error inner{ErrorCode::network, {}};  // download_failed: the transfer's own error
};

std::string english(const UpdateProblem& p);
std::string chinese(const UpdateProblem& p);

// The error of an update problem: crypto for refused and changed
// installers, not_found for an edition without one, io for folders and
// starting, network for transfers.
Error update_error(UpdateProblem p);

}  // namespace numsieve::online
