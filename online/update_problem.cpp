#include "online/update_problem.h"

#include <cstring>

#include "common/storage_problem.h"

namespace numsieve::online {

std::string english(const UpdateProblem& p) {
  switch (p.fault) {
    case UpdateFault::no_installer: return "no installer for this edition";
    case UpdateFault::refused: return english(p.check);
    case UpdateFault::download_failed:
      return "cannot download the new installer: " + p.inner.message;
    case UpdateFault::stopped: return "transfer stopped";
    case UpdateFault::cannot_make_folder:
      return "cannot create a folder in " + p.path +
             (p.os_error != 0 ? std::string(": ") + std::strerror(p.os_error) : std::string());
    case UpdateFault::installer_changed: return p.path + " has changed since it was verified";
    case UpdateFault::start_failed: return "cannot start " + p.path;
  }
  return {};
}

std::string chinese(const UpdateProblem& p) {
  switch (p.fault) {
    case UpdateFault::no_installer: return "这个版本的软件没有可供下载的新版安装程序。";
    case UpdateFault::refused: return chinese(p.check);
    case UpdateFault::download_failed: return kDownloadFailedText;
    case UpdateFault::stopped: return "下载已停止。";
    case UpdateFault::cannot_make_folder:
      return "无法在文件夹“" + p.path + "”中为新版安装程序建立文件夹：" +
             (p.os_error != 0 ? errno_chinese(p.os_error) : std::string("系统错误")) + "。";
    case UpdateFault::installer_changed: return kInstallerChangedText;
    case UpdateFault::start_failed: return kStartFailedText;
  }
  return {};
}

Error update_error(UpdateProblem p) {
  ErrorCode code = ErrorCode::crypto;
  switch (p.fault) {
    case UpdateFault::refused:
    case UpdateFault::installer_changed: code = ErrorCode::crypto; break;
    case UpdateFault::no_installer: code = ErrorCode::not_found; break;
    case UpdateFault::cannot_make_folder:
    case UpdateFault::start_failed: code = ErrorCode::io; break;
    case UpdateFault::download_failed:
    case UpdateFault::stopped: code = ErrorCode::network; break;
  }
  const int err = p.os_error;
  return problem_error(code, std::move(p), err);
}

}  // namespace numsieve::online
