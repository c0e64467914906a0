#pragma once
// The 方案 bar: a small strip of its own beside the result header with the
// scheme-file commands (打开方案 Ctrl+O, 保存方案 Ctrl+Shift+S, 最近方案), the
// 容错 box with its 容错组 editor, 单条件淘汰, 多方案合并 and the live count
// "当前条件：N 注", and on its second line the scheme the panel holds
// ("方案：稳胆", marked "（已修改）" once the panel differs from the file). It only forwards
// actions to the panel model and shows what the core computes; a scheme file
// dropped on the window opens as well.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "panel_model/panel_model.h"
#include "scheme/open_scheme.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

namespace numsieve::shell {

class Dialogs;
class MergeDialog;
class ToleranceSetsEditor;

class SchemeBar final : public QWidget {
  Q_OBJECT
 public:
  // `recent_file` keeps the recent-files list between runs ("" keeps it in
  // memory only). `window` gets the shortcuts and accepts dropped files.
  SchemeBar(panel::PanelModel& model, Dialogs& dialogs, QString recent_file, QWidget* window,
            QWidget* parent);

  // After every panel action: the live count and the 容错 box.
  void refresh(std::uint32_t changes);

  // Opens a scheme file into the panel (打开方案, a recent scheme, a file
  // dropped on the window), told by its content. A text of numbers goes to
  // the handler set_other_file gives (the window offers it for 大底); a file
  // that cannot be read or is neither gets a message and leaves the panel
  // as it was. True when a scheme opened.
  bool open_scheme(const QString& path);
  void set_other_file(std::function<void(const QString&)> f) { other_file_ = std::move(f); }
  // Opens a scheme already read from `path` (a file handed to the program)
  // and puts the path on the recent list.
  void take_scheme(const QString& path, const panel::PanelState& state);
  // 打开方案 / 保存方案 (asks for a path) / saving to a given path.
  void open_with_dialog();
  void save_with_dialog();
  bool save_scheme(const QString& path);
  // 单条件淘汰: the per-group removal table in an information box.
  void show_screening();
  // 容错组: shows the editor of the sets beside the window.
  void show_tolerance_sets();
  // 多方案合并: shows the merge dialog.
  void show_merge();

  // Called before the bar reads the panel (save, 单条件淘汰), so text typed
  // into a box that hands it over after a pause is taken over first.
  void set_before_read(std::function<void()> f) { before_read_ = std::move(f); }

  const QStringList& recent() const { return recent_; }
  QLabel* count_label() const { return count_; }
  // "方案：…" on the second line (after the count when that is there too),
  // or on the first after the commands once they are gathered in a menu;
  // shortened with "…" to the room there: set_name_room gives the second
  // line's (the whole text and the file are its tool tip).
  QLabel* scheme_label() const { return name_; }
  const scheme::OpenScheme& open_scheme() const { return held_; }
  int name_left() const;    // where the name starts (bar pixels)
  int name_wanted() const;  // the width of the whole name
  void set_name_room(int pixels);
  // The panel as it is now counts as unchanged (the window calls this once
  // its boxes have shown the panel they were created with).
  void take_panel_as_saved();

  // How the bar fits a narrow window: everything on one line; the live count
  // on a second line below the commands, at the bar's left; or, narrower
  // still, the commands gathered in one menu "方案" as well (their shortcuts
  // stay). On two lines the bar takes the mouse only where it shows something.
  enum class Fit { one_line, two_lines, compact };
  // The width the bar needs for `fit`.
  int width_for(Fit fit) const;
  void set_fit(Fit fit);
  Fit fit() const { return fit_; }
  bool two_lines() const { return fit_ != Fit::one_line; }
  QToolButton* commands_menu_button() const { return more_button_; }
  // Right end of the count while it is on the second line.
  int second_line_right() const;
  QSpinBox* tolerance_box() const { return tolerance_; }
  ToleranceSetsEditor* tolerance_sets_editor() const { return sets_editor_; }
  MergeDialog* merge_dialog() const { return merge_dialog_; }
  QAction* tolerance_sets_action() const { return sets_action_; }
  QAction* merge_action() const { return merge_action_; }
  QAction* open_action() const { return open_; }
  QAction* save_action() const { return save_; }
  QMenu* recent_menu() const { return recent_menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void()> before_read_;
  std::function<void(const QString&)> other_file_;
  void remember(const QString& path);
  void fill_recent_menu();

  panel::PanelModel& model_;
  Dialogs& dialogs_;
  QString recent_file_;
  QStringList recent_;
  QAction* open_;
  QAction* save_;
  QMenu* recent_menu_;   // the recent schemes
  QMenu* schemes_menu_;  // what 最近 shows: the recent schemes and 多方案合并
  QToolButton* recent_button_;
  QSpinBox* tolerance_;
  QLabel* count_;
  QLabel* name_ = nullptr;
  scheme::OpenScheme held_;
  int name_room_ = 100000;  // no limit until the window gives one
  int first_line_room() const;
  void show_scheme_name();
  void update_mask();
  QHBoxLayout* commands_ = nullptr;
  QHBoxLayout* second_line_ = nullptr;
  Fit fit_ = Fit::one_line;
  QToolButton* more_button_ = nullptr;
  std::vector<QWidget*> commands_shown_;    // hidden when compact
  QToolButton* tolerance_label_ = nullptr;  // "容错": opens the 容错组 editor
  QAction* sets_action_ = nullptr;
  QAction* merge_action_ = nullptr;
  ToleranceSetsEditor* sets_editor_ = nullptr;
  bool sets_editor_placed_ = false;
  MergeDialog* merge_dialog_ = nullptr;
};

}  // namespace numsieve::shell
