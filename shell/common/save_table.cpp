#include "shell/common/save_table.h"

#include <filesystem>

#include "common/atomic_file.h"
#include "common/utf8_path.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

void save_table(Dialogs& dialogs, const QString& title,
                const std::function<Result<std::string>()>& make_bytes) {
  const auto path = dialogs.ask_table_save_path();
  if (!path || !may_replace(dialogs, title, *path)) return;
  auto bytes = make_bytes();
  if (!bytes) {
    dialogs.warn(title, QStringLiteral("无法保存表格：") + failure_text(bytes.error()));
    return;
  }
  if (auto written = write_file_atomically(path_from_utf8(to_utf8(*path)), *bytes); !written)
    dialogs.warn(title, QStringLiteral("保存表格失败：") + failure_text(written.error()));
}

}  // namespace numsieve::shell
