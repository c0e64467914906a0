/*
 * Passes web addresses, local paths and program starts to the shell_open functions after turning
 * away input that must not reach them, and falls back to a message showing the address or folder
 * when nothing could be opened.
 */
#include "shell/online/desktop.h"

#include <QUrl>

#include "shell/online/shell_open.h"

namespace numsieve::shell {

bool QtDesktop::open_web_address(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A file: or mailto: address, or text that StrictMode cannot parse, gives false before anything
  // is launched; open_or_show_address then shows it for copying.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  return shell_open_url(url);
}

void open_or_show_address(Desktop& desktop, const QString& address) {
  if (desktop.open_web_address(address)) return;
  desktop.dialogs().inform(QStringLiteral("打开网页"),
                           QStringLiteral("无法打开网页浏览器（没有找到可以打开这个地址的浏览器）。"
                                          "请把下面的地址复制到浏览器中打开：\n") +
                               address);
}

void open_or_show_folder(Desktop& desktop, const QString& folder) {
  if (desktop.open_local_path(folder)) return;
  desktop.dialogs().inform(QStringLiteral("打开文件夹"),
                           QStringLiteral("无法打开文件管理器（没有找到可以打开文件夹的程序）。"
                                          "文件所在的文件夹是：\n") +
                               folder);
}

bool QtDesktop::start_program(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return false;
  return shell_start_program(program, arguments);
}

bool QtDesktop::open_local_path(const QString& path) {
  if (path.isEmpty()) return false;
  return shell_open_path(path);
}

}  // namespace numsieve::shell
