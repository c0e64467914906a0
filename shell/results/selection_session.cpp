#include "shell/results/selection_session.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/run.h"
#include "results/empty_cause.h"
#include "results/import.h"
#include "results/keep_aside.h"
#include "results/report.h"
#include "results/run_report.h"
#include "results/saved_file.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/save_report.h"
#include "shell/common/text_bridge.h"
#include "shell/editor/full_width.h"
#include "shell/results/result_page.h"

namespace numsieve::shell {
namespace {

std::filesystem::path to_path(const QString& s) {
  return std::filesystem::path(s.toStdU16String());
}

}  // namespace

SelectionSession::SelectionSession(panel::PanelModel& model, panel::RandomSource& random,
                                   ResultPages& pages, Dialogs& dialogs, Clock clock)
    : model_(model), random_(random), pages_(pages), dialogs_(dialogs), clock_(std::move(clock)) {}

SelectionSession::~SelectionSession() {
  if (worker_.joinable()) worker_.join();
}

void SelectionSession::set_busy_listener(std::function<void(bool)> listener) {
  busy_listener_ = std::move(listener);
}

void SelectionSession::set_busy(bool on) {
  running_ = on;
  pages_.show_busy(on);
  if (busy_listener_) busy_listener_(on);
}

void SelectionSession::start_work(std::function<void()> work, std::function<void()> done) {
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, work = std::move(work), done = std::move(done)] {
    work();
    // Queued to the window's thread; dropped with context_ if the session
    // goes first (its destructor waits for this thread).
    QMetaObject::invokeMethod(&context_, done, Qt::QueuedConnection);
  });
}

void SelectionSession::run() {
  // The window stays live while the run goes on; a second press of 选号
  // meanwhile must not start a run inside the run.
  if (running_) return;
  set_busy(true);
  pages_.show_result_page();
  pages_.set_report_text({});
  pages_.show_note({});
  // The panel as it is at the press: input arriving later is dropped, and the
  // copy shares the 大底 text instead of copying it.
  const panel::PanelState state = model_.snapshot();
  const bool large = state.method == panel::Method::base_set && state.base.size() > kInlineBytes;
  if (!large) {
    QCoreApplication::processEvents();  // the busy strips show
    finish_run(results::run_and_report(state, random_));
    return;
  }
  auto run = std::make_shared<results::RunReport>();
  start_work([this, state, run] { *run = results::run_and_report(state, random_); },
             [this, run] { finish_run(std::move(*run)); });
}

void SelectionSession::finish_run(results::RunReport run) {
  model_.set_digit_boxes(run.selection.boxes);  // the user sees the boxes as the run read them
  result_list_ = std::move(run.selection.result_list);
  failed_ = std::move(run.selection.failed);
  // The panel takes no input while a run is under way: its 容错 is the run's,
  // and the report was built from the panel as the run read it.
  run_tolerance_ = model_.state().tolerance;
  run_sets_ = model_.state().tolerance_sets;
  set_busy(false);
  pages_.set_report_text(std::move(run.report));
  pages_.show_note(to_q(results::intersect_empty_line(model_.state(), result_list_.size())));
  if (report_listener_) report_listener_();
}

void SelectionSession::show_report() {
  // The 容错 line and reasons describe the run whose list is shown, even
  // when the box has changed since.
  if (model_.state().tolerance == run_tolerance_ && model_.state().tolerance_sets == run_sets_) {
    pages_.set_report_text(results::show_report(model_.state(), result_list_, failed_));
    return;
  }
  panel::PanelState state = model_.state();
  state.tolerance = run_tolerance_;
  state.tolerance_sets = run_sets_;
  pages_.set_report_text(results::show_report(state, result_list_, failed_));
}

void SelectionSession::save() { save_report_file(dialogs_, pages_.report_text(), clock_()); }

void SelectionSession::keep_aside() {
  if (running_) return;
  // Replaces the box as a whole even when the result is empty (the first
  // keep-aside empties it): the box keeps the old text for Ctrl+Z.
  const std::string report = pages_.report_text();
  // A keep-aside that adds no number says why (no result yet, 0 numbers, or
  // 取 交 集 ticked), or the player would think the result kept.
  if (!results::keep_aside_adds_numbers(model_.state(), report))
    dialogs_.inform(QStringLiteral("暂存结果"),
                    to_q(results::nothing_kept_reason(model_.state(), report)));
  auto base = results::keep_aside(model_.state(), !model_.kept_aside_once(), report);
  if (!base) return;
  // The first keep-aside of a window starts the box afresh; text the player
  // typed or pasted there goes only when he says so.
  if (!model_.kept_aside_once() && results::has_typed_text(model_.state().base) &&
      !dialogs_.ask_yes_no(QStringLiteral("暂存结果"),
                           QStringLiteral("大底框里有你输入或粘贴的文字。第一次暂存会用这次的"
                                          "结果替换它（替换后可以按 Ctrl+Z 找回）。\n要替换吗？")))
    return;
  model_.set_base(std::move(*base));
  model_.mark_kept_aside();
}

void SelectionSession::import_base_set() {
  if (running_) return;
  const std::optional<QString> path = dialogs_.ask_path(FileKind::text_open);
  if (!path) return;
  import_base_set_file(*path);
}

void SelectionSession::import_base_set_file(const QString& path, std::function<void()> then) {
  if (running_) return;
  const std::filesystem::path file = to_path(path);
  auto import = [file] {
    auto r = results::import_base_set(file);
    if (r.ok()) return Result<std::string>(fold_full_width(std::move(r).value()));
    return r;
  };
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size <= kInlineBytes) {
    finish_import(import(), then);
    return;
  }
  set_busy(true);
  auto text = std::make_shared<Result<std::string>>(Error{ErrorCode::io, {}});
  start_work([import, text] { *text = import(); },
             [this, text, then = std::move(then)] {
               set_busy(false);
               finish_import(std::move(*text), then);
             });
}

void SelectionSession::finish_import(Result<std::string> r, const std::function<void()>& then) {
  if (r.ok()) {
    model_.set_base(std::move(r).value());
    if (then) then();
  } else {  // the box keeps its text when the file cannot be read or decoded; say why
    dialogs_.warn(QStringLiteral("导入大底"),
                  QStringLiteral("导入失败：") + failure_text(r.error()));
  }
}

}  // namespace numsieve::shell
