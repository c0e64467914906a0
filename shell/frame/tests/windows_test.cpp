// The welcome window and the main window as start-up leaves them: texts,
// sizes, the ConditionStore's buttons and the order of the rows.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "panel/catalogue.h"
#include "shell/common/text_bridge.h"
#include "shell/common/window_platform.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/gold_panel.h"
#include "shell/frame/toolbar.h"
#include "shell/history/history_page.h"
#include "shell/history/prize_check_dialog.h"
#include "shell/results/selection_session.h"
#include "shell/schemes/merge_dialog.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/schemes/tolerance_sets_editor.h"
#include "shell/testing/test_support.h"
#include "shell/welcome/welcome_window.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;

class WindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void welcome_window_shows_title_version_and_start();
  void welcome_exit_asks_to_end_without_main_window();
  void welcome_pictures_are_kept_and_renewed();
  void main_window_as_created();
  void every_tag_has_its_button_and_caption();
  void rows_in_panel_order_with_display_order();
  void exit_button_asks_to_end();
  void main_window_fills_what_the_desktop_leaves();
  void tool_windows_bring_a_title_row_without_a_window_manager_data();
  void tool_windows_bring_a_title_row_without_a_window_manager();
  void the_keyboard_comes_back_after_a_dialog();
};

void WindowsTest::welcome_window_shows_title_version_and_start() {
  WelcomeWindow w([] { return std::string("V3.70"); });
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.size(), QSize(520, 380));
  QCOMPARE(w.title_label()->text(), QStringLiteral("明策通数码精筛"));
  QCOMPARE(w.version_label()->text(), QStringLiteral("版本：V3.63"));
  QVERIFY(w.start_button()->isVisible());
  QCOMPARE(w.start_button()->text(), QStringLiteral("开 始"));
  QCOMPARE(w.exit_button()->text(), QStringLiteral("退  出"));
  // The daily file is read after the first paint, not before the window shows.
  QTRY_COMPARE(w.latest_version(), std::string("V3.70"));
  QSignalSpy start(&w, &WelcomeWindow::start_requested);
  QTest::mouseClick(w.start_button(), Qt::LeftButton);
  QCOMPARE(start.count(), 1);
}

void WindowsTest::welcome_exit_asks_to_end_without_main_window() {
  WelcomeWindow w([] { return std::string(); });
  w.show();
  QSignalSpy exit(&w, &WelcomeWindow::exit_requested);
  QSignalSpy start(&w, &WelcomeWindow::start_requested);
  QTest::mouseClick(w.exit_button(), Qt::LeftButton);
  QCOMPARE(exit.count(), 1);
  QCOMPARE(start.count(), 0);
  for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<MainWindow*>(top));
  QVERIFY(w.latest_version().empty());
}

// The first start keeps its pictures; a later one shows them at once, then
// finds them different from a fresh drawing (here: damaged on disk) and
// shows and keeps the fresh ones.
void WindowsTest::welcome_pictures_are_kept_and_renewed() {
  QTemporaryDir dir;
  const std::filesystem::path cache =
      std::filesystem::path(dir.path().toStdString()) / "cache" / "pics";
  QImage drawn;
  std::string kept;
  {
    WelcomeWindow first([] { return std::string(); }, cache);
    QSignalSpy settled(&first, &WelcomeWindow::pictures_settled);
    first.show();
    QVERIFY(settled.wait());
    drawn = first.grab().toImage();
    QVERIFY(std::filesystem::exists(cache));
    std::ifstream in(cache, std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Pixels in the middle of the background turned white on disk.
  std::string damaged = kept;
  for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 4000; ++i)
    damaged[i] = char(0xff);
  std::ofstream(cache, std::ios::binary | std::ios::trunc) << damaged;

  WelcomeWindow later([] { return std::string(); }, cache);
  QSignalSpy settled(&later, &WelcomeWindow::pictures_settled);
  later.show();
  QVERIFY(QTest::qWaitForWindowExposed(&later));
  QVERIFY(settled.count() > 0 || settled.wait());
  QCOMPARE(later.grab().toImage(), drawn);
  std::ifstream in(cache, std::ios::binary);
  QVERIFY(std::string(std::istreambuf_iterator<char>(in), {}) == kept);

  // A window without a cache file draws its own and leaves nothing behind.
  WelcomeWindow plain([] { return std::string(); });
  QSignalSpy plain_settled(&plain, &WelcomeWindow::pictures_settled);
  plain.show();
  QVERIFY(plain_settled.wait());
  QCOMPARE(plain.grab().toImage(), drawn);
}

void WindowsTest::main_window_as_created() {
  Harness h;
  MainWindow& w = *h.window;
  QCOMPARE(w.windowTitle(), QStringLiteral("云算子选号缩水"));
  QCOMPARE(w.title_line()->text(), QStringLiteral("明策通数码精筛 V3.63"));
  QCOMPARE(w.title_line()->objectName(), QStringLiteral("标题栏"));
  QCOMPARE(w.palette().color(QPalette::Window), QColor(193, 225, 255));
  QCOMPARE(w.condition_frame()->palette().color(QPalette::Window), QColor(193, 225, 255));
  const QRect screen = w.screen()->geometry();
  QCOMPARE(w.size(), QSize(screen.width(), screen.height() - 6));
  // Without a frame of the platform; centred where a window places itself
  // (on Wayland the compositor places it: platform_test).
  QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
  if (!on_wayland())
    QCOMPARE(w.pos(), QPoint((screen.width() - w.width()) / 2, (screen.height() - w.height()) / 2));
  // The tutorial menu exists for the pop-up only.
  QVERIFY(w.tutorial_menu());
  QCOMPARE(w.tutorial_menu()->title(), QStringLiteral("视频教程"));
  QVERIFY(!w.menuBar()->actions().contains(w.tutorial_menu()->menuAction()));
  QVERIFY(!w.model().kept_aside_once());
}

void WindowsTest::every_tag_has_its_button_and_caption() {
  Harness h;
  ConditionFrame* f = h.window->condition_frame();
  int buttons = 0;
  for (int tag = 1; tag <= panel::kMaxTag; ++tag) {
    ConditionButtonWidget* b = f->button(tag);
    const QByteArray name = QByteArray::number(tag);
    if (!panel::has_button(tag)) {
      QVERIFY2(!b, name.constData());
      continue;
    }
    QVERIFY2(b, name.constData());
    QCOMPARE(b->tag(), tag);
    QCOMPARE(b->text(), to_q(panel::caption_of_tag(tag)));
    ++buttons;
  }
  // Unused: 225..227, 313..315, 325..328, 456..491, 531..600; the 61 history
  // tags 601..661 on their page.
  QCOMPARE(buttons, 279 - 3 + 230 - 3 - 4 - 36 + 61);
  for (const panel::SelectAll& sa : panel::select_alls()) QVERIFY(f->select_all(sa.tag));
}

void WindowsTest::rows_in_panel_order_with_display_order() {
  Harness h;
  ConditionFrame* f = h.window->condition_frame();
  // Rows of each place go down the frame in panel order.
  int last_y[3] = {-1, -1, -1};
  for (const panel::ConditionGroup* g : panel::panel_order()) {
    QWidget* row = f->row(g->name);
    QVERIFY(row);
    const int place = static_cast<int>(g->place);
    QVERIFY2(row->y() >= last_y[place], g->name.data());
    QCOMPARE(row->y(), g->offset);
    last_y[place] = row->y();
  }
  // The 金选 heading, its hint and the panel below them.
  auto* heading = f->findChild<QLabel*>(QStringLiteral("heading_金选指标"));
  auto* hint = f->findChild<QLabel*>(QStringLiteral("hint_金选"));
  QVERIFY(heading && hint);
  QCOMPARE(heading->text(), QStringLiteral("金选指标"));
  QCOMPARE(heading->y(), 744);
  QCOMPARE(hint->text(), QStringLiteral("(勾选上面的“启用金选”方可使用)"));
  QCOMPARE(hint->y(), 756);
  QCOMPARE(f->gold_panel()->y(), 780);
  // Within a row the buttons follow the display order: "0" first in 百位,
  // 305 and 306 swapped in 组六.
  auto x_of = [f](int tag) { return f->button(tag)->mapTo(f, QPoint()).x(); };
  QVERIFY(x_of(10) < x_of(1));
  QVERIFY(x_of(1) < x_of(9));
  QVERIFY(x_of(306) < x_of(305));
  QVERIFY(x_of(309) < x_of(312));
  // Lines: 和值 14 goes on the second line.
  QVERIFY(f->button(65)->mapTo(f, QPoint()).y() > f->button(64)->mapTo(f, QPoint()).y());
}

void WindowsTest::exit_button_asks_to_end() {
  Harness h;
  QSignalSpy exit(h.window.get(), &MainWindow::exit_requested);
  h.window->toolbar()->exit_action()->trigger();
  QCOMPARE(exit.count(), 1);
}

// As large as the desktop leaves free: sized to the usable area where the
// program may size itself, maximized on Wayland, where only the compositor
// knows its panels.
void WindowsTest::main_window_fills_what_the_desktop_leaves() {
  Harness h;
  MainWindow& w = *h.window;
  const QRect area = usable_area(*w.screen());
  QVERIFY(w.width() <= area.width() && w.height() <= area.height());
  w.show_filling_the_screen();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  if (on_wayland()) {
    QVERIFY(w.isMaximized());
    // The compositor's size (weston leaves its panel free: 1280 × 992 on
    // 1280 × 1024), not the program's own guess of the screen less 6.
    const int guess = w.screen()->geometry().height() - 6;
    QTRY_VERIFY_WITH_TIMEOUT(w.height() != guess, 5000);
    QVERIFY(w.height() <= w.screen()->geometry().height());
  } else {
    QVERIFY(!w.isMaximized());
    QVERIFY(area.contains(w.geometry()));
  }
}

// 容错组, 对奖 and 多方案合并 on a desktop without a window manager: a row of
// their own with the title and a close button (which says Esc) that closes
// them; where a window manager decorates them, no row.
void WindowsTest::tool_windows_bring_a_title_row_without_a_window_manager_data() {
  QTest::addColumn<QString>("which");
  QTest::addColumn<bool>("window_manager");
  for (const char* which : {"容错组", "多方案合并", "对奖"}) {
    QTest::newRow(qPrintable(QStringLiteral("%1, no window manager").arg(QString::fromUtf8(which))))
        << QString::fromUtf8(which) << false;
    QTest::newRow(qPrintable(QStringLiteral("%1, a window manager").arg(QString::fromUtf8(which))))
        << QString::fromUtf8(which) << true;
  }
}

void WindowsTest::tool_windows_bring_a_title_row_without_a_window_manager() {
  QFETCH(QString, which);
  QFETCH(bool, window_manager);
  set_window_manager_decorates_for_tests(window_manager);
  Harness h;
  MainWindow& w = *h.window;
  QDialog* tool = nullptr;
  if (which == QStringLiteral("容错组"))
    tool = w.scheme_bar()->tolerance_sets_editor();
  else if (which == QStringLiteral("多方案合并"))
    tool = w.scheme_bar()->merge_dialog();
  else {
    HistoryPage* page = w.findChild<HistoryPage*>();
    page->open_prize_check();
    tool = page->prize_check();
  }
  set_window_manager_decorates_for_tests(std::nullopt);
  QVERIFY2(tool, qPrintable(which));
  QWidget* row = tool->findChild<QWidget*>(QStringLiteral("own_title_row"));
  QCOMPARE(row != nullptr, !window_manager);
  if (!row) return;
  tool->show();
  QVERIFY(QTest::qWaitForWindowExposed(tool));
  QCOMPARE(tool->findChild<QLabel*>(QStringLiteral("own_title"))->text(), which);
  auto* close = tool->findChild<QToolButton*>(QStringLiteral("own_close"));
  QVERIFY(close && close->isVisible());
  QCOMPARE(close->accessibleName(), QStringLiteral("关闭"));
  QVERIFY(close->toolTip().contains(QStringLiteral("Esc")));
  // At the top, over nothing else of the window.
  QCOMPARE(row->y(), tool->layout()->contentsMargins().top());
  for (QWidget* c : tool->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (c != row && c->isVisible() && !c->isWindow())
      QVERIFY2(!c->geometry().intersects(row->geometry()), qPrintable(c->objectName()));
  QTest::mouseClick(close, Qt::LeftButton);
  QVERIFY(!tool->isVisible());
}

// After a tool window or a message box closes, the main window has the
// keyboard again: Ctrl+K keeps the result aside with no click into the
// window first.
void WindowsTest::the_keyboard_comes_back_after_a_dialog() {
  Harness h;
  MainWindow& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 10000);
  QDialog* tool = w.scheme_bar()->merge_dialog();
  tool->show();
  tool->activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == tool, 10000);
  tool->reject();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 10000);
  // A modal box the same way.
  QMessageBox box(QMessageBox::Information, QStringLiteral("保存"), QStringLiteral("已保存"),
                  QMessageBox::Ok, &w);
  QTimer::singleShot(0, &box, [&box] {
    box.activateWindow();
    QTimer::singleShot(50, &box, &QMessageBox::accept);
  });
  box.exec();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 10000);
  // The shortcut works now: F5 runs, Ctrl+K keeps the result aside.
  QTest::keyClick(&w, Qt::Key_F5);
  QTRY_VERIFY(!w.session().result_list().empty());
  QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
  QVERIFY(w.model().kept_aside_once());
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
