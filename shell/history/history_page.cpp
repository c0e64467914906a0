#include "shell/history/history_page.h"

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

#include "common/atomic_file.h"
#include "engine/run_plan.h"
#include "history/backtest_text.h"
#include "history/draw_text.h"
#include "history/history_store.h"
#include "history/import_summary.h"
#include "panel/catalogue.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/flow_layout.h"
#include "shell/common/save_table.h"
#include "shell/common/text_bridge.h"
#include "shell/history/bar_chart.h"
#include "shell/history/prize_check_dialog.h"

namespace numsieve::shell {
namespace {

const QColor kHit(40, 170, 60);
const QColor kMiss(215, 60, 50);
const QColor kChosen(0, 160, 0);
const QColor kOther(120, 150, 200);

StackedBarChart* make_chart(QWidget* parent, const QString& name) {
  auto* chart = new StackedBarChart(parent);
  chart->setObjectName(name);
  chart->setMinimumHeight(180);
  return chart;
}

QTableWidgetItem* item(const QString& text) {
  auto* it = new QTableWidgetItem(text);
  it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  return it;
}

}  // namespace

HistoryPage::HistoryPage(panel::PanelModel& model, panel::RandomSource& random, Dialogs& dialogs,
                         std::filesystem::path store_path, QWidget* parent)
    : QWidget(parent),
      model_(model),
      random_(random),
      dialogs_(dialogs),
      store_path_(std::move(store_path)) {
  setObjectName(QStringLiteral("page_历史回测"));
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
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  bar->addWidget(lottery_box_);
  auto* last_label = new QLabel(QStringLiteral("最近"), this);
  bar->keep_with_next(last_label);
  bar->addWidget(last_label);
  last_box_ = new QSpinBox(this);
  last_box_->setObjectName(QStringLiteral("history_last"));
  last_box_->setAccessibleName(QStringLiteral("最近期数"));
  last_box_->setRange(1, 100000);
  last_box_->setValue(history::kDefaultLast);
  bar->addWidget(last_box_);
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
  v->addLayout(bar);

  auto* note = new QLabel(
      to_q(history::kPastNotForecast) + QLatin1Char(' ') + to_q(history::kDrawDependentNote), this);
  note->setObjectName(QStringLiteral("history_note"));
  note->setWordWrap(true);
  v->addWidget(note);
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
  charts->setAutoFillBackground(false);
  views_->addTab(charts_area, QStringLiteral(" 图表 "));

  draws_table_ = new QTableWidget(views_);
  draws_table_->setObjectName(QStringLiteral("history_draws_table"));
  draws_table_->setAccessibleName(QStringLiteral("回测明细"));
  draws_table_->setColumnCount(6);
  draws_table_->setHorizontalHeaderLabels({QStringLiteral("期号"), QStringLiteral("日期"),
                                           QStringLiteral("开奖号"), QStringLiteral("结果"),
                                           QStringLiteral("注数"), QStringLiteral("淘汰的条件")});
  draws_table_->horizontalHeader()->setStretchLastSection(true);
  draws_table_->verticalHeader()->setVisible(false);
  views_->addTab(draws_table_, QStringLiteral(" 回测明细 "));
  values_table_ = new QTableWidget(views_);
  values_table_->setObjectName(QStringLiteral("history_values_table"));
  values_table_->setAccessibleName(QStringLiteral("条件统计"));
  values_table_->setColumnCount(5);
  values_table_->setHorizontalHeaderLabels({QStringLiteral("条件"), QStringLiteral("值"),
                                            QStringLiteral("已选"), QStringLiteral("出现次数"),
                                            QStringLiteral("遗漏")});
  values_table_->horizontalHeader()->setStretchLastSection(true);
  values_table_->verticalHeader()->setVisible(false);
  views_->addTab(values_table_, QStringLiteral(" 条件统计 "));
  v->addWidget(views_, 1);

  connect(run_button_, &QPushButton::clicked, this, [this] { run_backtest(); });
  connect(import_button_, &QPushButton::clicked, this, [this] { import_draws(); });
  connect(save_button_, &QPushButton::clicked, this, [this] { save_tables(); });
  connect(check_button_, &QPushButton::clicked, this, [this] { open_prize_check(); });
  connect(group_box_, &QComboBox::activated, this, [this](int index) {
    const int group = group_box_->itemData(index).toInt();
    if (group >= 0 && group < int(panel::kGroupCount))
      choose_group(static_cast<panel::GroupId>(group));
  });
  summary_->setText(QStringLiteral("导入往期开奖后，点“回测”查看当前条件在过去各期的表现。"));
}

HistoryPage::~HistoryPage() = default;

history::Lottery HistoryPage::lottery() const {
  return lottery_box_->currentIndex() == 1 ? history::Lottery::pl3 : history::Lottery::fc3d;
}

void HistoryPage::set_lottery(history::Lottery l) {
  lottery_box_->setCurrentIndex(l == history::Lottery::pl3 ? 1 : 0);
}
void HistoryPage::set_last(int n) { last_box_->setValue(n); }

history::HistoryStore* HistoryPage::store() {
  if (store_) return store_.get();
  auto s = history::HistoryStore::open(store_path_);
  if (!s) {
    summary_->setText(store_failure_text(s.error(), store_path_text()));
    return nullptr;
  }
  store_ = std::move(s).value();
  return store_.get();
}

QString HistoryPage::store_path_text() const { return to_q(store_path_.string()); }

QString HistoryPage::read_only_note() const {
  if (!store_ || !store_->read_only()) return {};
  return QStringLiteral("\n") + read_only_store_text(*store_->read_only(), store_path_text());
}

void HistoryPage::run_backtest() {
  history::HistoryStore* s = store();
  if (!s) return;
  auto draws = s->last(lottery(), last_box_->value());
  if (!draws) {
    summary_->setText(store_failure_text(draws.error(), store_path_text()));
    return;
  }
  draws_ = std::move(draws).value();
  if (draws_.empty()) {
    backtest_.reset();
    summary_->setText(QStringLiteral("还没有") + to_q(history::lottery_name(lottery())) +
                      QStringLiteral("的开奖记录，请先“导入开奖”。") + read_only_note());
  } else {
    backtest_ = history::run_backtest(model_.snapshot(), draws_, random_);
    QString text = to_q(history::totals_text(backtest_->totals)).trimmed();
    text.replace(QLatin1Char('\n'), QStringLiteral("；"));
    summary_->setText(to_q(history::lottery_name(lottery())) + QStringLiteral("，最近 ") +
                      QString::number(draws_.size()) + QStringLiteral(" 期（") +
                      QString::number(draws_.front().issue) + QStringLiteral(" – ") +
                      QString::number(draws_.back().issue) + QStringLiteral("）。") + text +
                      read_only_note());
    // Show the first checked group's 遗漏 until the player picks another.
    if (!backtest_->groups.empty()) omission_group_ = backtest_->groups.front().id;
  }
  group_box_->setCurrentIndex(
      std::max(0, group_box_->findData(int(panel::index_of(omission_group_)))));
  show_strip();
  show_omission();
  fill_tables();
}

void HistoryPage::choose_group(panel::GroupId group) {
  omission_group_ = group;
  group_box_->setCurrentIndex(std::max(0, group_box_->findData(int(panel::index_of(group)))));
  show_omission();
}

void HistoryPage::show_strip() {
  const QString title = QStringLiteral("各期结果（柱高为注数）");
  if (!backtest_) {
    strip_view_->clear(title);
    return;
  }
  StackedBars bars;
  bars.sets = {{QStringLiteral("中"), kHit, {}}, {QStringLiteral("未中"), kMiss, {}}};
  for (const auto& o : backtest_->draws) {
    bars.sets[0].values.push_back(o.hit ? o.bets : 0);
    bars.sets[1].values.push_back(o.hit ? 0 : o.bets);
    bars.categories << QString::number(o.draw.issue);
    bars.most = std::max(bars.most, o.bets);
  }
  // Issue numbers only fit under a few bars; the title names the range.
  bars.category_labels = bars.categories.size() <= 30;
  bars.bar_width = 1.0;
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
  const history::GroupStats stats =
      history::group_stats(model_.snapshot(), omission_group_, draws_);
  StackedBars bars;
  bars.title = title;
  bars.sets = {{QStringLiteral("已选的值"), kChosen, {}}, {QStringLiteral("其他值"), kOther, {}}};
  for (const auto& v : stats.values) {
    bars.sets[0].values.push_back(v.checked ? v.omission : 0);
    bars.sets[1].values.push_back(v.checked ? 0 : v.omission);
    bars.categories << to_q(v.caption);
    bars.most = std::max(bars.most, v.omission);
  }
  bars.value_title = QStringLiteral("遗漏期数");
  omission_view_->show_bars(std::move(bars));
}

void HistoryPage::show_arrived_draws(const QString& summary) {
  arrival_->setText(QStringLiteral("自动更新的开奖：") + summary);
  arrival_->show();
  if (backtest_) run_backtest();
}

void HistoryPage::open_prize_check() {
  // One window, kept while the page lives; opened again it comes to the front.
  if (!prize_check_)
    prize_check_ = new PrizeCheckDialog(model_, dialogs_, store_path_, lottery(), this);
  prize_check_->show();
  prize_check_->raise();
  prize_check_->activateWindow();
}

void HistoryPage::fill_tables() {
  draws_table_->setRowCount(0);
  values_table_->setRowCount(0);
  if (!backtest_) return;
  const auto& rows = backtest_->draws;
  draws_table_->setRowCount(int(rows.size()));
  // Newest first: the player reads from the latest draw down.
  for (int r = 0; r < int(rows.size()); ++r) {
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
}

std::string HistoryPage::tables_text() const {
  if (!backtest_) return {};
  return history::backtest_tables_text(*backtest_, lottery());
}

void HistoryPage::import_draws() {
  const auto path = dialogs_.ask_draws_open_path();
  if (!path) return;
  const QString title = QStringLiteral("导入开奖");
  auto parsed = history::read_draw_file(to_utf8(*path));
  if (!parsed) {
    dialogs_.warn(title, QStringLiteral("无法导入开奖：") + failure_text(parsed.error()));
    return;
  }
  // A store opened for reading only is opened anew: the disk may have
  // become writable since.
  if (store_ && store_->read_only()) store_.reset();
  history::HistoryStore* s = store();
  if (!s) {
    dialogs_.warn(title, QStringLiteral("无法导入开奖：") + summary_->text());
    return;
  }
  auto merged = s->merge(lottery(), parsed->draws);
  if (!merged) {
    dialogs_.warn(title, QStringLiteral("无法导入开奖，开奖记录没有改变。\n") +
                             store_failure_text(merged.error(), store_path_text()));
    return;
  }
  const QString text = to_q(history::import_summary(lottery(), *parsed, *merged)).trimmed();
  dialogs_.inform(title, text);
  run_backtest();
}

void HistoryPage::save_tables() {
  const QString title = QStringLiteral("保存表格");
  if (!backtest_) {
    dialogs_.inform(title, QStringLiteral("还没有回测结果可以保存。"));
    return;
  }
  // The tables replace the file chosen: its own dialog memory (never the
  // report file, which is appended to) and a question before an old file goes.
  shell::save_table(dialogs_, title,
                    [this] { return history::backtest_tables_file(*backtest_, lottery()); });
}

}  // namespace numsieve::shell
