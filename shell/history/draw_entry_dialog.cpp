/*
 * Builds a small form of four line edits and hands their contents back as one TypedDraw. The
 * constructor fills the edits from `initial` through field(), and typed() reads them back just as
 * they stand. OK and Cancel only end the dialog, so the caller judges the texts and can run the
 * same object again with the player's words still in it.
 */
#include "shell/history/draw_entry_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

// `hint` is a placeholder: it shows while the edit is empty and is not part of text(), so an
// example left showing is read back as an empty string.
QLineEdit* field(QWidget* parent, const QString& name, const QString& accessible,
                 const std::string& text, const QString& hint) {
  auto* edit = new QLineEdit(to_q(text), parent);
  edit->setObjectName(name);
  edit->setAccessibleName(accessible);
  edit->setPlaceholderText(hint);
  return edit;
}

}  // namespace

DrawEntryDialog::DrawEntryDialog(const QString& lottery_name, const history::TypedDraw& initial,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("draw_entry"));
  setWindowTitle(QStringLiteral("录入开奖：") + lottery_name);
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  issue_ = field(this, QStringLiteral("entry_issue"), QStringLiteral("期号"), initial.issue,
                 QStringLiteral("2026155"));
  date_ = field(this, QStringLiteral("entry_date"), QStringLiteral("开奖日期"), initial.date,
                QStringLiteral("2026-06-14（可不填）"));
  number_ = field(this, QStringLiteral("entry_number"), QStringLiteral("开奖号"), initial.number,
                  QStringLiteral("409"));
  test_ = field(this, QStringLiteral("entry_test_number"), QStringLiteral("试机号"),
                initial.test_number, QStringLiteral("903（可不填）"));
  form->addRow(QStringLiteral("期号："), issue_);
  form->addRow(QStringLiteral("日期："), date_);
  form->addRow(QStringLiteral("开奖号："), number_);
  form->addRow(QStringLiteral("试机号："), test_);
  v->addLayout(form);
  auto* note = new QLabel(
      QStringLiteral("录入的开奖和导入的一样检查；已存的期号号码不同时不会覆盖（请用“改正”）。"),
      this);
  note->setWordWrap(true);
  v->addWidget(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("录入"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(buttons);
  // The caller can fill in issue and date beforehand, so typing starts at the drawn number.
  number_->setFocus();
}

// Nothing is trimmed or checked here; a field left blank comes back as an empty string.
history::TypedDraw DrawEntryDialog::typed() const {
  return {to_utf8(issue_->text()), to_utf8(date_->text()), to_utf8(number_->text()),
          to_utf8(test_->text())};
}

}  // namespace numsieve::shell
