#pragma once
// The 容错组 editor: a small window beside the panel listing the sets (新建,
// 删除), and for the set chosen its name, the range of failed groups it
// allows and the condition groups it holds, ticked in a list; a click on a
// row's label in the condition frame puts that group into the chosen set or
// takes it out. Every change is one panel model call; the editor repaints
// from the model (refresh) and shows the live count.

#include <QDialog>
#include <cstdint>
#include <vector>

#include "panel_model/panel_model.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace numsieve::shell {

class ToleranceSetsEditor final : public QDialog {
  Q_OBJECT
 public:
  ToleranceSetsEditor(panel::PanelModel& model, QWidget* parent);

  // After every panel action.
  void refresh(std::uint32_t changes);
  // A click on a group's row label: into the chosen set, or out of it.
  void caption_clicked(panel::GroupId group);

  // The set being edited, -1 when there is none.
  int current() const { return current_; }
  void choose(int index);

  QListWidget* sets_list() const { return sets_; }
  QListWidget* groups_list() const { return groups_; }
  QLineEdit* name_box() const { return name_; }
  QSpinBox* min_box() const { return min_; }
  QSpinBox* max_box() const { return max_; }
  QPushButton* add_button() const { return add_; }
  QPushButton* remove_button() const { return remove_; }
  QLabel* count_label() const { return count_; }
  QLabel* note_label() const { return note_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void show_state();
  void take_name();

  panel::PanelModel& model_;
  int current_ = -1;
  std::vector<panel::GroupId> listed_;  // beside the rows of groups_
  QListWidget* sets_;
  QListWidget* groups_;
  QLineEdit* name_;
  QSpinBox* min_;
  QSpinBox* max_;
  QPushButton* add_;
  QPushButton* remove_;
  QLabel* count_;
  QLabel* note_;  // why the last action could not do what was asked
};

}  // namespace numsieve::shell
