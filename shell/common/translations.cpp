#include "shell/common/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <cstring>

namespace numsieve::shell {
namespace {

// Texts of Qt's own widgets that the distribution's Chinese translation
// lacks (Qt 6 moved them to contexts the translation does not know yet):
// the file dialog's type column says "Folder" for every folder.
struct OwnTranslation {
  const char* context;
  const char* source;
  const char* chinese;
};
constexpr std::array kOwnTranslations{
    OwnTranslation{"QAbstractFileIconProvider", "Folder", "文件夹"},
    OwnTranslation{"QAbstractFileIconProvider", "File Folder", "文件夹"},
    OwnTranslation{"QAbstractFileIconProvider", "Drive", "驱动器"},
    OwnTranslation{"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
    OwnTranslation{"QAbstractFileIconProvider", "Alias", "别名"},
    OwnTranslation{"QAbstractFileIconProvider", "Unknown", "未知"},
};

// Answers only the texts above; every other text falls through to Qt's
// translation (a translator installed later is asked first).
class OwnTranslator final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (!context || !source) return {};
    for (const OwnTranslation& t : kOwnTranslations)
      if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
        return QString::fromUtf8(t.chinese);
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool install_chinese_translations(QCoreApplication& app) {
  const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
  QLocale::setDefault(chinese);
  auto* qt = new QTranslator(&app);
  // qt_zh_CN pulls in qtbase_zh_CN where the package ships both.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const bool found = qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
                     qt->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), folder);
  if (found)
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  // The program's own texts for what Qt's translation lacks, asked first.
  QCoreApplication::installTranslator(new OwnTranslator(&app));
  return found;
}

}  // namespace numsieve::shell
