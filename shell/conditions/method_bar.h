#pragma once
// The 类型 row (six number-type radios) and the 方式 row (four method radios
// with the switches 排 除, 条件随机 and 启用金选) above the condition frame.

#include <QWidget>
#include <array>

#include "panel_model/panel_model.h"

class QCheckBox;
class QRadioButton;

namespace numsieve::shell {

class MethodBar final : public QWidget {
  Q_OBJECT
 public:
  MethodBar(panel::PanelModel& model, QWidget* parent);

  QRadioButton* type_radio(panel::NumberType t) const;
  QRadioButton* method_radio(panel::Method m) const;
  QCheckBox* exclude_box() const { return exclude_; }
  QCheckBox* random_box() const { return random_; }
  QCheckBox* gold_box() const { return gold_; }

  void refresh(const panel::PanelModel& model, std::uint32_t changes);

 private:
  std::array<QRadioButton*, 6> types_{};
  std::array<QRadioButton*, 4> methods_{};
  QCheckBox* exclude_;
  QCheckBox* random_;
  QCheckBox* gold_;
};

}  // namespace numsieve::shell
