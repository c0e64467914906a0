#pragma once
// " 历史回测 ": the current panel backtested over the stored draws. A strip of
// hits and misses with the 注数 of each draw, the 遗漏 of the values of a
// chosen group as bars, the totals, and the two tables (draws, values) one
// click away; the tables can be saved as a GBK text file. Under the table of
// draws the player removes (删除) or corrects (改正) the draws selected; each
// change can be undone (撤销) as long as the window is open. With "逐期" every
// draw is judged as of itself (history/as_of.h), beside what random bets
// would have hit. A tab of suggestions shows each rule's record, and puts
// the one chosen on the panel (one step of 撤销条件). The page only
// forwards: reading draws, the store and the backtest live in history/.

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "common/result.h"
#include "history/backtest.h"
#include "history/draw.h"
#include "history/draw_text.h"
#include "history/suggestions.h"
#include "panel/catalogue.h"
#include "panel_model/panel_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace numsieve::history {
class HistoryStore;
}

namespace numsieve::shell {

class Dialogs;
class StackedBarChart;
class PrizeCheckDialog;

class HistoryPage final : public QWidget {
  Q_OBJECT
 public:
  // `store_path` empty: history::default_store_path(). The store is opened
  // when first needed.
  HistoryPage(panel::PanelModel& model, panel::RandomSource& random, Dialogs& dialogs,
              std::filesystem::path store_path = {}, QWidget* parent = nullptr);
  ~HistoryPage() override;

  void set_lottery(history::Lottery l);
  void set_last(int n);
  // Backtests the panel as it stands now and repaints everything.
  void run_backtest();
  // Asks for a file and merges its draws into the store (then backtests).
  void import_draws();
  // 录入开奖: asks for the latest draw (DrawEntryDialog) and enters it.
  void type_in_draw();
  // Reads `typed` as an import reads a line and merges it as typed in by the
  // player; says what came of it (a box), then backtests. False when nothing
  // was stored.
  bool enter_draw(const history::TypedDraw& typed);
  // What the next draw is likely to be: the issue after the newest stored,
  // today's date.
  history::TypedDraw next_draw_guess();
  // Asks for a path and writes the tables (GBK, CR LF).
  void save_tables();
  // Shows the 遗漏 of the values of this group.
  void choose_group(panel::GroupId group);
  // Draws the vendor published were merged into the store: says so above the
  // charts (plain text, one line per lottery) and backtests again when a
  // backtest is shown.
  void show_arrived_draws(const QString& summary);
  // Removes the draws of the rows selected in the table of draws from the
  // store, says so, and backtests again.
  void delete_selected_draws();
  // Asks for the number (and date) of the one draw selected and stores it
  // as typed in by the player.
  void correct_selected_draw();
  // Puts back what the last removal or correction changed.
  void undo_last_change();
  // A list the vendor published was not taken (its signature, its content):
  // says why in the same place; the store is as it was.
  void show_refused_draws(const QString& why);
  // Puts suggestion `row` of the suggestions tab on the panel; false when
  // there is none or it is on the panel already.
  bool apply_suggestion(int row);
  // Opens 对奖 (a window of its own, not modal) for the lottery chosen here.
  void open_prize_check();
  PrizeCheckDialog* prize_check() const { return prize_check_; }

 signals:
  // Draws were stored, removed or corrected (an import, a draw typed in,
  // the vendor's lists, a change undone): the bets of the 投注记录 they
  // settled are for the window to say.
  void draws_changed();

 public:
  // The text the page saves: the same as numsieve-cli backtest prints.
  std::string tables_text() const;
  const std::optional<history::Backtest>& last_backtest() const { return backtest_; }
  QLabel* summary() const { return summary_; }
  QLabel* arrival() const { return arrival_; }
  // The newest stored draw of the lottery chosen, with its 试机号.
  QLabel* latest() const { return latest_; }
  QPushButton* entry_button() const { return entry_button_; }
  QTableWidget* draws_table() const { return draws_table_; }
  QTableWidget* values_table() const { return values_table_; }
  QPushButton* delete_button() const { return delete_button_; }
  QPushButton* correct_button() const { return correct_button_; }
  QPushButton* undo_button() const { return undo_button_; }
  QLabel* change_note() const { return change_note_; }
  QCheckBox* as_of_box() const { return as_of_box_; }
  QTableWidget* suggestions_table() const { return suggestions_table_; }
  const std::vector<history::Suggestion>& suggestions() const { return suggestions_; }
  QTabWidget* views() const { return views_; }
  StackedBarChart* strip_view() const { return strip_view_; }
  StackedBarChart* omission_view() const { return omission_view_; }

 private:
  history::Lottery lottery() const;
  // The store, opened when first needed, or why it cannot be.
  Result<history::HistoryStore*> open_store();
  // The same, saying why not in the summary line.
  history::HistoryStore* store();
  // A line saying the store can only be read, or nothing.
  QString read_only_note() const;
  void show_strip();
  void show_omission();
  void fill_tables();
  // The issues of the rows selected in the table of draws, oldest first.
  std::vector<long long> selected_issues() const;
  void update_change_buttons();
  // The line of the newest stored draw.
  void show_latest();

  // One change the player made to the store: the draws as they were before.
  struct Change {
    history::Lottery lottery;
    std::vector<history::StoredDraw> before;
    QString words;  // what the note said of the change
  };
  void fill_suggestions(const std::vector<history::Draw>& stored);

  panel::PanelModel& model_;
  panel::RandomSource& random_;
  Dialogs& dialogs_;
  std::filesystem::path store_path_;
  std::unique_ptr<history::HistoryStore> store_;
  std::optional<history::Backtest> backtest_;
  std::vector<history::Draw> draws_;
  std::vector<Change> changes_;  // undone last first; gone with the window
  panel::GroupId omission_group_ = panel::GroupId::digit_sum;  // until the player chooses

  QComboBox* lottery_box_;
  QSpinBox* last_box_;
  QPushButton* import_button_;
  QPushButton* run_button_;
  QPushButton* save_button_;
  QPushButton* check_button_;
  QPushButton* entry_button_;
  QLabel* latest_;
  QLabel* summary_;
  QLabel* arrival_;
  PrizeCheckDialog* prize_check_ = nullptr;  // a child of the page
  QComboBox* group_box_;
  QTabWidget* views_;
  StackedBarChart* strip_view_;
  StackedBarChart* omission_view_;
  QTableWidget* draws_table_;
  QTableWidget* values_table_;
  QPushButton* delete_button_;
  QPushButton* correct_button_;
  QPushButton* undo_button_;
  QLabel* change_note_;
  QCheckBox* as_of_box_;
  QTableWidget* suggestions_table_;
  QPushButton* apply_button_;
  std::vector<history::Suggestion> suggestions_;
};

}  // namespace numsieve::shell
