#include "shell/online/desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace numsieve::shell {

void QtDesktop::open_web_address(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return;
  QDesktopServices::openUrl(url);
}

void QtDesktop::start_program(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return;
  QProcess::startDetached(program, arguments);
}

}  // namespace numsieve::shell
