/*
 * Supplies the program's version, caption texts and file folders to its windows; the folders are
 * worked out on the first call and kept for the run.
 */
#include "shell/common/app_info.h"

#include <QCoreApplication>

#include "common/version.h"

namespace numsieve::shell {

QString current_version() {
  return QString::fromUtf8(kCurrentVersion.data(), static_cast<qsizetype>(kCurrentVersion.size()));
}

QString edition_word() {
  return kEdition == 0 ? QStringLiteral("云算子") : QStringLiteral("明策通");
}

QString product_title() { return edition_word() + QStringLiteral("数码精筛"); }

QString main_caption() { return QStringLiteral("云算子选号缩水"); }

const AppFolders& app_folders() {
  static const AppFolders folders = [] {
    std::filesystem::path dir = executable_folder();
    // applicationDirPath() needs the application object, so a first call that lands here must come
    // after it is made.
    if (dir.empty())
      dir = std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
    return app_folders_for(dir);
  }();
  return folders;
}

QString folder_text(const std::filesystem::path& folder) {
  return QString::fromStdU16String(folder.u16string());
}

}  // namespace numsieve::shell
