#pragma once
// The main window "云算子选号缩水": toolbar, title line 标题栏, the type and
// method rows, the condition frame 条件框 (with the 金选 panel) under the
// input tab 选择夹, and the result pages 选择夹1. It owns the panel model;
// every widget forwards user actions to the model and all of them repaint
// from it when it reports a change.

#include <QMainWindow>
#include <memory>

#include "panel/panel_model.h"
#include "shell/dialogs.h"

class QLabel;
class QMenu;
class QScrollArea;

namespace numsieve::shell {

class ConditionFrame;
class Dialogs;
class InputPages;
class MethodBar;
class ResultPages;
class SelectionSession;
class Toolbar;

class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  // `dialogs` may be null: the window then uses the real file dialog and
  // message boxes, starting in the program's folder.
  MainWindow(panel::RandomSource& random, std::unique_ptr<Dialogs> dialogs = nullptr,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  panel::PanelModel& model() { return model_; }
  ConditionFrame* condition_frame() const { return frame_; }
  MethodBar* method_bar() const { return methods_; }
  InputPages* input_pages() const { return inputs_; }
  ResultPages* result_pages() const { return results_; }
  Toolbar* toolbar() const { return toolbar_; }
  SelectionSession& session() { return *session_; }
  QLabel* title_line() const { return title_; }
  QMenu* tutorial_menu() const { return tutorial_menu_; }

 signals:
  void exit_requested();  // 退出1

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build_left_column();
  void place_input_pages();
  void refresh(std::uint32_t changes);
  void size_to_screen();

  panel::PanelModel model_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<SelectionSession> session_;
  Toolbar* toolbar_ = nullptr;
  QLabel* title_ = nullptr;
  MethodBar* methods_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  ConditionFrame* frame_ = nullptr;
  InputPages* inputs_ = nullptr;
  ResultPages* results_ = nullptr;
  QMenu* tutorial_menu_ = nullptr;
};

}  // namespace numsieve::shell
