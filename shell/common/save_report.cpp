#include "shell/common/save_report.h"

#include <filesystem>

#include "common/atomic_file.h"
#include "results/one_per_line.h"
#include "results/saved_file.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"

namespace numsieve::shell {

void save_report_file(Dialogs& dialogs, std::string_view report, const results::LocalTime& now) {
  const QString title = QStringLiteral("保存");
  const auto answer = dialogs.ask_save(FileKind::report_save);
  if (!answer) return;  // cancelled: nothing is written
  const std::filesystem::path path(answer->path.toStdU16String());
  // Nothing was written (a file that cannot be created or opened, or a report
  // GBK cannot hold): say so, or the user would believe the report saved.
  if (static_cast<ReportSaveType>(answer->type) == ReportSaveType::one_per_line) {
    // The numbers replace the file: an upload page takes one list.
    if (!may_replace(dialogs, title, answer->path)) return;
    if (auto r = write_file_atomically(path, results::report_one_per_line(report)); !r)
      dialogs.warn(title, QStringLiteral("保存失败：") + failure_text(r.error()));
    return;
  }
  if (auto r = results::save_report(path, report, now); !r)
    dialogs.warn(title, QStringLiteral("保存失败：") + failure_text(r.error()));
}

}  // namespace numsieve::shell
