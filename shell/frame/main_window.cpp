#include "shell/frame/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "panel/covered_conditions.h"
#include "results/announcement.h"
#include "scheme/open_scheme.h"
#include "shell/common/app_info.h"
#include "shell/common/dialogs.h"
#include "shell/common/input_blocker.h"
#include "shell/common/pictures.h"
#include "shell/common/window_platform.h"
#include "shell/conditions/condition_frame.h"
#include "shell/conditions/covered_strip.h"
#include "shell/conditions/gold_panel.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/conditions/panel_scroll.h"
#include "shell/frame/border_strip.h"
#include "shell/frame/focus_return.h"
#include "shell/frame/screen_reader_notice.h"
#include "shell/frame/tab_order.h"
#include "shell/frame/title_strip.h"
#include "shell/frame/toolbar.h"
#include "shell/frame/window_buttons.h"
#include "shell/history/history_page.h"
#include "shell/history/latest_draw_line.h"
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
  // A screen reader hears the count of a report as it arrives, and the live
  // count as a click changes it.
  notice_ = new ScreenReaderNotice(canvas_);
  session_->set_report_listener([this] {
    if (scheme_unchanged_at_run_) scheme_bar_->take_panel_as_saved();
    scheme_unchanged_at_run_ = false;
    notice_->say(QString::fromStdString(
        results::run_announcement(model_.state(), session_->result_list().size())));
  });
  // F6 goes from the panel to the report (and back), and shows its page.
  auto* to_report = new QAction(QStringLiteral("转到选号结果"), this);
  to_report->setObjectName(QStringLiteral("panel_to_report"));
  to_report->setShortcut(QKeySequence(Qt::Key_F6));
  to_report->setShortcutContext(Qt::WindowShortcut);
  connect(to_report, &QAction::triggered, this, &MainWindow::switch_panel_and_report);
  addAction(to_report);
  // The bets settle when their draws arrive: the page says so once.
  auto* ledger = new LedgerPage(
      model_, *dialogs_, [this] { return results_->report_text(); }, {}, results_);
  results_->addTab(ledger, QStringLiteral(" 投注记录 "));
  auto* history = new HistoryPage(model_, random, *dialogs_, {}, results_);
  results_->addTab(history, QStringLiteral(" 历史回测 "));
  connect(history, &HistoryPage::draws_changed, ledger, &LedgerPage::announce_settled);
  trend_page_ = new TrendPage(model_, *dialogs_, {}, results_);
  results_->addTab(trend_page_, QStringLiteral(" 走势图 "));
  // The newest draw of the lottery chosen last, above the result radios.
  ResultHeader* header = results_->header();
  latest_draw_ =
      new LatestDrawLine([header](const QString& line) { header->set_news(line); }, {}, this);
  connect(trend_page_, &TrendPage::lottery_chosen, latest_draw_, &LatestDrawLine::set_lottery);
  if (auto* box = results_->findChild<QComboBox*>(QStringLiteral("history_lottery")))
    connect(box, &QComboBox::activated, latest_draw_, [this, box](int index) {
      latest_draw_->set_lottery(index == 1 ? history::Lottery::pl3 : history::Lottery::fc3d);
    });
  // Typing into a large 大底 reaches the model after a pause: the actions
  // that read the panel take it over first.
  connect(toolbar_->run_action(), &QAction::triggered, this, [this] {
    inputs_->flush_base();
    // The run writes the digit boxes back as it read them: not a change of
    // the scheme by the player.
    scheme_unchanged_at_run_ = !scheme::scheme_changed(scheme_bar_->open_scheme(), model_.state());
    session_->run();
    // A window smaller than the canvas shows the report that came.
    canvas_view_->ensureWidgetVisible(results_, 0, 0);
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
  // Ctrl+Shift+Z and Ctrl+Y bring back what Ctrl+Z took back.
  auto* redo = new QAction(QStringLiteral("恢复条件"), this);
  redo->setObjectName(QStringLiteral("redo_condition_click"));
  redo->setShortcuts(
      {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  redo->setShortcutContext(Qt::WindowShortcut);
  connect(redo, &QAction::triggered, this, [this] { model_.redo_condition_click(); });
  addAction(redo);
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
  connect(results_, &ResultPages::note_changed, this, &MainWindow::relayout);
  connect(results_, &QTabWidget::currentChanged, this, &MainWindow::relayout);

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
  chain_tab_order({toolbar_, scheme_bar_, window_buttons_, methods_, inputs_, frame_, covered_,
                   results_->header(), results_});

  // The keyboard comes back here after a dialog or a tool window closes.
  new FocusReturn(*this);
  // A window smaller than the canvas scrolls to what takes the keyboard
  // (the report after F6, a control reached by Tab).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && canvas_->isAncestorOf(now)) canvas_view_->ensureWidgetVisible(now, 8, 8);
  });

  model_.set_observer([this](std::uint32_t changes) { refresh(changes); });
  refresh(~0u & ~panel::kResultCleared);
  scheme_bar_->take_panel_as_saved();  // the boxes show the panel as created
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
  // The page lies over the top rows and the frame cannot scroll below its
  // top: what is checked there is named along the panel's bottom.
  covered_groups_ = panel::covered_groups(frame::kInputTab.bottom() + 1 - frame::kConditionTop);
  covered_ = new CoveredStrip(canvas);
  covered_->hide();
  connect(covered_, &CoveredStrip::rows_wanted, this, [this](bool rows) {
    inputs_->set_folded(rows);
    show_covered_strip();
  });
  // Tab passes over the rows under the page (the strip's button shows them).
  scroll_->set_passed_over([this](const QWidget* w) {
    if (inputs_->isHidden()) return false;
    for (const panel::GroupId g : covered_groups_) {
      const QWidget* row = frame_->row(panel::group(g).name);
      if (row && (row == w || row->isAncestorOf(w))) return true;
    }
    return false;
  });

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
  // A low window: the report's header gives way on the other pages.
  const bool header =
      results_->currentIndex() == 0 || canvas_->height() >= frame::kHeaderGivesWayBelow;
  results_->header()->setVisible(header);
  controls_.result_pages_top = header ? frame::kResultPages.y() : frame::kResultHeader.y();
  show_covered_strip();
  layout_main_window(controls_, canvas_->size());
  // A note above the report takes the box's width; the box then starts
  // below it (once more through the layout).
  if (results_->fit_note()) layout_main_window(controls_, canvas_->size());
  fit_tabs();
  // A window too narrow for the 方案 bar on one line puts its count on a
  // second line, below the commands.
  const int bar_room = window_buttons_->x() - 6 - frame::kSchemeBar.x();
  using Fit = SchemeBar::Fit;
  const Fit fit = bar_room >= scheme_bar_->width_for(Fit::one_line)    ? Fit::one_line
                  : bar_room >= scheme_bar_->width_for(Fit::two_lines) ? Fit::two_lines
                                                                       : Fit::compact;
  scheme_bar_->set_fit(fit);
  const bool two_lines = fit != Fit::one_line;
  // Two lines always: the second holds the scheme's name (and the count
  // when the first has no room for it).
  scheme_bar_->resize(std::max(bar_room, 0), 2 * frame::kSchemeBar.height() + 4);
  scheme_bar_->layout()->activate();  // the count's place on its line
  // The title line (on the line below the window buttons) keeps inside the
  // window when it is narrower than the design: it moves left as far as the
  // count (or the bar's start) allows, and is cut only when even that is too
  // little. Before it on the same line, the scheme's name: where the name
  // does not fit left of the designed place, the title moves right (up to
  // the window buttons' edge) to make room, and the name takes what is left.
  const int title_width = title_->fontMetrics().horizontalAdvance(title_->text()) + 8;
  const int right = canvas_->width() - frame::kWindowButtonsRightGap;
  const int leftmost =
      frame::kSchemeBar.x() + (two_lines ? scheme_bar_->second_line_right() + 8 : 0);
  const int name_left = frame::kSchemeBar.x() + scheme_bar_->name_left();
  const bool name_beside = fit != Fit::compact;  // compact: on the first line
  const int wanted =
      std::max(frame::kTitleLine.x(),
               name_beside ? name_left + scheme_bar_->name_wanted() + 8 : frame::kTitleLine.x());
  const int x = std::max(leftmost, std::min(wanted, right - title_width));
  title_->setGeometry(x, frame::kTitleLine.y(),
                      std::max(0, std::min(frame::kTitleLine.width(), right - x)),
                      title_->height());
  scheme_bar_->set_name_room(x - 8 - name_left);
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
  if (changes & (panel::kButtons | panel::kSelectAlls | panel::kInputPage)) {
    const int reserve = controls_.panel_bottom_reserve;
    show_covered_strip();
    if (reserve != controls_.panel_bottom_reserve && canvas_)
      layout_main_window(controls_, canvas_->size());
  }
  results_->refresh(model_, changes);
  trend_page_->refresh(changes);
  scheme_bar_->refresh(changes);
  if (notice_) {
    const QString count = scheme_bar_->count_label()->text();
    if (count != said_count_) {
      // The first count is the window's own, not news.
      if (!said_count_.isEmpty()) notice_->say(count);
      said_count_ = count;
    }
  }
}

namespace {

// The platform's look for the page tabs, with less room beside each caption.
class TightTabs final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 8;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

void MainWindow::fit_tabs() {
  // Every page's tab in sight, never cut and never behind scroll arrows: a
  // narrow right column gives the captions less room beside them, then a
  // smaller font.
  QTabBar* bar = results_->tabBar();
  const int room = results_->width() - 4;
  const QFont normal = results_->font();
  const auto needed = [bar](const QFont& font, int hspace) {
    const QFontMetrics fm(font);
    int total = 0;
    for (int i = 0; i < bar->count(); ++i)
      total += fm.horizontalAdvance(bar->tabText(i)) + hspace + 4;
    return total;
  };
  const int normal_space = results_->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
  if (needed(normal, normal_space) <= room) {
    // As designed: the platform's look and the window's font.
    if (tight_tabs_) {
      bar->setStyle(nullptr);
      delete tight_tabs_;
      tight_tabs_ = nullptr;
      bar->setFont(QFont());
      bar->setAttribute(Qt::WA_SetFont, false);
    }
    return;
  }
  if (!tight_tabs_) {
    tight_tabs_ = new TightTabs;
    tight_tabs_->setParent(bar);
    bar->setStyle(tight_tabs_);
  }
  QFont font = normal;
  for (int px = QFontInfo(normal).pixelSize(); px >= 8; --px) {
    font.setPixelSize(px);
    if (needed(font, 8) <= room) break;
  }
  if (bar->font() != font) bar->setFont(font);
}

void MainWindow::switch_panel_and_report() {
  QPlainTextEdit* report = results_->result_box();
  if (report->hasFocus()) {
    // Back where the keyboard was on the panel, or its first row.
    if (panel_focus_ && panel_focus_->isVisible())
      panel_focus_->setFocus(Qt::ShortcutFocusReason);
    else
      methods_->setFocus(Qt::ShortcutFocusReason);
    return;
  }
  if (QWidget* f = QApplication::focusWidget(); f && f != report) panel_focus_ = f;
  results_->show_result_page();
  report->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::show_covered_strip() {
  const bool page = model_.input_page() != panel::kInputHidden;
  const std::string line =
      panel::covered_conditions_text(model_.state(), covered_groups_, inputs_->folded());
  const bool shown = page && !line.empty();
  covered_->setVisible(shown);
  const int bottom = canvas_->height() - frame::kBottomStrip.height();
  const int view_top = inputs_->isHidden() ? frame::kConditionTop : frame::kInputTab.bottom() + 1;
  if (!shown) {
    controls_.panel_bottom_reserve = 0;
    scroll_->set_view(view_top, bottom);
    return;
  }
  covered_->show_line(QString::fromStdString(line), inputs_->folded());
  // Along the panel's bottom, above the bottom strip, as wide as the page.
  const int width = frame::kInputTab.width();
  const int height = covered_->height_for(width);
  covered_->setGeometry(frame::kInputTab.x(), bottom - height - 2, width, height);
  covered_->raise();
  controls_.panel_bottom_reserve = height + 4;
  scroll_->set_view(view_top, bottom - controls_.panel_bottom_reserve);
}

void MainWindow::size_to_screen() {
  const QScreen* s = screen();
  if (!s) return;
  // The screen's width and its height less 6, as designed, but never more
  // than the desktop leaves free of its panels and task bars.
  const QRect g = s->geometry();
  const QRect area = usable_area(*s);
  resize(std::min(g.width(), area.width()), std::min(g.height() - 6, area.height()));
  centre_on_screen(*this);  // on Wayland the compositor places it
}

void MainWindow::show_filling_the_screen() {
  // A Wayland compositor tells no program where its panels are (Qt reports
  // the whole screen as free): the window asks to fill what the compositor
  // leaves free instead.
  if (on_wayland())
    showMaximized();
  else
    show();
}

}  // namespace numsieve::shell
