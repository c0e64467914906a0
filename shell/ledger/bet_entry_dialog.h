#pragma once
// 记一笔: a bet for the 投注记录, asked for field by field: where the numbers
// come from (the report, the 大底 box or a file), the lottery, the issue, the
// play and the 倍数, with a line that says what the numbers make bought so
// (the page words it). The dialog only collects; the page records.

#include <QDialog>
#include <functional>

#include "shell/ledger/bet_request.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace numsieve::shell {

class Dialogs;

class BetEntryDialog final : public QDialog {
  Q_OBJECT
 public:
  // `preview` words what the numbers of a request make ("号码 12 个：组选 8
  // 注，每期 16 元"), or why there are none.
  BetEntryDialog(Dialogs& dialogs, const BetRequest& initial,
                 std::function<QString(const BetRequest&)> preview, QWidget* parent = nullptr);

  BetRequest request() const;
  void set_request(const BetRequest& r);
  QLabel* preview_label() const { return preview_label_; }

 private:
  void update_preview();

  Dialogs& dialogs_;
  std::function<QString(const BetRequest&)> preview_;
  QString file_;
  QRadioButton* from_report_;
  QRadioButton* from_base_;
  QRadioButton* from_file_;
  QPushButton* file_button_;
  QLabel* file_label_;
  QComboBox* lottery_box_;
  QLineEdit* issue_edit_;
  QComboBox* play_box_;
  QSpinBox* multiple_box_;
  QLabel* preview_label_;
};

}  // namespace numsieve::shell
