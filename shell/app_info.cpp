#include "shell/app_info.h"

namespace numsieve::shell {

QString current_version() { return QStringLiteral("V3.63"); }

QString edition_word() {
  return kEdition == 0 ? QStringLiteral("云算子") : QStringLiteral("明策通");
}

QString product_title() { return edition_word() + QStringLiteral("数码精筛"); }

QString main_caption() { return QStringLiteral("云算子选号缩水"); }

}  // namespace numsieve::shell
