#include "shell/selection_session.h"

#include <QCoreApplication>
#include <filesystem>

#include "engine/run.h"
#include "results/import.h"
#include "results/keep_aside.h"
#include "results/report.h"
#include "results/saved_file.h"
#include "shell/dialogs.h"
#include "shell/result_page.h"
#include "shell/text_bridge.h"

namespace numsieve::shell {
namespace {

std::filesystem::path to_path(const QString& s) {
  return std::filesystem::path(s.toStdU16String());
}

}  // namespace

SelectionSession::SelectionSession(panel::PanelModel& model, panel::RandomSource& random,
                                   ResultPages& pages, Dialogs& dialogs, Clock clock)
    : model_(model), random_(random), pages_(pages), dialogs_(dialogs), clock_(std::move(clock)) {}

void SelectionSession::run() {
  // The window stays live while pending events run below; a second press of
  // 选号 meanwhile must not start a run inside the run.
  if (running_) return;
  running_ = true;
  pages_.show_result_page();
  pages_.show_busy(true);
  pages_.set_report_text({});
  QCoreApplication::processEvents();
  result_list_ = engine::run_selection(model_, random_);
  pages_.show_busy(false);
  running_ = false;
  show_report();
}

void SelectionSession::show_report() {
  pages_.set_report_text(results::show_report(model_.snapshot(), result_list_));
}

void SelectionSession::save() {
  const std::optional<QString> path = dialogs_.ask_save_path();
  if (!path) return;  // cancelled: nothing is written
  const auto r = results::save_report(to_path(*path), pages_.report_text(), clock_());
  // A file that cannot be created or opened is passed over in silence, as
  // the program always did; a report that GBK cannot hold (only possible
  // after typing into the box) would otherwise be lost without a word.
  if (!r.ok() && r.error().code == results::ErrorCode::encoding)
    dialogs_.inform(QStringLiteral("保存"), QStringLiteral("保存失败：") + to_q(r.error().message));
}

void SelectionSession::keep_aside() { results::keep_aside(model_, pages_.report_text()); }

void SelectionSession::import_base_set() {
  const std::optional<QString> path = dialogs_.ask_open_path();
  if (!path) return;
  const auto r = results::import_base_set(model_, to_path(*path));
  // An unreadable file empties the box (nothing was read); bytes that are
  // neither GBK nor UTF-8 leave it alone and say why.
  if (!r.ok() && r.error().code == results::ErrorCode::encoding)
    dialogs_.inform(QStringLiteral("导入大底"),
                    QStringLiteral("文件不是文本文件：") + to_q(r.error().message));
}

}  // namespace numsieve::shell
