#include "online/update_problem.h"

#include <cstring>

#include "common/storage_problem.h"

namespace numsieve::online {
namespace {

// The path as one word of a shell command: in single quotes, a quote inside
// written as '\''.
std::string shell_word(const std::string& path) {
  std::string word = "'";
  for (const char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Where the verified installer is and how the player installs it himself.
std::string by_hand(const UpdateProblem& p) {
  const std::string kept = "新版安装程序已通过验证，保存在“" + p.path + "”；";
  switch (p.kind) {
    case InstallerKind::debian_package:
      return kept + "可以在终端中运行“sudo apt install " + shell_word(p.path) + "”安装它。";
    case InstallerKind::windows_setup: return kept + "可以在文件管理器中双击它，按提示安装。";
  }
  return kept;
}

std::string os_reason(int os_error) {
  return os_error != 0 ? errno_chinese(os_error) : std::string("系统错误");
}

}  // namespace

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
    case UpdateFault::start_failed:
      if (p.program.empty()) return "cannot start " + p.path;
      return "cannot start " + p.path + " with " + p.program + ": " +
             (p.os_error != 0 ? std::string(std::strerror(p.os_error))
                              : "exit status " + std::to_string(p.exit_status));
    case UpdateFault::no_install_program:
      return "no program to install " + p.path + " with (pkexec and apt-get, or xdg-open)";
    case UpdateFault::install_cancelled:
      return "the administrator's password was not given; " + p.path + " is not installed";
    case UpdateFault::not_authorised:
      return p.program + " was not authorised; " + p.path + " is not installed";
    case UpdateFault::install_failed:
      return p.program +
             (p.exit_status < 0 ? std::string(" was stopped by a signal")
                                : " ended with exit status " + std::to_string(p.exit_status)) +
             "; " + p.path + " is not installed";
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
      return "无法在文件夹“" + p.path + "”中为新版安装程序建立文件夹：" + os_reason(p.os_error) +
             "。";
    case UpdateFault::installer_changed: return kInstallerChangedText;
    case UpdateFault::start_failed: {
      std::string why;
      if (!p.program.empty())
        why = p.os_error != 0 ? "无法运行“" + p.program + "”：" + os_reason(p.os_error) + "。"
                              : "“" + p.program + "”没有打开它（退出状态 " +
                                    std::to_string(p.exit_status) + "）。";
      return kStartFailedText + why + by_hand(p);
    }
    case UpdateFault::no_install_program:
      return (p.kind == InstallerKind::debian_package
                  ? std::string("系统里没有找到安装软件包的程序（“pkexec”和“apt-get”），"
                                "也没有打开文件的程序（“xdg-open”），新版没有安装。")
                  : std::string("系统里没有能启动新版安装程序的程序，新版没有安装。")) +
             by_hand(p);
    case UpdateFault::install_cancelled:
      return "没有输入管理员密码（授权窗口被关闭了），新版没有安装。" + by_hand(p);
    case UpdateFault::not_authorised:
      return "没有得到安装软件所需的管理员授权（“" + p.program +
             "”：当前用户没有这个权限，或者桌面没有运行授权程序），新版没有安装。" + by_hand(p);
    case UpdateFault::install_failed:
      return "系统的软件包安装程序“" + p.program + "”" +
             (p.exit_status < 0
                  ? std::string("被中止了")
                  : "没有完成安装（退出状态 " + std::to_string(p.exit_status) + "）") +
             "，新版没有安装。" + by_hand(p);
  }
  return {};
}

std::string chinese_advice(const UpdateProblem& p) {
  switch (p.fault) {
    case UpdateFault::no_installer:
    case UpdateFault::refused:
    case UpdateFault::download_failed:
    case UpdateFault::stopped:
    case UpdateFault::cannot_make_folder:
    case UpdateFault::installer_changed: return kUpdateLaterAdvice;
    case UpdateFault::start_failed:
    case UpdateFault::no_install_program:
    case UpdateFault::install_cancelled:
    case UpdateFault::not_authorised:
    case UpdateFault::install_failed: return {};
  }
  return {};
}

Error update_error(UpdateProblem p) {
  ErrorCode code = ErrorCode::crypto;
  switch (p.fault) {
    case UpdateFault::refused:
    case UpdateFault::installer_changed: code = ErrorCode::crypto; break;
    case UpdateFault::no_installer:
    case UpdateFault::no_install_program: code = ErrorCode::not_found; break;
    case UpdateFault::cannot_make_folder:
    case UpdateFault::start_failed:
    case UpdateFault::install_cancelled:
    case UpdateFault::not_authorised:
    case UpdateFault::install_failed: code = ErrorCode::io; break;
    case UpdateFault::download_failed:
    case UpdateFault::stopped: code = ErrorCode::network; break;
  }
  const int err = p.os_error;
  return problem_error(code, std::move(p), err);
}

}  // namespace numsieve::online
