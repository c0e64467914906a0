// The condition panel driven through its real widgets: select-alls kept in
// step, colours, the method handlers and switches, the digits box and reset.

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "panel/catalogue.h"
#include "panel/explanations.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/covered_strip.h"
#include "shell/conditions/gold_panel.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/frame/toolbar.h"
#include "shell/results/result_header.h"
#include "shell/results/result_page.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::click_condition;
using numsieve::shell::testing::click_select_all;
using numsieve::shell::testing::Harness;

// Lets a Method travel through QVariant, which the columns of a data table and QFETCH use. The
// macro has to stand at global scope, outside any namespace, and ahead of its first use.
Q_DECLARE_METATYPE(numsieve::panel::Method)

namespace {

// Both helpers read what the widget shows, not what the model holds, so a change that reaches the
// model but never the button fails the test.
bool shown(MainWindow& w, int tag) { return w.condition_frame()->button(tag)->shown_checked(); }
bool ball(MainWindow& w, int tag) { return w.condition_frame()->select_all(tag)->shown_checked(); }

// The tab widget keeps a current index even while it is hidden, so hidden is reported as -1
// instead. isHidden looks at the widget's own flag and so works whether or not the main window has
// been shown.
int input_page(MainWindow& w) {
  InputPages* p = w.input_pages();
  return p->isHidden() ? -1 : p->currentIndex();
}

// A real click on the radio, so that whatever the method's handler does to the rows and pages
// happens as it does for the player.
void choose_method(MainWindow& w, panel::Method m) {
  QTest::mouseClick(w.method_bar()->method_radio(m), Qt::LeftButton);
}

}  // namespace

// Slots ending in _data fill the table for the slot of the same name, which then runs once per
// row. Each run makes a new Harness, so the order of the tests and rows does not matter.
class PanelWidgetsTest : public QObject {
  Q_OBJECT
 private slots:
  void every_select_all_follows_its_group();
  void sum_row_select_all_on_last_button_off_on_any();
  void pair_select_all_counts_both_rows();
  void rows_without_select_all_change_none();
  void consecutive_buttons_only_toggle();
  void checked_buttons_paint_their_colours();
  void method_shows_page_and_enables_rows_data();
  void method_shows_page_and_enables_rows();
  void banker_drag_clears_banker_and_evens_position_rows();
  void switches_show_their_pages();
  void covered_conditions_are_named_data();
  void covered_conditions_are_named();
  void covered_rows_can_be_shown_and_changed();
  void gold_switch_enables_the_gold_panel();
  void digits_box_press_and_typing();
  void digit_boxes_refuse_other_input_paths_data();
  void digit_boxes_refuse_other_input_paths();
  void input_pages_show_their_texts_data();
  void input_pages_show_their_texts();
  void input_boxes_as_created();
  void result_pages_as_created();
  void every_row_and_switch_explains_itself();
  void reset_restores_and_keeps();
};

// Every select-all of the catalogue: checking all buttons of its group by
// clicks turns the ball on, unchecking one turns it off, and a click on the
// ball sets the whole group.
void PanelWidgetsTest::every_select_all_follows_its_group() {
  Harness h;
  MainWindow& w = *h.window;
  QTest::mouseClick(w.method_bar()->gold_box(), Qt::LeftButton);  // 金选 rows clickable
  for (const panel::SelectAll& sa : panel::select_alls()) {
    // The general rule below would fail here: all 45 二码 buttons clicked on do not light this ball,
    // because the 组三对码 count too.
    if (sa.tag == panel::kPairSelectAll) continue;  // own rule, below
    const QByteArray name = QByteArray::number(sa.tag);
    // The ball is checked before each click, so it is seen off with 0, 1 and so on up to count - 1
    // buttons on. The check after the loop sees it on with all of them.
    for (int t = sa.first; t < sa.first + sa.count; ++t) {
      QVERIFY2(!ball(w, sa.tag), name.constData());
      click_condition(w, t);
    }
    QVERIFY2(ball(w, sa.tag), name.constData());
    // Leaves the group one button short with the ball off. The click on the ball that follows must
    // then fill the gap and not clear the group.
    click_condition(w, sa.first);
    QVERIFY2(!ball(w, sa.tag), name.constData());
    click_select_all(w, sa.tag);  // now on: checks all
    QVERIFY2(ball(w, sa.tag), name.constData());
    for (int t = sa.first; t < sa.first + sa.count; ++t) QVERIFY2(shown(w, t), name.constData());
    // Also returns the group to empty, which the next round needs: its first check expects a ball
    // that is off.
    click_select_all(w, sa.tag);  // off: clears all
    for (int t = sa.first; t < sa.first + sa.count; ++t) QVERIFY2(!shown(w, t), name.constData());
  }
}

void PanelWidgetsTest::sum_row_select_all_on_last_button_off_on_any() {
  Harness h;
  MainWindow& w = *h.window;
  const panel::ConditionGroup& sums = panel::group(panel::GroupId::digit_sum);
  // The bound is < and not <=, so the last button stays off. The row runs from 0 to 27, which
  // makes 27 clicks here and leaves the button 27 for the next step.
  for (int t = sums.first; t < sums.last; ++t) click_condition(w, t);
  QVERIFY(!ball(w, sums.select_all));
  click_condition(w, panel::tag_of_caption("和值", "27"));  // the last unchecked 和值 button
  QVERIFY(ball(w, sums.select_all));
  const int sum_13 = panel::tag_of_caption("和值", "13");
  // A single button off is enough to put the ball out, but the ball must not take the others with
  // it: 14, the neighbour, is looked at below and is still on.
  click_condition(w, sum_13);
  QVERIFY(!ball(w, sums.select_all));
  QVERIFY(!shown(w, sum_13));
  QVERIFY(shown(w, panel::tag_of_caption("和值", "14")));
}

void PanelWidgetsTest::pair_select_all_counts_both_rows() {
  Harness h;
  MainWindow& w = *h.window;
  const panel::ConditionGroup& pairs = panel::group(panel::GroupId::pair);
  const panel::ConditionGroup& trio_pairs = panel::group(panel::GroupId::trio_pair);
  // A click on this ball and a count of the buttons follow different rules. The click checks the
  // 45 二码 buttons alone and the ball still shows on, although the 10 组三对码 buttons are off.
  click_select_all(w, panel::kPairSelectAll);
  for (int t = pairs.first; t <= pairs.last; ++t) QVERIFY(shown(w, t));
  for (int t = trio_pairs.first; t <= trio_pairs.last; ++t)
    QVERIFY(!shown(w, t));  // 组三对码 untouched
  QVERIFY(ball(w, panel::kPairSelectAll));
  const int pair_29 = panel::tag_of_caption("二码", "29");
  click_condition(w, pair_29);
  // Off and on again leaves the same 45 buttons checked as before, yet the ball is now off: a
  // click on a button makes it count both rows, and 45 is short of 55.
  click_condition(w, pair_29);  // all 45 pairs again, but not the 组三对码
  QVERIFY(!ball(w, panel::kPairSelectAll));
  // Stops one before the last, so 45 + 9 = 54 buttons are on and the ball has to stay off until 99
  // is clicked.
  for (int t = trio_pairs.first; t < trio_pairs.last; ++t) click_condition(w, t);
  QVERIFY(!ball(w, panel::kPairSelectAll));
  click_condition(w, panel::tag_of_caption("组三对码", "99"));  // now all 55
  QVERIFY(ball(w, panel::kPairSelectAll));
  click_condition(w, panel::tag_of_caption("组三对码", "55"));
  QVERIFY(!ball(w, panel::kPairSelectAll));
}

void PanelWidgetsTest::rows_without_select_all_change_none() {
  Harness h;
  MainWindow& w = *h.window;
  // One button from each of four rows that have no ball of their own. A click here must not light
  // a ball that belongs to another row, nor undo one of the clicks made before it.
  const int tags[] = {panel::tag_of_caption("废码", "0"), panel::tag_of_caption("胆码", "0"),
                      panel::tag_of_caption("组三单码", "0"),
                      panel::tag_of_caption("组三特征", "单号大")};
  for (int t : tags) click_condition(w, t);
  for (const panel::SelectAll& sa : panel::select_alls()) QVERIFY(!ball(w, sa.tag));
  for (int t : tags) QVERIFY(shown(w, t));
}

void PanelWidgetsTest::consecutive_buttons_only_toggle() {
  Harness h;
  MainWindow& w = *h.window;
  const panel::ConditionGroup& row = panel::group(panel::GroupId::consecutive);
  for (int t = row.first; t <= row.last; ++t) click_condition(w, t);
  // Model and widget are compared together for each button, so neither can run ahead of the other.
  // With the whole row on there is still no ball that may light.
  for (int t = row.first; t <= row.last; ++t) QVERIFY(w.model().is_checked(t) && shown(w, t));
  click_condition(w, panel::tag_of_caption("连号", "连号"));
  QVERIFY(!shown(w, panel::tag_of_caption("连号", "连号")));
  for (const panel::SelectAll& sa : panel::select_alls()) QVERIFY(!ball(w, sa.tag));
}

void PanelWidgetsTest::checked_buttons_paint_their_colours() {
  Harness h;
  MainWindow& w = *h.window;
  ConditionFrame* f = w.condition_frame();
  const QColor unchecked(194, 228, 254), green(0, 255, 0), red(255, 0, 0), yellow(255, 255, 0);
  // One button for each way of colouring: 百位 has the standard colours, 二码, 组三对码 and 组三单码 change
  // with their 包含 box, and 废码 has no such change.
  const int hundreds = panel::tag_of_caption("百位", "5"),
            pair = panel::tag_of_caption("二码", "01"), dead = panel::tag_of_caption("废码", "0"),
            trio_pair = panel::tag_of_caption("组三对码", "22"),
            trio_single = panel::tag_of_caption("组三单码", "3");
  QCOMPARE(f->button(hundreds)->background(), unchecked);
  QCOMPARE(f->button(hundreds)->text_colour(), QColor(Qt::black));
  for (int t : {hundreds, pair, dead, trio_pair, trio_single}) click_condition(w, t);
  QCOMPARE(f->button(hundreds)->background(), green);
  QCOMPARE(f->button(hundreds)->text_colour(), QColor(Qt::black));
  for (int t : {pair, dead, trio_pair, trio_single}) {
    QCOMPARE(f->button(t)->background(), red);
    QCOMPARE(f->button(t)->text_colour(), yellow);
  }
  // 包含 turns its row to the standard colours; 废码 always stays red.
  QTest::mouseClick(f->include_box(panel::IncludeBox::pair), Qt::LeftButton);
  QTest::mouseClick(f->include_box(panel::IncludeBox::trio_pair), Qt::LeftButton);
  QTest::mouseClick(f->include_box(panel::IncludeBox::trio_single), Qt::LeftButton);
  for (int t : {pair, trio_pair, trio_single}) QCOMPARE(f->button(t)->background(), green);
  QCOMPARE(f->button(dead)->background(), red);
  // A second click turns 包含 off for 二码 alone. 组三对码 keeps its green, which shows that each box
  // governs its own row and no other.
  QTest::mouseClick(f->include_box(panel::IncludeBox::pair), Qt::LeftButton);
  QCOMPARE(f->button(pair)->background(), red);
  QCOMPARE(f->button(trio_pair)->background(), green);
  QVERIFY(!f->include_box(panel::IncludeBox::pair)->isChecked());

  // The 二码 select-all shows the row's mode like its buttons, while checked;
  // the 组三对码 box does not change it, and no other select-all has a mode.
  SelectAllBall* pair_all = f->select_all(panel::kPairSelectAll);
  // An empty optional means that the caption has no background of its own. The type is spelled out
  // because QCOMPARE wants the same type on both sides.
  QCOMPARE(pair_all->caption_background(), std::optional<QColor>());
  // The 包含 box of 二码 was switched off again above, so the ball starts out in the excluding mode,
  // with the red of its buttons.
  click_select_all(w, panel::kPairSelectAll);
  QCOMPARE(pair_all->caption_background(), std::optional<QColor>(red));
  QCOMPARE(pair_all->toolTip(), QStringLiteral("全选（排除）"));
  QTest::mouseClick(f->include_box(panel::IncludeBox::pair), Qt::LeftButton);
  QCOMPARE(pair_all->caption_background(), std::optional<QColor>(green));
  QCOMPARE(pair_all->toolTip(), QStringLiteral("全选（包含）"));
  // This box has been on since the clicks above, so the click turns it off. The ball stays green
  // because its colour follows the 二码 box, even though 组三对码 counts towards its being on.
  QTest::mouseClick(f->include_box(panel::IncludeBox::trio_pair), Qt::LeftButton);
  QCOMPARE(pair_all->caption_background(), std::optional<QColor>(green));
  const int sums_all = panel::group(panel::GroupId::digit_sum).select_all;
  // The counter-check: the 和值 ball is on as well, but its row has no 包含 box and so its caption
  // stays without a colour.
  click_select_all(w, sums_all);
  QCOMPARE(f->select_all(sums_all)->caption_background(), std::optional<QColor>());
}

void PanelWidgetsTest::method_shows_page_and_enables_rows_data() {
  QTest::addColumn<panel::Method>("method");
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("rows_enabled");
  // The value -1 is what input_page returns for hidden pages. 胆拖 is the one method here that greys
  // the 胆码 and 废码 rows.
  QTest::newRow("定位 hides the input tab") << panel::Method::positional << -1 << true;
  QTest::newRow("不定位 shows page 0") << panel::Method::free_digits << 0 << true;
  QTest::newRow("胆拖 shows page 1, greys 胆码/废码") << panel::Method::banker_drag << 1 << false;
  QTest::newRow("大底 shows page 2") << panel::Method::base_set << 2 << true;
}

void PanelWidgetsTest::method_shows_page_and_enables_rows() {
  QFETCH(panel::Method, method);
  QFETCH(int, page);
  QFETCH(bool, rows_enabled);
  Harness h;
  MainWindow& w = *h.window;
  // Start from 胆拖 so that every row shows the rows coming back too.
  choose_method(w, panel::Method::banker_drag);
  // For the 胆拖 row this clicks a radio that is already on, and the page and the greyed rows must
  // come through that unchanged.
  choose_method(w, method);
  QCOMPARE(input_page(w), page);
  QCOMPARE(w.condition_frame()->row("胆码")->isEnabled(), rows_enabled);
  QCOMPARE(w.condition_frame()->row("废码")->isEnabled(), rows_enabled);
  QVERIFY(w.method_bar()->method_radio(method)->isChecked());
  // A click in a greyed row changes nothing.
  const int banker = panel::tag_of_caption("胆码", "3");
  click_condition(w, banker);
  // One comparison serves both cases: where the row is enabled the click must check 胆码 3, and
  // where it is greyed the value must stay off.
  QCOMPARE(w.model().is_checked(banker), rows_enabled);
}

void PanelWidgetsTest::banker_drag_clears_banker_and_evens_position_rows() {
  Harness h;
  MainWindow& w = *h.window;
  const panel::ConditionGroup& hundreds = panel::group(panel::GroupId::hundreds);
  const panel::ConditionGroup& tens = panel::group(panel::GroupId::tens);
  const panel::ConditionGroup& units = panel::group(panel::GroupId::units);
  const int banker = panel::tag_of_caption("胆码", "2"), dead = panel::tag_of_caption("废码", "5");
  // The three rows are set up so that the number of checked buttons cannot be mistaken for the
  // rule. 百位 has one on, 十位 nine and 个位 ten, but it is the ball that decides: off clears the row,
  // even with nine on, and on keeps it full.
  click_condition(w, panel::tag_of_caption("百位", "3"));  // partial 百位, its select-all off
  click_select_all(w, tens.select_all);                    // 十位 all on
  click_condition(w, panel::tag_of_caption("十位", "2"));  // one off again: select-all off, nine on
  click_select_all(w, units.select_all);                   // 个位 all on, select-all on
  click_condition(w, banker);
  click_condition(w, dead);
  // Makes sure of the starting point: were this ball still on, the clearing of 十位 checked below
  // would prove nothing.
  QVERIFY(!ball(w, tens.select_all));
  choose_method(w, panel::Method::banker_drag);
  for (int t = hundreds.first; t <= hundreds.last; ++t) QVERIFY(!shown(w, t));  // off -> all off
  for (int t = tens.first; t <= tens.last; ++t) QVERIFY(!shown(w, t));          // off -> all off
  for (int t = units.first; t <= units.last; ++t) QVERIFY(shown(w, t));         // on -> all on
  QVERIFY(!shown(w, banker));                                                   // 胆码 unchecked
  QVERIFY(shown(w, dead));  // 废码 keeps its value
  // Greyed and checked at the same time: the method closes the row to clicks without giving up its
  // value, whereas 胆码 loses its own.
  QVERIFY(!w.condition_frame()->button(dead)->isEnabled());
}

// Under 定位 with 百位 1 and 和值 19 checked ("当前条件：1 注"), every input
// page lies over the 百位, 十位 and 个位 rows: a strip along the panel's
// bottom names what is checked there, and the rows still scroll to their
// last one above it. 不定位 and 胆拖 even the position rows out when chosen;
// a scheme can still bring a checked 百位 value under their page.
void PanelWidgetsTest::covered_conditions_are_named_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("page");
  // The number is the index of the input page that the choice brings up, and the text in the first
  // column picks the branch that makes that choice.
  QTest::newRow("排 除") << QStringLiteral("exclude") << 4;
  QTest::newRow("条件随机") << QStringLiteral("random") << 3;
  QTest::newRow("大底") << QStringLiteral("base") << 2;
  QTest::newRow("不定位 from a scheme") << QStringLiteral("free scheme") << 0;
  QTest::newRow("胆拖 from a scheme") << QStringLiteral("banker scheme") << 1;
}

void PanelWidgetsTest::covered_conditions_are_named() {
  QFETCH(QString, how);
  QFETCH(int, page);
  Harness h;
  MainWindow& w = *h.window;
  w.resize(1280, 1018);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // The canvas gets its size through events after the window is exposed, so the comparison is
  // retried until it holds. The geometry checks further down depend on this size.
  QTRY_COMPARE(w.canvas()->size(), QSize(1280, 1018));
  const int hundreds_1 = panel::group(panel::GroupId::hundreds).first;
  // The position rows start at 1 while the sums start at 0. The first 百位 button is therefore the
  // value 1, and adding 19 to the first 和值 button gives the sum 19.
  const int sum_19 = panel::group(panel::GroupId::digit_sum).first + 19;
  CoveredStrip* strip = w.covered_strip();
  if (how.endsWith(QLatin1String("scheme"))) {
    // Clicking the method would clear 百位 1, since the ball of its row is off. The checked values
    // and the method are therefore put into a copy of the state, which is opened whole.
    panel::PanelState s = w.model().state();
    s.checked.set(std::size_t(hundreds_1));
    s.checked.set(std::size_t(sum_19));
    s.method = how.startsWith(QLatin1String("free")) ? panel::Method::free_digits
                                                     : panel::Method::banker_drag;
    w.model().open_state(s);
  } else {
    click_condition(w, hundreds_1);
    click_condition(w, sum_19);
    QVERIFY(!strip->isVisible());  // no page yet
    if (how == QLatin1String("exclude"))
      QTest::mouseClick(w.method_bar()->exclude_box(), Qt::LeftButton);
    else if (how == QLatin1String("random"))
      QTest::mouseClick(w.method_bar()->random_box(), Qt::LeftButton);
    else
      choose_method(w, panel::Method::base_set);
  }
  QCOMPARE(input_page(w), page);
  QVERIFY(strip->isVisible());
  // 和值 19 is checked as well but is missing from the text: its row is not under the page, and the
  // strip names covered rows only.
  QCOMPARE(strip->line()->text(), QStringLiteral("输入页遮住的条件：百位 1"));
  QCOMPARE(strip->button()->text(), QStringLiteral("显示这些行"));
  // The strip is clear of the page and of the rows' scroll bar, inside the
  // panel, whole; the last row scrolls to just above it.
  const QRect at = strip->geometry();
  QVERIFY(!at.intersects(w.input_pages()->geometry()));
  QVERIFY(!at.intersects(w.scroll_bar()->geometry()));
  QVERIFY(at.bottom() < w.canvas()->height() - 11);
  // The text may stand on one line if the label is wide enough for it. Otherwise the label has to
  // be at least two lines high, so that nothing is cut off.
  QVERIFY(strip->line()->width() >=
              strip->line()->fontMetrics().horizontalAdvance(strip->line()->text()) ||
          strip->line()->height() >= 2 * strip->line()->fontMetrics().height());
  // At the last position the bottom row must end above the strip, not behind it, so the scrolling
  // range has to take the strip's height into account.
  w.scroll_bar()->setValue(w.scroll_bar()->maximum());
  QVERIFY(w.condition_frame()->geometry().bottom() < at.top());
  // Unchecking it another way (undo) takes the strip away.
  w.model().undo_condition_click();
  // The clicks were 百位 1 and then 和值 19, and undo takes the latest first, so it needs the second
  // call to uncheck 百位 1. A value that came with a scheme was never clicked, so there a state
  // without it is opened instead.
  if (how.endsWith(QLatin1String("scheme"))) {
    panel::PanelState s = w.model().state();
    s.checked.reset(std::size_t(hundreds_1));
    w.model().open_state(s);
  } else {
    w.model().undo_condition_click();
  }
  QVERIFY(!strip->isVisible());
}

// 显示这些行 folds the page away: the covered row shows, its value can be
// clicked off, and 回到输入页 brings the page back; the panel itself never
// changed but by that click.
void PanelWidgetsTest::covered_rows_can_be_shown_and_changed() {
  Harness h;
  MainWindow& w = *h.window;
  w.resize(1280, 1018);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const int hundreds_1 = panel::group(panel::GroupId::hundreds).first;
  // The rows begin at 1, so first + 1 is the value 2.
  const int tens_2 = panel::group(panel::GroupId::tens).first + 1;
  click_condition(w, hundreds_1);
  click_condition(w, tens_2);
  QTest::mouseClick(w.method_bar()->exclude_box(), Qt::LeftButton);
  CoveredStrip* strip = w.covered_strip();
  QCOMPARE(strip->line()->text(), QStringLiteral("输入页遮住的条件：百位 1；十位 2"));
  // Kept to show that folding is a matter of the view alone: the whole state has to compare equal
  // afterwards, and the model goes on naming the exclusion page, which is how the strip's button
  // can bring it back.
  const panel::PanelState before = w.model().state();
  QTest::mouseClick(strip->button(), Qt::LeftButton);
  QVERIFY(!w.input_pages()->isVisible());
  QVERIFY(w.model().state() == before);
  QCOMPARE(w.model().input_page(), panel::InputPage::exclusion);
  QCOMPARE(strip->button()->text(), QStringLiteral("回到输入页"));
  QCOMPARE(strip->line()->text(), QStringLiteral("输入页已收起，上面的行可以修改：百位 1；十位 2"));
  // The row can be clicked where it is.
  ConditionButtonWidget* b = w.condition_frame()->button(hundreds_1);
  // QTest::mouseClick sends the click straight to the widget it is given, even if another one lies
  // on top. Asking the canvas which child is at the button's centre proves that a player's pointer
  // would reach it too.
  QWidget* under = w.canvas()->childAt(b->mapTo(w.canvas(), b->rect().center()));
  QVERIFY(under == b || b->isAncestorOf(under));
  QTest::mouseClick(b, Qt::LeftButton);
  QVERIFY(!w.model().is_checked(hundreds_1));
  // The strip follows the model while the page is folded: 百位 has nothing checked any more and
  // drops out of the list, and 十位 2 remains.
  QCOMPARE(strip->line()->text(), QStringLiteral("输入页已收起，上面的行可以修改：十位 2"));
  QTest::mouseClick(strip->button(), Qt::LeftButton);
  QVERIFY(w.input_pages()->isVisible());
  QCOMPARE(input_page(w), 4);
  QCOMPARE(strip->line()->text(), QStringLiteral("输入页遮住的条件：十位 2"));
  // A change of page ends the folding too.
  QTest::mouseClick(strip->button(), Qt::LeftButton);
  // Folding holds for the page it was used on. The new page appears at once, without a press on
  // the strip's button.
  QTest::mouseClick(w.method_bar()->random_box(), Qt::LeftButton);
  QVERIFY(w.input_pages()->isVisible());
  QCOMPARE(input_page(w), 3);
}

void PanelWidgetsTest::switches_show_their_pages() {
  Harness h;
  MainWindow& w = *h.window;
  MethodBar* m = w.method_bar();
  // Picks a method that has a page of its own, so that the two switches can be told apart when
  // they go off: 排 除 returns to page 0, while 条件随机 leaves no page at all.
  choose_method(w, panel::Method::free_digits);
  QTest::mouseClick(m->exclude_box(), Qt::LeftButton);
  QCOMPARE(input_page(w), 4);
  QTest::mouseClick(m->exclude_box(), Qt::LeftButton);
  QCOMPARE(input_page(w), 0);  // back to the method's page
  QTest::mouseClick(m->random_box(), Qt::LeftButton);
  QCOMPARE(input_page(w), 3);
  QTest::mouseClick(m->random_box(), Qt::LeftButton);
  QCOMPARE(input_page(w), -1);  // hidden whatever the method
  // 排 除 enables the rows 胆拖 greyed.
  choose_method(w, panel::Method::banker_drag);
  QVERIFY(!w.condition_frame()->row("胆码")->isEnabled());
  // The method is still 胆拖 when the rows come back, so it is the latest choice that decides
  // whether they are greyed and not the method by itself.
  QTest::mouseClick(m->exclude_box(), Qt::LeftButton);
  QVERIFY(w.condition_frame()->row("胆码")->isEnabled());
  QVERIFY(m->exclude_box()->isChecked());
}

void PanelWidgetsTest::gold_switch_enables_the_gold_panel() {
  Harness h;
  MainWindow& w = *h.window;
  QVERIFY(!w.condition_frame()->gold_panel()->isEnabled());
  const int gold = panel::tag_of_caption("百十合", "1");
  // While the panel is disabled the click must not get through to the model. The same click is
  // repeated after the switch is on, and then it counts.
  click_condition(w, gold);
  QVERIFY(!w.model().is_checked(gold));
  QTest::mouseClick(w.method_bar()->gold_box(), Qt::LeftButton);
  QVERIFY(w.condition_frame()->gold_panel()->isEnabled());
  click_condition(w, gold);
  QVERIFY(shown(w, gold));
  // Switching off disables the panel but does not clear it, so the player finds the same values
  // when it is switched on again.
  QTest::mouseClick(w.method_bar()->gold_box(), Qt::LeftButton);
  QVERIFY(!w.condition_frame()->gold_panel()->isEnabled());
  QVERIFY(shown(w, gold));  // kept while ignored
}

void PanelWidgetsTest::digits_box_press_and_typing() {
  Harness h;
  MainWindow& w = *h.window;
  choose_method(w, panel::Method::free_digits);
  DigitBox* box = w.input_pages()->digits_box();
  // The example is a hint, not digits.
  QCOMPARE(box->text(), QString());
  QCOMPARE(box->placeholderText(), QStringLiteral("格式如：0245689"));
  QTest::keyClicks(box, QStringLiteral("13"));
  QTest::mouseClick(box, Qt::LeftButton);  // a press empties the box
  QCOMPARE(box->text(), QString());
  // The keys hold 13 digits. The letter and the hyphen are dropped, 1234567890 fills the box, and
  // the last 1, 2 and 3 are refused because ten is the limit.
  QTest::keyClicks(box, QStringLiteral("12a3-4567890123"));
  QCOMPARE(box->text(), QStringLiteral("1234567890"));  // digits only, at most 10
  QCOMPARE(w.model().snapshot().digits, std::string("1234567890"));
  // Emptying by a press has to reach the model as well as the box, or a run would still use the
  // old digits.
  QTest::mouseClick(box, Qt::LeftButton);
  QCOMPARE(w.model().snapshot().digits, std::string());
}

// Text reaches a line box not only by key presses: the context menu's paste,
// a drop and an input method's committed text go straight into the box. None
// of them may leave a non-digit or more digits than the box holds.
void PanelWidgetsTest::digit_boxes_refuse_other_input_paths_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("max");
  // The first column is the object name by which the box is looked up, so these strings must match
  // the names given to the widgets. The second is the number of digits it may hold.
  QTest::newRow("不定位 digits") << QStringLiteral("digits") << 10;
  QTest::newRow("胆码") << QStringLiteral("banker") << 3;
  QTest::newRow("拖码") << QStringLiteral("drag") << 9;
  QTest::newRow("选择注数") << QStringLiteral("编辑框11") << 3;
  QTest::newRow("复式排除 1") << QStringLiteral("编辑框5") << 7;
  QTest::newRow("复式排除 4") << QStringLiteral("编辑框8") << 7;
}

void PanelWidgetsTest::digit_boxes_refuse_other_input_paths() {
  QFETCH(QString, box);
  QFETCH(int, max);
  Harness h;
  MainWindow& w = *h.window;
  auto* b = w.input_pages()->findChild<DigitBox*>(box);
  QVERIFY(b);
  QCOMPARE(b->max_digits(), max);
  b->setText(QString());
  b->setFocus();
  // Builds the event that an input method sends when it commits text. It goes to the box directly,
  // with no key press before it, so a filter that watches keys alone would not see it.
  auto commit = [b](const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(b, &e);
  };
  commit(QStringLiteral("五"));
  // Unicode counts this character as a decimal digit, so a test such as QChar::isDigit would let
  // it in. The box has to accept 0 to 9 and nothing wider.
  commit(QStringLiteral("１"));  // a full-width digit is not a digit of the box
  QCOMPARE(b->text(), QString());
  // Ordinary digits sent the same way are taken, which shows that the refusals above were about
  // the text and not about the path.
  commit(QStringLiteral("12"));
  QCOMPARE(b->text(), QStringLiteral("12"));
  // Puts the cursor at the end with nothing selected, so that the inserts below add to the 12 and
  // do not replace it.
  b->end(false);
  // The piece is refused whole: the 3 is not kept although it would be a valid digit alone. Typing
  // differs, as there each key is judged by itself.
  b->insert(QStringLiteral("3a"));  // what paste and drop do
  QCOMPARE(b->text(), QStringLiteral("12"));
  // With 12 already in the box this would make max + 2 digits. It is turned away entirely and not
  // cut down to what fits.
  b->insert(QString(max, QLatin1Char('9')));  // would not fit
  QCOMPARE(b->text(), QStringLiteral("12"));
  // Exactly fills the box: with a limit of 3 one nine is added and gives 129, with a limit of 10
  // it is eight nines. The limit itself must still be reachable.
  b->insert(QString(max - 2, QLatin1Char('9')));
  QCOMPARE(b->text(), QStringLiteral("12") + QString(max - 2, QLatin1Char('9')));
}

// Every fixed text of the five input pages, on the page the handlers show.
void PanelWidgetsTest::input_pages_show_their_texts_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("text");
  const std::pair<int, const char*> rows[] = {
      {0, "输入你选择的数字序列（最多0~9十个是数字）"},
      {1, "胆码"},
      {1, "(胆码最多3个)"},
      {1, "位置"},
      {1, "拖码"},
      {1, "（拖码最多9个而且不能包含胆码）"},
      {2, "导入大底:"},
      {2, "取 交 集"},
      {2, "组选转直"},
      {3, "选择注数："},
      {3, "注"},
      {3,
       "    "
       "提示：确定注数以后可以选择其它条件。也可先选条件，再定注数。加入条件后可能出现比你预想更少"
       "的注数。"},
      {4, "复式排除"},
      {4, "输入排除的复式，限4-7个数。"},
      {4, "单式排除"},
      {4, "放入需要排除的号码"},
  };
  // Each text also names its row, so a failure says which one is missing. The literals are UTF-8
  // and need fromUtf8 to become a QString.
  for (const auto& [page, text] : rows) QTest::newRow(text) << page << QString::fromUtf8(text);
}

void PanelWidgetsTest::input_pages_show_their_texts() {
  QFETCH(int, page);
  QFETCH(QString, text);
  Harness h;
  // The page is fetched by its index, shown or not, so no method or switch has to be chosen first.
  QWidget* p = h.window->input_pages()->widget(page);
  QVERIFY(p);
  // Some of the fixed texts are labels and others are captions of check boxes or buttons, so both
  // kinds are gathered. The match is on the whole text, which makes leading and inner spaces
  // count; on failure the list of what was found is printed.
  QStringList found;
  for (QLabel* l : p->findChildren<QLabel*>()) found << l->text();
  for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) found << b->text();
  QVERIFY2(found.contains(text), qPrintable(found.join(QLatin1Char('|'))));
}

void PanelWidgetsTest::input_boxes_as_created() {
  Harness h;
  InputPages* in = h.window->input_pages();
  QVERIFY(in->isHidden());  // 定位: no page shown
  QCOMPARE(in->digits_box()->max_digits(), 10);
  QCOMPARE(in->banker_box()->max_digits(), 3);
  QCOMPARE(in->drag_box()->max_digits(), 9);
  QCOMPARE(in->pick_count_box()->max_digits(), 3);
  // The four 复式排除 boxes share one limit, 7, the upper end of the 4 to 7 digits their page asks
  // for. They start out empty.
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(in->compound_box(i)->max_digits(), 7);
    QVERIFY(in->compound_box(i)->text().isEmpty());
  }
  QCOMPARE(in->position_list()->count(), 4);
  const QString entries[] = {QStringLiteral("不定位"), QStringLiteral("百  位"),
                             QStringLiteral("十  位"), QStringLiteral("个  位")};
  // The order matters as much as the wording: the list is used by index, and index 0, the entry
  // for no fixed position, is the one selected at the start.
  for (int i = 0; i < 4; ++i) QCOMPARE(in->position_list()->itemText(i), entries[i]);
  QCOMPARE(in->position_list()->currentIndex(), 0);
  QCOMPARE(in->import_button()->toolTip(),
           QStringLiteral("提示：必须用空格或者“，”分隔，否则会出错！也可以直接粘贴"));
  // The example is a hint drawn in the empty box, never its text.
  QVERIFY(in->base_box()->plain_text().isEmpty());
  QCOMPARE(
      in->base_box()->hint(),
      QStringLiteral("例如：  123  235  262  687  （只能用空格分开）\n也可以把号码直接粘贴在这里"));
  QVERIFY(!in->intersect_box()->isChecked());
  QVERIFY(!in->to_straight_box()->isChecked());
  QVERIFY(in->single_box()->toPlainText().isEmpty());
  QVERIFY(in->banker_box()->isEnabled() && in->base_box()->isEnabled());
}

// The pointer over a row or a switch shows what it means: the core's text.
void PanelWidgetsTest::every_row_and_switch_explains_itself() {
  Harness h;
  MainWindow& w = *h.window;
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    const QString meaning = to_q(panel::group_explanation(g.id));
    QWidget* row = w.condition_frame()->row(g.name);
    QVERIFY2(row, g.name.data());
    QCOMPARE(row->toolTip(), meaning);
    // A row may come without a caption widget, in which case its own tool tip, checked above, is
    // the one that counts.
    if (QWidget* caption = w.condition_frame()->caption(g.id)) {
      // The caption's tool tip may carry something ahead of the meaning, so only its end is
      // compared. The accessible description has to be the meaning and nothing else.
      QVERIFY(caption->toolTip().endsWith(meaning));
      QCOMPARE(caption->accessibleDescription(), meaning);
    }
  }
  const auto says = [](QWidget* box, panel::PanelSwitch s) {
    return box->toolTip() == to_q(panel::switch_explanation(s));
  };
  QVERIFY(says(w.method_bar()->exclude_box(), panel::PanelSwitch::exclude));
  QVERIFY(says(w.method_bar()->random_box(), panel::PanelSwitch::random_pick));
  QVERIFY(says(w.method_bar()->gold_box(), panel::PanelSwitch::gold));
  QVERIFY(says(w.input_pages()->intersect_box(), panel::PanelSwitch::intersect));
  QVERIFY(says(w.input_pages()->to_straight_box(), panel::PanelSwitch::to_straight));
  // The include boxes have one explanation in common, whichever row they belong to.
  for (panel::IncludeBox b : panel::kIncludeBoxes)
    QVERIFY(says(w.condition_frame()->include_box(b), panel::PanelSwitch::include));
}

void PanelWidgetsTest::result_pages_as_created() {
  Harness h;
  ResultPages* r = h.window->result_pages();
  QCOMPARE(r->count(), 6);
  QCOMPARE(r->tabText(0), QStringLiteral(" 选号结果 "));
  QCOMPARE(r->tabText(1), QStringLiteral(" 今日信息 "));
  QCOMPARE(r->tabText(2), QStringLiteral(" 产品展区 "));
  QCOMPARE(r->tabText(3), QStringLiteral(" 投注记录 "));
  QCOMPARE(r->tabText(4), QStringLiteral(" 历史回测 "));
  QCOMPARE(r->tabText(5), QStringLiteral(" 走势图 "));
  const QString captions[] = {QStringLiteral("常 规"),  QStringLiteral("和 值"),
                              QStringLiteral("和 尾"),  QStringLiteral("跨 度"),
                              QStringLiteral("奇偶比"), QStringLiteral("大小比")};
  for (int i = 0; i < 6; ++i) {
    // The index is turned into a Classification, so the captions above have to stand in the order
    // of that enum. Index 0, the regular one, is the radio that starts out on.
    QRadioButton* radio = r->classification_radio(static_cast<panel::Classification>(i));
    QCOMPARE(radio->text(), captions[i]);
    QCOMPARE(radio->isChecked(), i == 0);
  }
  // The radios sit in the result header, after its caption.
  auto* header = r->classification_radio(panel::Classification::regular)->parentWidget();
  // The cast gives both sides the type QWidget*, which QCOMPARE needs in order to compare them.
  QCOMPARE(header, static_cast<QWidget*>(r->header()));
  QCOMPARE(r->header()->caption()->text(), QStringLiteral("结果分类："));
  // The notice shown before the first run holds no "注": keep-aside then does nothing.
  QVERIFY(!r->result_box()->toPlainText().contains(QStringLiteral("注")));
}

void PanelWidgetsTest::reset_restores_and_keeps() {
  Harness h;
  MainWindow& w = *h.window;
  MethodBar* m = w.method_bar();
  InputPages* in = w.input_pages();
  ConditionFrame* f = w.condition_frame();
  // Change everything reset touches and everything it keeps.
  const panel::ConditionGroup& sums = panel::group(panel::GroupId::digit_sum);
  const int pair = panel::tag_of_caption("二码", "04"),
            gold = panel::tag_of_caption("百十位和", "1");
  click_select_all(w, sums.select_all);
  click_condition(w, pair);
  QTest::mouseClick(f->include_box(panel::IncludeBox::pair), Qt::LeftButton);
  QTest::mouseClick(m->type_radio(panel::NumberType::group), Qt::LeftButton);
  // Has to come before the click on the 百十位和 button in the next step, which a disabled panel would
  // ignore.
  QTest::mouseClick(m->gold_box(), Qt::LeftButton);
  click_condition(w, gold);
  QTest::mouseClick(m->exclude_box(), Qt::LeftButton);
  QTest::keyClicks(in->compound_box(0), QStringLiteral("1234"));
  in->single_box()->setPlainText(QStringLiteral("777"));
  // The order counts: 排 除 enables the 胆码 and 废码 rows, so choosing 胆拖 after it is what leaves them
  // greyed for the last check of this test.
  choose_method(w, panel::Method::banker_drag);  // greys 胆码/废码; 排 除 stays on
  QTest::keyClicks(in->banker_box(), QStringLiteral("12"));
  in->position_list()->setCurrentIndex(2);
  // As setCurrentIndex does not emit activated, the signal is sent by hand, so that the choice is
  // handled like one made by the player.
  emit in->position_list()->activated(2);
  QTest::mouseClick(in->intersect_box(), Qt::LeftButton);
  in->base_box()->set_plain_text(QStringLiteral("123 456"));
  QTest::mouseClick(m->random_box(), Qt::LeftButton);
  QTest::keyClicks(in->pick_count_box(), QStringLiteral("5"));
  QTest::mouseClick(w.result_pages()->classification_radio(panel::Classification::span),
                    Qt::LeftButton);
  w.result_pages()->set_report_text("something\r\n");
  // Confirms the mixed state before the reset, with the switch on and the rows greyed. Without it
  // the checks after the reset could hold simply because nothing had been changed.
  QVERIFY(m->exclude_box()->isChecked());
  QVERIFY(!f->row("胆码")->isEnabled());

  w.toolbar()->reset_action()->trigger();

  // Covers a group filled by its ball, a row with a 包含 box and a 金选 value. The last is cleared
  // although the 金选 switch itself stays on.
  for (int t : {sums.first, sums.last, pair, gold}) QVERIFY(!shown(w, t));
  QVERIFY(!ball(w, sums.select_all));
  QVERIFY(!m->random_box()->isChecked());
  QVERIFY(!m->exclude_box()->isChecked());
  QVERIFY(m->method_radio(panel::Method::positional)->isChecked());
  QVERIFY(m->type_radio(panel::NumberType::direct)->isChecked());
  QVERIFY(!f->include_box(panel::IncludeBox::pair)->isChecked());
  QCOMPARE(input_page(w), -1);
  QVERIFY(in->compound_box(0)->text().isEmpty());
  QVERIFY(in->single_box()->toPlainText().isEmpty());
  QVERIFY(in->pick_count_box()->text().isEmpty());
  QVERIFY(in->banker_box()->text().isEmpty());
  QVERIFY(in->digits_box()->text().isEmpty());
  QVERIFY(w.result_pages()->report_text().empty());
  QVERIFY(w.result_pages()->classification_radio(panel::Classification::regular)->isChecked());
  // The colour of the mode shows on a checked button only, so the button is clicked again. Red
  // proves that the row has really gone back to excluding, and not just that the box looks
  // unchecked.
  click_condition(w, pair);  // red again
  QCOMPARE(f->button(pair)->background(), QColor(255, 0, 0));
  // Kept.
  QVERIFY(m->gold_box()->isChecked());
  QVERIFY(f->gold_panel()->isEnabled());
  QVERIFY(in->intersect_box()->isChecked());
  QCOMPARE(in->position_list()->currentIndex(), 2);
  QCOMPARE(in->base_box()->plain_text(), QStringLiteral("123 456"));
  // The method is 定位 again, and a click on that radio would have enabled the rows. Reset sets the
  // radio without that effect.
  QVERIFY(!f->row("胆码")->isEnabled());  // reset leaves the rows greyed
}

// Provides main and the QApplication. The moc include after it belongs to the Q_OBJECT class
// declared in this source file.
QTEST_MAIN(PanelWidgetsTest)
#include "panel_widgets_test.moc"
