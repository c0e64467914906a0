/*
 * Shows the recorded bets as totals, a chart and a table, and lets the user add, settle, remove
 * and save them. refresh() reads all bets from the store into all_; show_bets() then filters that
 * copy and feeds the label, the chart and the model, so changing a filter does not read the store
 * again. Actions that change bets go through open_store() and end in a refresh(). The model holds
 * just the rows shown, which is why selections and exports are taken from it and not from all_.
 */
#include "shell/ledger/ledger_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>

#include "common/atomic_file.h"
#include "history/bought_text.h"
#include "history/history_store.h"
#include "results/listed_numbers.h"
#include "results/one_per_line.h"
#include "results/time_text.h"
#include "scheme/given_file.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/flow_layout.h"
#include "shell/common/save_table.h"
#include "shell/common/text_bridge.h"
#include "shell/ledger/bet_entry_dialog.h"
#include "shell/ledger/ledger_model.h"
#include "shell/ledger/profit_chart.h"
#include "shell/schemes/given_files.h"

namespace numsieve::shell {
namespace {

const QString kTitle = QStringLiteral("投注记录");

// Fields are padded with zeros, month 3 as 03, so these texts have one width and sort in order of
// time.
std::string placed_now() {
  const results::LocalTime t = results::local_now();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return buf;
}

// The line break goes before each line but the first, so the text has none at its end.
QString joined_lines(const std::vector<history::Bet>& bets) {
  QString text;
  for (const history::Bet& b : bets)
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + to_q(history::settled_line(b));
  return text;
}

}  // namespace

// Builds the widgets without touching the store; the first read waits for showEvent or for an
// action that needs it.
LedgerPage::LedgerPage(panel::PanelModel& model, Dialogs& dialogs,
                       std::function<std::string()> report_text, std::filesystem::path store_path,
                       QWidget* parent)
    : QWidget(parent),
      model_(model),
      dialogs_(dialogs),
      report_text_(std::move(report_text)),
      store_path_(std::move(store_path)) {
  setObjectName(QStringLiteral("page_投注记录"));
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
  lottery_box_->setObjectName(QStringLiteral("ledger_lottery"));
  lottery_box_->setAccessibleName(QStringLiteral("只看这个彩种的投注"));
  lottery_label->setBuddy(lottery_box_);
  // filter() and set_filter() rely on these positions: 0 is no filter, 1 is fc3d, 2 is pl3.
  lottery_box_->addItem(QStringLiteral("全部"));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  bar->addWidget(lottery_box_);
  auto* play_label = new QLabel(QStringLiteral("玩法："), this);
  bar->keep_with_next(play_label);
  bar->addWidget(play_label);
  play_box_ = new QComboBox(this);
  play_box_->setObjectName(QStringLiteral("ledger_play"));
  play_box_->setAccessibleName(QStringLiteral("只看这种玩法的投注"));
  play_label->setBuddy(play_box_);
  play_box_->addItem(QStringLiteral("全部"));
  // Each play carries its enum value as item data, so filter() doesn't depend on the order of
  // kPlays. The first entry has no data and stands for no filter.
  for (const history::Play p : history::kPlays)
    play_box_->addItem(to_q(history::play_name(p)), int(p));
  bar->addWidget(play_box_);
  // Makes a button and appends it to the bar at once, so the order of the calls below is the order
  // on screen.
  const auto button = [&](const QString& text, const char* name, const QString& accessible) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromUtf8(name));
    b->setAccessibleName(accessible);
    bar->addWidget(b);
    return b;
  };
  add_button_ = button(QStringLiteral("记一笔…"), "ledger_add", QStringLiteral("记下一笔投注"));
  settle_button_ =
      button(QStringLiteral("结算"), "ledger_settle", QStringLiteral("结算已开奖的投注"));
  remove_button_ =
      button(QStringLiteral("删除所选"), "ledger_remove", QStringLiteral("删除所选的投注"));
  numbers_button_ = button(QStringLiteral("保存号码…"), "ledger_numbers",
                           QStringLiteral("把所选投注的号码存成每行一注的文件"));
  export_button_ =
      button(QStringLiteral("保存表格…"), "ledger_export", QStringLiteral("把投注记录存成表格"));
  v->addLayout(bar);

  totals_ = new QLabel(this);
  totals_->setObjectName(QStringLiteral("ledger_totals"));
  totals_->setTextFormat(Qt::PlainText);
  totals_->setWordWrap(true);
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(totals_);

  auto* split = new QSplitter(Qt::Vertical, this);
  chart_ = new ProfitChart(split);
  chart_->setObjectName(QStringLiteral("ledger_chart"));
  chart_->setAccessibleName(QStringLiteral("累计盈亏"));
  table_ = new QTableView(split);
  table_->setObjectName(QStringLiteral("ledger_table"));
  table_->setAccessibleName(QStringLiteral("投注记录"));
  rows_ = new LedgerModel(this);
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  split->addWidget(chart_);
  split->addWidget(table_);
  split->setStretchFactor(1, 2);
  v->addWidget(split, 1);

  // Connected only now: the first addItem on an empty combo box changes its index from -1 to 0,
  // and show_bets would then run before the chart, the model and the totals label exist.
  connect(lottery_box_, &QComboBox::currentIndexChanged, this, [this] { show_bets(); });
  connect(play_box_, &QComboBox::currentIndexChanged, this, [this] { show_bets(); });
  connect(add_button_, &QPushButton::clicked, this, [this] { ask_for_bet(); });
  connect(settle_button_, &QPushButton::clicked, this, [this] { settle(); });
  connect(remove_button_, &QPushButton::clicked, this, [this] { remove_selected(); });
  connect(numbers_button_, &QPushButton::clicked, this, [this] { save_selected_numbers(); });
  connect(export_button_, &QPushButton::clicked, this, [this] { export_table(); });
  totals_->setText(QStringLiteral("还没有投注记录：点“记一笔…”记下买的号码。"));
}

// Defined here, where HistoryStore is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
LedgerPage::~LedgerPage() = default;

// Only the first showing reads the store and tells of settled bets. The flag is set before the
// call, so a show event that comes while the box is up doesn't start it again.
void LedgerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  announce_settled();
}

// Opens the store on first need and keeps it. A store that opened read-only is dropped and opened
// anew on each call, so a pointer from an earlier call may be dead after the next one: fetch it
// again and don't hold it across refresh(). After a failure store_ stays empty, and the next call
// tries again.
Result<history::HistoryStore*> LedgerPage::open_store() {
  if (store_ && store_->read_only()) store_.reset();  // the disk may be writable now
  if (store_) return store_.get();
  auto s = history::HistoryStore::open(store_path_);
  if (!s) return s.error();
  store_ = std::move(s).value();
  return store_.get();
}

history::LedgerFilter LedgerPage::filter() const {
  history::LedgerFilter f;
  if (lottery_box_->currentIndex() == 1) f.lottery = history::Lottery::fc3d;
  if (lottery_box_->currentIndex() == 2) f.lottery = history::Lottery::pl3;
  // Item 0 must be kept out here: its missing data would convert to 0 and pass for a play.
  if (play_box_->currentIndex() > 0)
    f.play = static_cast<history::Play>(play_box_->currentData().toInt());
  return f;
}

// Moving either box already runs show_bets through its signal; the call at the end covers the case
// where neither index changes. A play the box does not list gives -1 from findData, which is
// raised to 0, no filter.
void LedgerPage::set_filter(const history::LedgerFilter& f) {
  lottery_box_->setCurrentIndex(!f.lottery ? 0 : *f.lottery == history::Lottery::fc3d ? 1 : 2);
  play_box_->setCurrentIndex(f.play ? std::max(0, play_box_->findData(int(*f.play))) : 0);
  show_bets();
}

// On failure only the label changes: all_, the chart and the table keep what they last showed.
void LedgerPage::refresh() {
  auto s = open_store();
  if (!s) {
    totals_->setText(store_failure_text(s.error()));
    return;
  }
  auto bets = (*s)->bets();
  if (!bets) {
    totals_->setText(store_failure_text(bets.error()));
    return;
  }
  all_ = std::move(bets).value();
  show_bets();
}

const std::vector<history::Bet>& LedgerPage::shown() const { return rows_->bets(); }

// One filtered list feeds the totals, the chart and the table, so the three agree.
void LedgerPage::show_bets() {
  const history::LedgerFilter f = filter();
  std::vector<history::Bet> shown;
  shown.reserve(all_.size());
  for (const history::Bet& b : all_)
    if (f.matches(b)) shown.push_back(b);
  const history::LedgerTotals t = history::ledger_totals(shown);
  QString text = to_q(history::ledger_totals_text(t)).trimmed();
  // Tests all_, not the filtered list: a filter that matches nothing still gets its totals line,
  // and the hint to record a first bet appears only when there are no bets at all.
  if (all_.empty()) text = QStringLiteral("还没有投注记录：点“记一笔…”记下买的号码。");
  if (store_ && store_->read_only())
    text += QStringLiteral("\n") + read_only_store_text(*store_->read_only());
  totals_->setText(text);
  // The first part added follows a colon and the second a comma; with a play alone, the play gets
  // the colon.
  QString title = QStringLiteral("累计盈亏（元）");
  if (f.lottery) title += QStringLiteral("：") + to_q(history::lottery_name(*f.lottery));
  if (f.play)
    title += (f.lottery ? QStringLiteral("，") : QStringLiteral("：")) +
             to_q(history::play_name(*f.play));
  chart_->show_points(title, history::running_profit(shown));
  // Last, because the move empties the list that the totals and the chart read above.
  rows_->set_bets(std::move(shown));
  // The other buttons stay enabled and check for themselves when clicked.
  const bool any = rows_->rowCount() > 0;
  export_button_->setEnabled(any);
}

// Fetches the numbers a request points at and puts a label of their origin in `source`, which
// counts only on success. Nothing is cached: the preview and the recording each call this, so a
// bet takes the numbers as they stand when it is recorded. Failures carry a text for the user,
// which preview() shows in place of the line and add_bet() in a box.
Result<history::CheckList> LedgerPage::numbers_of(const BetRequest& r, std::string& source) {
  switch (r.source) {
    case BetRequest::Source::report: {
      const results::ListedNumbers listed = results::listed_numbers(report_text_());
      source = "选号结果";
      // Text that parses as some other kind of listing is refused as well as an empty report.
      if (listed.kind != results::ListedKind::report || listed.numbers.empty())
        return Error{ErrorCode::input, "还没有选号结果：请先点“选号结果”，或选大底框、文件。"};
      return history::check_list(listed);
    }
    case BetRequest::Source::base_box: {
      source = "大底框";
      history::CheckList list = history::read_check_list(model_.snapshot().base.str());
      if (list.numbers.empty()) return Error{ErrorCode::input, "大底框里没有三位数的号码。"};
      return list;
    }
    case BetRequest::Source::file: {
      if (r.file.isEmpty()) return Error{ErrorCode::input, "请先选择文件。"};
      const std::filesystem::path path(r.file.toStdU16String());
      const scheme::GivenFile given = scheme::examine_given_file(path);
      const auto listed = scheme::listed_numbers_of(given, std::nullopt);
      if (!listed)
        return Error{ErrorCode::input, to_utf8(QStringLiteral("这个文件不能用来记投注：") +
                                               given_file_reason(given))};
      // The file was usable but lists no numbers, a different case from the unusable file above,
      // so it gets its own text.
      if (listed->numbers.empty()) return Error{ErrorCode::input, "这个方案现在选不出号码。"};
      // The prefix tells which kind of file it was; the folder is left out of the label.
      source = (listed->kind == results::ListedKind::scheme   ? "方案："
                : listed->kind == results::ListedKind::report ? "报告："
                                                              : "号码：") +
               path.filename().string();
      return history::check_list(*listed);
    }
  }
  // Each enumerator returns above; this is for a value outside the enum, since the function must
  // return something.
  return Error{ErrorCode::input, ""};
}

QString LedgerPage::preview(const BetRequest& r) {
  std::string source;
  auto list = numbers_of(r, source);
  if (!list) return to_q(list.error().chinese());
  const history::BoughtList bought = history::bought_list(*list, r.play, r.multiple);
  // Passes the count of numbers listed along with the bets made, as the two can differ: 12 numbers
  // may make 8 bets.
  return to_q(history::bought_list_line(bought, int(list->numbers.size())));
}

// Starts from the last bet recorded on this page, so a series of similar bets needs few changes. A
// store that fails to open only costs the guess of the issue.
void LedgerPage::ask_for_bet() {
  BetRequest initial = last_request_;
  // The issue after the newest draw stored of the lottery, as a guess.
  if (auto s = open_store(); s)
    if (auto newest = (*s)->last(initial.lottery, 1); newest && !newest->empty())
      initial.issue = std::max(initial.issue, newest->back().issue + 1);
  BetEntryDialog dialog(
      dialogs_, initial, [this](const BetRequest& r) { return preview(r); }, this);
  // When a bet can't be recorded, the same dialog opens again with its fields as they were, after
  // add_bet has said why. Only success or a cancel ends the loop.
  while (dialog.exec() == QDialog::Accepted)
    if (add_bet(dialog.request())) return;
}

// Numbers and bet are made before the store is opened, so a request that fails there writes
// nothing. Each failure shows its own box and returns nullopt, on which ask_for_bet relies to ask
// again.
std::optional<long long> LedgerPage::add_bet(const BetRequest& r) {
  const QString title = QStringLiteral("记一笔投注");
  std::string source;
  auto list = numbers_of(r, source);
  if (!list) {
    dialogs_.warn(title, to_q(list.error().chinese()));
    return std::nullopt;
  }
  auto bet = history::make_bet(r.lottery, r.issue, history::bought_list(*list, r.play, r.multiple),
                               int(list->numbers.size()), source, placed_now());
  if (!bet) {
    dialogs_.warn(title, QStringLiteral("无法记下：") + to_q(bet.error().chinese()));
    return std::nullopt;
  }
  auto s = open_store();
  if (!s) {
    dialogs_.warn(title, store_failure_text(s.error()));
    return std::nullopt;
  }
  auto added = (*s)->add_bet(*bet);
  if (!added) {
    dialogs_.warn(title, store_failure_text(added.error()));
    return std::nullopt;
  }
  // Remembered only once the store has taken the bet, so a failed request doesn't become the next
  // default.
  last_request_ = r;
  QString text = QStringLiteral("已记下") + to_q(history::bet_line(*added)) + QStringLiteral("。");
  // The draw was stored already, so the bet comes back settled. Its result is said in this box and
  // marked as told, or announce_settled would say it a second time.
  if (added->settled) {
    text += QStringLiteral("\n这一期已经开奖：") + to_q(history::settled_line(*added));
    const long long told[] = {added->id};
    (void)(*s)->mark_told(told);
  }
  dialogs_.inform(title, text);
  refresh();
  return added->id;
}

// Gives ids, not rows, because a refresh replaces the rows. The table shows the model directly,
// without a sorting proxy, so a view row is also an index into bets().
std::vector<long long> LedgerPage::selected_ids() const {
  std::vector<long long> ids;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    if (std::size_t(index.row()) < rows_->bets().size())
      ids.push_back(rows_->bets()[std::size_t(index.row())].id);
  return ids;
}

void LedgerPage::remove_selected() {
  const std::vector<long long> ids = selected_ids();
  if (ids.empty()) {
    dialogs_.inform(kTitle, QStringLiteral("请先在表格里选中要删除的投注。"));
    return;
  }
  if (!dialogs_.ask_yes_no(
          kTitle, QStringLiteral("删除所选的 %1 笔投注？删除后不能恢复。").arg(ids.size())))
    return;
  auto s = open_store();
  if (!s) {
    dialogs_.warn(kTitle, store_failure_text(s.error()));
    return;
  }
  // Stops at the first failure and keeps what was removed before it: if the second of three fails,
  // the first is gone and the third remains. The refresh below runs either way, so the table shows
  // the true state.
  for (const long long id : ids)
    if (auto removed = (*s)->remove_bet(id); !removed) {
      dialogs_.warn(kTitle, store_failure_text(removed.error()));
      break;
    }
  refresh();
}

void LedgerPage::save_selected_numbers() {
  const QString title = QStringLiteral("保存号码");
  const std::vector<long long> ids = selected_ids();
  if (ids.size() != 1) {
    dialogs_.inform(title, QStringLiteral("请先在表格里选中一笔投注。"));
    return;
  }
  auto s = open_store();
  if (!s) {
    dialogs_.warn(title, store_failure_text(s.error()));
    return;
  }
  // Read from the store by id, so a bet that can no longer be read there ends in a warning and not
  // in a file.
  auto bet = (*s)->bet(ids.front());
  if (!bet) {
    dialogs_.warn(title, store_failure_text(bet.error()));
    return;
  }
  const auto path = dialogs_.ask_path(FileKind::numbers_save);
  // A cancelled choice of path or a refusal to replace the file ends this without a message.
  if (!path || !may_replace(dialogs_, title, *path)) return;
  if (auto w = write_file_atomically(std::filesystem::path(path->toStdU16String()),
                                     results::one_per_line(bet->numbers));
      !w)
    dialogs_.warn(title, QStringLiteral("保存失败：") + failure_text(w.error()));
}

void LedgerPage::export_table() {
  const QString title = QStringLiteral("保存投注记录");
  if (rows_->bets().empty()) {
    dialogs_.inform(title, QStringLiteral("还没有投注记录可以保存。"));
    return;
  }
  // Both forms take the model's rows, so the filter in force decides which bets are saved.
  shell::save_table(dialogs_, title,
                    {[this] { return history::ledger_file(rows_->bets()); },
                     [this] { return history::ledger_text(rows_->bets()); }, "投注记录"});
}

void LedgerPage::settle() {
  auto s = open_store();
  if (!s) {
    dialogs_.warn(kTitle, store_failure_text(s.error()));
    return;
  }
  // The result is used only for failure; which bets to tell of comes from the store's untold list,
  // which may also hold some settled earlier.
  if (auto settled = (*s)->settle(); !settled) {
    dialogs_.warn(kTitle, store_failure_text(settled.error()));
    return;
  }
  announce_settled();
}

void LedgerPage::announce_settled() {
  auto s = open_store();
  if (!s) {
    totals_->setText(store_failure_text(s.error()));
    return;
  }
  // Held as a copy, so the text can still be made from it after the bets are marked as told. If
  // this read fails, the box is skipped and the page still refreshes.
  auto untold = (*s)->untold();
  if (untold && !untold->empty()) {
    std::vector<long long> ids;
    for (const history::Bet& b : *untold) ids.push_back(b.id);
    // Told once: marked before the box, so that a second arrival while the
    // box is up says nothing twice.
    if (!(*s)->read_only() && (*s)->mark_told(ids))
      dialogs_.inform(QStringLiteral("开奖结算"),
                      QStringLiteral("投注已结算：\n") + joined_lines(*untold));
  }
  refresh();
}

}  // namespace numsieve::shell
