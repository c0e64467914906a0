#pragma once
// 录入开奖: the latest draw typed in by the player, field by field (期号,
// 日期, 开奖号, 试机号). The dialog only collects the texts; the page reads
// them as an import reads a line (history::read_typed_draw) and stores them.

#include <QDialog>

#include "history/draw_text.h"

class QLineEdit;

namespace numsieve::shell {

class DrawEntryDialog final : public QDialog {
  Q_OBJECT
 public:
  // `lottery_name` goes into the title; the fields start as `initial` says.
  DrawEntryDialog(const QString& lottery_name, const history::TypedDraw& initial,
                  QWidget* parent = nullptr);

  history::TypedDraw typed() const;
  QLineEdit* issue_edit() const { return issue_; }
  QLineEdit* date_edit() const { return date_; }
  QLineEdit* number_edit() const { return number_; }
  QLineEdit* test_number_edit() const { return test_; }

 private:
  QLineEdit* issue_;
  QLineEdit* date_;
  QLineEdit* number_;
  QLineEdit* test_;
};

}  // namespace numsieve::shell
