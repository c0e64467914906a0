#include "shell/frame/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "shell/common/app_info.h"
#include "shell/common/dialogs.h"
#include "shell/common/input_blocker.h"
#include "shell/common/pictures.h"
#include "shell/common/window_platform.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/gold_panel.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/conditions/panel_scroll.h"
#include "shell/frame/border_strip.h"
#include "shell/frame/tab_order.h"
#include "shell/frame/title_strip.h"
#include "shell/frame/toolbar.h"
#include "shell/frame/window_buttons.h"
#include "shell/history/history_page.h"
#include "shell/history/trend_page.h"
#include "shell/ledger/ledger_page.h"
#include "shell/results/result_header.h"
#include "shell/results/result_page.h"
#include "shell/results/selection_session.h"
#include "shell/schemes/given_files.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/schemes/tolerance_sets_editor.h"

namespace numsieve::shell {
namespace {

const QColor kBackground(193, 225, 255);

void paint_background(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, kBackground);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// Where the 方案 bar keeps its recent-files list.
QString recent_schemes_file() {
  return folder_text(app_folders().data_folder / "recent-schemes.txt");
}

}  // namespace

MainWindow::MainWindow(panel::RandomSource& random, std::unique_ptr<Dialogs> dialogs,
                       std::unique_ptr<DisplayModes> modes, QWidget* parent)
    : QMainWindow(parent), model_(random), dialogs_(std::move(dialogs)), modes_(std::move(modes)) {
  setObjectName(QStringLiteral("main_window"));
  // No frame of the platform's; the task-bar entry still offers minimise,
  // maximise and close where the window manager reads these hints.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(main_caption());
  setWindowIcon(program_icon());
  paint_background(this);
  if (!dialogs_)
    dialogs_ =
        std::make_unique<QtDialogs>(this, folder_text(app_folders().documents_folder),
                                    folder_text(app_folders().data_folder / "file-dialog.txt"));
  if (!modes_) modes_ = platform_display_modes();
  resolution_ = std::make_unique<ResolutionOption>(*modes_);

  // The frame is drawn on a canvas of at least kSmallestCanvas: a window
  // smaller than that (1024 × 768 at a display scale of 1.5 or 2) shows the
  // canvas with scroll bars instead of squeezing the panel and the results
  // over each other; the toolbar's 退 出 (at the left) stays in sight.
  canvas_view_ = new QScrollArea(this);
  canvas_view_->setObjectName(QStringLiteral("canvas_view"));
  canvas_view_->setFrameShape(QFrame::NoFrame);
  canvas_view_->setWidgetResizable(true);
  canvas_view_->setFocusPolicy(Qt::NoFocus);
  paint_background(canvas_view_->viewport());
  canvas_ = new QWidget;
  canvas_->setObjectName(QStringLiteral("canvas"));
  canvas_->setMinimumSize(frame::kSmallestCanvas);
  canvas_view_->setWidget(canvas_);
  setCentralWidget(canvas_view_);
  build_frame(canvas_);

  // Used only as the pop-up menu of the tutorial button, never in a menu bar.
  tutorial_menu_ = new QMenu(QStringLiteral("视频教程"), this);
  tutorial_menu_->setObjectName(QStringLiteral("视频教程"));

  session_ = std::make_unique<SelectionSession>(model_, random, *results_, *dialogs_);
  // The bets settle when their draws arrive: the page says so once.
  auto* ledger = new LedgerPage(
      model_, *dialogs_, [this] { return results_->report_text(); }, {}, results_);
  results_->addTab(ledger, QStringLiteral(" 投注记录 "));
  auto* history = new HistoryPage(model_, random, *dialogs_, {}, results_);
  results_->addTab(history, QStringLiteral(" 历史回测 "));
  connect(history, &HistoryPage::draws_changed, ledger, &LedgerPage::announce_settled);
  trend_page_ = new TrendPage(model_, *dialogs_, {}, results_);
  results_->addTab(trend_page_, QStringLiteral(" 走势图 "));
  // Typing into a large 大底 reaches the model after a pause: the actions
  // that read the panel take it over first.
  connect(toolbar_->run_action(), &QAction::triggered, this, [this] {
    inputs_->flush_base();
    session_->run();
  });
  connect(toolbar_->save_action(), &QAction::triggered, this, [this] { session_->save(); });
  connect(toolbar_->keep_aside_action(), &QAction::triggered, this, [this] {
    inputs_->flush_base();
    session_->keep_aside();
  });
  connect(toolbar_->reset_action(), &QAction::triggered, this, [this] { model_.reset_panel(); });
  // Ctrl+Z on the panel takes back the last condition click (a text box
  // with the focus keeps Ctrl+Z for its own text).
  auto* undo = new QAction(QStringLiteral("撤销条件"), this);
  undo->setObjectName(QStringLiteral("undo_condition_click"));
  undo->setShortcut(QKeySequence::Undo);
  undo->setShortcutContext(Qt::WindowShortcut);
  connect(undo, &QAction::triggered, this, [this] { model_.undo_condition_click(); });
  addAction(undo);
  connect(toolbar_->tutorial_action(), &QAction::triggered, this, &MainWindow::show_tutorial_menu);
  connect(toolbar_->exit_action(), &QAction::triggered, this, &MainWindow::exit_program);
  connect(window_buttons_, &WindowButtons::close_requested, this, &MainWindow::exit_program);
  connect(inputs_, &InputPages::import_requested, this, [this] {
    inputs_->flush_base();
    session_->import_base_set();
  });
  connect(inputs_, &InputPages::base_too_large, this, [this] {
    dialogs_->warn(QStringLiteral("大底"),
                   QStringLiteral("大底最多放 %1 MB 的文字，这次粘贴的内容没有放入。")
                       .arg(panel::kBaseTextMax / (1024 * 1024)));
  });
  // While a run or an import works on its own thread the panel takes no
  // input; the window buttons still answer.
  auto* blocker = new InputBlocker(canvas_, this);
  blocker->leave_open(window_buttons_);
  session_->set_busy_listener([blocker](bool on) { blocker->set_blocking(on); });
  connect(results_, &ResultPages::classification_chosen, this, [this] { session_->show_report(); });

  // The display mode at creation; at 1024 × 768 already, or where the mode
  // cannot be read, the box has no use.
  QCheckBox* box = resolution_box();
  box->setVisible(resolution_->record());
  connect(box, &QAbstractButton::clicked, this, [this, box](bool on) {
    if (resolution_->clicked(on)) return;
    // The box shows what the display does: back as it was, and why.
    const QSignalBlocker block(box);
    box->setChecked(!on);
    if (on)
      dialogs_->warn(
          QStringLiteral("切换分辨率"),
          QStringLiteral(
              "无法把屏幕切换到 1024 × 768：显示系统不允许程序更改分辨率，屏幕保持原样。"));
    else
      dialogs_->warn(
          QStringLiteral("切换分辨率"),
          QStringLiteral("无法把屏幕换回原来的分辨率：显示系统拒绝了更改。软件退出时会再试一次。"));
  });

  scheme_bar_ = new SchemeBar(model_, *dialogs_, recent_schemes_file(), this, canvas_);
  scheme_bar_->setGeometry(frame::kSchemeBar);
  controls_.scheme_bar = scheme_bar_;
  scheme_bar_->set_before_read([this] { inputs_->flush_base(); });
  // 打开方案 or a drop of a text of numbers: as if it was handed to the window.
  scheme_bar_->set_other_file([this](const QString& path) { open_files({path}); });
  connect(frame_, &ConditionFrame::caption_clicked, this,
          [this](panel::GroupId g) { scheme_bar_->tolerance_sets_editor()->caption_clicked(g); });
  // Tab reads the window as it is laid out: the title strip left to right
  // (toolbar, 方案 bar, window buttons), the left column top to bottom
  // (type and method rows, the input page, the condition rows), then the
  // right column (the result header above the pages).
  chain_tab_order({toolbar_, scheme_bar_, window_buttons_, methods_, inputs_, frame_,
                   results_->header(), results_});

  model_.set_observer([this](std::uint32_t changes) { refresh(changes); });
  refresh(~0u & ~panel::kResultCleared);
  canvas_->installEventFilter(this);
  size_to_screen();
  // A display switched to another mode (by the resolution box or by the
  // user) would leave the window buttons beyond the screen's edge: the
  // window fits the screen again.
  if (QScreen* s = screen())
    connect(s, &QScreen::geometryChanged, this, [this] {
      if (!isMaximized() && !isMinimized()) size_to_screen();
    });
  relayout();
}

MainWindow::~MainWindow() {
  model_.set_observer(nullptr);  // the widgets go before the model
}

void MainWindow::build_frame(QWidget* canvas) {
  // Created first, so it lies beneath everything created after it: its rows
  // pass under the title strip, the type and method rows and the input tab.
  frame_ = new ConditionFrame(model_, canvas);
  paint_background(frame_);
  paint_background(frame_->gold_panel());
  frame_->move(frame::kConditionLeft, frame::kConditionTop);

  scroll_bar_ = new QScrollBar(Qt::Vertical, canvas);
  scroll_bar_->setObjectName(QStringLiteral("condition_scroll_bar"));
  scroll_bar_->setGeometry(frame::kScrollBar);
  scroll_ = new PanelScroll(scroll_bar_, frame_, this);

  methods_ = new MethodBar(model_, canvas);
  methods_->setGeometry(frame::kTypeRow.united(frame::kMethodRow));
  paint_background(methods_);

  inputs_ = new InputPages(model_, canvas);
  inputs_->setGeometry(frame::kInputTab);

  results_ = new ResultPages(model_, canvas);
  results_->setGeometry(frame::kResultPages);
  ResultHeader* header = results_->header();
  header->setGeometry(frame::kResultHeader);

  auto* left = new BorderStrip(QStringLiteral("左边框"), true, canvas);
  left->setGeometry(frame::kLeftStrip);
  auto* right = new BorderStrip(QStringLiteral("右边框"), true, canvas);
  right->setGeometry(frame::kRightStrip);
  auto* bottom = new BorderStrip(QStringLiteral("底边框"), false, canvas);
  bottom->setGeometry(frame::kBottomStrip);

  title_strip_ = new TitleStrip(canvas);
  title_strip_->setGeometry(frame::kTitleStrip);
  toolbar_ = new Toolbar(title_strip_);
  title_ = new QLabel(product_title() + QLatin1Char(' ') + current_version(), canvas);
  title_->setObjectName(QStringLiteral("标题栏"));
  title_->setAttribute(Qt::WA_TranslucentBackground);
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the strip below drags
  title_->setStyleSheet(QStringLiteral("color: white;"));
  QFont tf = title_->font();
  tf.setBold(true);
  tf.setPixelSize(18);
  title_->setFont(tf);
  title_->setGeometry(frame::kTitleLine);
  window_buttons_ = new WindowButtons(canvas);
  window_buttons_->setGeometry(frame::kWindowButtons);

  // A caption cut by a narrower window is not lost: the title line stays
  // left of the window buttons (see relayout).
  controls_.title_strip = title_strip_;
  controls_.left_strip = left;
  controls_.right_strip = right;
  controls_.bottom_strip = bottom;
  controls_.scroll_bar = scroll_bar_;
  controls_.condition_frame = frame_;
  controls_.gold_panel = frame_->gold_panel();
  controls_.result_pages = results_;
  controls_.result_box = results_->result_box();
  controls_.busy_strip = results_->busy_strip();
  controls_.result_header = header;
  controls_.window_buttons = window_buttons_;
  controls_.resolution_box = header->resolution_box();
}

QCheckBox* MainWindow::resolution_box() const { return results_->header()->resolution_box(); }

void MainWindow::relayout() {
  layout_main_window(controls_, canvas_->size());
  // A window too narrow for the 方案 bar on one line puts its count on a
  // second line, below the commands.
  const int bar_room = window_buttons_->x() - 6 - frame::kSchemeBar.x();
  using Fit = SchemeBar::Fit;
  const Fit fit = bar_room >= scheme_bar_->width_for(Fit::one_line)    ? Fit::one_line
                  : bar_room >= scheme_bar_->width_for(Fit::two_lines) ? Fit::two_lines
                                                                       : Fit::compact;
  scheme_bar_->set_fit(fit);
  const bool two_lines = fit != Fit::one_line;
  scheme_bar_->resize(std::max(bar_room, 0),
                      two_lines ? 2 * frame::kSchemeBar.height() + 4 : frame::kSchemeBar.height());
  scheme_bar_->layout()->activate();  // the count's place on its line
  // The title line (on the line below the window buttons) keeps inside the
  // window when it is narrower than the design: it moves left as far as the
  // count (or the bar's start) allows, and is cut only when even that is too
  // little.
  const int title_width = title_->fontMetrics().horizontalAdvance(title_->text()) + 8;
  const int right = canvas_->width() - frame::kWindowButtonsRightGap;
  const int leftmost =
      frame::kSchemeBar.x() + (two_lines ? scheme_bar_->second_line_right() + 8 : 0);
  const int x = std::max(leftmost, std::min(frame::kTitleLine.x(), right - title_width));
  title_->setGeometry(x, frame::kTitleLine.y(),
                      std::max(0, std::min(frame::kTitleLine.width(), right - x)),
                      title_->height());
  if (inputs_->isVisible()) inputs_->raise();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // On show as well: the tab control places its pages only once it shows,
  // and the result box's height depends on where its page lies.
  if (watched == canvas_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    relayout();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) window_buttons_->show_window_state(windowState());
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closed from the task bar or the window manager: the same exit.
  if (!exiting_) exit_program();
  event->accept();
}

void MainWindow::exit_program() {
  exiting_ = true;
  resolution_->restore_at_exit();
  emit exit_requested();
}

void MainWindow::open_files(const QStringList& paths) {
  open_given_files(paths, {*scheme_bar_, *session_, model_, *dialogs_});
}

void MainWindow::set_tutorial_menu_filler(std::function<void(QMenu&)> filler) {
  tutorial_filler_ = std::move(filler);
}

void MainWindow::show_tutorial_menu() {
  if (tutorial_filler_) tutorial_filler_(*tutorial_menu_);
  QWidget* button = toolbar_->button_for(toolbar_->tutorial_action());
  const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
  tutorial_menu_->popup(at);
}

void MainWindow::refresh(std::uint32_t changes) {
  frame_->refresh(model_, changes);
  methods_->refresh(model_, changes);
  inputs_->refresh(model_, changes);
  results_->refresh(model_, changes);
  trend_page_->refresh(changes);
  scheme_bar_->refresh(changes);
}

void MainWindow::size_to_screen() {
  const QScreen* s = screen();
  if (!s) return;
  const QRect g = s->geometry();
  resize(g.width(), g.height() - 6);
  centre_on_screen(*this);  // on Wayland the compositor places it
}

}  // namespace numsieve::shell
