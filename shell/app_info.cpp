/*
 * Supplies the version and window titles as QString; the product title starts with a word chosen
 * by kEdition, while the main caption is fixed.
 */
#include "shell/app_info.h"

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

}  // namespace numsieve::shell
