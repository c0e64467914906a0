// The main window's own frame: scrolling of the condition frame, the layout
// after size changes, the input tab over the top rows, the display mode at
// exit, the window buttons and the tutorial button, and the digit boxes'
// one filter for every way text comes in.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>

#include "panel/catalogue.h"
#include "shell/common/window_platform.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/digit_box.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/conditions/panel_scroll.h"
#include "shell/frame/display_mode.h"
#include "shell/frame/frame_layout.h"
#include "shell/frame/main_window.h"
#include "shell/frame/toolbar.h"
#include "shell/frame/window_buttons.h"
#include "shell/results/result_header.h"
#include "shell/results/result_page.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/testing/test_support.h"
// Last: the X headers define macros (None, Bool, Status, ...) that Qt's
// headers must not see.
#include "shell/frame/tests/display_library.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;
using numsieve::shell::testing::ScriptedDialogs;

Q_DECLARE_METATYPE(numsieve::shell::DisplayMode)

namespace {

// A display that records what it is asked for.
class FakeModes final : public DisplayModes {
 public:
  FakeModes(std::optional<DisplayMode> mode, bool refuse) : mode_(mode), refuse_(refuse) {}
  std::optional<DisplayMode> current() override { return mode_; }
  bool change_to(const DisplayMode& m) override {
    asked.push_back(m);
    if (refuse_) return false;
    mode_ = m;
    return true;
  }
  std::vector<DisplayMode> asked;
  std::optional<DisplayMode> mode_;

 private:
  bool refuse_;
};

void send_wheel(QWidget* target, int delta, std::optional<QPointF> where = std::nullopt) {
  const QPointF at = where.value_or(QPointF(target->width() / 2.0, target->height() / 2.0));
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

QRect in_window(QWidget* w, MainWindow& win) {
  return QRect(w->mapTo(win.canvas(), QPoint()), w->size());
}

constexpr DisplayMode kDesk{1280, 1024, 24, 60};

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT
 private slots:
  void scroll_rules_data();
  void scroll_rules();
  void layout_follows_the_window_size_data();
  void layout_follows_the_window_size();
  void title_strip_holds_at_every_width_data();
  void title_strip_holds_at_every_width();
  void condition_frame_lies_beneath_the_rest();
  void ctrl_z_takes_back_the_last_condition_click();  // and Ctrl+Shift+Z, Ctrl+Y redo it
  void input_tab_covers_the_top_rows_only();
  void exit_and_the_display_mode_data();
  void exit_and_the_display_mode();
  void display_library_loads();
  void window_buttons_and_the_tutorial_button();
  void title_strip_drags_the_window_data();
  void title_strip_drags_the_window();
  void digit_box_filters_every_way_in_data();
  void digit_box_filters_every_way_in();
};

// Bar positions in the rows below: kEnd stands for the last position, which
// depends on the window's height.
constexpr int kEnd = -1;

void FrameTest::scroll_rules_data() {
  QTest::addColumn<int>("start");  // bar position before
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("amount");  // bar value, or raw wheel delta
  QTest::addColumn<int>("times");   // how often the wheel event is sent
  QTest::addColumn<int>("position");
  const int row = PanelScroll::frame_wheel_step();
  QTest::newRow("bar at 0") << 300 << QStringLiteral("bar") << 0 << 1 << 0;
  QTest::newRow("bar at the end") << 0 << QStringLiteral("bar") << kEnd << 1 << kEnd;
  QTest::newRow("bar past the end stops at the end")
      << 0 << QStringLiteral("bar") << 2000 << 1 << kEnd;
  QTest::newRow("bar wheel towards the user at 0")
      << 0 << QStringLiteral("bar wheel") << -120 << 1 << 0;
  QTest::newRow("bar wheel away from the user: one pixel")
      << 0 << QStringLiteral("bar wheel") << 120 << 1 << 1;
  QTest::newRow("bar wheel three notches back")
      << 10 << QStringLiteral("bar wheel") << -360 << 1 << 7;
  QTest::newRow("bar wheel part of a notch waits")
      << 10 << QStringLiteral("bar wheel") << 119 << 1 << 10;
  QTest::newRow("bar wheel small steps add up")
      << 10 << QStringLiteral("bar wheel") << 30 << 8 << 12;
  QTest::newRow("bar wheel small steps back add up")
      << 10 << QStringLiteral("bar wheel") << -40 << 6 << 8;
  QTest::newRow("bar wheel at the end stays")
      << kEnd << QStringLiteral("bar wheel") << 120 << 1 << kEnd;
  QTest::newRow("frame wheel towards the user: a row down")
      << 100 << QStringLiteral("frame wheel") << -120 << 1 << 100 + row;
  QTest::newRow("frame wheel away from the user: a row up")
      << 100 << QStringLiteral("frame wheel") << 120 << 1 << 100 - row;
  QTest::newRow("frame wheel at the top stays")
      << 0 << QStringLiteral("frame wheel") << 120 << 1 << 0;
  QTest::newRow("frame wheel two notches")
      << 200 << QStringLiteral("frame wheel") << -240 << 1 << 200 + 2 * row;
  QTest::newRow("frame wheel at the end stays")
      << kEnd << QStringLiteral("frame wheel") << -120 << 1 << kEnd;
  QTest::newRow("wheel over the free space beside the rows")
      << 100 << QStringLiteral("free space wheel") << -120 << 1 << 100 + row;
  QTest::newRow("wheel over the result side does not scroll the panel")
      << 100 << QStringLiteral("result side wheel") << -120 << 1 << 100;
}

void FrameTest::title_strip_holds_at_every_width_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("fit");  // SchemeBar::Fit
  // Logical widths: 1280 at scale 1, 1920 at 2 (960), 1280 at 1.5 (853),
  // 1024 at 1.25 (819).
  QTest::newRow("1280: one line") << 1280 << int(SchemeBar::Fit::one_line);
  QTest::newRow("1024: one line") << 1024 << int(SchemeBar::Fit::one_line);
  QTest::newRow("960: the count below") << 960 << int(SchemeBar::Fit::two_lines);
  QTest::newRow("853: the commands in a menu") << 853 << int(SchemeBar::Fit::compact);
  QTest::newRow("819: the commands in a menu") << 819 << int(SchemeBar::Fit::compact);
  // Narrower than the smallest canvas (1024 at 1.5 and at 2): the canvas
  // scrolls, the window buttons and the title stay in the window.
  QTest::newRow("683: the canvas scrolls") << 683 << int(SchemeBar::Fit::compact);
  QTest::newRow("512: the canvas scrolls") << 512 << int(SchemeBar::Fit::compact);
}

void FrameTest::title_strip_holds_at_every_width() {
  QFETCH(int, width);
  QFETCH(int, fit);
  Harness h;
  MainWindow& w = *h.window;
  w.model().press_condition(5);  // a count of another length than 1000
  w.resize(width, 700);
  const int canvas_width = std::max(width, 800);
  QTRY_COMPARE(w.canvas()->width(), canvas_width);
  // What the window shows of the canvas (all of it unless it scrolls).
  const QScrollArea* view = w.canvas_view();
  QCOMPARE(view->horizontalScrollBar()->maximum() > 0, width < 800);
  SchemeBar* bar = w.scheme_bar();
  QCOMPARE(int(bar->fit()), fit);
  // Gathered or not, every command is there.
  QCOMPARE(bar->commands_menu_button()->isVisible(), fit == int(SchemeBar::Fit::compact));
  if (fit == int(SchemeBar::Fit::compact)) {
    QStringList offered;
    for (QAction* a : bar->commands_menu_button()->menu()->actions()) offered << a->text();
    QCOMPARE(offered, (QStringList{QStringLiteral("打开方案"), QStringLiteral("保存方案"),
                                   QStringLiteral("最近方案"), QStringLiteral("单条件淘汰")}));
  }
  const QRect buttons = w.window_buttons()->geometry();
  const auto in_canvas = [&w](QWidget* c) {
    return QRect(c->mapTo(w.canvas(), QPoint()), c->size());
  };
  // The count and the title whole, and clear of the window buttons and of
  // each other.
  QLabel* count = bar->count_label();
  const QRect count_at = in_canvas(count);
  QVERIFY2(count->width() >= count->fontMetrics().horizontalAdvance(count->text()),
           "the count is cut");
  QVERIFY(count_at.right() < buttons.left() || count_at.left() > buttons.right() ||
          count_at.bottom() < buttons.top());
  QLabel* title = w.title_line();
  QVERIFY2(title->width() >= title->fontMetrics().horizontalAdvance(title->text()),
           "the title is cut");
  QVERIFY(!title->geometry().intersects(buttons));
  QVERIFY(title->geometry().right() < w.canvas()->width() - 10);
  const QRect count_text(
      count_at.topLeft(),
      QSize(count->fontMetrics().horizontalAdvance(count->text()), count->height()));
  QVERIFY(!count_text.intersects(title->geometry()));
  // Every command of the bar is whole and inside it.
  for (QWidget* c : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!c->isVisible() || c == count) continue;
    QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
    QVERIFY2(bar->rect().contains(c->geometry()), qPrintable(c->objectName()));
  }
  if (width < 800) {
    // The toolbar's 退 出 is in sight without scrolling.
    QToolButton* exit = w.toolbar()->button_for(w.toolbar()->exit_action());
    QVERIFY(view->viewport()->rect().contains(
        QRect(exit->mapTo(view->viewport(), QPoint()), exit->size())));
    // The panel and the result side keep their places side by side.
    QVERIFY(w.canvas()->findChild<QTabWidget*>(QStringLiteral("选择夹1"))->x() >=
            w.condition_frame()->geometry().right());
  }
}

void FrameTest::scroll_rules() {
  QFETCH(int, start);
  QFETCH(QString, how);
  QFETCH(int, amount);
  QFETCH(int, times);
  QFETCH(int, position);
  Harness h;
  MainWindow& w = *h.window;
  QScrollBar* bar = w.scroll_bar();
  // The last row ends at the bottom of the view (the top of the bottom strip).
  const int view_bottom = bar->geometry().bottom() + 1;
  QCOMPARE(bar->maximum(), 1220 - (view_bottom - 129));
  QVERIFY(bar->maximum() > 0);
  const auto resolve = [bar](int v) { return v == kEnd ? bar->maximum() : v; };
  bar->setValue(resolve(start));
  QWidget* canvas = w.condition_frame()->parentWidget();
  for (int i = 0; i < times; ++i) {
    if (how == QLatin1String("bar"))
      bar->setValue(resolve(amount));
    else if (how == QLatin1String("bar wheel"))
      send_wheel(bar, amount);
    else if (how == QLatin1String("frame wheel"))
      send_wheel(w.condition_frame(), amount);
    else if (how == QLatin1String("free space wheel"))
      send_wheel(canvas, amount, QPointF(bar->geometry().left() - 2, bar->geometry().bottom() - 5));
    else
      send_wheel(canvas, amount,
                 QPointF(bar->geometry().right() + 40, bar->geometry().bottom() - 5));
  }
  QCOMPARE(bar->value(), resolve(position));
  QCOMPARE(w.condition_frame()->y(), 129 - resolve(position));
  // At the end, the frame's bottom is the view's bottom.
  if (resolve(position) == bar->maximum())
    QCOMPARE(w.condition_frame()->geometry().bottom() + 1, view_bottom);
}

void FrameTest::layout_follows_the_window_size_data() {
  QTest::addColumn<QSize>("first");
  QTest::addColumn<QSize>("second");
  QTest::newRow("wider") << QSize(1024, 762) << QSize(1280, 762);
  QTest::newRow("narrower") << QSize(1920, 1074) << QSize(1280, 1074);
  QTest::newRow("higher") << QSize(1280, 762) << QSize(1280, 1018);
  QTest::newRow("lower") << QSize(1280, 1018) << QSize(1280, 600);
}

void FrameTest::layout_follows_the_window_size() {
  QFETCH(QSize, first);
  QFETCH(QSize, second);
  Harness h;
  MainWindow& w = *h.window;
  w.resize(first);
  w.resize(second);
  QTRY_COMPARE(w.canvas()->size(), second);
  const int W = second.width();
  const int H = second.height();
  auto child = [&w](const char* name) {
    return w.canvas()->findChild<QWidget*>(QString::fromUtf8(name));
  };
  QCOMPARE(child("顶边标题")->width(), W);
  QWidget* right = child("右边框");
  QWidget* left = child("左边框");
  QWidget* bottom = child("底边框");
  QCOMPARE(right->geometry(), QRect(W - 11, 75, 11, H - 75));
  QCOMPARE(left->geometry(), QRect(0, 76, 11, H - 76));
  QCOMPARE(bottom->geometry(), QRect(6, H - 11, W - 13, 11));
  // Window buttons 10 pixels from the right edge.
  QCOMPARE(w.window_buttons()->geometry().right() + 1, W - 10);
  // Result pages up to 3 pixels from the right strip, down to 5 above the bottom one.
  QTabWidget* pages = w.result_pages();
  QCOMPARE(pages->geometry(), QRect(512, 154, W - 11 - 512 - 3, H - 154 - 11 - 5));
  QCOMPARE(w.result_pages()->result_box()->width(), pages->width() - 3);
  QCOMPARE(w.result_pages()->header()->width(), pages->width() - 3);
  // The scroll bar ends at the bottom strip.
  QCOMPARE(w.scroll_bar()->geometry(), QRect(495, 131, 20, H - 11 - 131));
  // Scrolled to the end, the last row ends at the bottom strip.
  QCOMPARE(w.scroll_bar()->maximum(), std::max(0, 1220 - (H - 11 - 129)));
  QCOMPARE(w.condition_frame()->width(), 477);
  // The resolution check box at the header's right end.
  QCheckBox* res = w.resolution_box();
  QCOMPARE(res->pos(), QPoint(w.result_pages()->header()->width() - 256 - 8, 25));
  // No classification caption is cut, and none covers another.
  ResultHeader* header = w.result_pages()->header();
  QRect taken = header->caption()->geometry();
  for (int i = 0; i < 6; ++i) {
    QWidget* r = header->radio(i);
    QVERIFY2(r->width() >= r->sizeHint().width(), qPrintable(QString::number(i)));
    QVERIFY(r->geometry().right() < header->width());
    QVERIFY(!r->geometry().intersects(taken));
    taken = r->geometry();
  }
}

void FrameTest::ctrl_z_takes_back_the_last_condition_click() {
  Harness h;
  MainWindow& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // A window shortcut needs the window active. On Wayland the compositor
  // decides when, and Qt cannot ask for it: wait until the focus arrives.
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 10000);
  const int sum_10 = panel::group(panel::GroupId::digit_sum).first + 10;
  const int sum_11 = sum_10 + 1;
  QTest::mouseClick(w.condition_frame()->button(sum_10), Qt::LeftButton);
  QTest::mouseClick(w.condition_frame()->button(sum_11), Qt::LeftButton);
  QVERIFY(w.model().is_checked(sum_10) && w.model().is_checked(sum_11));
  w.condition_frame()->button(sum_11)->setFocus();
  QTest::keyClick(w.condition_frame()->button(sum_11), Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(w.model().is_checked(sum_10));
  QVERIFY(!w.model().is_checked(sum_11));
  QVERIFY(!w.condition_frame()->button(sum_11)->isChecked());
  // Ctrl+Shift+Z brings it back, Ctrl+Y too after another Ctrl+Z.
  QTest::keyClick(w.condition_frame()->button(sum_11), Qt::Key_Z,
                  Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(w.model().is_checked(sum_11));
  QVERIFY(w.condition_frame()->button(sum_11)->isChecked());
  QTest::keyClick(w.condition_frame()->button(sum_11), Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!w.model().is_checked(sum_11));
  QTest::keyClick(w.condition_frame()->button(sum_11), Qt::Key_Y, Qt::ControlModifier);
  QVERIFY(w.model().is_checked(sum_11));
  QTest::keyClick(w.condition_frame()->button(sum_11), Qt::Key_Z, Qt::ControlModifier);
  // In the report box Ctrl+Z is the box's own.
  w.result_pages()->result_box()->setFocus();
  QTest::keyClick(w.result_pages()->result_box(), Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(w.model().is_checked(sum_10));
}

void FrameTest::condition_frame_lies_beneath_the_rest() {
  Harness h;
  MainWindow& w = *h.window;
  const QObjectList& children = w.canvas()->children();
  QCOMPARE(children.indexOf(w.condition_frame()), 0);  // the lowest of all
  // Scrolled far down (a low window), rows that reach above the frame's own
  // place lie under the title strip and the type and method rows.
  w.resize(1024, 540);
  QTRY_COMPARE(w.canvas()->height(), 540);
  w.scroll_bar()->setValue(808);
  QCOMPARE(w.condition_frame()->y(), -679);
  const struct {
    int frame_y;  // a point in the frame, 100 pixels from its left
    const char* above;
  } cases[] = {{744 + 5, "顶边标题"}, {780 + 5, "method_bar"}};
  for (const auto& c : cases) {
    const QPoint at = w.condition_frame()->mapTo(w.canvas(), QPoint(100, c.frame_y));
    QWidget* top = w.canvas()->childAt(at);
    QVERIFY2(top, c.above);
    QVERIFY2(!w.condition_frame()->isAncestorOf(top) && top != w.condition_frame(), c.above);
    QWidget* holder = top;
    while (holder && holder->objectName() != QString::fromUtf8(c.above))
      holder = holder->parentWidget();
    QVERIFY2(holder, c.above);
  }
}

void FrameTest::input_tab_covers_the_top_rows_only() {
  Harness h;
  MainWindow& w = *h.window;
  // 大底 shows the tallest page.
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QWidget* tab = w.input_pages();
  QVERIFY(tab->isVisible());
  QCOMPARE(in_window(tab, w), QRect(14, 128, 474, 68));
  QCOMPARE(w.scroll_bar()->value(), 0);
  for (const char* name : {"百位", "十位", "个位"})
    QVERIFY2(in_window(w.condition_frame()->row(name), w).intersects(in_window(tab, w)), name);
  // Every button of 胆码 and the rows below it is clear of the tab.
  for (int tag = 250; tag <= 259; ++tag) {
    QWidget* b = w.condition_frame()->button(tag);
    QVERIFY2(!in_window(b, w).intersects(in_window(tab, w)), qPrintable(QString::number(tag)));
  }
  for (int tag : {panel::tag_of_caption("废码", "0"), panel::tag_of_caption("和尾", "0"),
                  panel::tag_of_caption("跨度", "0")})
    QVERIFY(!in_window(w.condition_frame()->button(tag), w).intersects(in_window(tab, w)));
}

void FrameTest::exit_and_the_display_mode_data() {
  QTest::addColumn<DisplayMode>("start");
  QTest::addColumn<bool>("readable");  // the platform can tell the mode
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<QString>("clicks");  // c = click the resolution box
  QTest::addColumn<bool>("box_shown");
  QTest::addColumn<int>("asked");      // changes asked for, the exit's included
  QTest::addColumn<bool>("restored");  // the exit asked for the start mode
  QTest::addColumn<int>("warned");     // boxes that said a change failed
  QTest::newRow("box off: the display is left alone")
      << kDesk << true << false << QStringLiteral("") << true << 0 << false << 0;
  QTest::newRow("switched: the exit restores")
      << kDesk << true << false << QStringLiteral("c") << true << 2 << true << 0;
  QTest::newRow("switched and back: nothing at exit")
      << kDesk << true << false << QStringLiteral("cc") << true << 2 << false << 0;
  QTest::newRow("refused: unticked, said why, nothing at exit")
      << kDesk << true << true << QStringLiteral("c") << true << 1 << false << 1;
  QTest::newRow("refused twice: said twice")
      << kDesk << true << true << QStringLiteral("cc") << true << 2 << false << 2;
  QTest::newRow("already 1024x768: no box") << DisplayMode{1024, 768, 32, 75} << true << false
                                            << QStringLiteral("") << false << 0 << false << 0;
  QTest::newRow("mode cannot be read: no box")
      << kDesk << false << false << QStringLiteral("") << false << 0 << false << 0;
}

void FrameTest::exit_and_the_display_mode() {
  QFETCH(DisplayMode, start);
  QFETCH(bool, readable);
  QFETCH(bool, refuse);
  QFETCH(QString, clicks);
  QFETCH(bool, box_shown);
  QFETCH(int, asked);
  QFETCH(bool, restored);
  QFETCH(int, warned);
  panel::RandomSource random{1};
  auto script = std::make_shared<ScriptedDialogs::Script>();
  auto modes = std::make_unique<FakeModes>(
      readable ? std::optional<DisplayMode>(start) : std::nullopt, refuse);
  FakeModes* fake = modes.get();
  MainWindow w(random, std::make_unique<ScriptedDialogs>(script), std::move(modes));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.resolution_box()->isVisible(), box_shown);
  for (QChar c : clicks) {
    Q_UNUSED(c);
    QTest::mouseClick(w.resolution_box(), Qt::LeftButton);
  }
  if (!clicks.isEmpty()) {
    QCOMPARE(fake->asked.front(), kBestFitMode);
    const bool on = !refuse && clicks.size() % 2 == 1;
    QCOMPARE(w.resolution().switched(), on);
    QCOMPARE(w.resolution_box()->isChecked(), on);  // the box says what the display does
  }
  QCOMPARE(static_cast<int>(script->warned.size()), warned);
  for (const QString& text : script->warned)
    QVERIFY2(text.contains(QStringLiteral("1024 × 768")), qPrintable(text));
  QSignalSpy exit(&w, &MainWindow::exit_requested);
  QTest::mouseClick(w.window_buttons()->close_button(), Qt::LeftButton);
  QCOMPARE(exit.count(), 1);
  QCOMPARE(static_cast<int>(fake->asked.size()), asked);
  if (restored) QCOMPARE(fake->asked.back(), start);
  QVERIFY(!w.resolution().switched());
}

// The display mode's library is there with every function it is asked for
// (libXrandr, opened on first use; Windows: user32, linked).
void FrameTest::display_library_loads() { QCOMPARE(display_library_missing(), QString()); }

void FrameTest::window_buttons_and_the_tutorial_button() {
  Harness h;
  MainWindow& w = *h.window;
  QSignalSpy exit(&w, &MainWindow::exit_requested);
  QTest::mouseClick(w.window_buttons()->maximise_button(), Qt::LeftButton);
  QTRY_VERIFY(w.isMaximized());
  QTest::mouseClick(w.window_buttons()->maximise_button(), Qt::LeftButton);
  QTRY_VERIFY(!w.isMaximized());
  // 今日视频 pops up the tutorial menu, filled by its hook first.
  int filled = 0;
  w.set_tutorial_menu_filler([&filled](QMenu& m) {
    ++filled;
    m.clear();
    m.addAction(QStringLiteral("入门教程"));
  });
  QToolButton* video = w.toolbar()->button_for(w.toolbar()->tutorial_action());
  QVERIFY(video);
  QCOMPARE(video->objectName(), QStringLiteral("今日视频"));
  QCOMPARE(in_window(video, w), QRect(314, 7, 46, 46));
  QTest::mouseClick(video, Qt::LeftButton);
  QCOMPARE(filled, 1);
  QTRY_VERIFY(w.tutorial_menu()->isVisible());
  w.tutorial_menu()->hide();
  QCOMPARE(w.toolbar()->captions()->text(), Toolbar::caption_text());
  QCOMPARE(exit.count(), 0);
  w.toolbar()->exit_action()->trigger();
  QCOMPARE(exit.count(), 1);
}

// Without a window manager (offscreen) the strip moves the window itself. On
// Wayland only the compositor moves a window, on a press it has seen itself
// (platform_test drives a real pointer for that); the events a test sends
// start nothing, and the window claims no place it cannot take.
void FrameTest::title_strip_drags_the_window_data() {
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<QPoint>("moved_offscreen");
  QTest::addColumn<QPoint>("moved_on_wayland");
  QTest::newRow("left button") << Qt::LeftButton << QPoint(30, 20) << QPoint(0, 0);
  QTest::newRow("right button") << Qt::RightButton << QPoint(0, 0) << QPoint(0, 0);
}

void FrameTest::title_strip_drags_the_window() {
  QFETCH(Qt::MouseButton, button);
  QFETCH(QPoint, moved_offscreen);
  QFETCH(QPoint, moved_on_wayland);
  const QPoint moved = on_wayland() ? moved_on_wayland : moved_offscreen;
  Harness h;
  MainWindow& w = *h.window;
  QWidget* strip = w.canvas()->findChild<QWidget*>(QStringLiteral("顶边标题"));
  QVERIFY(strip);
  const QPoint before = w.pos();
  const QPoint grab(560, 40);  // clear of the toolbar and the title line
  QTest::mousePress(strip, button, Qt::NoModifier, grab);
  QTest::mouseMove(strip, grab + QPoint(30, 20));
  QTest::mouseRelease(strip, button, Qt::NoModifier, grab + QPoint(30, 20));
  QTRY_COMPARE(w.pos(), before + moved);
  QTest::qWait(50);
  QCOMPARE(w.pos(), before + moved);
}

void FrameTest::digit_box_filters_every_way_in_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("incoming");
  QTest::addColumn<QString>("after");
  QTest::newRow("menu paste keeps the digits")
      << QStringLiteral("menu") << QStringLiteral("") << QStringLiteral("12ab34")
      << QStringLiteral("1234");
  QTest::newRow("menu paste up to the limit")
      << QStringLiteral("menu") << QStringLiteral("5") << QStringLiteral("1234567")
      << QStringLiteral("5123");
  QTest::newRow("menu paste of no digits") << QStringLiteral("menu") << QStringLiteral("7")
                                           << QStringLiteral("abc") << QStringLiteral("7");
  QTest::newRow("Ctrl+V keeps the digits") << QStringLiteral("ctrl+v") << QStringLiteral("")
                                           << QStringLiteral("12ab34") << QStringLiteral("1234");
  QTest::newRow("drop keeps the digits") << QStringLiteral("drop") << QStringLiteral("")
                                         << QStringLiteral("9 x 8") << QStringLiteral("98");
  QTest::newRow("input method commit") << QStringLiteral("im") << QStringLiteral("1")
                                       << QStringLiteral("２3四") << QStringLiteral("13");
  QTest::newRow("typing a letter") << QStringLiteral("type") << QStringLiteral("4")
                                   << QStringLiteral("a") << QStringLiteral("4");
}

void FrameTest::digit_box_filters_every_way_in() {
  QFETCH(QString, way);
  QFETCH(QString, before);
  QFETCH(QString, incoming);
  QFETCH(QString, after);
  QWidget top;
  auto* box = new DigitBox(4, &top);
  top.show();
  QVERIFY(QTest::qWaitForWindowExposed(&top));
  box->setFocus();
  box->setText(before);
  box->end(false);
  if (way == QLatin1String("menu")) {
    QApplication::clipboard()->setText(incoming);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &e);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
      if (DigitBox::is_paste_action(a)) paste = a;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
  } else if (way == QLatin1String("ctrl+v")) {
    QApplication::clipboard()->setText(incoming);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  } else if (way == QLatin1String("drop")) {
    QMimeData mime;
    mime.setText(incoming);
    const QPoint at(box->width() - 2, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
  } else if (way == QLatin1String("im")) {
    QInputMethodEvent e;
    e.setCommitString(incoming);
    QApplication::sendEvent(box, &e);
  } else {
    QTest::keyClicks(box, incoming);
  }
  QCOMPARE(box->text(), after);
}

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
