/*
 * Tests the panel's present conditions against stored past draws, shows the outcome as charts and
 * tables, and lets the player change the stored draws. run_backtest() is the hub: it reads the
 * store, sets draws_, suggestions_ and backtest_, and then refills the views from them, so those
 * members must be set before the show and fill methods run. Import, typed entry, removal,
 * correction and undo write to the store first and then call it again. Removal and correction also
 * push the earlier draws onto changes_, from which undo_last_change() puts them back, latest
 * change first.
 */
#include "shell/history/history_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "common/atomic_file.h"
#include "engine/run_plan.h"
#include "history/as_of.h"
#include "history/backtest_text.h"
#include "history/draw_date.h"
#include "history/draw_text.h"
#include "history/history_problem.h"
#include "history/history_store.h"
#include "history/import_summary.h"
#include "history/removal_summary.h"
#include "panel/catalogue.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/flow_layout.h"
#include "shell/common/save_table.h"
#include "shell/common/text_bridge.h"
#include "shell/history/bar_chart.h"
#include "shell/history/draw_entry_dialog.h"
#include "shell/history/prize_check_dialog.h"

namespace numsieve::shell {
namespace {

// The same two colours paint the strip chart's bars and the result column of the draws table, so a
// hit looks alike in both.
const QColor kHit(40, 170, 60);
const QColor kMiss(215, 60, 50);
const QColor kChosen(0, 160, 0);
const QColor kOther(120, 150, 200);

// The minimum height matters to the scroll area around the charts: a resizable content widget is
// shrunk down to its minimum and no further, and from there on the area scrolls.
StackedBarChart* make_chart(QWidget* parent, const QString& name) {
  auto* chart = new StackedBarChart(parent);
  chart->setObjectName(name);
  chart->setMinimumHeight(180);
  return chart;
}

// Clears the editable flag alone, so a cell cannot be typed over but can still be selected, which
// removal, correction and applying a suggestion depend on. The table owns the item once it is set.
QTableWidgetItem* item(const QString& text) {
  auto* it = new QTableWidgetItem(text);
  it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  return it;
}

}  // namespace

// Building the page does not open the store; that waits for the first action that needs it, so a
// store that cannot be opened does not keep the page from appearing.
HistoryPage::HistoryPage(panel::PanelModel& model, panel::RandomSource& random, Dialogs& dialogs,
                         std::filesystem::path store_path, QWidget* parent)
    : QWidget(parent),
      model_(model),
      random_(random),
      dialogs_(dialogs),
      store_path_(std::move(store_path)) {
  setObjectName(QStringLiteral("page_历史回测"));
  // An empty path stands for the default store. It is resolved once here, so that the prize check
  // window later gets the same path as this page.
  if (store_path_.empty()) store_path_ = history::default_store_path();

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  // The controls wrap onto a second line where the page is narrow, each
  // whole, instead of being squeezed.
  auto* bar = new FlowLayout(nullptr, 4);
  auto* lottery_label = new QLabel(QStringLiteral("彩种："), this);
  bar->keep_with_next(lottery_label);
  bar->addWidget(lottery_label);
  lottery_box_ = new QComboBox(this);
  lottery_box_->setObjectName(QStringLiteral("history_lottery"));
  lottery_box_->setAccessibleName(QStringLiteral("彩种"));
  lottery_label->setBuddy(lottery_box_);
  // The order of these two entries is a contract: lottery() and set_lottery() take index 1 as pl3
  // and index 0 as fc3d.
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  bar->addWidget(lottery_box_);
  auto* last_label = new QLabel(QStringLiteral("最近"), this);
  bar->keep_with_next(last_label);
  bar->addWidget(last_label);
  last_box_ = new QSpinBox(this);
  last_box_->setObjectName(QStringLiteral("history_last"));
  last_box_->setAccessibleName(QStringLiteral("最近期数"));
  // The lower bound of 1 means that run_backtest() picks at least one draw whenever the store has
  // any for the lottery.
  last_box_->setRange(1, 100000);
  last_box_->setValue(history::kDefaultLast);
  bar->addWidget(last_box_);
  // Together with the tie on the label before it, this keeps 最近, the number and 期 in one piece
  // when the bar wraps.
  bar->keep_with_next(last_box_);
  bar->addWidget(new QLabel(QStringLiteral("期"), this));
  run_button_ = new QPushButton(QStringLiteral("回测"), this);
  run_button_->setObjectName(QStringLiteral("history_run"));
  import_button_ = new QPushButton(QStringLiteral("导入开奖…"), this);
  import_button_->setObjectName(QStringLiteral("history_import"));
  save_button_ = new QPushButton(QStringLiteral("保存表格…"), this);
  save_button_->setObjectName(QStringLiteral("history_save"));
  bar->addWidget(run_button_);
  bar->addWidget(import_button_);
  bar->addWidget(save_button_);
  check_button_ = new QPushButton(QStringLiteral("对奖…"), this);
  check_button_->setObjectName(QStringLiteral("history_check"));
  bar->addWidget(check_button_);
  as_of_box_ = new QCheckBox(QStringLiteral("逐期"), this);
  as_of_box_->setObjectName(QStringLiteral("history_as_of"));
  as_of_box_->setToolTip(to_q(history::kAsOfNote) +
                         QStringLiteral("合计里另列随机投注同样多的注平均能中几期。"));
  bar->addWidget(as_of_box_);
  entry_button_ = new QPushButton(QStringLiteral("录入开奖…"), this);
  entry_button_->setObjectName(QStringLiteral("history_entry"));
  entry_button_->setAccessibleName(QStringLiteral("录入最新一期的开奖号和试机号"));
  bar->addWidget(entry_button_);
  v->addLayout(bar);

  auto* note = new QLabel(
      to_q(history::kPastNotForecast) + QLatin1Char(' ') + to_q(history::kDrawDependentNote), this);
  note->setObjectName(QStringLiteral("history_note"));
  note->setWordWrap(true);
  v->addWidget(note);
  latest_ = new QLabel(this);
  latest_->setObjectName(QStringLiteral("history_latest"));
  latest_->setTextFormat(Qt::PlainText);
  latest_->setWordWrap(true);  // a narrow page breaks the line rather than cutting it
  latest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  latest_->hide();
  v->addWidget(latest_);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("history_summary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(summary_);
  arrival_ = new QLabel(this);
  arrival_->setObjectName(QStringLiteral("history_arrival"));
  arrival_->setTextFormat(Qt::PlainText);
  arrival_->setWordWrap(true);
  arrival_->hide();
  v->addWidget(arrival_);

  views_ = new QTabWidget(this);
  views_->setObjectName(QStringLiteral("history_views"));
  views_->setAccessibleName(QStringLiteral("回测图表与明细"));
  // Created without a parent; the scroll area takes ownership when the widget is set on it below.
  auto* charts = new QWidget;
  auto* cv = new QVBoxLayout(charts);
  cv->setContentsMargins(0, 0, 0, 0);
  strip_view_ = make_chart(charts, QStringLiteral("history_strip"));
  cv->addWidget(strip_view_, 1);
  auto* group_row = new QHBoxLayout;
  auto* group_label = new QLabel(QStringLiteral("遗漏："), charts);
  group_row->addWidget(group_label);
  group_box_ = new QComboBox(charts);
  group_box_->setObjectName(QStringLiteral("history_group"));
  group_box_->setAccessibleName(QStringLiteral("遗漏的条件组"));
  group_label->setBuddy(group_box_);
  // Each entry carries its group's index as item data. The position in the box need not equal that
  // index, so lookups go through findData() and itemData().
  for (const engine::GroupRow& row : engine::group_rows())
    group_box_->addItem(to_q(panel::group(row.group).name), int(panel::index_of(row.group)));
  group_row->addWidget(group_box_);
  group_row->addStretch();
  cv->addLayout(group_row);
  omission_view_ = make_chart(charts, QStringLiteral("history_omission"));
  cv->addWidget(omission_view_, 1);
  // A short page scrolls the two charts rather than laying one over the other.
  auto* charts_area = new QScrollArea(views_);
  charts_area->setObjectName(QStringLiteral("history_charts_area"));
  charts_area->setFrameShape(QFrame::NoFrame);
  charts_area->setWidgetResizable(true);
  charts_area->setFocusPolicy(Qt::NoFocus);  // the charts and the chooser inside take it
  charts_area->setWidget(charts);
  // The tab's own page shows through, as it did without the scrolling.
  charts_area->viewport()->setAutoFillBackground(false);
  // This has to come after setWidget(), which turns the automatic background on for the widget it
  // is given.
  charts->setAutoFillBackground(false);
  views_->addTab(charts_area, QStringLiteral("图表"));

  draws_table_ = new QTableWidget(views_);
  draws_table_->setObjectName(QStringLiteral("history_draws_table"));
  draws_table_->setAccessibleName(QStringLiteral("回测明细"));
  draws_table_->setColumnCount(6);
  draws_table_->setHorizontalHeaderLabels({QStringLiteral("期号"), QStringLiteral("日期"),
                                           QStringLiteral("开奖号"), QStringLiteral("结果"),
                                           QStringLiteral("注数"), QStringLiteral("淘汰的条件")});
  draws_table_->horizontalHeader()->setStretchLastSection(true);
  draws_table_->verticalHeader()->setVisible(false);
  // Whole-row selection is needed by selected_issues(), which asks for selected rows:
  // selectedRows() leaves out a row with only some of its cells selected. Several rows may be
  // chosen for removal, while a correction takes exactly one.
  draws_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  draws_table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The draws of the table can be removed or corrected in the store, and
  // every change undone while the window is open.
  auto* draws_tab = new QWidget(views_);
  auto* dv = new QVBoxLayout(draws_tab);
  dv->setContentsMargins(0, 0, 0, 0);
  draws_table_->setParent(draws_tab);
  dv->addWidget(draws_table_, 1);
  auto* change_row = new QHBoxLayout;
  delete_button_ = new QPushButton(QStringLiteral("删除所选"), draws_tab);
  delete_button_->setObjectName(QStringLiteral("history_delete"));
  delete_button_->setAccessibleName(QStringLiteral("从开奖记录删除所选的期"));
  correct_button_ = new QPushButton(QStringLiteral("改正…"), draws_tab);
  correct_button_->setObjectName(QStringLiteral("history_correct"));
  correct_button_->setAccessibleName(QStringLiteral("改正所选一期的开奖号"));
  undo_button_ = new QPushButton(QStringLiteral("撤销"), draws_tab);
  undo_button_->setObjectName(QStringLiteral("history_undo"));
  undo_button_->setAccessibleName(QStringLiteral("撤销上一次删除或改正"));
  change_note_ = new QLabel(draws_tab);
  change_note_->setObjectName(QStringLiteral("history_change_note"));
  change_note_->setTextFormat(Qt::PlainText);
  change_note_->setWordWrap(true);
  change_row->addWidget(delete_button_);
  change_row->addWidget(correct_button_);
  change_row->addWidget(undo_button_);
  change_row->addWidget(change_note_, 1);
  dv->addLayout(change_row);
  views_->addTab(draws_tab, QStringLiteral("回测明细"));
  values_table_ = new QTableWidget(views_);
  values_table_->setObjectName(QStringLiteral("history_values_table"));
  values_table_->setAccessibleName(QStringLiteral("条件统计"));
  values_table_->setColumnCount(5);
  values_table_->setHorizontalHeaderLabels({QStringLiteral("条件"), QStringLiteral("值"),
                                            QStringLiteral("已选"), QStringLiteral("出现次数"),
                                            QStringLiteral("遗漏")});
  values_table_->horizontalHeader()->setStretchLastSection(true);
  values_table_->verticalHeader()->setVisible(false);
  views_->addTab(values_table_, QStringLiteral("条件统计"));
  auto* advice = new QWidget(views_);
  advice->setObjectName(QStringLiteral("history_suggestions"));
  auto* av = new QVBoxLayout(advice);
  av->setContentsMargins(0, 0, 0, 0);
  auto* advice_note = new QLabel(
      to_q(history::kPastNotForecast) +
          QStringLiteral(
              "记录：最近各期里，开奖号码符合该期以前的开奖所给建议的期数；随机：同样的条件"
              "随机留下的号码比例。"),
      advice);
  advice_note->setWordWrap(true);
  av->addWidget(advice_note);
  suggestions_table_ = new QTableWidget(advice);
  suggestions_table_->setObjectName(QStringLiteral("history_suggestions_table"));
  suggestions_table_->setAccessibleName(QStringLiteral("建议"));
  suggestions_table_->setColumnCount(5);
  suggestions_table_->setHorizontalHeaderLabels({QStringLiteral("规则"), QStringLiteral("建议"),
                                                 QStringLiteral("记录"), QStringLiteral("命中率"),
                                                 QStringLiteral("随机")});
  suggestions_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row at a time, since the button below applies just the first selected row. The row number
  // serves directly as the index into suggestions_, so this table must keep the order in which
  // fill_suggestions() wrote it.
  suggestions_table_->setSelectionMode(QAbstractItemView::SingleSelection);
  suggestions_table_->horizontalHeader()->setStretchLastSection(true);
  suggestions_table_->verticalHeader()->setVisible(false);
  av->addWidget(suggestions_table_, 1);
  apply_button_ = new QPushButton(QStringLiteral("放到面板"), advice);
  apply_button_->setObjectName(QStringLiteral("history_apply_suggestion"));
  apply_button_->setToolTip(QStringLiteral("把选中的建议变成面板上的条件（可用“撤销条件”退回）"));
  av->addWidget(apply_button_, 0, Qt::AlignLeft);
  views_->addTab(advice, QStringLiteral("建议"));
  v->addWidget(views_, 1);
  connect(apply_button_, &QPushButton::clicked, this, [this] {
    const auto rows = suggestions_table_->selectionModel()->selectedRows();
    if (!rows.isEmpty()) apply_suggestion(rows.front().row());
  });

  connect(run_button_, &QPushButton::clicked, this, [this] { run_backtest(); });
  connect(import_button_, &QPushButton::clicked, this, [this] { import_draws(); });
  connect(save_button_, &QPushButton::clicked, this, [this] { save_tables(); });
  connect(check_button_, &QPushButton::clicked, this, [this] { open_prize_check(); });
  connect(entry_button_, &QPushButton::clicked, this, [this] { type_in_draw(); });
  connect(delete_button_, &QPushButton::clicked, this, [this] { delete_selected_draws(); });
  connect(correct_button_, &QPushButton::clicked, this, [this] { correct_selected_draw(); });
  connect(undo_button_, &QPushButton::clicked, this, [this] { undo_last_change(); });
  connect(draws_table_, &QTableWidget::itemSelectionChanged, this,
          [this] { update_change_buttons(); });
  // With no backtest and no changes yet, this first call leaves the three change buttons disabled.
  update_change_buttons();
  // `activated` fires when the player picks an entry, not when code calls setCurrentIndex(). That
  // lets run_backtest() and choose_group() set the box without coming back in here.
  connect(group_box_, &QComboBox::activated, this, [this](int index) {
    // The number is checked against the group count before the cast, so a value outside the range
    // does not become a GroupId.
    const int group = group_box_->itemData(index).toInt();
    if (group >= 0 && group < int(panel::kGroupCount))
      choose_group(static_cast<panel::GroupId>(group));
  });
  summary_->setText(QStringLiteral("导入往期开奖后，点“回测”查看当前条件在过去各期的表现。"));
}

HistoryPage::~HistoryPage() = default;

// Any index other than 1 counts as fc3d, including the -1 of a box with no current entry.
history::Lottery HistoryPage::lottery() const {
  return lottery_box_->currentIndex() == 1 ? history::Lottery::pl3 : history::Lottery::fc3d;
}

void HistoryPage::set_lottery(history::Lottery l) {
  lottery_box_->setCurrentIndex(l == history::Lottery::pl3 ? 1 : 0);
}
void HistoryPage::set_last(int n) { last_box_->setValue(n); }

// Opens the store on first use and keeps it in store_. A failed open leaves store_ empty, so the
// next call tries again. The pointer returned belongs to store_ and dies when import_draws() or
// enter_draw() resets it, so fetch it anew for each action rather than keeping it.
Result<history::HistoryStore*> HistoryPage::open_store() {
  if (store_) return store_.get();
  auto s = history::HistoryStore::open(store_path_);
  if (!s) return s.error();
  store_ = std::move(s).value();
  return store_.get();
}

// For callers that need no more than a message in the summary line: the failure is shown there and
// they simply stop on nullptr. Import and typed entry call open_store() themselves because they
// also put the error in a dialog.
history::HistoryStore* HistoryPage::store() {
  auto s = open_store();
  if (!s) {
    summary_->setText(store_failure_text(s.error()));
    return nullptr;
  }
  return *s;
}

// Begins with a line break so that it can be appended to a summary as it is; for a writable or
// unopened store it is empty and adds nothing.
QString HistoryPage::read_only_note() const {
  if (!store_ || !store_->read_only()) return {};
  return QStringLiteral("\n") + read_only_store_text(*store_->read_only());
}

// When the store cannot be opened or read, this returns before touching draws_ or backtest_: the
// summary tells of the failure while the charts and tables keep the previous results.
void HistoryPage::run_backtest() {
  history::HistoryStore* s = store();
  if (!s) return;
  // Every stored draw: the as-of backtest reads the draws before each one,
  // the suggestions the last ones.
  auto stored = s->last(lottery(), -1);
  if (!stored) {
    summary_->setText(store_failure_text(stored.error()));
    return;
  }
  // Takes the newest n draws, which stand at the end. With 500 stored and 100 asked for, n is 100
  // and draws_ gets positions 400 to 499; with 60 stored, n is 60 and it gets them all.
  const std::size_t n = std::min(stored->size(), std::size_t(last_box_->value()));
  draws_.assign(stored->end() - std::ptrdiff_t(n), stored->end());
  fill_suggestions(*stored);
  show_latest();
  // Without draws, backtest_ is emptied rather than filled with an empty result, because the views
  // take a missing backtest_ as the sign to clear themselves. The default-made Backtest only
  // serves to word the summary.
  if (draws_.empty()) {
    backtest_.reset();
    summary_->setText(to_q(history::backtest_summary(history::Backtest{}, lottery())) +
                      read_only_note());
  } else {
    backtest_ = as_of_box_->isChecked()
                    ? history::run_as_of_backtest(model_.snapshot(), *stored, int(n), random_)
                    : history::run_backtest(model_.snapshot(), draws_, random_);
    summary_->setText(to_q(history::backtest_summary(*backtest_, lottery())) + read_only_note());
    // Show the first checked group's 遗漏 until the player picks another.
    if (!backtest_->groups.empty()) omission_group_ = backtest_->groups.front().id;
  }
  // findData() gives -1 for a group that the box does not list; the box then shows its first entry
  // instead of going blank.
  group_box_->setCurrentIndex(
      std::max(0, group_box_->findData(int(panel::index_of(omission_group_)))));
  // These three read draws_, backtest_ and omission_group_, so they run after the branches above
  // have settled them.
  show_strip();
  show_omission();
  fill_tables();
}

// Redraws the omission chart alone. It works from draws_, so changing the group needs no new
// backtest.
void HistoryPage::choose_group(panel::GroupId group) {
  omission_group_ = group;
  group_box_->setCurrentIndex(std::max(0, group_box_->findData(int(panel::index_of(group)))));
  show_omission();
}

// Draws one bar per draw, as high as the number of bets and coloured by the result.
void HistoryPage::show_strip() {
  const QString title = QStringLiteral("各期结果（柱高为注数）");
  if (!backtest_) {
    strip_view_->clear(title);
    return;
  }
  StackedBars bars;
  bars.sets = {{QStringLiteral("中"), kHit, {}}, {QStringLiteral("未中"), kMiss, {}}};
  // Each draw adds a value to both sets, one of them 0, which keeps the sets in step with the
  // categories. A hit with 120 bets adds 120 and 0, a miss with 120 bets 0 and 120, so the stacked
  // bar is 120 high in a single colour.
  for (const auto& o : backtest_->draws) {
    bars.sets[0].values.push_back(o.hit ? o.bets : 0);
    bars.sets[1].values.push_back(o.hit ? 0 : o.bets);
    bars.categories << QString::number(o.draw.issue);
    // `most` starts at 1, so the axis keeps some height even when the bets are 0 in each draw.
    bars.most = std::max(bars.most, o.bets);
  }
  // Issue numbers only fit under a few bars; the title names the range.
  bars.category_labels = bars.categories.size() <= 30;
  bars.bar_width = 1.0;
  // front() and back() need at least one category. run_backtest() guards this by leaving backtest_
  // empty when there are no draws.
  bars.title =
      title + QStringLiteral("  期号 %1 – %2").arg(bars.categories.front(), bars.categories.back());
  bars.value_title = QStringLiteral("注数");
  strip_view_->show_bars(std::move(bars));
}

void HistoryPage::show_omission() {
  const panel::ConditionGroup& g = panel::group(omission_group_);
  const QString title = to_q(g.name) + QStringLiteral(" 各值的遗漏（当前期数）");
  if (draws_.empty()) {
    omission_view_->clear(title);
    return;
  }
  // The figures are computed here for the chosen group and not taken from backtest_, so a group
  // that the backtest did not list can be shown too. The conditions are read from the model at
  // this moment, so the split into chosen and other values follows the panel at the time of
  // drawing.
  const history::GroupStats stats =
      history::group_stats(model_.snapshot(), omission_group_, draws_);
  StackedBars bars;
  bars.title = title;
  bars.sets = {{QStringLiteral("已选的值"), kChosen, {}}, {QStringLiteral("其他值"), kOther, {}}};
  // As in the strip, each value goes into one set and a 0 into the other: a checked value with an
  // omission of 7 gives 7 and 0, an unchecked one 0 and 7.
  for (const auto& v : stats.values) {
    bars.sets[0].values.push_back(v.checked ? v.omission : 0);
    bars.sets[1].values.push_back(v.checked ? 0 : v.omission);
    bars.categories << to_q(v.caption);
    bars.most = std::max(bars.most, v.omission);
  }
  bars.value_title = QStringLiteral("遗漏期数");
  omission_view_->show_bars(std::move(bars));
}

// Takes the whole stored list, not just the draws picked for the backtest, so the number in the 最近
// box does not change the suggestions.
void HistoryPage::fill_suggestions(const std::vector<history::Draw>& stored) {
  suggestions_ = history::suggestions(stored);
  // Dropping the rows first removes the old items, and with no draws stored the table then stays
  // empty.
  suggestions_table_->setRowCount(0);
  if (stored.empty()) return;
  suggestions_table_->setRowCount(int(suggestions_.size()));
  for (int r = 0; r < int(suggestions_.size()); ++r) {
    const history::Suggestion& g = suggestions_[std::size_t(r)];
    // Decides the wording only: 去掉 goes between the group's name and the values, except for the
    // groups `dead` and `banker`, whose values follow the name directly.
    const bool kill = g.group != panel::GroupId::dead && g.group != panel::GroupId::banker;
    suggestions_table_->setItem(r, 0, item(to_q(g.name)));
    suggestions_table_->setItem(
        r, 1,
        item(to_q(panel::group(g.group).name) +
             (kill ? QStringLiteral(" 去掉 ") : QStringLiteral(" ")) + to_q(g.values)));
    // Counts written as a fraction: 42 kept of 50 judged reads 42/50.
    suggestions_table_->setItem(r, 2, item(QStringLiteral("%1/%2").arg(g.kept).arg(g.judged)));
    suggestions_table_->setItem(r, 3, item(to_q(history::percent_text(g.hit_rate))));
    suggestions_table_->setItem(r, 4, item(to_q(history::percent_text(g.random_rate))));
  }
  suggestions_table_->resizeColumnsToContents();
}

// `row` is an index into suggestions_. The edit is worked out against the panel's present state,
// so the same suggestion can give a different edit later. The result is false for a row out of
// range, for an edit with nothing in it and when the model does not apply it.
bool HistoryPage::apply_suggestion(int row) {
  if (row < 0 || row >= int(suggestions_.size())) return false;
  const history::Suggestion& g = suggestions_[std::size_t(row)];
  const history::SuggestionEdit edit = history::suggestion_edit(model_.state(), g.rule, g.tags);
  return !edit.empty() && model_.apply_conditions(edit.check, edit.uncheck);
}

// Refreshes the results only if a backtest is already on show, so arriving draws do not start one
// the player has not asked for. The signal goes out in either case.
void HistoryPage::show_arrived_draws(const QString& summary) {
  arrival_->setText(QStringLiteral("自动更新的开奖：") + summary);
  arrival_->show();
  if (backtest_) run_backtest();
  emit draws_changed();
}

// Uses the same label as the arrival message and so replaces it. No draws were taken over, hence
// no new backtest and no signal.
void HistoryPage::show_refused_draws(const QString& why) {
  arrival_->setText(QStringLiteral("自动更新的开奖没有采用：") + why);
  arrival_->show();
}

// The lottery selected at the first opening goes into the window's constructor; later openings
// reuse the window and pass nothing on. show() alone would not bring forward a window that is
// already visible, so raising and activating follow it.
void HistoryPage::open_prize_check() {
  // One window, kept while the page lives; opened again it comes to the front.
  if (!prize_check_)
    prize_check_ = new PrizeCheckDialog(model_, dialogs_, store_path_, lottery(), this);
  prize_check_->show();
  prize_check_->raise();
  prize_check_->activateWindow();
}

// Rebuilds both result tables from backtest_. Each path out ends in update_change_buttons(),
// because the rebuild discards the rows that the selection referred to.
void HistoryPage::fill_tables() {
  draws_table_->setRowCount(0);
  values_table_->setRowCount(0);
  if (!backtest_) {
    update_change_buttons();
    return;
  }
  const auto& rows = backtest_->draws;
  draws_table_->setRowCount(int(rows.size()));
  // Newest first: the player reads from the latest draw down.
  for (int r = 0; r < int(rows.size()); ++r) {
    // Turns the order round: with five draws, row 0 shows rows[4] and row 4 shows rows[0].
    // selected_issues() uses the same formula to get back from row to draw, so the two must change
    // together.
    const auto& o = rows[rows.size() - 1 - std::size_t(r)];
    QString causes;
    for (const auto& c : o.removed_by)
      causes += (causes.isEmpty() ? QString() : QStringLiteral("、")) + to_q(c);
    draws_table_->setItem(r, 0, item(QString::number(o.draw.issue)));
    draws_table_->setItem(r, 1, item(to_q(o.draw.date)));
    draws_table_->setItem(r, 2, item(to_q(history::draw_number_text(o.draw.number))));
    auto* result = item(o.hit ? QStringLiteral("中") : QStringLiteral("未中"));
    result->setForeground(o.hit ? kHit : kMiss);
    draws_table_->setItem(r, 3, result);
    draws_table_->setItem(r, 4, item(QString::number(o.bets)));
    draws_table_->setItem(r, 5, item(causes));
  }
  // The rows are counted beforehand because a table takes items only into rows that exist. `r`
  // then runs on across the groups: with groups of 3 and 4 values there are 7 rows, and the second
  // group starts at row 3.
  int n = 0;
  for (const auto& g : backtest_->groups) n += int(g.values.size());
  values_table_->setRowCount(n);
  int r = 0;
  for (const auto& g : backtest_->groups)
    for (const auto& v : g.values) {
      values_table_->setItem(r, 0, item(to_q(g.group)));
      values_table_->setItem(r, 1, item(to_q(v.caption)));
      values_table_->setItem(r, 2, item(v.checked ? QStringLiteral("是") : QString()));
      values_table_->setItem(r, 3, item(QString::number(v.occurrences)));
      values_table_->setItem(r, 4, item(QString::number(v.omission)));
      ++r;
    }
  draws_table_->resizeColumnsToContents();
  values_table_->resizeColumnsToContents();
  update_change_buttons();
}

std::string HistoryPage::tables_text() const {
  if (!backtest_) return {};
  return history::backtest_tables_text(*backtest_, lottery());
}

// The file is read completely before the store is touched, so one that cannot be read changes
// nothing. The draws are stored under the lottery selected in the box at that moment.
void HistoryPage::import_draws() {
  const auto path = dialogs_.ask_path(FileKind::draws_open);
  if (!path) return;
  const QString title = QStringLiteral("导入开奖");
  auto parsed = history::read_draw_file(to_utf8(*path));
  if (!parsed) {
    dialogs_.warn(title,
                  to_q(history::import_failure(history::ImportStep::reading_file, parsed.error())));
    return;
  }
  // A store opened for reading only is opened anew: the disk may have
  // become writable since.
  if (store_ && store_->read_only()) store_.reset();
  auto s = open_store();
  if (!s) {
    summary_->setText(store_failure_text(s.error()));
    dialogs_.warn(title,
                  to_q(history::import_failure(history::ImportStep::opening_store, s.error())));
    return;
  }
  auto merged = (*s)->merge(lottery(), parsed->draws);
  if (!merged) {
    dialogs_.warn(title,
                  to_q(history::import_failure(history::ImportStep::merging, merged.error())));
    return;
  }
  const QString text = to_q(history::import_summary(lottery(), *parsed, *merged)).trimmed();
  dialogs_.inform(title, text);
  // Refreshes this page first, then tells the listeners, who so find the page already showing the
  // new draws.
  run_backtest();
  emit draws_changed();
}

// draws_ runs from oldest to newest, so back() is the latest draw. Without draws the label is
// hidden, which keeps an old line from staying in view.
void HistoryPage::show_latest() {
  latest_->setVisible(!draws_.empty());
  if (!draws_.empty()) latest_->setText(to_q(history::latest_draw_line(lottery(), draws_.back())));
}

// Start values for the entry dialog: today's date and the issue after the newest stored one, so
// 2026154 gives 2026155. If the store fails or holds no draws, the issue stays empty and the date
// is still filled in.
history::TypedDraw HistoryPage::next_draw_guess() {
  history::TypedDraw guess;
  guess.date = history::local_today();
  history::HistoryStore* s = store();
  if (!s) return guess;
  if (auto newest = s->last(lottery(), 1); newest && !newest->empty())
    guess.issue = std::to_string(newest->back().issue + 1);
  return guess;
}

// The same dialog is run until a draw is accepted or the player cancels, so the texts typed
// survive a refusal. It is modal, so the lottery box cannot be switched between opening the dialog
// and storing the draw.
void HistoryPage::type_in_draw() {
  DrawEntryDialog dialog(to_q(history::lottery_name(lottery())), next_draw_guess(), this);
  while (dialog.exec() == QDialog::Accepted)
    if (enter_draw(dialog.typed())) return;  // else the box said why: the player corrects it
}

// The result tells type_in_draw() whether to close the dialog: true means that the draw was merged
// without a conflict. Reading the text comes first, so a draw that cannot be read does not reach
// the store.
bool HistoryPage::enter_draw(const history::TypedDraw& typed) {
  const QString title = QStringLiteral("录入开奖");
  auto draw = history::read_typed_draw(typed);
  if (!draw) {
    dialogs_.warn(
        title, QStringLiteral("无法录入：") + to_q(draw.error().chinese()) + QStringLiteral("。"));
    return false;
  }
  // Dropping a read-only store makes open_store() try afresh, as the import does.
  if (store_ && store_->read_only()) store_.reset();
  auto s = open_store();
  if (!s) {
    dialogs_.warn(title,
                  to_q(history::import_failure(history::ImportStep::opening_store, s.error())));
    return false;
  }
  // The single draw is wrapped as if it came from a file, so that import_summary() can word the
  // outcome just as for an import.
  history::ParsedDraws parsed;
  parsed.draws.push_back(*draw);
  auto merged = (*s)->merge(lottery(), parsed.draws, history::DrawOrigin::typed);
  if (!merged) {
    dialogs_.warn(title,
                  to_q(history::import_failure(history::ImportStep::merging, merged.error())));
    return false;
  }
  dialogs_.inform(title, to_q(history::import_summary(lottery(), parsed, *merged)).trimmed());
  run_backtest();
  emit draws_changed();
  // A conflict still passes through the message and refresh above, but returns false so that the
  // dialog opens again with the typed texts.
  return merged->conflicts.empty();
}

// Gives the selected draws' issues in ascending order, whatever order the rows were clicked in;
// without a backtest the list is empty.
std::vector<long long> HistoryPage::selected_issues() const {
  std::vector<long long> issues;
  if (!backtest_) return issues;
  const auto& rows = backtest_->draws;
  for (const QModelIndex& index : draws_table_->selectionModel()->selectedRows()) {
    // Rows are newest first (fill_tables).
    const std::size_t r = std::size_t(index.row());
    // The bound matters while run_backtest() is at work: backtest_ may already be replaced by a
    // shorter one when the table still has its old rows.
    if (r < rows.size()) issues.push_back(rows[rows.size() - 1 - r].draw.issue);
  }
  std::sort(issues.begin(), issues.end());
  return issues;
}

void HistoryPage::update_change_buttons() {
  const std::size_t selected = selected_issues().size();
  delete_button_->setEnabled(selected > 0);
  correct_button_->setEnabled(selected == 1);
  undo_button_->setEnabled(!changes_.empty());
}

// Removes the selected draws one at a time and stops at the first failure. With 151, 152 and 153
// selected and 152 failing, 151 is gone but recorded for undo, 153 is untouched, and the error is
// shown.
void HistoryPage::delete_selected_draws() {
  const QString title = QStringLiteral("删除开奖");
  const std::vector<long long> issues = selected_issues();
  if (issues.empty()) return;
  history::HistoryStore* s = store();
  if (!s) return;
  // The lottery is kept with the change because the box may show another one by the time it is
  // undone.
  Change change{lottery(), {}, {}};
  std::optional<Error> failed;
  for (const long long issue : issues) {
    auto removed = s->remove(lottery(), issue, issue);
    if (!removed) {
      failed = removed.error();
      break;
    }
    change.before.insert(change.before.end(), removed->begin(), removed->end());
  }
  // Nothing is recorded when no draw was removed, so undo does not offer an empty step.
  if (!change.before.empty()) {
    // The line break before the undo hint matters: undo_last_change() quotes the words up to the
    // first line break only.
    change.words = to_q(history::removal_summary(lottery(), change.before, 3)).trimmed() +
                   QStringLiteral("\n（可以撤销，直到关闭程序。）");
    change_note_->setText(change.words);
    // The move comes last, after the note has taken its text from `change`.
    changes_.push_back(std::move(change));
  }
  if (failed) dialogs_.warn(title, store_failure_text(*failed));
  // Runs after a failure as well, since some of the draws may already be gone and the table has to
  // match the store.
  run_backtest();
}

// Replaces one stored draw by what the player types. The stored version is read afresh from the
// store, both to fill the question and to serve as the undo copy.
void HistoryPage::correct_selected_draw() {
  const QString title = QStringLiteral("改正开奖");
  const std::vector<long long> issues = selected_issues();
  if (issues.size() != 1) return;
  history::HistoryStore* s = store();
  if (!s) return;
  const long long issue = issues.front();
  auto stored = s->between(lottery(), issue, issue);
  // The table may list a draw that the store no longer has. That is no error, so no warning
  // appears, and the new backtest brings the table up to date.
  if (!stored || stored->empty()) {
    if (!stored) dialogs_.warn(title, store_failure_text(stored.error()));
    run_backtest();
    return;
  }
  const history::StoredDraw before = stored->front();
  const QString initial =
      to_q(history::draw_number_text(before.draw.number)) +
      (before.draw.date.empty() ? QString() : QLatin1Char(' ') + to_q(before.draw.date));
  const auto typed = dialogs_.ask_text(
      title,
      QStringLiteral("%1第 %2 期的开奖号，可以加上日期（如 123 或 123 2026-01-05）：")
          .arg(to_q(history::lottery_name(lottery())))
          .arg(issue),
      initial);
  if (!typed) return;
  // The player's words read as a line of a file of draws does.
  auto read = history::parse_draw_line(std::to_string(issue) + ' ' + to_utf8(*typed));
  // The issue comes from the selected row and is put before the player's text, so for 2026155 the
  // answer "409 2026-06-14" is read as "2026155 409 2026-06-14".
  if (!read) {
    dialogs_.warn(
        title, QStringLiteral("无法改正：") + to_q(read.error().chinese()) + QStringLiteral("。"));
    return;
  }
  // A date or a 试机号 left out keeps the stored one.
  history::StoredDraw now{*read, history::DrawOrigin::typed};
  if (now.draw.date.empty()) now.draw.date = before.draw.date;
  if (!now.draw.has_test_number()) now.draw.test_number = before.draw.test_number;
  // Uses put(), not the merge() of import and typed entry, because here the stored draw is meant
  // to be replaced.
  if (auto put = s->put(lottery(), std::span(&now, 1)); !put) {
    dialogs_.warn(title, store_failure_text(put.error()));
    return;
  }
  // Recorded only once the store has taken the new draw, so a failed correction leaves no undo
  // step behind.
  Change change{lottery(), {before}, {}};
  change.words =
      QStringLiteral("%1第 %2 期：%3 已改为 %4\n（可以撤销，直到关闭程序。）")
          .arg(to_q(history::lottery_name(lottery())))
          .arg(issue)
          .arg(to_q(history::stored_draw_text(before)), to_q(history::stored_draw_text(now)));
  change_note_->setText(change.words);
  changes_.push_back(std::move(change));
  run_backtest();
  emit draws_changed();
}

// Undoes in reverse order: after an issue was corrected from A to B and then to C, the first undo
// brings back B and the second A. Putting the earlier draws back serves both kinds of change, as
// it restores removed draws and replaces corrected ones.
void HistoryPage::undo_last_change() {
  if (changes_.empty()) return;
  history::HistoryStore* s = store();
  if (!s) return;
  // A reference into changes_, so the entry may be popped only after its words have been used for
  // the note. If the store refuses, the entry stays and undo can be tried again.
  const Change& last = changes_.back();
  if (auto put = s->put(last.lottery, last.before); !put) {
    dialogs_.warn(QStringLiteral("撤销"), store_failure_text(put.error()));
    return;
  }
  change_note_->setText(QStringLiteral("已撤销：") + last.words.section(QLatin1Char('\n'), 0, 0));
  changes_.pop_back();
  run_backtest();
  emit draws_changed();
}

void HistoryPage::save_tables() {
  const QString title = QStringLiteral("保存表格");
  // Must come before the save, since the function that builds the file dereferences backtest_.
  if (!backtest_) {
    dialogs_.inform(title, QStringLiteral("还没有回测结果可以保存。"));
    return;
  }
  // The tables replace the file chosen: its own dialog memory (never the
  // report file, which is appended to) and a question before an old file goes.
  shell::save_table(dialogs_, title,
                    {[this] { return history::backtest_tables_file(*backtest_, lottery()); },
                     [this] { return tables_text(); }, "历史回测"});
}

}  // namespace numsieve::shell
