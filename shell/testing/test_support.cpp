#include "shell/testing/test_support.h"

#include <QPrinter>
#include <QTest>

#include "shell/common/window_platform.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_frame.h"

namespace numsieve::shell::testing {

std::optional<QString> ScriptedDialogs::ask_save_path() {
  ++script_->save_asked;
  std::optional<QString> answer;
  if (!script_->save_paths.empty()) {
    answer = std::move(script_->save_paths.front());
    script_->save_paths.pop_front();
  }
  return answer;
}

std::optional<QString> ScriptedDialogs::ask_open_path() {
  ++script_->open_asked;
  std::optional<QString> answer;
  if (!script_->open_paths.empty()) {
    answer = std::move(script_->open_paths.front());
    script_->open_paths.pop_front();
  }
  return answer;
}

std::optional<QString> ScriptedDialogs::ask_table_save_path() {
  ++script_->table_save_asked;
  --script_->save_asked;
  return ask_save_path();
}

std::optional<QString> ScriptedDialogs::ask_draws_open_path() {
  ++script_->draws_open_asked;
  --script_->open_asked;
  return ask_open_path();
}

std::optional<QString> ScriptedDialogs::ask_image_save_path() {
  ++script_->image_save_asked;
  --script_->save_asked;
  return ask_save_path();
}

bool ScriptedDialogs::ask_print(QPrinter& printer) {
  ++script_->print_asked;
  if (script_->print_files.empty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(script_->print_files.front());
  script_->print_files.pop_front();
  return true;
}

bool ScriptedDialogs::confirm_replace(const QString&, const QString& path) {
  script_->replace_asked.push_back(path);
  if (script_->replace_answers.empty()) return false;
  const bool yes = script_->replace_answers.front();
  script_->replace_answers.pop_front();
  return yes;
}

void ScriptedDialogs::inform(const QString&, const QString& text) {
  script_->informed.push_back(text);
}

void ScriptedDialogs::warn(const QString&, const QString& text) { script_->warned.push_back(text); }

void ScriptedDialogs::inform_plain(const QString&, const QString& text) {
  script_->informed.push_back(text);
}

bool ScriptedDialogs::ask_ok_cancel(const QString&, const QString&) { return false; }
bool ScriptedDialogs::ask_yes_no(const QString&, const QString& text) {
  script_->yes_no_asked.push_back(text);
  if (script_->yes_no_answers.empty()) return false;
  const bool yes = script_->yes_no_answers.front();
  script_->yes_no_answers.pop_front();
  return yes;
}

std::optional<QString> ScriptedDialogs::ask_text(const QString&, const QString& label,
                                                 const QString&) {
  script_->text_asked.push_back(label);
  std::optional<QString> answer;
  if (!script_->text_answers.empty()) {
    answer = std::move(script_->text_answers.front());
    script_->text_answers.pop_front();
  }
  return answer;
}

Harness::Harness() {
  window = std::make_unique<MainWindow>(random, std::make_unique<ScriptedDialogs>(script));
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) qWarning("main window not exposed");
  // On Wayland the compositor makes a new window active (gives it the
  // keyboard) a moment after it shows; widgets take the focus only in an
  // active window. Offscreen it is active at once.
  if (on_wayland() && !QTest::qWaitFor([this] { return window->isActiveWindow(); }, 5000))
    qWarning("main window not activated by the compositor");
}

Harness::~Harness() {
  // On Wayland, Qt 6.4's client can abort (libwayland's "proxy->refcount > 0")
  // when its frame-callback thread dispatches an event for the window while
  // the window's buffers are being freed. Hidden first, with a moment for the
  // compositor's last events to be read and dispatched, the window has none
  // in flight when it is destroyed.
  if (window && on_wayland()) {
    window->hide();
    QTest::qWait(50);
  }
}

void click_condition(MainWindow& w, int tag) {
  ConditionButtonWidget* b = w.condition_frame()->button(tag);
  QVERIFY2(b, qPrintable(QStringLiteral("no button for tag %1").arg(tag)));
  QTest::mouseClick(b, Qt::LeftButton);
}

void click_select_all(MainWindow& w, int tag) {
  SelectAllBall* b = w.condition_frame()->select_all(tag);
  QVERIFY2(b, qPrintable(QStringLiteral("no select-all %1").arg(tag)));
  QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace numsieve::shell::testing
