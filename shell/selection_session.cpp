#include "shell/selection_session.h"

#include <QCoreApplication>
#include <filesystem>
#include <utility>

#include "engine/run.h"
#include "results/import.h"
#include "results/keep_aside.h"
#include "results/report.h"
#include "results/saved_file.h"
#include "shell/dialogs.h"
#include "shell/result_page.h"
#include "shell/failure_text.h"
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
  engine::Selection selection = engine::run_selection(model_.state(), random_);
  model_.set_digit_boxes(selection.boxes);  // the user sees the boxes as the run read them
  result_list_ = std::move(selection.result_list);
  failed_ = std::move(selection.failed);
  run_tolerance_ = model_.state().tolerance;
  pages_.show_busy(false);
  running_ = false;
  show_report();
}

void SelectionSession::show_report() {
  // The 容错 line and reasons describe the run whose list is shown, even
  // when the box has changed since.
  if (model_.state().tolerance == run_tolerance_) {
    pages_.set_report_text(results::show_report(model_.state(), result_list_, failed_));
    return;
  }
  panel::PanelState state = model_.state();
  state.tolerance = run_tolerance_;
  pages_.set_report_text(results::show_report(state, result_list_, failed_));
}

void SelectionSession::save() {
  const std::optional<QString> path = dialogs_.ask_save_path();
  if (!path) return;  // cancelled: nothing is written
  const auto r = results::save_report(to_path(*path), pages_.report_text(), clock_());
  // Nothing was written (a file that cannot be created or opened, or a report
  // GBK cannot hold): say so, or the user would believe the report saved.
  if (!r.ok())
    dialogs_.warn(QStringLiteral("保存"), QStringLiteral("保存失败：") + failure_text(r.error()));
}

void SelectionSession::keep_aside() {
  auto base = results::keep_aside(model_.state(), !model_.kept_aside_once(), pages_.report_text());
  if (!base) return;
  model_.set_base(std::move(*base));
  model_.mark_kept_aside();
}

void SelectionSession::import_base_set() {
  const std::optional<QString> path = dialogs_.ask_open_path();
  if (!path) return;
  auto r = results::import_base_set(to_path(*path));
  if (r.ok()) {
    model_.set_base(std::move(r).value());
  } else {  // the box keeps its text when the file cannot be read or decoded; say why
    dialogs_.warn(QStringLiteral("导入大底"), QStringLiteral("导入失败：") + failure_text(r.error()));
  }
}

}  // namespace numsieve::shell
