#pragma once
// Why the program's own update did not go ahead, as a value: an edition
// without an installer, a manifest or an installer refused (ManifestCheck),
// a failed transfer of the installer (the transfer's error inside), the
// private folder that could not be made, an installer changed after it was
// verified, one that would not start, and a Debian package that the
// system's package installer did not install (no program to install it
// with, the administrator's password not given, apt-get failing). Worded in
// English for logs and in Chinese for the window; the Chinese of a failed
// start says where the verified installer is and how to install it by hand.

#include <string>

#include "common/result.h"
#include "online/installer_kind.h"
#include "online/update_manifest.h"

namespace numsieve::online {

// What the window says when the new installer cannot be had or started.
inline constexpr const char* kDownloadFailedText = "新版安装程序下载失败，请稍候再试。";
inline constexpr const char* kStartFailedText = "新版安装程序无法启动。";
inline constexpr const char* kInstallerChangedText = "新版安装程序在验证之后被改动过，未启动安装。";
// What the player can do when the update could not be had: nothing is lost.
inline constexpr const char* kUpdateLaterAdvice =
    "本软件可以照常使用；新版可以稍后在《产品展区》重新下载安装。";

enum class UpdateFault {
  no_installer,        // `edition` has no installer of its own
  refused,             // `check` says why the manifest or the installer was refused
  download_failed,     // the installer's transfer failed: `inner`
  stopped,             // the program is ending
  cannot_make_folder,  // no private folder in `path` (`os_error`)
  installer_changed,   // `path` no longer holds the bytes that were verified
  start_failed,        // `path` could not be started: `program` not startable (`os_error`)
                       // or it ended with `exit_status`
  no_install_program,  // nothing on this system installs or opens `path`
  install_cancelled,   // the administrator's password was not given (the box was closed)
  not_authorised,      // `program` (pkexec) got no authorisation
  install_failed,      // `program` (apt-get) ended with `exit_status`, or by a signal
};

struct UpdateProblem {
  UpdateFault fault = UpdateFault::refused;
  ManifestCheck check = ManifestCheck::ok;
  std::string edition;
  std::string path;
  int os_error = 0;
  Error inner{ErrorCode::network, {}};  // download_failed: the transfer's own error
  // A start or an installation: what `path` is, the program that was to
  // start or install it and how that program ended (-1: by a signal).
  InstallerKind kind = InstallerKind::windows_setup;
  std::string program;
  int exit_status = 0;
};

std::string english(const UpdateProblem& p);
std::string chinese(const UpdateProblem& p);
// What the player can do about `p`: kUpdateLaterAdvice when the update could
// not be had; "" when its Chinese words already say it (a failed start names
// the verified installer and how to install it by hand).
std::string chinese_advice(const UpdateProblem& p);

// The error of an update problem: crypto for refused and changed
// installers, not_found for an edition without one or no program to install
// with, io for folders, starting and installing, network for transfers.
Error update_error(UpdateProblem p);

}  // namespace numsieve::online
