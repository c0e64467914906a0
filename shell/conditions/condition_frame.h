#pragma once
// 条件框: the condition frame with every row of the condition catalogue in
// panel order, the "金选指标" heading with its hint, and the 金选 panel below;
// in the 金选 panel's place, while the switch "历史条件" at the heading's
// right is down, the page of the history conditions. Lookup by tag covers
// every place.

#include <QWidget>
#include <string_view>

#include "panel_model/panel_model.h"

class QAbstractButton;
class QCheckBox;

namespace numsieve::shell {

class ConditionButtonWidget;
class ConditionRows;
class GoldPanel;
class HistoryConditionsPage;
class SelectAllBall;

class ConditionFrame final : public QWidget {
  Q_OBJECT
 public:
  ConditionFrame(panel::PanelModel& model, QWidget* parent);

  ConditionButtonWidget* button(int tag) const;
  SelectAllBall* select_all(int tag) const;
  QCheckBox* include_box(panel::IncludeBox box) const;
  QWidget* row(std::string_view group_name) const;
  QWidget* caption(panel::GroupId group) const;  // the row's label, if it has one
  GoldPanel* gold_panel() const { return gold_; }
  HistoryConditionsPage* history_page() const { return history_; }
  QAbstractButton* history_switch() const { return history_switch_; }
  // Shows the page of the history conditions in the 金选 panel's place, or
  // the 金选 panel again.
  void show_history_page(bool on);

  void refresh(const panel::PanelModel& model, std::uint32_t changes);

  static constexpr int kWidth = 477;

 signals:
  // A click on a group's label, in the frame or the 金选 panel.
  void caption_clicked(panel::GroupId group);

 public:  // the width of the 胆码 row frame
  static constexpr int kGoldTop = 780;

 private:
  ConditionRows* rows_;
  GoldPanel* gold_;
  HistoryConditionsPage* history_;
  QAbstractButton* history_switch_;
};

}  // namespace numsieve::shell
