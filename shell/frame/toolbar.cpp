/*
 * Builds the toolbar of picture buttons and the caption strip beneath them. The constructor makes
 * one action and one tool button per table entry, then a single label whose text the paint code
 * splits again, so that each caption sits under its own button. Button table, left edges, captions
 * and member actions are matched by position alone, so a change of order has to be made in all of
 * them.
 */
#include "shell/frame/toolbar.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>

#include "shell/frame/frame_layout.h"
#include "shell/frame/frame_pictures.h"

namespace numsieve::shell {
namespace {

// Origin of the toolbar inside the title strip. The frame constants are in title strip
// coordinates, so child positions subtract kLeft and kTop.
constexpr int kLeft = frame::kToolButtonLefts[0];
constexpr int kTop = frame::kToolButtonTop;

// The caption strip: one label with the six captions in one text; each
// caption is drawn centred under its button, whatever the font's spaces.
class CaptionStrip final : public QLabel {
 public:
  CaptionStrip(const QString& text, QWidget* parent) : QLabel(text, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Captions hold two spaces between their own characters and at least three between each other,
    // so "选  号      保  存" splits into "选  号" and "保  存".
    const QStringList words =
        text().split(QRegularExpression(QStringLiteral(" {3,}")), Qt::SkipEmptyParts);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    for (int i = 0; i < words.size() && i < 6; ++i) {
      // Middle of the button, moved from title strip coordinates into those of this label.
      const int centre =
          frame::kToolButtonLefts[i] + frame::kToolButtonSize / 2 - frame::kToolCaptions.x();
      p.drawText(QRect(centre - 40, 0, 80, height()), Qt::AlignCenter, words[i]);
    }
  }
};

// Qt's common style takes the Active picture for an enabled auto-raise button under the mouse,
// which is why the constructor sets auto-raise.
QIcon tool_icon(ToolGlyph g) {
  QIcon icon;
  icon.addPixmap(tool_button_picture(g, false), QIcon::Normal);
  icon.addPixmap(tool_button_picture(g, true), QIcon::Active);
  return icon;
}

}  // namespace

QString Toolbar::caption_text() {
  return QStringLiteral("选  号      保  存       暂  存     重  置      视频教程      退  出");
}

Toolbar::Toolbar(QWidget* title_strip) : QWidget(title_strip) {
  setObjectName(QStringLiteral("toolbar"));
  const QRect caps = frame::kToolCaptions;
  // QRect::right() and bottom() name the last pixel inside, hence the + 1 to get the full extent.
  setGeometry(kLeft, kTop, caps.right() + 1 - kLeft, caps.bottom() + 1 - kTop);

  struct ButtonDef {
    const char* name;
    const char* tip;
    ToolGlyph glyph;
  };
  const ButtonDef buttons[6] = {{"选号结果", "选号", ToolGlyph::run},
                                {"保存", "保存结果", ToolGlyph::save},
                                {"暂存结果", "暂存结果", ToolGlyph::keep_aside},
                                {"重置", "重置条件", ToolGlyph::reset},
                                {"今日视频", "视频教程", ToolGlyph::tutorial},
                                {"退出1", "退出", ToolGlyph::exit}};
  QAction* actions[6] = {};
  for (int i = 0; i < 6; ++i) {
    auto* a = new QAction(tool_icon(buttons[i].glyph), QString::fromUtf8(buttons[i].tip), this);
    a->setObjectName(QString::fromUtf8(buttons[i].name));
    auto* b = new QToolButton(this);
    b->setObjectName(a->objectName());
    // Gives the button the action's icon and tip, and makes a click trigger the action.
    b->setDefaultAction(a);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(frame::kToolButtonSize, frame::kToolButtonSize));
    b->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    b->setGeometry(frame::kToolButtonLefts[i] - kLeft, 0, frame::kToolButtonSize,
                   frame::kToolButtonSize);
    actions[i] = a;
  }
  run_ = actions[0];
  save_ = actions[1];
  keep_ = actions[2];
  reset_ = actions[3];
  tutorial_ = actions[4];
  exit_ = actions[5];

  captions_ = new CaptionStrip(caption_text(), this);
  captions_->setObjectName(QStringLiteral("toolbar_captions"));
  // The two extra pixels of height lower the vertically centred text by one pixel.
  captions_->setGeometry(caps.x() - kLeft, caps.y() - kTop, caps.width(), caps.height() + 2);
  QFont f = captions_->font();
  f.setPixelSize(12);
  captions_->setFont(f);
  QPalette pal = captions_->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  captions_->setPalette(pal);
}

// Returns nullptr for an action that no button here carries.
QToolButton* Toolbar::button_for(QAction* action) const {
  for (QToolButton* b : findChildren<QToolButton*>())
    if (b->defaultAction() == action) return b;
  return nullptr;
}

}  // namespace numsieve::shell
