/*
 * Gives a dialog a title row of its own where no window manager decorates it. The row is inserted
 * at the top of the dialog's box layout and filters the dialog's events to keep its label equal to
 * the window title. Left-button drags on it move the dialog, and its button closes the dialog
 * through reject, as Esc does.
 */
#include "shell/common/own_title_row.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "shell/common/window_platform.h"

namespace numsieve::shell {
namespace {

// Follows the window's title, and moves the window while the row is dragged.
class TitleRow final : public QWidget {
 public:
  explicit TitleRow(QDialog& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("own_title_row"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    setPalette(pal);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(6, 2, 2, 2);
    title_ = new QLabel(window.windowTitle(), this);
    title_->setObjectName(QStringLiteral("own_title"));
    // Plain text, so that a title with markup in it is shown literally.
    title_->setTextFormat(Qt::PlainText);
    QFont f = title_->font();
    f.setBold(true);
    title_->setFont(f);
    h->addWidget(title_, 1);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("own_close"));
    close_->setText(QStringLiteral("×"));
    close_->setAccessibleName(QStringLiteral("关闭"));
    close_->setToolTip(QStringLiteral("关闭（Esc）"));
    close_->setAutoRaise(true);
    h->addWidget(close_);
    QObject::connect(close_, &QToolButton::clicked, &window, &QDialog::reject);
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::WindowTitleChange)
      title_->setText(window_.windowTitle());
    return QWidget::eventFilter(watched, event);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    // The pointer's offset from the frame's corner, kept for the whole drag. A press at (130, 60)
    // on a window at (100, 50) gives (30, 10); moving the pointer to (200, 90) then puts the
    // window at (170, 80).
    grab_ = e->globalPosition().toPoint() - window_.frameGeometry().topLeft();
    dragging_ = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragging_) window_.move(e->globalPosition().toPoint() - grab_);
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  QDialog& window_;
  QLabel* title_;
  QToolButton* close_;
  QPoint grab_;
  bool dragging_ = false;
};

}  // namespace

QWidget* add_own_title_row(QDialog& window) {
  if (window_manager_decorates()) return nullptr;
  // The row needs a box layout to be first in; with another layout, or none, nothing is added.
  auto* box = qobject_cast<QBoxLayout*>(window.layout());
  if (!box) return nullptr;
  // No frame of the platform's either way: the row is the window's top.
  auto* row = new TitleRow(window);
  box->insertWidget(0, row);
  return row;
}

}  // namespace numsieve::shell
