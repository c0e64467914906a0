#pragma once
// 条件框: the condition frame with every row of the condition catalogue in
// panel order, the "金选指标" heading with its hint, and the 金选 panel below.
// Lookup by tag covers both places.

#include <QWidget>
#include <string_view>

#include "panel_model/panel_model.h"

class QCheckBox;

namespace numsieve::shell {

class ConditionButtonWidget;
class ConditionRows;
class GoldPanel;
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
};

}  // namespace numsieve::shell
