#pragma once
// 对奖: a list of numbers (the 大底 box, or a file: a saved report or any text
// of numbers) checked against one stored draw or the last N, as a table of
// hits, prizes and cost by play that can be saved (GBK, CR LF, the same bytes
// as numsieve-cli check --encoding gbk; or CSV, XLSX). With a play chosen
// (and a 倍数) the list is priced as it was bought (check --play). Reading
// the list, choosing the draws and the tables live in history/prize_check*
// and history/bought*; the dialog only forwards.

#include <QDialog>
#include <filesystem>
#include <optional>

#include "history/bought.h"
#include "history/draw.h"
#include "history/prize_check.h"
#include "panel_model/panel_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace numsieve::shell {

class Dialogs;

class PrizeCheckDialog final : public QDialog {
  Q_OBJECT
 public:
  PrizeCheckDialog(panel::PanelModel& model, Dialogs& dialogs, std::filesystem::path store_path,
                   history::Lottery lottery, QWidget* parent = nullptr);
  ~PrizeCheckDialog() override;

  // Where the numbers come from.
  void use_base_box();
  // Asks for a file (the open dialog) and takes its numbers; false when the
  // player cancels or the file cannot be used (a warning says why; the
  // source chosen before stays).
  bool choose_file();
  bool use_file(const QString& path);

  void set_lottery(history::Lottery l);
  void set_issue(long long issue);  // one draw
  void set_last(int n);             // the last N draws
  // The play the list was bought as (nullopt: every play, the what-if
  // table) and its 倍数.
  void set_play(std::optional<history::Play> play, int multiple = 1);
  // Checks and fills the table; the line above it says what failed, if
  // anything did.
  void run_check();
  // Asks for a path (the tables' save dialog) and writes the table.
  void save_table();

  // The text the dialog saves, UTF-8 with LF ("" before a check).
  std::string table_text() const;
  QLabel* summary() const { return summary_; }
  QLabel* source_label() const { return source_label_; }
  QTableWidget* table() const { return table_; }

 protected:
  // Opened again, the 大底 source counts the box as it is now.
  void showEvent(QShowEvent* event) override;

 private:
  history::Lottery lottery() const;
  history::DrawChoice choice() const;
  std::optional<history::Play> play() const;
  void show_file_source();  // the chosen file is the source again
  void fill_table();
  void fill_bought_table();

  panel::PanelModel& model_;
  Dialogs& dialogs_;
  std::filesystem::path store_path_;
  std::optional<history::CheckList> file_list_;  // the chosen file's numbers
  QString file_path_;
  std::optional<history::PrizeCheck> check_;
  std::optional<history::BoughtCheck> bought_;  // the check as bought, when a play was chosen
  history::Lottery checked_lottery_ = history::Lottery::fc3d;
  history::DrawChoice checked_choice_;

  QRadioButton* from_base_;
  QRadioButton* from_file_;
  QPushButton* file_button_;
  QLabel* source_label_;
  QComboBox* lottery_box_;
  QComboBox* play_box_;
  QSpinBox* multiple_box_;
  QRadioButton* by_issue_;
  QLineEdit* issue_edit_;
  QRadioButton* by_last_;
  QSpinBox* last_box_;
  QPushButton* check_button_;
  QPushButton* save_button_;
  QLabel* summary_;
  QTableWidget* table_;
};

}  // namespace numsieve::shell
