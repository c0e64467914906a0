#include "shell/testing/test_support.h"

#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QWindow>

#include "shell/common/window_platform.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_frame.h"

namespace numsieve::shell::testing {

std::optional<QString> ScriptedDialogs::ask_path(FileKind kind) {
  ++script_->asked[kind];
  auto& queue = script_->paths[kind];
  std::optional<QString> answer;
  if (!queue.empty()) {
    answer = std::move(queue.front());
    queue.pop_front();
  }
  return answer;
}

std::optional<Dialogs::SaveAnswer> ScriptedDialogs::ask_save(FileKind kind) {
  auto answer = Dialogs::ask_save(kind);
  auto& types = script_->types[kind];
  if (answer && !types.empty()) answer->type = types.front();
  if (!types.empty()) types.pop_front();
  return answer;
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

namespace {

// Sees the update requests a window gets.
class UpdateWatch final : public QObject {
 public:
  explicit UpdateWatch(QWindow* w) : window_(w) { w->installEventFilter(this); }
  ~UpdateWatch() override { window_->removeEventFilter(this); }
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == window_ && e->type() == QEvent::UpdateRequest) seen = true;
    return false;
  }

 private:
  QWindow* window_;
};

// Waits until the window has nothing drawn that the compositor has not yet
// answered. Qt on Wayland asks for a frame callback with every frame it
// commits and holds an update request back until that callback arrives, so
// an update request delivered means no callback is in flight; a second one,
// with nothing left to draw, commits nothing new.
void settle_frames(QWidget& w) {
  QWindow* handle = w.windowHandle();
  if (!handle) return;
  for (int round = 0; round < 2; ++round) {
    UpdateWatch watch(handle);
    handle->requestUpdate();
    if (!QTest::qWaitFor([&] { return watch.seen; }, 2000)) return;
  }
}

}  // namespace

Harness::~Harness() {
  // On Wayland, Qt 6.4's client can abort (libwayland's "proxy->refcount > 0")
  // when its frame-callback thread dispatches the compositor's answer to a
  // frame while the window is being hidden and its surface torn down. So the
  // window first stops drawing (no focused box with a blinking caret), then
  // waits until no frame of it is waiting for that answer, and only then is
  // hidden and destroyed.
  if (window && on_wayland()) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    settle_frames(*window);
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
