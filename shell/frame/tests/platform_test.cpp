// What differs between the platforms the window runs on: where its windows
// go, moving, minimising, maximising and restoring the frameless main
// window, the display mode, and the clipboard and the selection. The same
// program runs offscreen (as on X11 without a window manager: the window
// places and moves itself) and on Wayland (shell_platform_test_wayland, in
// the weston session of the test command: the compositor places and moves
// windows); each case says what it expects on which.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <optional>

#include "shell/common/window_platform.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/frame/display_mode.h"
#include "shell/frame/main_window.h"
#include "shell/frame/title_strip.h"
#include "shell/frame/window_buttons.h"
#include "shell/results/result_page.h"
#include "shell/testing/test_support.h"
#include "shell/welcome/welcome_window.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;

namespace {

QString platform() { return QGuiApplication::platformName(); }

void show_base_page(MainWindow& w) {
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
}

// Where, in the window, the pointer arrives: seen by the application for
// the window's own platform events, whichever widget lies under it.
class PointerWatch final : public QObject {
 public:
  explicit PointerWatch(QWindow* window) : window_(window) { qApp->installEventFilter(this); }
  ~PointerWatch() override { qApp->removeEventFilter(this); }
  std::optional<QPointF> last_move;
  std::optional<QPointF> last_press;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != window_) return false;
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
      last_move = static_cast<QSinglePointEvent*>(e)->scenePosition();
    if (e->type() == QEvent::MouseButtonPress)
      last_press = static_cast<QMouseEvent*>(e)->scenePosition();
    return false;
  }

 private:
  QWindow* window_;
};

// The pointer of the X server the compositor shows its output in, through
// xdotool: moved to a point of the screen, its left button down or up.
bool xdotool(const QStringList& args) {
  return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}
// Weston's X11 backend moves its own pointer by the X pointer's relative
// motion inside its window, clamped to the output, and takes the X
// pointer's absolute place only when the pointer enters the window; that
// place alone tells a client nothing unless the surface under the pointer
// changes. So a move with the button up leaves the window first, to the
// strip of the X screen below it (wayland_session.sh makes the screen
// taller than the output), enters it one pixel above the point and moves
// onto the point, which the client sees as motion. While the button is
// down the compositor sees no entry, and a drag moves by relative motion
// from the point where it was pressed.
constexpr int outside_the_output_y = 1056;
bool pointer_to(QPoint at) {
  const QString x = QString::number(at.x()), move = QStringLiteral("mousemove");
  return xdotool({move, x, QString::number(outside_the_output_y), move, x,
                  QString::number(at.y() - 1), move, x, QString::number(at.y())});
}
bool pointer_drags_to(QPoint at) {
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}
bool left_button(bool down) {
  return xdotool(
      {down ? QStringLiteral("mousedown") : QStringLiteral("mouseup"), QStringLiteral("1")});
}

}  // namespace

class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void windows_are_placed_data();
  void windows_are_placed();
  void window_buttons_minimise_maximise_restore();
  void title_strip_moves_through_the_compositor();
  void randr_only_in_an_x11_session_data();
  void randr_only_in_an_x11_session();
  void display_modes_unavailable_here();
  void clipboard_copies_and_pastes_data();
  void clipboard_copies_and_pastes();
  void middle_click_pastes_the_selection();
};

// The welcome window and the main window are centred on their screen where
// a program may place its windows; on Wayland the compositor places them
// (weston at a place of its own choosing, GNOME and KDE Plasma by their
// placement rule) and the windows ask for no place.
void PlatformTest::windows_are_placed_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<bool>("placed_offscreen");
  QTest::addColumn<bool>("placed_on_wayland");
  QTest::newRow("welcome window") << QStringLiteral("welcome") << true << false;
  QTest::newRow("main window") << QStringLiteral("main") << true << false;
}

void PlatformTest::windows_are_placed() {
  QFETCH(QString, window);
  QFETCH(bool, placed_offscreen);
  QFETCH(bool, placed_on_wayland);
  const bool placed = on_wayland() ? placed_on_wayland : placed_offscreen;
  std::unique_ptr<QWidget> w;
  std::optional<Harness> h;
  if (window == QLatin1String("welcome")) {
    w = std::make_unique<WelcomeWindow>([] { return std::string(); });
    QCOMPARE(centre_on_screen(*w), placed);
    w->show();
  } else {
    h.emplace();
  }
  QWidget& shown = w ? *w : *h->window;
  QVERIFY(QTest::qWaitForWindowExposed(&shown));
  QCOMPARE(centre_on_screen(shown), placed);
  if (placed) {
    const QRect screen = shown.screen()->geometry();
    QCOMPARE(shown.pos(),
             QPoint((screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2));
  }
}

// The window buttons: maximise and restore on every platform, the picture
// and the words of the middle button following. Minimise hides the window:
// offscreen it reports itself minimised and shows again on request; on
// Wayland the compositor hides it and takes the keyboard away (xdg-shell
// tells a program no more), and only the user brings it back, from the task
// bar or the overview.
void PlatformTest::window_buttons_minimise_maximise_restore() {
  Harness h;
  MainWindow& w = *h.window;
  WindowButtons* buttons = w.window_buttons();
  const QSize normal = w.size();
  QTest::mouseClick(buttons->maximise_button(), Qt::LeftButton);
  QTRY_VERIFY(w.isMaximized());
  QTRY_COMPARE(buttons->maximise_button()->toolTip(), QStringLiteral("还原"));
  // The compositor gives the maximised window its work area.
  QTRY_VERIFY(w.size() != normal);
  QVERIFY(w.width() <= w.screen()->geometry().width());
  QTest::mouseClick(buttons->maximise_button(), Qt::LeftButton);
  QTRY_VERIFY(!w.isMaximized());
  QTRY_COMPARE(w.size(), normal);
  QCOMPARE(buttons->maximise_button()->toolTip(), QStringLiteral("最大化"));

  if (on_wayland()) {
    QTRY_VERIFY(w.isActiveWindow());
    QTest::mouseClick(buttons->minimise_button(), Qt::LeftButton);
    QTRY_VERIFY(!w.isActiveWindow());
    return;
  }
  QTest::mouseClick(buttons->minimise_button(), Qt::LeftButton);
  QTRY_VERIFY(w.isMinimized());
  w.showNormal();
  QTRY_VERIFY(!w.isMinimized());
  QCOMPARE(w.size(), normal);
}

// On Wayland the title strip hands the press to the compositor, which moves
// the window with the pointer. A real pointer is needed (the compositor
// moves only on a press it has seen): xdotool drives the pointer of the X
// server the compositor shows its output in, and the window learns where it
// is from where the pointer arrives in it. Offscreen the strip follows the
// mouse itself (frame_test: title_strip_drags_the_window).
void PlatformTest::title_strip_moves_through_the_compositor() {
  if (!on_wayland())
    QSKIP("the compositor's move is Wayland's; offscreen the strip moves the window itself");
  if (qEnvironmentVariableIsEmpty("DISPLAY") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    QSKIP("no pointer to drive: needs the X server weston shows its output in, and xdotool");
  Harness h;
  MainWindow& w = *h.window;
  QWindow* handle = w.windowHandle();
  PointerWatch watch(handle);
  // Where the window lies: the pointer put at a point of the screen arrives
  // at a point of the window.
  const auto origin = [&](QPoint at) -> std::optional<QPoint> {
    watch.last_move.reset();
    if (!pointer_to(at)) return std::nullopt;
    if (!QTest::qWaitFor([&] { return watch.last_move.has_value(); }, 3000)) return std::nullopt;
    return at - watch.last_move->toPoint();
  };
  const std::optional<QPoint> before = origin({400, 500});
  QVERIFY2(before, "the pointer never reached the window");
  QVERIFY(origin({410, 505}) == before);

  // A press on the strip, clear of the toolbar and the title line.
  const QPoint grab = *before + QPoint(560, 50);
  const QPoint shift(-120, 90);
  QVERIFY(pointer_to(grab));
  QVERIFY(left_button(true));
  QTRY_VERIFY(watch.last_press.has_value());
  QCOMPARE(watch.last_press->toPoint(), QPoint(560, 50));
  QTest::qWait(100);
  for (int step = 1; step <= 4; ++step) {
    const QPoint to = grab + shift * step / 4;
    QVERIFY(pointer_drags_to(to));
    QTest::qWait(50);
  }
  QVERIFY(left_button(false));
  QTest::qWait(100);
  const std::optional<QPoint> after = origin({500, 600});
  QVERIFY2(after, "the pointer never reached the window after the move");
  QCOMPARE(*after, *before + shift);
}

void PlatformTest::randr_only_in_an_x11_session_data() {
  QTest::addColumn<QString>("platform");
  QTest::addColumn<QString>("wayland_display");
  QTest::addColumn<QString>("session_type");
  QTest::addColumn<bool>("randr");
  const QString xcb = QStringLiteral("xcb"), none, x11 = QStringLiteral("x11"),
                wayland = QStringLiteral("wayland"), socket = QStringLiteral("wayland-0");
  QTest::newRow("X11 session") << xcb << none << x11 << true;
  QTest::newRow("X11, no session type") << xcb << none << none << true;
  QTest::newRow("Wayland") << wayland << socket << wayland << false;
  QTest::newRow("XWayland, WAYLAND_DISPLAY set") << xcb << socket << none << false;
  QTest::newRow("XWayland, session type only") << xcb << none << wayland << false;
  QTest::newRow("offscreen") << QStringLiteral("offscreen") << none << x11 << false;
}

void PlatformTest::randr_only_in_an_x11_session() {
  QFETCH(QString, platform);
  QFETCH(QString, wayland_display);
  QFETCH(QString, session_type);
  QFETCH(bool, randr);
  QCOMPARE(randr_session(platform.toStdString(), wayland_display.toStdString(),
                         session_type.toStdString()),
           randr);
}

// Neither platform of the tests has display modes. On Wayland the test runs
// with DISPLAY naming an X server with RandR (as XWayland is in a desktop
// session): the mode is still not read, so the resolution box stays hidden.
void PlatformTest::display_modes_unavailable_here() {
  if (platform() == QLatin1String("xcb"))
    QSKIP("X11 has display modes (RandR): frame_test checks the box on a stand-in display");
  const std::unique_ptr<DisplayModes> modes = platform_display_modes();
  QCOMPARE(modes->current(), std::nullopt);
  QVERIFY(!modes->change_to(kBestFitMode));
  panel::RandomSource random{1};
  auto script = std::make_shared<testing::ScriptedDialogs::Script>();
  MainWindow w(random, std::make_unique<testing::ScriptedDialogs>(script));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(!w.resolution_box()->isVisible());
  QVERIFY(!w.resolution().saved());
}

// Copy from the report box or the 大底 box, paste into 大底, through the
// platform's clipboard (on Wayland the compositor's selection of the seat).
void PlatformTest::clipboard_copies_and_pastes_data() {
  QTest::addColumn<QString>("from");
  QTest::newRow("report box, Ctrl+C") << QStringLiteral("report");
  QTest::newRow("大底, Ctrl+C") << QStringLiteral("base");
}

void PlatformTest::clipboard_copies_and_pastes() {
  QFETCH(QString, from);
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  BaseSetEditor* base = w.input_pages()->base_box();
  QPlainTextEdit* report = w.result_pages()->result_box();
  QApplication::clipboard()->clear();
  base->set_plain_text(QStringLiteral("111 222"));
  if (from == QLatin1String("report")) {
    report->setPlainText(QStringLiteral("符合条件的直选号\n345 678"));
    report->setFocus();
    report->selectAll();
    QTest::keyClick(report, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("符合条件的直选号\n345 678"));
  } else {
    base->setFocus();
    base->select(4, 7);  // "222"
    QTest::keyClick(base, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("222"));
  }
  const QString copied = QApplication::clipboard()->text();
  base->setFocus();
  base->move_to_end();
  QTest::keyClick(base, Qt::Key_Space);
  QTest::keyClick(base, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(base->plain_text(), QStringLiteral("111 222 ") + copied);
}

// Text selected with the mouse in the report box, pasted by a middle click
// into 大底 where the click is. Wayland has it where the compositor offers a
// primary selection (GNOME, KDE Plasma, wlroots-based ones); weston does not,
// nor does the offscreen platform. On X11 it runs by hand:
// QT_QPA_PLATFORM=xcb shell_platform_test middle_click_pastes_the_selection
void PlatformTest::middle_click_pastes_the_selection() {
  if (!QApplication::clipboard()->supportsSelection()) {
    if (on_wayland()) QSKIP("this compositor offers no primary selection (weston 10 has none)");
    QSKIP(qPrintable(QStringLiteral("the %1 platform has no selection").arg(platform())));
  }
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  BaseSetEditor* base = w.input_pages()->base_box();
  QPlainTextEdit* report = w.result_pages()->result_box();
  base->set_plain_text(QStringLiteral("111"));
  report->setPlainText(QStringLiteral("345 678"));
  // A drag over "345" in the report box.
  QWidget* view = report->viewport();
  const QPoint start = report->cursorRect(QTextCursor(report->document())).center();
  QTextCursor third(report->document());
  third.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  const QPoint end = report->cursorRect(third).center();
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(view, end);
  QMouseEvent move(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
  QTRY_COMPARE(QApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("345"));
  // A middle click after the end of 大底's text.
  QTest::mouseClick(base->viewport(), Qt::MiddleButton, Qt::NoModifier,
                    QPoint(base->viewport()->width() - 4, 4));
  QCOMPARE(base->plain_text(), QStringLiteral("111345"));
}

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
