#include "shell/schemes/scheme_bar.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRegion>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "common/atomic_file.h"
#include "common/utf8_path.h"
#include "engine/run.h"
#include "engine/screening.h"
#include "panel/explanations.h"
#include "results/live_count.h"
#include "scheme/explain.h"
#include "scheme/given_file.h"
#include "scheme/scheme.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/frame/frame_layout.h"
#include "shell/schemes/given_files.h"
#include "shell/schemes/merge_dialog.h"
#include "shell/schemes/recent_schemes.h"
#include "shell/schemes/tolerance_sets_editor.h"

namespace numsieve::shell {
namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The one local file of a drag, if it carries exactly one.
QString dropped_file(const QMimeData* data) {
  // Two files, or a link to a web page, give an empty string, which the event filter takes as "not
  // for us".
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The button takes its text, tooltip and enabled state from the action, so changes to the action
// reach it without further code.
QToolButton* command_button(QAction* action, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setDefaultAction(action);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

SchemeBar::SchemeBar(panel::PanelModel& model, Dialogs& dialogs, QString recent_file,
                     QWidget* window, QWidget* parent)
    : QWidget(parent), model_(model), dialogs_(dialogs), recent_file_(std::move(recent_file)) {
  setObjectName(QStringLiteral("方案栏"));
  if (!recent_file_.isEmpty()) recent_ = read_recent_schemes(recent_file_);

  open_ = new QAction(QStringLiteral("打开方案"), this);
  open_->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  open_->setToolTip(QStringLiteral("打开方案文件（Ctrl+O），拖到窗口上的方案文件也会打开"));
  save_ = new QAction(QStringLiteral("保存方案"), this);
  save_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  save_->setToolTip(QStringLiteral("把整个面板保存为方案文件（Ctrl+Shift+S）"));
  auto* screening = new QAction(QStringLiteral("单条件淘汰"), this);
  screening->setToolTip(QStringLiteral("每个选中的条件单独会淘汰多少注"));
  for (QAction* a : {open_, save_}) {
    a->setShortcutContext(Qt::WindowShortcut);
    if (window) window->addAction(a);
  }
  connect(open_, &QAction::triggered, this, [this] { open_with_dialog(); });
  connect(save_, &QAction::triggered, this, [this] { save_with_dialog(); });
  connect(screening, &QAction::triggered, this, [this] { show_screening(); });

  recent_menu_ = new QMenu(QStringLiteral("最近方案"), this);
  recent_menu_->setObjectName(QStringLiteral("最近方案"));
  recent_button_ = new QToolButton(this);
  recent_button_->setText(QStringLiteral("最近"));
  recent_button_->setToolTip(QStringLiteral("最近打开或保存的方案，以及多方案合并"));
  // The button's menu: the recent schemes (the same entries as
  // recent_menu_), then 多方案合并, which starts from scheme files too.
  schemes_menu_ = new QMenu(QStringLiteral("最近方案"), this);
  schemes_menu_->setObjectName(QStringLiteral("最近方案与合并"));
  recent_button_->setMenu(schemes_menu_);
  recent_button_->setPopupMode(QToolButton::InstantPopup);
  recent_button_->setAutoRaise(true);

  // The word before the 容错 box opens the 容错组 editor.
  auto* tolerance_label = new QToolButton(this);
  tolerance_label->setObjectName(QStringLiteral("容错组"));
  tolerance_label->setAccessibleName(QStringLiteral("容错组"));
  tolerance_label_ = tolerance_label;
  tolerance_ = new QSpinBox(this);
  tolerance_->setObjectName(QStringLiteral("容错"));
  tolerance_->setAccessibleName(QStringLiteral("容错"));
  tolerance_->setToolTip(q(std::string(panel::switch_explanation(panel::PanelSwitch::tolerance))));
  tolerance_->setRange(0, 0);
  connect(tolerance_, &QSpinBox::valueChanged, this, [this](int k) { model_.set_tolerance(k); });
  sets_action_ = new QAction(QStringLiteral("容错组"), this);
  connect(sets_action_, &QAction::triggered, this, [this] { show_tolerance_sets(); });
  merge_action_ = new QAction(QStringLiteral("多方案合并"), this);
  merge_action_->setToolTip(QStringLiteral("几个方案各自选号，保留被足够多方案同时选中的号码"));
  connect(merge_action_, &QAction::triggered, this, [this] { show_merge(); });
  sets_action_->setIconText(QStringLiteral("容错"));
  tolerance_label->setDefaultAction(sets_action_);
  tolerance_label->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tolerance_label->setAutoRaise(true);
  sets_editor_ = new ToleranceSetsEditor(model_, window ? window : this);
  merge_dialog_ = new MergeDialog(model_, dialogs_, window ? window : this);
  fill_recent_menu();

  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("当前条件"));
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("open_scheme"));
  name_->setTextFormat(Qt::PlainText);
  held_ = {{}, model_.snapshot()};

  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(2, 0, 2, 0);
  lines->setSpacing(4);
  auto* row = new QHBoxLayout();
  row->setSpacing(2);
  lines->addLayout(row);
  second_line_ = new QHBoxLayout();
  second_line_->setSpacing(8);
  lines->addLayout(second_line_);
  second_line_->addWidget(name_);
  second_line_->addStretch(1);
  commands_ = row;
  // A window too narrow for the commands gathers them in one menu "方案".
  more_button_ = new QToolButton(this);
  more_button_->setText(QStringLiteral("方案"));
  more_button_->setToolTip(QStringLiteral("打开方案、保存方案、最近方案、单条件淘汰"));
  more_button_->setPopupMode(QToolButton::InstantPopup);
  more_button_->setAutoRaise(true);
  auto* more_menu = new QMenu(QStringLiteral("方案"), this);
  more_menu->addAction(open_);
  more_menu->addAction(save_);
  more_menu->addMenu(schemes_menu_);
  more_menu->addAction(screening);
  more_button_->setMenu(more_menu);
  more_button_->hide();
  row->addWidget(more_button_);
  commands_shown_ = {command_button(open_, this), command_button(save_, this), recent_button_};
  row->addWidget(commands_shown_[0]);
  row->addWidget(commands_shown_[1]);
  row->addWidget(recent_button_);
  row->addSpacing(6);
  row->addWidget(tolerance_label);
  row->addWidget(tolerance_);
  commands_shown_.push_back(command_button(screening, this));
  row->addWidget(commands_shown_.back());
  row->addSpacing(6);
  row->addWidget(count_, 1);
  // Tab goes through the bar as it reads, left to right.
  const std::array<QWidget*, 7> tab_order = {
      more_button_,    commands_shown_[0], commands_shown_[1],    recent_button_,
      tolerance_label, tolerance_,         commands_shown_.back()};
  for (std::size_t i = 1; i < tab_order.size(); ++i)
    QWidget::setTabOrder(tab_order[i - 1], tab_order[i]);

  if (window) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
  }
  refresh(~0u);
}

int SchemeBar::width_for(Fit fit) const {
  // A size hint does not depend on visibility, so the width of one arrangement can be asked for
  // while another is shown.
  const auto hint = [](const QWidget* w) { return w->sizeHint().width(); };
  const int spacing = commands_->spacing();
  // The commands as shown, the 容错 box, the gaps; then the count.
  int commands = 0;
  for (const QWidget* w : commands_shown_) commands += hint(w) + spacing;
  if (fit == Fit::compact) commands = hint(more_button_) + spacing;
  commands += hint(tolerance_label_) + hint(tolerance_) + 2 * spacing;
  commands += 2 * 6 + 4;  // the two gaps and the bar's margins
  // Measured with a fixed four-digit text and not the current one, so the width needed does not
  // change with every new count.
  const int count =
      QFontMetrics(count_->font()).horizontalAdvance(QStringLiteral("当前条件：1000 注")) + 4;
  // On one line the parts add up; on two lines the wider one decides. Commands of 400 and a count
  // of 130 need 530 on one line, but max(400, 134) = 400 on two.
  return fit == Fit::one_line ? commands + count : std::max(commands, count + 4);
}

void SchemeBar::set_fit(Fit fit) {
  if (fit == fit_) return;
  const bool was_two = fit_ != Fit::one_line;
  const bool two = fit != Fit::one_line;
  // The scheme's name goes where there is room: on the second line before
  // the title, or, once the commands are gathered in their menu, after them.
  if (fit_ == Fit::compact) {
    commands_->removeWidget(name_);
    second_line_->insertWidget(second_line_->indexOf(count_) + 1, name_);  // before the stretch
  }
  fit_ = fit;
  if (two && !was_two) {
    commands_->removeWidget(count_);
    commands_->addStretch(1);               // the commands keep their widths
    second_line_->insertWidget(0, count_);  // before the scheme's name
  } else if (!two && was_two) {
    second_line_->removeWidget(count_);
    delete commands_->takeAt(commands_->count() - 1);  // the stretch
    commands_->addWidget(count_, 1);
  }
  if (fit == Fit::compact) {
    second_line_->removeWidget(name_);
    commands_->insertWidget(commands_->count() - 1, name_);  // before the stretch
  }
  for (QWidget* w : commands_shown_) w->setVisible(fit != Fit::compact);
  more_button_->setVisible(fit == Fit::compact);
  updateGeometry();
}

int SchemeBar::second_line_right() const {
  // The right end of the count's text in the bar's own coordinates, measured on the text shown
  // now; 0 when there is no second line.
  return fit_ != Fit::one_line
             ? count_->x() + QFontMetrics(count_->font()).horizontalAdvance(count_->text()) + 4
             : 0;
}

int SchemeBar::name_left() const {
  // After the count while that is on the second line, else at the start.
  return fit_ == Fit::two_lines ? second_line_right() + second_line_->spacing()
                                : layout()->contentsMargins().left();
}

int SchemeBar::first_line_room() const {
  // After the 容错 box, the gap before the name and the layout's spacing.
  const int spacing = commands_->spacing();
  const int after_box = tolerance_->geometry().right() + 1 + spacing + 6 + spacing;
  return width() - layout()->contentsMargins().right() - after_box - 2;
}

int SchemeBar::name_wanted() const {
  return name_->fontMetrics().horizontalAdvance(
             q(scheme::open_scheme_text(held_, model_.state()))) +
         2;
}

void SchemeBar::set_name_room(int pixels) {
  name_room_ = std::max(pixels, 0);
  show_scheme_name();
}

void SchemeBar::take_panel_as_saved() {
  held_.as_saved = model_.snapshot();
  show_scheme_name();
}

void SchemeBar::show_scheme_name() {
  const QString full = q(scheme::open_scheme_text(held_, model_.state()));
  const QString shown = name_->fontMetrics().elidedText(
      full, Qt::ElideMiddle, fit_ == Fit::compact ? std::max(first_line_room(), 0) : name_room_);
  name_->setText(shown);
  name_->setFixedWidth(name_->fontMetrics().horizontalAdvance(shown) + 2);
  name_->setAccessibleName(full);
  const QString file = held_.path.empty() ? QStringLiteral("还没有打开或保存过方案文件")
                                          : QString::fromStdU16String(held_.path.u16string());
  name_->setToolTip(full + QLatin1Char('\n') + file);
  update_mask();
}

void SchemeBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fit_ == Fit::compact) {
    layout()->activate();  // the 容错 box's place
    show_scheme_name();    // the first line's room follows the width
  }
  update_mask();
}

void SchemeBar::update_mask() {
  // Only the first line, the count and the name take the mouse: the title
  // line beside them stays a handle for moving the window.
  layout()->activate();
  const int first = frame::kSchemeBar.height();
  QRegion shown(0, 0, width(), first);
  if (fit_ != Fit::one_line) {
    const QFontMetrics fm(count_->font());
    shown += QRect(count_->x(), count_->y(),
                   fm.horizontalAdvance(QStringLiteral("当前条件：1000 注")) + 4, count_->height());
  }
  shown += name_->geometry();
  setMask(shown);
}

void SchemeBar::refresh(std::uint32_t changes) {
  if (changes == 0) return;
  const panel::PanelState& state = model_.state();
  {
    // The box reaches the number of checked condition groups, and never
    // below the tolerance the panel holds (a scheme may list a larger one).
    const QSignalBlocker block(tolerance_);
    const int groups = int(engine::tolerance_groups(state).size());
    tolerance_->setMaximum(std::max(groups, state.tolerance));
    tolerance_->setValue(state.tolerance);
    // 容错组 replace the single tolerance while there are any.
    const bool sets = !state.tolerance_sets.empty();
    tolerance_->setEnabled(!sets);
    tolerance_->setToolTip(
        sets ? QStringLiteral("已使用容错组：在“容错组”中修改，删除全部容错组后"
                              "可以再用这个数")
             : q(std::string(panel::switch_explanation(panel::PanelSwitch::tolerance))));
    sets_action_->setToolTip(
        sets ? QStringLiteral("容错组：%1 组（点击修改）").arg(state.tolerance_sets.size())
             : QStringLiteral("容错组：把条件分成几组，每组各自允许不符合的个数（最少～最多）"));
  }
  sets_editor_->refresh(changes);
  count_->setText(q(results::live_count_text(state)));
  show_scheme_name();
}

bool SchemeBar::open_scheme(const QString& path) {
  // Told by its content, as every file handed to the program: a text of
  // numbers goes where such files go (offered for 大底).
  scheme::GivenFile given =
      scheme::examine_given_file(std::filesystem::path(path.toStdU16String()));
  if (given.kind == scheme::GivenKind::scheme) {
    take_scheme(path, given.state);
    return true;
  }
  if (given.kind == scheme::GivenKind::numbers && other_file_) {
    other_file_(path);
    return false;
  }
  // A file that cannot be read says why in Chinese; one that is not a
  // scheme quotes the loader's reason, which names the key or line.
  const QString why = given.kind == scheme::GivenKind::broken_scheme ? q(given.error.chinese())
                                                                     : given_file_reason(given);
  dialogs_.warn(QStringLiteral("打开方案"),
                QStringLiteral("无法打开方案文件“%1”，面板没有改变。\n%2").arg(path, why));
  return false;
}

void SchemeBar::take_scheme(const QString& path, const panel::PanelState& state) {
  model_.open_state(state);
  // The panel as its boxes show the scheme (the 大底 box may break long
  // lines) is the scheme unchanged.
  held_ = {std::filesystem::path(path.toStdU16String()), model_.snapshot()};
  remember(path);
  show_scheme_name();
}

void SchemeBar::open_with_dialog() {
  if (auto path = dialogs_.ask_path(FileKind::scheme_open)) open_scheme(*path);
}

void SchemeBar::save_with_dialog() {
  const auto path = dialogs_.ask_path(FileKind::scheme_save);
  if (!path || !may_replace(dialogs_, QStringLiteral("保存方案"), *path)) return;
  save_scheme(*path);
}

bool SchemeBar::save_scheme(const QString& path) {
  if (before_read_) before_read_();
  const std::string text = scheme::save_scheme(model_.state());
  // Written beside and renamed over only after a successful flush: a full
  // disk or a read-only folder leaves an old scheme exactly as it was.
  if (auto written = write_file_atomically(path_from_utf8(path.toStdString()), text); !written) {
    dialogs_.warn(
        QStringLiteral("保存方案"),
        QStringLiteral("无法保存方案文件“%1”：%2。").arg(path, storage_reason(written.error())));
    return false;
  }
  held_ = {std::filesystem::path(path.toStdU16String()), model_.snapshot()};
  remember(path);
  show_scheme_name();
  return true;
}

void SchemeBar::show_screening() {
  if (before_read_) before_read_();
  const engine::Screening s = engine::screen_conditions(model_.state());
  dialogs_.inform(QStringLiteral("单条件淘汰"), q(scheme::explain_text(s)).trimmed());
}

void SchemeBar::show_tolerance_sets() {
  if (before_read_) before_read_();
  // The first time at the lower right of the window: the rows' labels on the
  // left stay free for clicks, and the top of the report stays in view.
  if (QWidget* window = sets_editor_->parentWidget(); window && !sets_editor_placed_) {
    // Set once, so the editor later reopens where the player left it.
    sets_editor_placed_ = true;
    const QRect area = window->geometry();
    // A window from x = 100 to 1099 and an editor 400 wide give 1099 - 400 - 24 = 675. In a window
    // only 300 wide the sum is -25, and the maximum puts the editor at the window's left edge,
    // 100.
    sets_editor_->move(std::max(area.left(), area.right() - sets_editor_->width() - 24),
                       std::max(area.top(), area.bottom() - sets_editor_->height() - 24));
  }
  sets_editor_->show();
  sets_editor_->raise();
  sets_editor_->activateWindow();
}

void SchemeBar::show_merge() {
  if (before_read_) before_read_();
  merge_dialog_->show();
  merge_dialog_->raise();
  merge_dialog_->activateWindow();
}

void SchemeBar::remember(const QString& path) {
  // The absolute path lets the entry work from another working directory later, and keeps one file
  // from being listed twice under a relative and a full name.
  recent_ = with_recent(recent_, QFileInfo(path).absoluteFilePath());
  if (!recent_file_.isEmpty()) write_recent_schemes(recent_file_, recent_);
  fill_recent_menu();
}

void SchemeBar::fill_recent_menu() {
  // Both menus are rebuilt from scratch. merge_action_ belongs to the bar and not to the menu, so
  // clear() only takes it out and it can be added again at the end.
  recent_menu_->clear();
  schemes_menu_->clear();
  for (const QString& path : std::as_const(recent_)) {
    QAction* a = recent_menu_->addAction(path);
    connect(a, &QAction::triggered, this, [this, path] { open_scheme(path); });
    // The same action serves both menus, so one connection is enough.
    schemes_menu_->addAction(a);
  }
  if (!recent_.isEmpty()) schemes_menu_->addSeparator();
  schemes_menu_->addAction(merge_action_);
}

bool SchemeBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* e = static_cast<QDragEnterEvent*>(event);
    // A drop is delivered only after the drag was accepted here, so both branches use the same
    // test. Other drags fall through to the window's own handling.
    if (!dropped_file(e->mimeData()).isEmpty()) {
      e->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    auto* e = static_cast<QDropEvent*>(event);
    const QString path = dropped_file(e->mimeData());
    if (!path.isEmpty()) {
      e->acceptProposedAction();
      // The event counts as handled even if the scheme fails to load; open_scheme() has then shown
      // its warning.
      open_scheme(path);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace numsieve::shell
