// The page of the history conditions: it reads the draws the panel's
// history conditions need from the store (the newest when one is first
// checked, the scheme's anchor when a scheme brings one), says which, and
// moves the anchor to the newest draw on request; the switch in the
// condition frame shows it in the 金选 panel's place. The 历史回测 page's
// suggestions go onto the panel as one step to undo.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "history/history_store.h"
#include "panel/catalogue.h"
#include "scheme/scheme.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/gold_panel.h"
#include "shell/conditions/history_conditions_page.h"
#include "shell/history/history_page.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;

namespace {

// 2026001 .. 2026012 of 福彩3D: 123 456 112 789 000 258 330 907 141 555 024 699.
std::filesystem::path twelve_draw_store(const QTemporaryDir& dir) {
  const std::filesystem::path path = to_utf8(dir.filePath(QStringLiteral("h.db"))).c_str();
  // Draws are kept as plain integers, so 000 is written as 0 and 024 as 24. Position i in the list
  // becomes issue 2026001 + i, which makes 699 the draw of 2026012.
  const int numbers[] = {123, 456, 112, 789, 0, 258, 330, 907, 141, 555, 24, 699};
  std::vector<history::Draw> draws;
  for (int i = 0; i < 12; ++i) draws.push_back({2026001 + i, "", numbers[i]});
  // qFatal ends the process, so no test goes on with a store that could not be opened or filled.
  // Callers get the path rather than this store, because the pages take a path.
  auto store = history::HistoryStore::open(path);
  if (!store || !(*store)->merge(history::Lottery::fc3d, draws)) qFatal("no store for the test");
  return path;
}

// A model and its page wired together without the main window. The members must stay in this
// order: the model takes the random source and the page takes the model, so each has to exist
// before the next is built. The observer captures this, so a Page must stay where it was made.
struct Page {
  explicit Page(std::filesystem::path store, panel::PanelState state = {})
      : model(random, state), page(model, nullptr, std::move(store)) {
    model.set_observer([this](std::uint32_t changes) { page.refresh(model, changes); });
    // Nothing has changed yet that would call the observer, so the first fill is asked for here,
    // with every change bit set.
    page.refresh(model, ~0u);
  }
  panel::RandomSource random{1};
  panel::PanelModel model;
  HistoryConditionsPage page;
};

int tag(const char* group, const char* caption) { return panel::tag_of_caption(group, caption); }

}  // namespace

// Qt Test runs the slots in the order declared. Each one builds its own model and, where it needs
// draws, its own temporary store, so none relies on what another left behind.
class HistoryConditionsPageTest : public QObject {
  Q_OBJECT
 private slots:
  void the_first_condition_reads_the_newest_draws();
  void a_scheme_reads_up_to_its_anchor_and_offers_the_newest();
  void another_lottery_without_draws_says_so();
  void the_switch_shows_the_page_in_place_of_the_gold_panel();
  void a_suggestion_goes_onto_the_panel_as_one_step();
};

// The press goes to the model, which knows nothing of the store. The anchor and the draws
// therefore arrive through the observer and the page, and they must be there as soon as
// press_condition returns, since no event loop runs in between.
void HistoryConditionsPageTest::the_first_condition_reads_the_newest_draws() {
  QTemporaryDir dir;
  Page p(twelve_draw_store(dir));
  QVERIFY(p.model.state().past.empty());  // nothing checked: nothing read
  p.model.press_condition(tag("重号", "0"));
  QCOMPARE(p.model.state().anchor, (panel::DrawAnchor{"3d", 2026012}));
  QCOMPARE(p.model.state().past.size(), 12);
  QCOMPARE(p.page.status()->text(),
           QStringLiteral("历史条件依据福彩3D第2026012期及以前的开奖（共 12 期）。"));
  // isHidden asks about the button's own flag. The page is never shown in this test, so isVisible
  // would be false whether or not the button was offered.
  QVERIFY(p.page.newest_button()->isHidden());
}

void HistoryConditionsPageTest::a_scheme_reads_up_to_its_anchor_and_offers_the_newest() {
  QTemporaryDir dir;
  // The anchor lies two issues before the end of the store: 2026001 to 2026010 are read, ten draws
  // with the anchor included, and 2026011 and 2026012 remain as the newer ones.
  auto scheme = scheme::load_scheme_text(
      R"({"checked": {"重号": ["0"]}, "anchor": {"lottery": "3d", "issue": 2026010}})");
  QVERIFY(scheme.ok());
  Page p(twelve_draw_store(dir));
  p.model.open_state(*scheme);
  QCOMPARE(p.model.state().anchor.issue, 2026010LL);
  QCOMPARE(p.model.state().past.size(), 10);
  QVERIFY(p.page.status()->text().contains(QStringLiteral("有 2 期比第2026010期更新")));
  QVERIFY(!p.page.newest_button()->isHidden());
  QTest::mouseClick(p.page.newest_button(), Qt::LeftButton);
  QCOMPARE(p.model.state().anchor.issue, 2026012LL);
  QCOMPARE(p.model.state().past.size(), 12);
  QVERIFY(p.page.newest_button()->isHidden());
}

void HistoryConditionsPageTest::another_lottery_without_draws_says_so() {
  QTemporaryDir dir;
  Page p(twelve_draw_store(dir));
  p.model.press_condition(tag("近期直选", "5期"));
  p.page.lottery_box()->setCurrentIndex(1);
  // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the test
  // sends the signal itself.
  emit p.page.lottery_box()->activated(1);
  QCOMPARE(p.page.status()->text(),
           QStringLiteral("还没有排列3的开奖记录，请先在“历史回测”页“导入开奖”。"));
  QCOMPARE(p.model.state().anchor.lottery, std::string("3d"));  // the draws it had stay
}

void HistoryConditionsPageTest::the_switch_shows_the_page_in_place_of_the_gold_panel() {
  panel::RandomSource random(1);
  panel::PanelModel model(random);
  ConditionFrame frame(model, nullptr);
  // Without this the isVisible checks below would fail, as a child counts as visible only while
  // its parents are shown.
  frame.show();
  QVERIFY(frame.gold_panel()->isVisible());
  QVERIFY(!frame.history_page()->isVisible());
  QTest::mouseClick(frame.history_switch(), Qt::LeftButton);
  QVERIFY(!frame.gold_panel()->isVisible());
  QVERIFY(frame.history_page()->isVisible());
  QCOMPARE(frame.history_page()->geometry(), frame.gold_panel()->geometry());
  QVERIFY(frame.button(tag("重号", "1")));
  frame.show_history_page(false);
  QVERIFY(!frame.history_switch()->isChecked());
  QVERIFY(frame.gold_panel()->isVisible());
}

void HistoryConditionsPageTest::a_suggestion_goes_onto_the_panel_as_one_step() {
  QTemporaryDir dir;
  const std::filesystem::path store = twelve_draw_store(dir);
  panel::RandomSource random(1);
  panel::PanelModel model(random);
  auto script = std::make_shared<testing::ScriptedDialogs::Script>();
  testing::ScriptedDialogs dialogs(script);
  HistoryPage page(model, random, dialogs, store);
  page.run_backtest();
  QCOMPARE(page.suggestions_table()->rowCount(), 6);
  QCOMPARE(page.suggestions_table()->item(0, 1)->text(), QStringLiteral("废码 4"));
  QCOMPARE(page.suggestions_table()->item(0, 2)->text(), QStringLiteral("9/11"));
  QVERIFY(page.apply_suggestion(0));
  QVERIFY(model.is_checked(tag("废码", "4")));
  // A refused suggestion must not leave an undo step either, or the single undo further down would
  // not reach the 和值 buttons.
  QVERIFY(!page.apply_suggestion(0));  // on the panel already
  // 杀和值: every sum but 24, at once.
  QVERIFY(page.apply_suggestion(3));
  QVERIFY(!model.is_checked(tag("和值", "24")));
  QVERIFY(model.is_checked(tag("和值", "23")));
  // One undo has to take back the whole row of sums that the suggestion checked, and stop there:
  // 废码 4 came from the suggestion before it and stays.
  QVERIFY(model.undo_condition_click());
  QVERIFY(!model.is_checked(tag("和值", "23")));
  QVERIFY(model.is_checked(tag("废码", "4")));
  // 逐期: the first draw has none before it.
  model.press_condition(tag("重号", "0"));
  page.as_of_box()->setChecked(true);
  page.run_backtest();
  QVERIFY(page.last_backtest()->totals.as_of);
  QCOMPARE(page.last_backtest()->draws.front().bets, 0);
  QVERIFY(page.summary()->text().contains(QStringLiteral("随机选同样多的注")));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(HistoryConditionsPageTest)
#include "history_conditions_page_test.moc"
