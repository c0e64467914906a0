#include "shell/common/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace numsieve::shell {

bool install_chinese_translations(QCoreApplication& app) {
  const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
  QLocale::setDefault(chinese);
  auto* qt = new QTranslator(&app);
  // qt_zh_CN pulls in qtbase_zh_CN where the package ships both.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
      !qt->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
    delete qt;
    return false;
  }
  QCoreApplication::installTranslator(qt);
  return true;
}

}  // namespace numsieve::shell
