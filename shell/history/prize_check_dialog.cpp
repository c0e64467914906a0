/*
 * Checks a list of three-digit numbers against stored draws in a dialog of its own and shows, per
 * draw, what the list hit and the prize. The list comes from the panel's base box or from a file;
 * the draws are one issue or the last few. A check runs from the button: it reads the choices on
 * screen, opens the store, and leaves its outcome in one of two optionals, one for every play side
 * by side and one for the list as bought under a single play. The table, the exported text and the
 * saved file are all made from whichever of the two is set, together with the lottery and draw
 * choice remembered from that run.
 */
#include "shell/history/prize_check_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/atomic_file.h"
#include "history/backtest_text.h"
#include "history/bought_text.h"
#include "history/history_store.h"
#include "history/prize_check_text.h"
#include "scheme/given_file.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/own_title_row.h"
#include "shell/common/save_table.h"
#include "shell/common/text_bridge.h"
#include "shell/schemes/given_files.h"

namespace numsieve::shell {
namespace {

const QColor kWin(200, 30, 30);

// Makes a cell the user can select but not edit; a win is drawn in the win colour. The table owns
// the item once setItem has taken it.
QTableWidgetItem* cell(const QString& text, bool win = false) {
  auto* it = new QTableWidgetItem(text);
  it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  if (win) it->setForeground(kWin);
  return it;
}

// The columns of the table of every play, and of the table as bought.
QStringList what_if_columns() {
  // The order here is the order of the column indexes 0 to 9 that fill_table writes, so a column
  // moved or added here has to move there as well.
  return {QStringLiteral("期号"),      QStringLiteral("日期"),     QStringLiteral("开奖号"),
          QStringLiteral("形态"),      QStringLiteral("直选中"),   QStringLiteral("组三中"),
          QStringLiteral("组六中"),    QStringLiteral("直选奖金"), QStringLiteral("组选奖金"),
          QStringLiteral("对上的号码")};
}
QStringList bought_columns() {
  // Indexes 0 to 6, written by fill_bought_table; the first four match the other table.
  return {QStringLiteral("期号"),      QStringLiteral("日期"),     QStringLiteral("开奖号"),
          QStringLiteral("形态"),      QStringLiteral("中奖注数"), QStringLiteral("奖金"),
          QStringLiteral("中奖的号码")};
}
// The count goes first because labels are applied to columns that exist. Going from ten columns to
// seven also drops the last three.
void set_columns(QTableWidget* table, const QStringList& columns) {
  table->setColumnCount(int(columns.size()));
  table->setHorizontalHeaderLabels(columns);
}

// Repeats are told apart from the numbers that count: three distinct numbers and two repeats read
// as "3 注" followed by the remark about 2 repeated ones.
QString count_text(const history::CheckList& list) {
  QString s = QString::number(list.numbers.size()) + QStringLiteral(" 注");
  if (list.repeats > 0) s += QStringLiteral("（另有 %1 个重复的号码，只算一注）").arg(list.repeats);
  return s;
}

}  // namespace

PrizeCheckDialog::PrizeCheckDialog(panel::PanelModel& model, Dialogs& dialogs,
                                   std::filesystem::path store_path, history::Lottery lottery,
                                   QWidget* parent)
    : QDialog(parent), model_(model), dialogs_(dialogs), store_path_(std::move(store_path)) {
  setObjectName(QStringLiteral("prize_check"));
  setWindowTitle(QStringLiteral("对奖"));
  // An empty path stands for the default store, settled once here so that run_check can open
  // store_path_ as it is.
  if (store_path_.empty()) store_path_ = history::default_store_path();
  auto* v = new QVBoxLayout(this);
  add_own_title_row(*this);  // where no window manager draws a title bar

  auto* source = new QHBoxLayout;
  source->addWidget(new QLabel(QStringLiteral("号码："), this));
  from_base_ = new QRadioButton(QStringLiteral("大底框"), this);
  from_base_->setObjectName(QStringLiteral("check_from_base"));
  from_file_ = new QRadioButton(QStringLiteral("文件"), this);
  from_file_->setObjectName(QStringLiteral("check_from_file"));
  file_button_ = new QPushButton(QStringLiteral("选择文件…"), this);
  file_button_->setObjectName(QStringLiteral("check_choose_file"));
  source_label_ = new QLabel(this);
  source_label_->setObjectName(QStringLiteral("check_source"));
  // The label shows a file path, which is the user's text: as plain text, characters such as "<"
  // in a name are shown and not read as markup.
  source_label_->setTextFormat(Qt::PlainText);
  // Radio buttons with the same parent exclude one another by default. This group and the one for
  // the draws below keep the two questions apart; without them, choosing a file would uncheck the
  // choice of issue.
  auto* sources = new QButtonGroup(this);
  sources->addButton(from_base_);
  sources->addButton(from_file_);
  source->addWidget(from_base_);
  source->addWidget(from_file_);
  source->addWidget(file_button_);
  source->addWidget(source_label_, 1);
  v->addLayout(source);

  auto* draws = new QHBoxLayout;
  draws->addWidget(new QLabel(QStringLiteral("彩种："), this));
  lottery_box_ = new QComboBox(this);
  lottery_box_->setObjectName(QStringLiteral("check_lottery"));
  // The position is the meaning: index 0 is fc3d and index 1 is pl3, which set_lottery and
  // lottery() rely on.
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  lottery_box_->setAccessibleName(QStringLiteral("彩种"));
  draws->addWidget(lottery_box_);
  draws->addSpacing(12);
  by_issue_ = new QRadioButton(QStringLiteral("第"), this);
  by_issue_->setObjectName(QStringLiteral("check_by_issue"));
  issue_edit_ = new QLineEdit(this);
  issue_edit_->setObjectName(QStringLiteral("check_issue"));
  // At most twelve digits, which fits a long long with room to spare. The field can still be left
  // empty; run_check turns that away.
  issue_edit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,12}")), this));
  issue_edit_->setPlaceholderText(QStringLiteral("期号"));
  issue_edit_->setMaximumWidth(110);
  issue_edit_->setAccessibleName(QStringLiteral("对奖的期号"));
  by_last_ = new QRadioButton(QStringLiteral("最近"), this);
  by_last_->setObjectName(QStringLiteral("check_by_last"));
  last_box_ = new QSpinBox(this);
  last_box_->setObjectName(QStringLiteral("check_last"));
  last_box_->setRange(1, 100000);
  last_box_->setAccessibleName(QStringLiteral("对奖的期数（最近几期）"));
  auto* choices = new QButtonGroup(this);
  choices->addButton(by_issue_);
  choices->addButton(by_last_);
  draws->addWidget(by_issue_);
  draws->addWidget(issue_edit_);
  draws->addWidget(new QLabel(QStringLiteral("期"), this));
  draws->addWidget(by_last_);
  draws->addWidget(last_box_);
  draws->addWidget(new QLabel(QStringLiteral("期"), this));
  check_button_ = new QPushButton(QStringLiteral("对奖"), this);
  // How the list was bought: every play (what each would have paid), or one.
  auto* bought = new QHBoxLayout;
  auto* play_label = new QLabel(QStringLiteral("玩法："), this);
  bought->addWidget(play_label);
  play_box_ = new QComboBox(this);
  play_box_->setObjectName(QStringLiteral("check_play"));
  play_box_->setAccessibleName(QStringLiteral("按哪种玩法对奖"));
  play_label->setBuddy(play_box_);
  // This first entry carries no data: index 0 means no single play, and play() answers nullopt for
  // it. The entries after it carry their Play as an int, so they are found by value and not by
  // position.
  play_box_->addItem(QStringLiteral("各种玩法都看（每个号码各算一注）"));
  for (const history::Play p : history::kPlays)
    play_box_->addItem(QStringLiteral("按") + to_q(history::play_name(p)) + QStringLiteral("买"),
                       int(p));
  bought->addWidget(play_box_);
  bought->addWidget(new QLabel(QStringLiteral("倍数："), this));
  multiple_box_ = new QSpinBox(this);
  multiple_box_->setObjectName(QStringLiteral("check_multiple"));
  multiple_box_->setAccessibleName(QStringLiteral("倍数"));
  multiple_box_->setRange(1, history::kMostMultiple);
  // The first entry became current before the connection below exists, so the disabled state has
  // to be set by hand here.
  multiple_box_->setEnabled(false);
  bought->addWidget(multiple_box_);
  bought->addStretch();
  // A multiple has a meaning just for a list bought under one play; with every play shown it is
  // not read.
  connect(play_box_, &QComboBox::currentIndexChanged, this,
          [this](int index) { multiple_box_->setEnabled(index > 0); });
  check_button_->setObjectName(QStringLiteral("check_run"));
  save_button_ = new QPushButton(QStringLiteral("保存表格…"), this);
  save_button_->setObjectName(QStringLiteral("check_save"));
  draws->addSpacing(12);
  draws->addWidget(check_button_);
  draws->addWidget(save_button_);
  draws->addStretch();
  v->addLayout(draws);
  v->addLayout(bought);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("check_summary"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(summary_);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("check_table"));
  set_columns(table_, what_if_columns());
  table_->setAccessibleName(QStringLiteral("对奖结果"));
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  v->addWidget(table_, 1);

  // clicked comes from the user and not from setChecked, so use_base_box and show_file_source can
  // check these buttons without setting off the handlers again.
  connect(from_base_, &QRadioButton::clicked, this, [this] { use_base_box(); });
  // A list read earlier is taken up again without asking. With none yet, the user is asked for a
  // file, and giving up or a refused file leads back to the base box.
  connect(from_file_, &QRadioButton::clicked, this, [this] {
    if (file_list_)
      show_file_source();
    else if (!choose_file())
      use_base_box();
  });
  connect(file_button_, &QPushButton::clicked, this, [this] { choose_file(); });
  // Typing an issue also chooses it. textEdited is not sent for setText, which is why set_issue
  // checks the button itself.
  connect(issue_edit_, &QLineEdit::textEdited, this, [this] { by_issue_->setChecked(true); });
  // valueChanged is sent for changes made in code too, but not when the value stays the same;
  // set_last therefore checks the button as well.
  connect(last_box_, &QSpinBox::valueChanged, this, [this] { by_last_->setChecked(true); });
  connect(check_button_, &QPushButton::clicked, this, [this] { run_check(); });
  connect(save_button_, &QPushButton::clicked, this, [this] { save_table(); });

  set_lottery(lottery);
  by_last_->setChecked(true);
  use_base_box();
  summary_->setText(QStringLiteral("选好号码和开奖期数，点“对奖”。"));
  resize(900, 520);
}

PrizeCheckDialog::~PrizeCheckDialog() = default;

// The base box may have changed while the dialog was hidden, so its count is read again on
// showing. A file list stays as it was read.
void PrizeCheckDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (from_base_->isChecked()) use_base_box();
}

// Updates the button and the count beside it; run_check reads the base box afresh. The file list
// is kept, so the user can switch back to it.
void PrizeCheckDialog::use_base_box() {
  from_base_->setChecked(true);
  const history::CheckList list = history::read_check_list(model_.snapshot().base.str());
  source_label_->setText(QStringLiteral("大底框：") + count_text(list));
}

// False when the user gives up or the file is refused. Giving up with no file list held returns
// the choice to the base box, so that the file button is not left checked with nothing behind it;
// with a list held, the choice stays as it is.
bool PrizeCheckDialog::choose_file() {
  const auto path = dialogs_.ask_path(FileKind::text_open);
  if (!path) {
    if (!file_list_) from_base_->setChecked(true);
    return false;
  }
  return use_file(*path);
}

bool PrizeCheckDialog::use_file(const QString& path) {
  // Told by its content, as every file handed to the program: a text of
  // numbers, a saved report (its listing), a saved merge (the numbers it
  // kept) or a scheme (what it selects now).
  const scheme::GivenFile given =
      scheme::examine_given_file(std::filesystem::path(path.toStdU16String()));
  // No value means that the file yields no list at all, and the reason is asked for; a value with
  // no numbers is refused too, with words of its own.
  const auto listed = scheme::listed_numbers_of(given, std::nullopt);
  QString refused;
  if (!listed)
    refused = given_file_reason(given);
  else if (listed->numbers.empty())
    refused = QStringLiteral("这个方案现在选不出号码。");
  if (!refused.isEmpty()) {
    dialogs_.warn(QStringLiteral("对奖"), QStringLiteral("这个文件不能用来对奖：") + refused);
    (file_list_ ? from_file_ : from_base_)->setChecked(true);
    return false;
  }
  // Replaced after every refusal has returned, so a refused file leaves the earlier list and its
  // path in place. The two change together, since the label shows them side by side.
  file_list_ = history::check_list(*listed);
  file_path_ = path;
  show_file_source();
  return true;
}

// Needs file_list_ to be set; both callers see to that. A report is named before a scheme if a
// list should be marked as both.
void PrizeCheckDialog::show_file_source() {
  from_file_->setChecked(true);
  source_label_->setText(file_path_ + QStringLiteral("：") +
                         (file_list_->from_report   ? QStringLiteral("报告中的 ")
                          : file_list_->from_scheme ? QStringLiteral("方案选出的 ")
                                                    : QString()) +
                         count_text(*file_list_));
}

void PrizeCheckDialog::set_lottery(history::Lottery l) {
  lottery_box_->setCurrentIndex(l == history::Lottery::pl3 ? 1 : 0);
}

void PrizeCheckDialog::set_issue(long long issue) {
  issue_edit_->setText(QString::number(issue));
  by_issue_->setChecked(true);
}

void PrizeCheckDialog::set_last(int n) {
  last_box_->setValue(n);
  by_last_->setChecked(true);
}

history::Lottery PrizeCheckDialog::lottery() const {
  return lottery_box_->currentIndex() == 1 ? history::Lottery::pl3 : history::Lottery::fc3d;
}

// A play that is not in the box gives -1 from findData, which max turns into 0, the entry for
// every play. The multiple is held to the spin box's range and is kept even when no play is given.
void PrizeCheckDialog::set_play(std::optional<history::Play> p, int multiple) {
  play_box_->setCurrentIndex(p ? std::max(0, play_box_->findData(int(*p))) : 0);
  multiple_box_->setValue(multiple);
}

// Besides the first entry, the test covers index -1, which a combo box reports when nothing is
// current.
std::optional<history::Play> PrizeCheckDialog::play() const {
  if (play_box_->currentIndex() <= 0) return std::nullopt;
  return static_cast<history::Play>(play_box_->currentData().toInt());
}

// Fills one of the two fields and leaves the other at its default. An empty issue field becomes 0,
// since toLongLong gives 0 for text that is no number.
history::DrawChoice PrizeCheckDialog::choice() const {
  history::DrawChoice c;
  if (by_issue_->isChecked())
    c.issue = issue_edit_->text().toLongLong();
  else
    c.last = last_box_->value();
  return c;
}

// The old result is dropped and the table emptied before anything can fail, so each early return
// leaves its message above an empty table and nothing to save, not above rows from an earlier
// check.
void PrizeCheckDialog::run_check() {
  check_.reset();
  bought_.reset();
  fill_table();
  const history::DrawChoice c = choice();
  if (by_issue_->isChecked() && c.issue <= 0) {
    summary_->setText(QStringLiteral("请填写要对奖的期号。"));
    return;
  }
  // The base box is read at this moment, so changes made on the panel while the dialog is open
  // count even if the label still shows the older number.
  const history::CheckList list = from_file_->isChecked() && file_list_
                                      ? *file_list_
                                      : history::read_check_list(model_.snapshot().base.str());
  if (list.numbers.empty()) {
    summary_->setText(from_file_->isChecked() ? QStringLiteral("文件里没有三位数的号码。")
                                              : QStringLiteral("大底框里没有三位数的号码。"));
    return;
  }
  // Opened for this one check and released on return; the dialog holds no store between checks.
  auto store = history::HistoryStore::open(store_path_);
  if (!store) {
    summary_->setText(store_failure_text(store.error()));
    return;
  }
  // A draw that is not stored, or none at all, words itself as a store
  // failure does.
  auto draws = history::chosen_draws(**store, lottery(), c);
  if (!draws) {
    summary_->setText(store_failure_text(draws.error()));
    return;
  }
  // Kept apart from the boxes: the user may change those after the check, and the saved table must
  // still name the lottery and draws that were checked.
  checked_lottery_ = lottery();
  checked_choice_ = c;
  // Sets either bought_ or check_. Both were reset above, so at most one holds a value, which the
  // table and the saving rely on.
  if (const auto p = play()) {
    bought_ = history::check_bought(history::bought_list(list, *p, multiple_box_->value()), *draws);
    summary_->setText(
        to_q(history::bought_check_summary(*bought_, checked_lottery_, checked_choice_)));
  } else {
    check_ = history::check_numbers(list, *draws);
    summary_->setText(
        to_q(history::prize_check_summary(*check_, checked_lottery_, checked_choice_)) +
        QLatin1Char('\n') + to_q(history::kWhatIfNote));
  }
  fill_table();
}

// Also called with no result, to clear: the rows go first, and the columns return to those of
// every play. A bought result brings its own columns.
void PrizeCheckDialog::fill_table() {
  table_->setRowCount(0);
  if (bought_) {
    fill_bought_table();
    return;
  }
  set_columns(table_, what_if_columns());
  if (!check_) return;
  const auto& rows = check_->draws;
  table_->setRowCount(int(rows.size()));
  // Newest first, as the history page lists draws.
  for (int r = 0; r < int(rows.size()); ++r) {
    // Reads the rows from the back: with three draws, r = 0 takes rows[2] and r = 2 takes rows[0].
    // r stays below the size, so the unsigned subtraction does not wrap.
    const history::DrawCheck& d = rows[rows.size() - 1 - std::size_t(r)];
    // One count, group_hits, serves two columns. With 2 group hits, a group_three draw shows 2
    // under 组三中 and 0 under 组六中; a draw of another form shows 0 and 2.
    const bool three = d.form == history::DrawForm::group_three;
    QString matching;
    for (int m : d.matching)
      matching += (matching.isEmpty() ? QString() : QStringLiteral(" ")) +
                  to_q(history::draw_number_text(m));
    table_->setItem(r, 0, cell(QString::number(d.draw.issue)));
    table_->setItem(r, 1, cell(to_q(d.draw.date)));
    table_->setItem(r, 2, cell(to_q(history::draw_number_text(d.draw.number))));
    table_->setItem(r, 3, cell(to_q(history::form_name(d.form))));
    table_->setItem(r, 4, cell(QString::number(d.direct_hits), d.direct_hits > 0));
    table_->setItem(r, 5, cell(QString::number(three ? d.group_hits : 0), three && d.group_hits));
    table_->setItem(r, 6, cell(QString::number(three ? 0 : d.group_hits), !three && d.group_hits));
    table_->setItem(r, 7, cell(QString::number(d.direct_prize), d.direct_prize > 0));
    table_->setItem(r, 8, cell(QString::number(d.group_prize), d.group_prize > 0));
    table_->setItem(r, 9, cell(matching));
  }
  table_->resizeColumnsToContents();
}

// Called from fill_table alone, which has emptied the rows and made sure that bought_ is set. Rows
// are turned round in the same way, so the last draw of the result comes first.
void PrizeCheckDialog::fill_bought_table() {
  set_columns(table_, bought_columns());
  const auto& rows = bought_->draws;
  table_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const history::BoughtDraw& d = rows[rows.size() - 1 - std::size_t(r)];
    QString won;
    for (int m : d.hits.won)
      won += (won.isEmpty() ? QString() : QStringLiteral(" ")) + to_q(history::draw_number_text(m));
    table_->setItem(r, 0, cell(QString::number(d.draw.issue)));
    table_->setItem(r, 1, cell(to_q(d.draw.date)));
    table_->setItem(r, 2, cell(to_q(history::draw_number_text(d.draw.number))));
    table_->setItem(r, 3, cell(to_q(history::form_name(d.form))));
    table_->setItem(r, 4, cell(QString::number(d.hits.hits), d.hits.hits > 0));
    table_->setItem(r, 5, cell(QString::number(d.hits.prize), d.hits.prize > 0));
    table_->setItem(r, 6, cell(won));
  }
  table_->resizeColumnsToContents();
}

// Empty before a check has succeeded. bought_ is asked first, as in fill_table, so the text
// matches the table on screen.
std::string PrizeCheckDialog::table_text() const {
  if (bought_) return history::bought_check_text(*bought_, checked_lottery_, checked_choice_);
  if (!check_) return {};
  return history::prize_check_text(*check_, checked_lottery_, checked_choice_);
}

void PrizeCheckDialog::save_table() {
  const QString title = QStringLiteral("保存对奖表格");
  // Past this point one of the two results is set, so the callbacks below may take check_ whenever
  // bought_ is empty.
  if (!check_ && !bought_) {
    dialogs_.inform(title, QStringLiteral("还没有对奖结果可以保存，请先点“对奖”。"));
    return;
  }
  // The qualifier is needed: inside this class the plain name finds the member function, not the
  // shared helper. The callbacks read the dialog's members, so they give the result held when they
  // are called.
  shell::save_table(
      dialogs_, title,
      {[this] {
         return bought_ ? history::bought_check_file(*bought_, checked_lottery_, checked_choice_)
                        : history::prize_check_file(*check_, checked_lottery_, checked_choice_);
       },
       [this] { return table_text(); }, "对奖"});
}

}  // namespace numsieve::shell
