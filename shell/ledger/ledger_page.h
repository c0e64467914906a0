#pragma once
// " 投注记录 ": the bets the player bought, open and settled, with the totals
// by lottery and by play and the running profit as a chart, for all bets or
// those of one lottery or play. A bet is recorded from the report, the 大底
// box or a file (记一笔); its numbers are saved one bet a line for an
// upload page; the table is saved as GBK text, CSV or XLSX. When draws
// arrive (an import, the vendor's lists, a draw typed in), the bets they
// settled are said once in a box. The figures and texts live in history/
// (ledger*); the page only forwards.

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "history/ledger.h"
#include "history/ledger_text.h"
#include "history/prize_check.h"
#include "panel_model/panel_model.h"
#include "shell/ledger/bet_request.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace numsieve::history {
class HistoryStore;
}

namespace numsieve::shell {

class Dialogs;
class LedgerModel;
class ProfitChart;

class LedgerPage final : public QWidget {
  Q_OBJECT
 public:
  // `report_text`: the result box's report as it stands. `store_path`
  // empty: history::default_store_path(). The store is opened when first
  // needed (the page is first shown, or a bet is recorded).
  LedgerPage(panel::PanelModel& model, Dialogs& dialogs, std::function<std::string()> report_text,
             std::filesystem::path store_path = {}, QWidget* parent = nullptr);
  ~LedgerPage() override;

  // Reads the bets again and shows those the filter lets through.
  void refresh();
  void set_filter(const history::LedgerFilter& filter);
  // 记一笔: the dialog, then add_bet.
  void ask_for_bet();
  // Records the bet `r` asks for; says so (and its settlement, when its
  // draw is stored already) in a box, or why not. The id, or nullopt.
  std::optional<long long> add_bet(const BetRequest& r);
  // What the numbers of `r` make bought so, or why there are none.
  QString preview(const BetRequest& r);
  // The bets selected in the table, removed (after asking).
  void remove_selected();
  // The numbers of the one bet selected, one bet a line, to a file.
  void save_selected_numbers();
  // The table of the bets shown, as GBK text, CSV or XLSX.
  void export_table();
  // Settles the bets whose draws are stored (ledger settle), then says so.
  void settle();
  // Says, once, which bets were settled since the last time (a box), and
  // refreshes. Called when draws arrive and when the page is first shown.
  void announce_settled();

  const std::vector<history::Bet>& shown() const;
  QTableView* table() const { return table_; }
  QLabel* totals() const { return totals_; }
  ProfitChart* chart() const { return chart_; }
  LedgerModel* model() const { return rows_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Result<history::HistoryStore*> open_store();
  Result<history::CheckList> numbers_of(const BetRequest& r, std::string& source);
  std::vector<long long> selected_ids() const;
  history::LedgerFilter filter() const;
  void show_bets();

  panel::PanelModel& model_;
  Dialogs& dialogs_;
  std::function<std::string()> report_text_;
  std::filesystem::path store_path_;
  std::unique_ptr<history::HistoryStore> store_;
  std::vector<history::Bet> all_;
  bool shown_once_ = false;
  BetRequest last_request_;

  QComboBox* lottery_box_;
  QComboBox* play_box_;
  QPushButton* add_button_;
  QPushButton* settle_button_;
  QPushButton* remove_button_;
  QPushButton* numbers_button_;
  QPushButton* export_button_;
  QLabel* totals_;
  ProfitChart* chart_;
  QTableView* table_;
  LedgerModel* rows_;
};

}  // namespace numsieve::shell
