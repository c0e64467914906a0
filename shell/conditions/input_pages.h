#pragma once
// 选择夹: the input tab without visible tabs, five pages (不定位 digits,
// 胆拖, 大底, the pick count of 条件随机, 排除). The model decides which page
// shows, or none. Typing goes to the model's text setters; texts the model
// rewrites (a run normalises the digit boxes) are shown back.

#include <QStackedWidget>
#include <array>
#include <map>

#include "panel_model/panel_model.h"
#include "shell/conditions/digit_box.h"
#include "shell/editor/base_set_editor.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace numsieve::shell {

class InputPages final : public QStackedWidget {
  Q_OBJECT
 public:
  InputPages(panel::PanelModel& model, QWidget* parent);

  DigitBox* digits_box() const { return digits_; }
  DigitBox* banker_box() const { return banker_; }
  DigitBox* drag_box() const { return drag_; }
  QComboBox* position_list() const { return position_; }
  BaseSetEditor* base_box() const { return base_; }
  QPushButton* import_button() const { return import_; }
  QCheckBox* intersect_box() const { return intersect_; }
  QCheckBox* to_straight_box() const { return to_straight_; }
  DigitBox* pick_count_box() const { return pick_count_; }
  DigitBox* compound_box(int i) const { return compound_[static_cast<std::size_t>(i)]; }
  QPlainTextEdit* single_box() const { return single_; }

  void refresh(const panel::PanelModel& model, std::uint32_t changes);

  // Folds the page the model shows away (true), so the condition rows under
  // it show, or brings it back (false). The model's next change of page ends
  // it. Nothing of the panel changes.
  void set_folded(bool folded);
  bool folded() const { return folded_; }

  // Typing into a 大底 box that holds more than kQuickBaseBytes bytes
  // reaches the model after a pause of kBaseSyncMs (copying megabytes at
  // every key would stall the window); this hands it over at once. Call it
  // before reading the model's 大底 text on a user's action.
  static constexpr std::size_t kQuickBaseBytes = 256 * 1024;
  static constexpr int kBaseSyncMs = 300;
  void flush_base();

 signals:
  void import_requested();  // 导入大底 clicked
  void base_too_large();    // a paste or drop into 大底 was left out

 private:
  QWidget* make_page(panel::InputPage page, panel::PanelModel& model);
  QWidget* digits_page(panel::PanelModel& model);
  QWidget* banker_page(panel::PanelModel& model);
  QWidget* base_page(panel::PanelModel& model);
  QWidget* pick_page(panel::PanelModel& model);
  QWidget* exclude_page(panel::PanelModel& model);
  void show_texts(const panel::PanelState& s);
  void show_base(const panel::PanelModel& model, std::uint32_t changes);

  DigitBox* digits_ = nullptr;
  DigitBox* banker_ = nullptr;
  DigitBox* drag_ = nullptr;
  QComboBox* position_ = nullptr;
  BaseSetEditor* base_ = nullptr;
  panel::SharedText synced_base_;  // the model text the 大底 box shows
  bool base_shown_ = false;        // the box has shown a text of the model
  panel::PanelModel* model_ = nullptr;
  QTimer* base_sync_ = nullptr;  // runs while typing waits to reach the model
  void sync_base();
  QPushButton* import_ = nullptr;
  QCheckBox* intersect_ = nullptr;
  QCheckBox* to_straight_ = nullptr;
  DigitBox* pick_count_ = nullptr;
  std::array<DigitBox*, panel::kCompoundBoxCount> compound_{};
  std::map<panel::InputPage, int> pages_;  // index of each page in the stack
  QPlainTextEdit* single_ = nullptr;
  bool showing_ = false;  // true while texts are copied from the model
  bool folded_ = false;
};

}  // namespace numsieve::shell
