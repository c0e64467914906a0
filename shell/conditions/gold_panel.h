#pragma once
// 金选面板: the rows of the 金选 groups with the "高中低" heading of the
// 组六/组三 block. The whole panel is enabled only while 启用金选 is checked.

#include <QFrame>

#include "panel_model/panel_model.h"

namespace numsieve::shell {

class ConditionRows;

class GoldPanel final : public QFrame {
  Q_OBJECT
 public:
  GoldPanel(panel::PanelModel& model, QWidget* parent);

  ConditionRows& rows() { return *rows_; }
  // Repaints what `changes` (panel::Change bits) touched.
  void refresh(const panel::PanelModel& model, std::uint32_t changes);

  static constexpr int kHeight = 440;

 private:
  ConditionRows* rows_;
};

}  // namespace numsieve::shell
