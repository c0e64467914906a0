#pragma once
// 历史条件: the page of the history conditions (重号, 和值遗漏, 近期直选 ...),
// in the condition frame where the 金选 panel is, shown instead of it while
// the switch "历史条件" beside the heading is down. Its rows are built from
// the catalogue like every row (Place::history_page). Above them one line
// says which draws they read; the page reads them from the draw store
// (history/anchored_draws.h) into the panel when a history condition is
// first checked (the newest of the lottery chosen here) or a scheme brings
// its anchor, and offers "改用最新开奖" when the store holds newer draws than
// the anchor.

#include <QFrame>
#include <filesystem>
#include <memory>

#include "history/draw.h"
#include "panel_model/panel_model.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace numsieve::history {
class HistoryStore;
}

namespace numsieve::shell {

class ConditionRows;

class HistoryConditionsPage final : public QFrame {
  Q_OBJECT
 public:
  // `store_path` empty: history::default_store_path(); the store is opened
  // when first needed.
  HistoryConditionsPage(panel::PanelModel& model, QWidget* parent,
                        std::filesystem::path store_path = {});
  ~HistoryConditionsPage() override;

  ConditionRows& rows() { return *rows_; }
  QLabel* status() const { return status_; }
  QComboBox* lottery_box() const { return lottery_box_; }
  QPushButton* newest_button() const { return newest_; }
  // Repaints what `changes` (panel::Change bits) touched, and reads the
  // draws when the history conditions need them.
  void refresh(const panel::PanelModel& model, std::uint32_t changes);
  // "改用最新开奖": the anchor moves to the newest stored draw.
  void take_newest();

  static constexpr int kHeight = 440;  // the 金选 panel's
  static constexpr int kRowsTop = 64;  // the rows below the status line

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads the draws the panel's history conditions need (the newest with
  // `newest`) and says which; nothing while none is checked.
  void read_draws(bool newest);
  history::Lottery chosen_lottery() const;

  panel::PanelModel& model_;
  std::filesystem::path store_path_;
  std::unique_ptr<history::HistoryStore> store_;
  // What was last read into the panel: its anchor (lottery key, issue).
  panel::DrawAnchor read_;
  ConditionRows* rows_;
  QLabel* status_;
  QComboBox* lottery_box_;
  QPushButton* newest_;
};

}  // namespace numsieve::shell
