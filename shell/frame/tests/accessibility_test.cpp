// The main window as a screen reader and a keyboard user meet it: every
// control a player uses has a name and the right role and state, the actions
// an assistive technology offers do what a click does, and Tab moves through
// the window instead of getting stuck in the report.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <vector>

#include "panel/catalogue.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/covered_strip.h"
#include "shell/conditions/gold_panel.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/frame/toolbar.h"
#include "shell/frame/window_buttons.h"
#include "shell/results/result_page.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;

namespace {

// The interface comes from Qt's own cache, so callers must not delete it. Qt returns null for a
// widget it has no interface for. Only the name check tests for that, the other callers use the
// result directly.
QAccessibleInterface* a11y(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
QString name_of(QWidget* w) { return a11y(w)->text(QAccessible::Name); }

// Runs a named action the way an assistive technology would, with no mouse or key event. A failed
// check returns from this helper only: the failure is recorded and the calling test carries on
// with its next line.
void act(QWidget* w, const QString& action) {
  QAccessibleActionInterface* actions = a11y(w)->actionInterface();
  QVERIFY2(actions && actions->actionNames().contains(action), qPrintable(w->objectName()));
  actions->doAction(action);
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT
 private slots:
  void every_control_the_keyboard_reaches_has_a_name();
  void condition_buttons_name_group_and_value_and_show_their_state_data();
  void condition_buttons_name_group_and_value_and_show_their_state();
  void actions_do_what_a_click_does();
  void arrows_move_within_a_row_and_space_presses();
  void tab_leaves_the_report_box();
  void tab_follows_the_screen_order();
  void no_tab_stop_is_out_of_sight_data();
  void no_tab_stop_is_out_of_sight();
  void toolbar_actions_have_shortcuts_in_their_tips();
};

void AccessibilityTest::every_control_the_keyboard_reaches_has_a_name() {
  Harness h;
  MainWindow& w = *h.window;
  // Counts the controls that passed, over all calls of check_shown. A walk that skips everything
  // would otherwise pass without having checked one name.
  int checked = 0;
  const auto check_shown = [&w, &checked] {
    for (QWidget* c : w.findChildren<QWidget*>()) {
      // Widgets on a page that is not showing are not visible, which is why the walk is repeated
      // for each result page. In a row of condition buttons only the row's present stop has the
      // Tab bit, so its neighbours are passed over here.
      if (!c->isVisible() || !(c->focusPolicy() & Qt::TabFocus)) continue;
      // A spin box's own text field is read as the spin box.
      if (qobject_cast<QAbstractSpinBox*>(c->parentWidget())) continue;
      QAccessibleInterface* i = a11y(c);
      QVERIFY2(i, qPrintable(c->objectName()));
      QVERIFY2(!i->text(QAccessible::Name).trimmed().isEmpty(),
               qPrintable(QStringLiteral("no name: ") +
                          QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(' ') +
                          c->objectName()));
      ++checked;
    }
  };
  check_shown();
  QVERIFY2(checked > 60, qPrintable(QString::number(checked)));
  // Every page of the result side in turn (历史回测, 走势图 ...).
  for (int page = 1; page < w.result_pages()->count(); ++page) {
    w.result_pages()->setCurrentIndex(page);
    // Lets the events of the page change be handled before the walk looks at what is visible.
    QCoreApplication::processEvents();
    check_shown();
  }
  w.result_pages()->setCurrentIndex(0);
  // The boxes a player types into, and the window's own buttons.
  QCOMPARE(name_of(w.result_pages()->result_box()), QStringLiteral("选号结果"));
  QCOMPARE(name_of(w.input_pages()->base_box()), QStringLiteral("大底"));
  QCOMPARE(name_of(w.window_buttons()->close_button()), QStringLiteral("关闭"));
  QCOMPARE(name_of(w.condition_frame()->include_box(panel::IncludeBox::trio_pair)),
           QStringLiteral("组三对码 包含"));
  QCOMPARE(name_of(w.condition_frame()->gold_panel()), QStringLiteral("金选面板"));
}

void AccessibilityTest::condition_buttons_name_group_and_value_and_show_their_state_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("caption");
  QTest::newRow("和值 10") << QStringLiteral("和值") << QStringLiteral("10");
  QTest::newRow("百位 3") << QStringLiteral("百位") << QStringLiteral("3");
  QTest::newRow("除三余比 3:0:0") << QStringLiteral("除三余比") << QStringLiteral("3:0:0");
  QTest::newRow("大中小比 3:0:0") << QStringLiteral("大中小比") << QStringLiteral("3:0:0");
  QTest::newRow("二码 12") << QStringLiteral("二码") << QStringLiteral("12");
  QTest::newRow("百十合 9 (金选)") << QStringLiteral("百十合") << QStringLiteral("9");
}

void AccessibilityTest::condition_buttons_name_group_and_value_and_show_their_state() {
  QFETCH(QString, group);
  QFETCH(QString, caption);
  Harness h;
  MainWindow& w = *h.window;
  // 百十合 belongs to the 金选 panel, which ticking this box enables, so the click has to come before
  // its button is used.
  if (group == QStringLiteral("百十合"))
    QTest::mouseClick(w.method_bar()->gold_box(), Qt::LeftButton);
  // The caption is looked up within its group, since a text such as 10 or 3 does not name a button
  // by itself. A tag of 0 or less ends the row before it is used to fetch a button.
  const int tag = panel::tag_of_caption(group.toStdString(), caption.toStdString());
  QVERIFY(tag > 0);
  ConditionButtonWidget* b = w.condition_frame()->button(tag);
  QCOMPARE(name_of(b), QString(group + QLatin1Char(' ') + caption));
  QVERIFY(a11y(b)->state().checkable);
  // The button must start unchecked, otherwise the checked state read after the click would prove
  // nothing.
  QVERIFY(!a11y(b)->state().checked);
  testing::click_condition(w, tag);
  QVERIFY(w.model().is_checked(tag));
  QVERIFY(a11y(b)->state().checked);
  // The select-all of the row reads its group too, and its state.
  if (const int sa = panel::select_all_for_tag(tag)) {
    SelectAllBall* ball = w.condition_frame()->select_all(sa);
    QVERIFY(name_of(ball).endsWith(QStringLiteral("全选")));
    testing::click_select_all(w, sa);
    // Compared with the model instead of a fixed true: what matters is that the reader hears the
    // state the model holds after the click.
    QCOMPARE(a11y(ball)->state().checked, w.model().is_select_all_checked(sa));
  }
}

void AccessibilityTest::actions_do_what_a_click_does() {
  Harness h;
  MainWindow& w = *h.window;
  // Ticking 启用金选 by the toggle action enables the 金选 panel.
  act(w.method_bar()->gold_box(), QAccessibleActionInterface::toggleAction());
  QVERIFY(w.model().gold_panel_enabled());
  QVERIFY(w.condition_frame()->gold_panel()->isEnabled());
  // 大底 and 不定位 show their input pages.
  act(w.method_bar()->method_radio(panel::Method::base_set),
      QAccessibleActionInterface::toggleAction());
  QCOMPARE(w.model().input_page(), panel::InputPage::base_set);
  act(w.method_bar()->method_radio(panel::Method::free_digits),
      QAccessibleActionInterface::toggleAction());
  QCOMPARE(w.model().input_page(), panel::InputPage::digits);
  // A condition button toggled by the reader goes through the model, both ways.
  ConditionButtonWidget* b = w.condition_frame()->button(panel::tag_of_caption("和值", "10"));
  // Toggled on, then off. The model and the button are both checked after each step, so a button
  // that changes only its own tick, or a model change that never reaches the button, fails.
  act(b, QAccessibleActionInterface::toggleAction());
  QVERIFY(w.model().is_checked(b->tag()));
  QVERIFY(b->isChecked());
  act(b, QAccessibleActionInterface::toggleAction());
  QVERIFY(!w.model().is_checked(b->tag()));
  QVERIFY(!b->isChecked());
  // The 包含 box too.
  act(w.condition_frame()->include_box(panel::IncludeBox::pair),
      QAccessibleActionInterface::toggleAction());
  QVERIFY(w.model().state().is_included(panel::IncludeBox::pair));
}

void AccessibilityTest::arrows_move_within_a_row_and_space_presses() {
  Harness h;
  MainWindow& w = *h.window;
  ConditionButtonWidget* first = w.condition_frame()->button(panel::tag_of_caption("百位", "0"));
  ConditionButtonWidget* second = w.condition_frame()->button(panel::tag_of_caption("百位", "1"));
  // One stop per row: its first button.
  QCOMPARE(first->focusPolicy(), Qt::StrongFocus);
  // The second button is no Tab stop yet, but it can still be given the focus, which is how the
  // arrow key reaches it below.
  QVERIFY(!(second->focusPolicy() & Qt::TabFocus));
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Right);
  QVERIFY(second->hasFocus());
  // The row's stop follows the focus.
  QVERIFY(second->focusPolicy() & Qt::TabFocus);
  QVERIFY(!(first->focusPolicy() & Qt::TabFocus));
  QTest::keyClick(second, Qt::Key_Space);
  QVERIFY(w.model().is_checked(second->tag()));
  QTest::keyClick(second, Qt::Key_Left);
  QVERIFY(first->hasFocus());
  QTest::keyClick(first, Qt::Key_Left);  // the row's end: stays
  QVERIFY(first->hasFocus());
}

void AccessibilityTest::tab_leaves_the_report_box() {
  Harness h;
  MainWindow& w = *h.window;
  QPlainTextEdit* box = w.result_pages()->result_box();
  box->setFocus();
  // A plain text edit takes Tab as a character unless told otherwise. Comparing the text shows
  // that the key moved the focus and left nothing in the report.
  const QString before = box->toPlainText();
  QTest::keyClick(box, Qt::Key_Tab);
  QVERIFY(!box->hasFocus());
  QCOMPARE(box->toPlainText(), before);
  QVERIFY(!box->isReadOnly());  // the report stays editable
}

void AccessibilityTest::tab_follows_the_screen_order() {
  Harness h;
  MainWindow& w = *h.window;
  w.show();
  // Focus widgets exist only while a window of the program is active. Without this wait the walk
  // below could find no focus widget to send its keys to.
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QWidget* first = w.toolbar()->button_for(w.toolbar()->run_action());
  first->setFocus();
  QVERIFY(first->hasFocus());
  // Once round the window from 选号.
  std::vector<QWidget*> stops{first};
  // The walk ends when Tab comes back to the first button, and that last step is not recorded. The
  // limit of 200 ends it if Tab never returns. A Tab stuck on one widget fails later, because two
  // equal positions are not in order.
  for (int i = 0; i < 200; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    if (f == first) break;
    stops.push_back(f);
  }
  QVERIFY2(stops.size() > 50, qPrintable(QString::number(stops.size())));
  // The title strip left to right, the left column, then the right column;
  // within each, line by line and left to right on a line.
  const int right_column = w.result_pages()->mapTo(&w, QPoint(0, 0)).x();
  // Numbers the regions in reading order. With the right column starting at x 512, a stop at (314,
  // 7) is in region 0, one at (20, 200) in 1 and one at (520, 200) in 2.
  const auto region = [&](QPoint p) { return p.y() < 40 ? 0 : p.x() < right_column ? 1 : 2; };
  const auto name = [](QWidget* c) -> QString {
    // Used for the failure message only. A spin box's inner text field is reported under the spin
    // box's name, and a widget without an accessible name by its class and object name.
    QWidget* named = qobject_cast<QAbstractSpinBox*>(c->parentWidget()) ? c->parentWidget() : c;
    if (!named->accessibleName().isEmpty()) return named->accessibleName();
    return QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(' ') + c->objectName();
  };
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const QPoint a = stops[i - 1]->mapTo(&w, QPoint(0, 0));
    const QPoint b = stops[i]->mapTo(&w, QPoint(0, 0));
    // Controls of different heights on one line have slightly different tops, so up to 6 pixels
    // either way count as the same line. From (300, 100) to (320, 96) is in order because x grows.
    // From (300, 100) to (20, 107) is in order as a new line.
    const bool same_line = std::abs(b.y() - a.y()) <= 6;
    // A later region passes whatever the coordinates are, so the right column may start above the
    // point where the left one ended. A step back to an earlier region fails.
    const bool in_order = region(b) > region(a) ||
                          (region(b) == region(a) && (same_line ? b.x() > a.x() : b.y() > a.y()));
    QVERIFY2(in_order, qPrintable(QStringLiteral("Tab from %1 to %2 goes against the screen order")
                                      .arg(name(stops[i - 1]), name(stops[i]))));
  }
}

// Once round the window by Tab, at several window sizes and with an input
// page over the top rows: every control the keyboard rests on is in sight
// (a row scrolled off is brought back; a row under the page is passed over).
void AccessibilityTest::no_tab_stop_is_out_of_sight_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("page");  // "", "排除", "大底"
  QTest::addColumn<bool>("covered_checked");
  QTest::newRow("1280 × 1018") << QSize(1280, 1018) << QString() << false;
  QTest::newRow("800 × 594") << QSize(800, 594) << QString() << false;
  QTest::newRow("960 × 534 (1920 × 1080 at 2)") << QSize(960, 534) << QString() << false;
  QTest::newRow("800 × 594, 排除 over the rows")
      << QSize(800, 594) << QStringLiteral("排除") << false;
  QTest::newRow("1280 × 1018, 大底, 百位 1 under it")
      << QSize(1280, 1018) << QStringLiteral("大底") << true;
}

void AccessibilityTest::no_tab_stop_is_out_of_sight() {
  QFETCH(QSize, size);
  QFETCH(QString, page);
  QFETCH(bool, covered_checked);
  Harness h;
  MainWindow& w = *h.window;
  w.resize(size);
  QTRY_COMPARE(w.canvas()->size(), size);
  QVERIFY(QTest::qWaitForWindowActive(&w));
  if (covered_checked) testing::click_condition(w, panel::group(panel::GroupId::hundreds).first);
  if (page == QStringLiteral("排除"))
    QTest::mouseClick(w.method_bar()->exclude_box(), Qt::LeftButton);
  else if (page == QStringLiteral("大底"))
    QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QWidget* first = w.toolbar()->button_for(w.toolbar()->run_action());
  first->setFocus();
  const QRect tab = w.input_pages()->isVisible() ? w.input_pages()->geometry() : QRect();
  int stops = 0;
  for (int i = 0; i < 300; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    if (f == first) break;
    ++stops;
    const QString what = f->accessibleName() + QLatin1Char('/') + f->objectName();
    const QRect r(f->mapTo(w.canvas(), QPoint(0, 0)), f->size());
    QVERIFY2(!f->visibleRegion().isEmpty(), qPrintable(what));
    QVERIFY2(QRect(QPoint(), w.canvas()->size()).intersects(r), qPrintable(what));
    if (w.condition_frame()->isAncestorOf(f)) {
      // Rows show below the type rows (or the page) and above the bottom.
      QVERIFY2(r.top() >= (tab.isNull() ? 129 : tab.bottom() + 1), qPrintable(what));
      QVERIFY2(r.bottom() < w.canvas()->height() - 11, qPrintable(what));
      if (CoveredStrip* strip = w.covered_strip(); strip->isVisible())
        QVERIFY2(!r.intersects(strip->geometry()), qPrintable(what));
    }
  }
  QVERIFY(stops > 40);
  if (covered_checked) QVERIFY(w.covered_strip()->isVisible());
}

void AccessibilityTest::toolbar_actions_have_shortcuts_in_their_tips() {
  Harness h;
  MainWindow& w = *h.window;
  Toolbar* t = w.toolbar();
  for (QAction* a : {t->run_action(), t->save_action(), t->keep_aside_action(), t->reset_action(),
                     t->tutorial_action(), t->exit_action()}) {
    QVERIFY2(!a->shortcut().isEmpty(), qPrintable(a->text()));
    // The shortcut is written in the platform's own notation, so the tip has to use that same form
    // to match.
    QVERIFY2(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText)),
             qPrintable(a->toolTip()));
    QToolButton* b = t->button_for(a);
    QVERIFY(b->focusPolicy() & Qt::TabFocus);
    // The reader must hear the action's own text, so a button given a different accessible name
    // fails here.
    QCOMPARE(name_of(b), a->text());
  }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
