/*
 * Lets the user fill in one bet: where its numbers come from, the lottery, issue, play and
 * multiple. set_request() writes a BetRequest into the widgets and request() reads one back, so
 * the widgets hold the state, except for the chosen file's path, which is kept in file_. Changes
 * go through update_preview(), which passes the current request to the caller's function and shows
 * the text it returns. The constructor connects the signals before it loads the initial request,
 * so that function can be called with a half-filled request.
 */
#include "shell/ledger/bet_entry_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/common/dialogs.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

BetEntryDialog::BetEntryDialog(Dialogs& dialogs, const BetRequest& initial,
                               std::function<QString(const BetRequest&)> preview, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), preview_(std::move(preview)) {
  setObjectName(QStringLiteral("bet_entry"));
  setWindowTitle(QStringLiteral("记一笔投注"));
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;

  auto* sources = new QHBoxLayout;
  from_report_ = new QRadioButton(QStringLiteral("选号结果"), this);
  from_report_->setObjectName(QStringLiteral("bet_from_report"));
  from_base_ = new QRadioButton(QStringLiteral("大底框"), this);
  from_base_->setObjectName(QStringLiteral("bet_from_base"));
  from_file_ = new QRadioButton(QStringLiteral("文件"), this);
  from_file_->setObjectName(QStringLiteral("bet_from_file"));
  auto* group = new QButtonGroup(this);
  for (QRadioButton* b : {from_report_, from_base_, from_file_}) {
    group->addButton(b);
    sources->addWidget(b);
  }
  file_button_ = new QPushButton(QStringLiteral("选择文件…"), this);
  file_button_->setObjectName(QStringLiteral("bet_choose_file"));
  sources->addWidget(file_button_);
  file_label_ = new QLabel(this);
  file_label_->setTextFormat(Qt::PlainText);
  sources->addWidget(file_label_, 1);
  form->addRow(QStringLiteral("号码："), sources);

  lottery_box_ = new QComboBox(this);
  lottery_box_->setObjectName(QStringLiteral("bet_lottery"));
  lottery_box_->setAccessibleName(QStringLiteral("彩种"));
  // The row order is fixed: request() and set_request() take row 1 for pl3 and row 0 for fc3d, so
  // a new entry needs changes in both.
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  form->addRow(QStringLiteral("彩种："), lottery_box_);
  issue_edit_ = new QLineEdit(this);
  issue_edit_->setObjectName(QStringLiteral("bet_issue"));
  issue_edit_->setAccessibleName(QStringLiteral("投注的期号"));
  // Nine digits at most keeps typed text within what toLongLong() in request() can read. An empty
  // field stays possible and is read as issue 0.
  issue_edit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), this));
  form->addRow(QStringLiteral("期号："), issue_edit_);
  play_box_ = new QComboBox(this);
  play_box_->setObjectName(QStringLiteral("bet_play"));
  play_box_->setAccessibleName(QStringLiteral("玩法"));
  // The play's number goes along as item data, so rows are found by value and their order is free.
  for (const history::Play p : history::kPlays)
    play_box_->addItem(to_q(history::play_name(p)), int(p));
  form->addRow(QStringLiteral("玩法："), play_box_);
  multiple_box_ = new QSpinBox(this);
  multiple_box_->setObjectName(QStringLiteral("bet_multiple"));
  multiple_box_->setAccessibleName(QStringLiteral("倍数"));
  multiple_box_->setRange(1, history::kMostMultiple);
  form->addRow(QStringLiteral("倍数："), multiple_box_);
  v->addLayout(form);

  preview_label_ = new QLabel(this);
  preview_label_->setObjectName(QStringLiteral("bet_preview"));
  preview_label_->setTextFormat(Qt::PlainText);
  preview_label_->setWordWrap(true);
  v->addWidget(preview_label_);
  auto* note = new QLabel(
      QStringLiteral(
          "组选：一个号码和它的各种排列算一注，豹子不能投组选；组三、组六只算该形态的号码。"
          "这一期开奖后（导入、自动更新或录入开奖），投注自动结算。"),
      this);
  note->setWordWrap(true);
  v->addWidget(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("记下"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(buttons);

  connect(file_button_, &QPushButton::clicked, this, [this] {
    // A cancelled choice leaves file and source as they were. file_ is set before the button is
    // checked, because checking it runs the preview at once; the direct call covers a new file
    // chosen while that button was already checked.
    if (auto path = dialogs_.ask_path(FileKind::text_open)) {
      file_ = *path;
      file_label_->setText(file_);
      from_file_->setChecked(true);
      update_preview();
    }
  });
  // toggled fires for the button switched off as well as for the one switched on, so one change of
  // source runs the preview twice.
  for (QRadioButton* b : {from_report_, from_base_, from_file_})
    connect(b, &QRadioButton::toggled, this, [this] { update_preview(); });
  connect(lottery_box_, &QComboBox::currentIndexChanged, this, [this] { update_preview(); });
  connect(issue_edit_, &QLineEdit::textChanged, this, [this] { update_preview(); });
  connect(play_box_, &QComboBox::currentIndexChanged, this, [this] { update_preview(); });
  connect(multiple_box_, &QSpinBox::valueChanged, this, [this] { update_preview(); });
  set_request(initial);
}

void BetEntryDialog::set_request(const BetRequest& r) {
  file_ = r.file;
  file_label_->setText(file_);
  (r.source == BetRequest::Source::report     ? from_report_
   : r.source == BetRequest::Source::base_box ? from_base_
                                              : from_file_)
      ->setChecked(true);
  lottery_box_->setCurrentIndex(r.lottery == history::Lottery::pl3 ? 1 : 0);
  issue_edit_->setText(r.issue > 0 ? QString::number(r.issue) : QString());
  // findData() gives -1 for a play not in the list; the first row is taken then, as -1 would leave
  // the box with no choice.
  play_box_->setCurrentIndex(std::max(0, play_box_->findData(int(r.play))));
  // The spin box clamps this to its range, so a multiple of 0 becomes 1.
  multiple_box_->setValue(r.multiple);
  // Widgets given the value they already had send no signal, and a new file_ alone sends none
  // either, so the preview is refreshed here.
  update_preview();
}

BetRequest BetEntryDialog::request() const {
  BetRequest r;
  r.source = from_report_->isChecked() ? BetRequest::Source::report
             : from_base_->isChecked() ? BetRequest::Source::base_box
                                       : BetRequest::Source::file;
  r.file = file_;
  r.lottery = lottery_box_->currentIndex() == 1 ? history::Lottery::pl3 : history::Lottery::fc3d;
  r.issue = issue_edit_->text().toLongLong();
  r.play = static_cast<history::Play>(play_box_->currentData().toInt());
  r.multiple = multiple_box_->value();
  return r;
}

void BetEntryDialog::update_preview() {
  if (preview_) preview_label_->setText(preview_(request()));
}

}  // namespace numsieve::shell
