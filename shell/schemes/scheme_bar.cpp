#include "shell/schemes/scheme_bar.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "scheme/explain.h"
#include "scheme/scheme.h"
#include "engine/run.h"
#include "engine/screening.h"
#include "results/live_count.h"
#include "common/atomic_file.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/schemes/recent_schemes.h"

namespace numsieve::shell {
namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The one local file of a drag, if it carries exactly one.
QString dropped_file(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

QToolButton* command_button(QAction* action, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setDefaultAction(action);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

SchemeBar::SchemeBar(panel::PanelModel& model, Dialogs& dialogs, QString recent_file, QWidget* window,
                     QWidget* parent)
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
  recent_button_->setToolTip(QStringLiteral("最近打开或保存的方案"));
  recent_button_->setMenu(recent_menu_);
  recent_button_->setPopupMode(QToolButton::InstantPopup);
  recent_button_->setAutoRaise(true);
  fill_recent_menu();

  auto* tolerance_label = new QLabel(QStringLiteral("容错"), this);
  tolerance_ = new QSpinBox(this);
  tolerance_->setObjectName(QStringLiteral("容错"));
  tolerance_->setToolTip(QStringLiteral("号码最多可以不符合几个选中的条件"));
  tolerance_->setRange(0, 0);
  connect(tolerance_, &QSpinBox::valueChanged, this, [this](int k) { model_.set_tolerance(k); });

  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("当前条件"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(2);
  row->addWidget(command_button(open_, this));
  row->addWidget(command_button(save_, this));
  row->addWidget(recent_button_);
  row->addSpacing(6);
  row->addWidget(tolerance_label);
  row->addWidget(tolerance_);
  row->addWidget(command_button(screening, this));
  row->addSpacing(6);
  row->addWidget(count_, 1);

  if (window) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
  }
  refresh(~0u);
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
  }
  count_->setText(q(results::live_count_text(state)));
}

bool SchemeBar::open_scheme(const QString& path) {
  auto state = scheme::load_scheme_file(path.toStdString());
  if (!state) {
    // A file that cannot be read says why in Chinese; one that is not a
    // scheme quotes the loader's reason, which names the key or line.
    const Error& e = state.error();
    const QString why = e.code == ErrorCode::input
                            ? QStringLiteral("这不是可用的方案文件（%1）。").arg(q(e.message))
                            : failure_text(e);
    dialogs_.warn(QStringLiteral("打开方案"),
                  QStringLiteral("无法打开方案文件“%1”，面板没有改变。\n%2").arg(path, why));
    return false;
  }
  model_.open_state(state.value());
  remember(path);
  return true;
}

void SchemeBar::open_with_dialog() {
  if (auto path = dialogs_.ask_scheme_open_path()) open_scheme(*path);
}

void SchemeBar::save_with_dialog() {
  const auto path = dialogs_.ask_scheme_save_path();
  if (!path || !may_replace(dialogs_, QStringLiteral("保存方案"), *path)) return;
  save_scheme(*path);
}

bool SchemeBar::save_scheme(const QString& path) {
  if (before_read_) before_read_();
  const std::string text = scheme::save_scheme(model_.state());
  // Written beside and renamed over only after a successful flush: a full
  // disk or a read-only folder leaves an old scheme exactly as it was.
  if (auto written = write_file_atomically(std::filesystem::path(path.toStdString()), text); !written) {
    dialogs_.warn(QStringLiteral("保存方案"), QStringLiteral("无法保存方案文件“%1”：%2。")
                                                  .arg(path, storage_reason(written.error())));
    return false;
  }
  remember(path);
  return true;
}

void SchemeBar::show_screening() {
  if (before_read_) before_read_();
  const engine::Screening s = engine::screen_conditions(model_.state());
  dialogs_.inform(QStringLiteral("单条件淘汰"), q(scheme::explain_text(s)).trimmed());
}

void SchemeBar::remember(const QString& path) {
  recent_ = with_recent(recent_, QFileInfo(path).absoluteFilePath());
  if (!recent_file_.isEmpty()) write_recent_schemes(recent_file_, recent_);
  fill_recent_menu();
}

void SchemeBar::fill_recent_menu() {
  recent_menu_->clear();
  for (const QString& path : std::as_const(recent_)) {
    QAction* a = recent_menu_->addAction(path);
    connect(a, &QAction::triggered, this, [this, path] { open_scheme(path); });
  }
  recent_button_->setEnabled(!recent_.isEmpty());
}

bool SchemeBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* e = static_cast<QDragEnterEvent*>(event);
    if (!dropped_file(e->mimeData()).isEmpty()) {
      e->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    auto* e = static_cast<QDropEvent*>(event);
    const QString path = dropped_file(e->mimeData());
    if (!path.isEmpty()) {
      e->acceptProposedAction();
      open_scheme(path);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace numsieve::shell
