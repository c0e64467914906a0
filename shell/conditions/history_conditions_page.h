#pragma once
// 历史条件: the page of the history conditions (重号, 和值遗漏, 近期直选 ...),
// in the condition frame where the 金选 panel is, shown instead of it while
// the switch "历史条件" beside the heading is down. Its rows are built from
// the catalogue like every row (Place::history_page); above them one line
// says which draws they read, and offers the newest when the store holds
// newer draws than the panel's anchor.

#include <QFrame>
#include <functional>

#include "panel_model/panel_model.h"

class QLabel;
class QPushButton;

namespace numsieve::shell {

class ConditionRows;

class HistoryConditionsPage final : public QFrame {
  Q_OBJECT
 public:
  HistoryConditionsPage(panel::PanelModel& model, QWidget* parent);

  ConditionRows& rows() { return *rows_; }
  QLabel* status() const { return status_; }
  QPushButton* newest_button() const { return newest_; }
  // Repaints what `changes` (panel::Change bits) touched.
  void refresh(const panel::PanelModel& model, std::uint32_t changes);
  // The sentence on the draws read, and whether newer ones can be taken.
  void show_draws(const QString& text, bool newer);
  // Called on a click on "改用最新开奖".
  void set_take_newest(std::function<void()> f) { take_newest_ = std::move(f); }

  static constexpr int kHeight = 440;  // the 金选 panel's
  static constexpr int kRowsTop = 44;  // the rows below the status line

 private:
  ConditionRows* rows_;
  QLabel* status_;
  QPushButton* newest_;
  std::function<void()> take_newest_;
};

}  // namespace numsieve::shell
