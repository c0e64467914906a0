#include "shell/online/desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace numsieve::shell {

bool QtDesktop::open_web_address(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  return QDesktopServices::openUrl(url);
}

void open_or_show_address(Desktop& desktop, const QString& address) {
  if (desktop.open_web_address(address)) return;
  desktop.dialogs().inform(QStringLiteral("打开网页"),
                           QStringLiteral("无法打开网页浏览器（没有找到可以打开这个地址的浏览器）。"
                                          "请把下面的地址复制到浏览器中打开：\n") +
                               address);
}

void QtDesktop::start_program(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return;
  QProcess::startDetached(program, arguments);
}

}  // namespace numsieve::shell
