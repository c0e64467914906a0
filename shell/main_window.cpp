/*
 * Builds the main window around its panel model and keeps the widgets in step with it. Toolbar
 * actions go to the selection session or straight to the model, while the exit action only leaves
 * the window as a signal. A change in the model comes back through the observer, and refresh()
 * passes its change bits to the condition frame, method bar, input pages and result pages. These
 * must therefore exist before the observer is set, and the destructor takes the observer away
 * first.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/app_info.h"
#include "shell/condition_frame.h"
#include "shell/dialogs.h"
#include "shell/gold_panel.h"
#include "shell/history_page.h"
#include "shell/input_pages.h"
#include "shell/method_bar.h"
#include "shell/pictures.h"
#include "shell/result_page.h"
#include "shell/selection_session.h"
#include "shell/toolbar.h"

namespace numsieve::shell {
namespace {

const QColor kBackground(193, 225, 255);
constexpr int kInputPagesHeight = 150;

// Without auto-fill a child widget would not paint the palette colour itself.
void paint_background(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, kBackground);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

// The order matters: the left column and result pages come before the session, which takes
// references to the pages and dialogs, and the observer comes last. The model, session and history
// page share one random source.
MainWindow::MainWindow(panel::RandomSource& random, std::unique_ptr<Dialogs> dialogs,
                       QWidget* parent)
    : QMainWindow(parent), model_(random), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(main_caption());
  setWindowIcon(program_icon());
  paint_background(this);
  // The default dialogs need this window as their parent, so they can only be made here.
  if (!dialogs_)
    dialogs_ = std::make_unique<QtDialogs>(this, QCoreApplication::applicationDirPath());

  toolbar_ = new Toolbar(this);
  addToolBar(Qt::TopToolBarArea, toolbar_);

  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(4, 2, 4, 4);
  title_ = new QLabel(product_title() + QLatin1Char(' ') + current_version(), central);
  title_->setObjectName(QStringLiteral("标题栏"));
  title_->setAttribute(Qt::WA_TranslucentBackground);
  QFont tf = title_->font();
  tf.setBold(true);
  tf.setPointSize(tf.pointSize() + 3);
  title_->setFont(tf);
  v->addWidget(title_);
  auto* h = new QHBoxLayout;
  h->addWidget(build_left_column(), 3);
  results_ = new ResultPages(model_, central);
  results_->setMinimumWidth(200);
  // The pages' size hint is ignored, so a wide result cannot widen the window; only the minimum of
  // 200 holds.
  results_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  h->addWidget(results_, 1);
  v->addLayout(h, 1);
  setCentralWidget(central);

  // Used only as the pop-up menu of the tutorial button, never in a menu bar.
  tutorial_menu_ = new QMenu(QStringLiteral("视频教程"), this);
  tutorial_menu_->setObjectName(QStringLiteral("视频教程"));

  session_ = std::make_unique<SelectionSession>(model_, random, *results_, *dialogs_);
  results_->addTab(new HistoryPage(model_, random, *dialogs_, {}, results_), QStringLiteral(" 历史回测 "));
  connect(toolbar_->run_action(), &QAction::triggered, this, [this] { session_->run(); });
  connect(toolbar_->save_action(), &QAction::triggered, this, [this] { session_->save(); });
  connect(toolbar_->keep_aside_action(), &QAction::triggered, this,
          [this] { session_->keep_aside(); });
  connect(toolbar_->reset_action(), &QAction::triggered, this, [this] { model_.reset_panel(); });
  connect(toolbar_->exit_action(), &QAction::triggered, this, &MainWindow::exit_requested);
  connect(inputs_, &InputPages::import_requested, this, [this] { session_->import_base_set(); });
  connect(results_, &ResultPages::classification_chosen, this,
          [this] { session_->show_report(); });

  model_.set_observer([this](std::uint32_t changes) { refresh(changes); });
  // Fills the widgets for the first time: all change bits are set except the one for a cleared
  // result.
  refresh(~0u & ~panel::kResultCleared);
  size_to_screen();
}

MainWindow::~MainWindow() {
  // The observer holds this window's pointer and would reach its widgets through refresh() while
  // the window is being taken down.
  model_.set_observer(nullptr);  // the widgets go before the model
}

QWidget* MainWindow::build_left_column() {
  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("left_column"));
  auto* v = new QVBoxLayout(left);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  methods_ = new MethodBar(model_, left);
  v->addWidget(methods_);

  scroll_ = new QScrollArea(left);
  scroll_->setObjectName(QStringLiteral("condition_scroll"));
  frame_ = new ConditionFrame(model_, scroll_);
  paint_background(frame_);
  paint_background(frame_->gold_panel());
  scroll_->setWidget(frame_);
  // The frame keeps its own size and is scrolled, not squeezed into the view.
  scroll_->setWidgetResizable(false);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Always shown, so the bar width counted in the maximum below is really taken up.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->verticalScrollBar()->setSingleStep(22);
  // Full width when the screen allows it; on a narrow screen the frame
  // scrolls sideways instead of pushing the window past the screen.
  scroll_->setMaximumWidth(ConditionFrame::kWidth + scroll_->verticalScrollBar()->sizeHint().width() +
                           2 * scroll_->frameWidth());
  scroll_->setMinimumWidth(200);
  methods_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The column stops growing where the scroll area does, and further width goes to the result
  // pages.
  left->setMaximumWidth(scroll_->maximumWidth());
  v->addWidget(scroll_, 1);

  // The input tab lies over the top of the condition frame.
  inputs_ = new InputPages(model_, scroll_);
  // The input tab is a child of the scroll area but in no layout, so it stays put while the frame
  // scrolls and has to be placed by hand after each resize.
  scroll_->installEventFilter(this);
  place_input_pages();
  return left;
}

// The viewport's rectangle leaves out the scroll bars and is in the scroll area's coordinates,
// which are also the input tab's. Raising keeps the tab above the viewport, its sibling.
void MainWindow::place_input_pages() {
  const QRect vp = scroll_->viewport()->geometry();
  inputs_->setGeometry(vp.x(), vp.y(), vp.width(), kInputPagesHeight);
  inputs_->raise();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    place_input_pages();
  // The event is passed on, so the scroll area still handles it.
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::refresh(std::uint32_t changes) {
  frame_->refresh(model_, changes);
  methods_->refresh(model_, changes);
  inputs_->refresh(model_, changes);
  results_->refresh(model_, changes);
}

// Fills the screen except for 6 pixels of height: 1920 x 1080 gives 1920 x 1074, placed 3 pixels
// down. The position uses the size actually reached, since a minimum size may enlarge it, and adds
// the screen's own origin for a second monitor. Without a screen the size stays as it is.
void MainWindow::size_to_screen() {
  const QScreen* s = screen();
  if (!s) return;
  const QRect g = s->geometry();
  resize(g.width(), g.height() - 6);
  move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
}

}  // namespace numsieve::shell
