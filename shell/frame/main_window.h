#pragma once
// The main window "云算子选号缩水", frameless with a frame of its own: the
// title strip 顶边标题 with the toolbar, the title line 标题栏 and the window
// buttons 控制按钮框; the border strips; the 类型 and 方式 rows; the input
// tab 选择夹 over the top of the condition frame 条件框 (which lies beneath
// every other control and scrolls under them); the result header and the
// result pages 选择夹1. It owns the panel model; every widget forwards user
// actions to the model and all of them repaint from it when it reports a
// change. Every change of the window size runs layout_main_window.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "panel_model/panel_model.h"
#include "shell/common/dialogs.h"
#include "shell/frame/display_mode.h"
#include "shell/frame/frame_layout.h"

class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QScrollBar;
class QStyle;

namespace numsieve::shell {

class BorderStrip;
class ConditionFrame;
class CoveredStrip;
class Dialogs;
class InputPages;
class LatestDrawLine;
class MethodBar;
class PanelScroll;
class ResultPages;
class ScreenReaderNotice;
class SchemeBar;
class SelectionSession;
class TitleStrip;
class Toolbar;
class TrendPage;
class WindowButtons;

class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  // `dialogs` may be null: the window then uses the real file dialog and
  // message boxes, starting in the program's folder. `modes` may be null:
  // the window then uses the platform's display modes.
  MainWindow(panel::RandomSource& random, std::unique_ptr<Dialogs> dialogs = nullptr,
             std::unique_ptr<DisplayModes> modes = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  panel::PanelModel& model() { return model_; }
  ConditionFrame* condition_frame() const { return frame_; }
  MethodBar* method_bar() const { return methods_; }
  InputPages* input_pages() const { return inputs_; }
  // Names the checked values an input page covers (hidden when there are none).
  CoveredStrip* covered_strip() const { return covered_; }
  ResultPages* result_pages() const { return results_; }
  Toolbar* toolbar() const { return toolbar_; }
  SchemeBar* scheme_bar() const { return scheme_bar_; }
  TrendPage* trend_page() const { return trend_page_; }
  LatestDrawLine* latest_draw() const { return latest_draw_; }
  ScreenReaderNotice* screen_reader_notice() const { return notice_; }
  // F6: from the panel to the report and back.
  void switch_panel_and_report();
  SelectionSession& session() { return *session_; }
  QLabel* title_line() const { return title_; }
  QMenu* tutorial_menu() const { return tutorial_menu_; }
  TitleStrip* title_strip() const { return title_strip_; }
  WindowButtons* window_buttons() const { return window_buttons_; }
  QScrollBar* scroll_bar() const { return scroll_bar_; }
  // The frame's canvas, and the view that shows it (scrolling when the
  // window is smaller than frame::kSmallestCanvas).
  QWidget* canvas() const { return canvas_; }
  QScrollArea* canvas_view() const { return canvas_view_; }
  QCheckBox* resolution_box() const;
  const ResolutionOption& resolution() const { return *resolution_; }

  // The controls layout_main_window places. The pages of today's
  // information and the product showcase enter theirs here, then call
  // relayout().
  FrameControls& frame_controls() { return controls_; }
  void relayout();

  // The first show of the program's window: as large as the desktop leaves
  // free (sized so on X11; maximized on Wayland, where only the compositor
  // knows its panels).
  void show_filling_the_screen();

  // Called each time before the tutorial menu pops up, to fill it.
  void set_tutorial_menu_filler(std::function<void(QMenu&)> filler);
  void show_tutorial_menu();

  // The exit of the close button, 退出1 and the task bar: the recorded
  // display mode back if it was switched, then exit_requested.
  void exit_program();

  // Files handed to the program (its command line, a second start): the
  // first scheme opens, or a text of numbers is offered for 大底
  // (shell/schemes/given_files.h).
  void open_files(const QStringList& paths);

 signals:
  void exit_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_frame(QWidget* canvas);
  void refresh(std::uint32_t changes);
  void size_to_screen();
  void show_covered_strip();  // after a change of the panel and in the layout
  void fit_tabs();

  panel::PanelModel model_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<DisplayModes> modes_;
  std::unique_ptr<ResolutionOption> resolution_;
  std::unique_ptr<SelectionSession> session_;
  QScrollArea* canvas_view_ = nullptr;  // shows the canvas, scrolling when the window is small
  QWidget* canvas_ = nullptr;
  TitleStrip* title_strip_ = nullptr;
  SchemeBar* scheme_bar_ = nullptr;
  Toolbar* toolbar_ = nullptr;
  QLabel* title_ = nullptr;
  WindowButtons* window_buttons_ = nullptr;
  MethodBar* methods_ = nullptr;
  ConditionFrame* frame_ = nullptr;
  QScrollBar* scroll_bar_ = nullptr;
  PanelScroll* scroll_ = nullptr;
  InputPages* inputs_ = nullptr;
  CoveredStrip* covered_ = nullptr;
  std::vector<panel::GroupId> covered_groups_;  // the rows an input page lies over
  ResultPages* results_ = nullptr;
  TrendPage* trend_page_ = nullptr;
  ScreenReaderNotice* notice_ = nullptr;  // lines said to a screen reader
  QStyle* tight_tabs_ = nullptr;          // the page tabs' look while the column is narrow
  QString said_count_;                    // the live count said last
  bool scheme_unchanged_at_run_ = false;  // the scheme was as saved when 选号 was pressed
  QPointer<QWidget> panel_focus_;         // where F6 goes back to
  LatestDrawLine* latest_draw_ = nullptr;
  QMenu* tutorial_menu_ = nullptr;
  std::function<void(QMenu&)> tutorial_filler_;
  FrameControls controls_;
  bool exiting_ = false;
};

}  // namespace numsieve::shell
