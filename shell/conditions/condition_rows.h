#pragma once
// Builds the rows of condition buttons of one place (the condition frame
// 条件框 or the 金选 panel 金选面板) straight from the catalogue: one row
// widget per group at the group's offset, its label at the left, its buttons
// in the group's display order and lines, the select-all ball and the 包含 box
// at the right end. Every button carries its tag; a click becomes one model
// call, and the look is repainted from the model by show_*().

#include <QObject>
#include <map>
#include <optional>
#include <string_view>

#include "panel/catalogue.h"
#include "panel/panel_state.h"
#include "panel_model/panel_model.h"

class QCheckBox;
class QWidget;

namespace numsieve::shell {

class ConditionButtonWidget;
class SelectAllBall;

struct RowGeometry {
  int label_width = 64;  // labels are right-aligned in 0..label_width
  int first_x = 70;      // where the first button of a row starts
  int button_height = 18;
  int line_pitch = 20;   // distance between the lines of a multi-line row
  int right_edge = 477;  // select-all balls end here (the frame's width)
  // Space above a row's controls within the row: with the frame at the top
  // of its scroll range the input tab ends 2 pixels into the 胆码 row, whose
  // buttons stay whole below it.
  int top_margin = 2;
};

class ConditionRows final : public QObject {
  Q_OBJECT
 public:
  ConditionRows(QWidget* container, panel::Place place, panel::PanelModel& model,
                RowGeometry geometry = {});

  ConditionButtonWidget* button(int tag) const;
  SelectAllBall* select_all(int tag) const;
  QCheckBox* include_box(panel::IncludeBox box) const;  // nullptr if not in this place
  QWidget* row(std::string_view group_name) const;      // the row's own frame
  // The label at the left of a group's row ("和 值"), nullptr when it has none.
  QWidget* caption(panel::GroupId group) const;

  void show_buttons(const panel::PanelModel& model);
  void show_select_alls(const panel::PanelModel& model);
  void show_include_boxes(const panel::PanelState& state);

 signals:
  // A click on a group's label (容错组 take a group this way).
  void caption_clicked(panel::GroupId group);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_group(QWidget* container, const panel::ConditionGroup& g, int start_x, int* end_x);

  panel::PanelModel& model_;
  RowGeometry geo_;
  std::map<int, ConditionButtonWidget*> buttons_;
  std::map<int, SelectAllBall*> select_alls_;
  std::map<int, QCheckBox*> include_boxes_;  // by IncludeBox value
  std::map<std::string_view, QWidget*> rows_;
  std::map<QObject*, panel::GroupId> captions_;
};

}  // namespace numsieve::shell
