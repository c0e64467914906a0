/*
 * Draws the window's own control buttons and carries out their clicks. Minimise and maximise act
 * on the top-level window directly, while close only emits close_requested and leaves the decision
 * to the receiver. The maximise button does not change its picture when clicked; that happens when
 * show_window_state is called with the new state.
 */
#include "shell/frame/window_buttons.h"

#include <QAbstractButton>
#include <QPainter>

#include "shell/frame/frame_pictures.h"

namespace numsieve::shell {
namespace {

class PictureButton final : public QAbstractButton {
 public:
  PictureButton(WindowGlyph glyph, const QString& tip, QWidget* parent)
      : QAbstractButton(parent), glyph_(glyph) {
    set_tip(tip);
    // Makes Qt repaint when the mouse enters or leaves; without it the underMouse() highlight
    // could lag behind.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
  }
  void set_glyph(WindowGlyph g) {
    glyph_ = g;
    update();
  }
  // The words a mouse user reads in the tool tip are the button's name for
  // screen readers.
  void set_tip(const QString& tip) {
    setToolTip(tip);
    setAccessibleName(tip);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Keyboard focus highlights the button just as the mouse does, so a user who tabs to it can
    // see where they are.
    p.drawPixmap(0, 0,
                 window_button_picture(glyph_, size(), underMouse() || isDown() || hasFocus()));
  }

 private:
  WindowGlyph glyph_;
};

}  // namespace

WindowButtons::WindowButtons(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("控制按钮框"));
  min_ = new PictureButton(WindowGlyph::minimise, QStringLiteral("最小化"), this);
  min_->setObjectName(QStringLiteral("minimise"));
  min_->setGeometry(0, 0, 27, 24);
  max_ = new PictureButton(WindowGlyph::maximise, QStringLiteral("最大化"), this);
  max_->setObjectName(QStringLiteral("maximise"));
  max_->setGeometry(27, 0, 27, 24);
  close_ = new PictureButton(WindowGlyph::close, QStringLiteral("关闭"), this);
  close_->setObjectName(QStringLiteral("close"));
  close_->setGeometry(54, 0, 40, 24);

  connect(min_, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
  // The window is asked for its state at the click, so the same button both maximises and
  // restores.
  connect(max_, &QAbstractButton::clicked, this, [this] {
    QWidget* w = window();
    if (w->isMaximized())
      w->showNormal();
    else
      w->showMaximized();
  });
  connect(close_, &QAbstractButton::clicked, this, &WindowButtons::close_requested);
}

void WindowButtons::show_window_state(Qt::WindowStates state) {
  // The cast holds because the constructor makes max_ as a PictureButton.
  auto* b = static_cast<PictureButton*>(max_);
  const bool maximised = state & Qt::WindowMaximized;
  b->set_glyph(maximised ? WindowGlyph::restore : WindowGlyph::maximise);
  b->set_tip(maximised ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

}  // namespace numsieve::shell
