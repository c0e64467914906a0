#include "shell/conditions/condition_buttons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmapCache>

#include "shell/common/pictures.h"

namespace numsieve::shell {

QColor to_qcolor(panel::Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

ConditionButtonWidget::ConditionButtonWidget(int tag, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), tag_(tag) {
  setText(caption);
  setObjectName(QStringLiteral("cond_%1").arg(tag));
  setFocusPolicy(Qt::NoFocus);
  background_ = to_qcolor(panel::kUncheckedBackground);
  text_ = to_qcolor(panel::kUncheckedText);
}

void ConditionButtonWidget::show_state(bool checked, panel::SchemeColours colours) {
  const QColor bg = to_qcolor(colours.background);
  const QColor fg = to_qcolor(colours.text);
  if (checked == checked_ && bg == background_ && fg == text_) return;
  checked_ = checked;
  background_ = bg;
  text_ = fg;
  update();
}

QSize ConditionButtonWidget::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(text()) + 8, fm.height() + 4};
}

void ConditionButtonWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor bg = background_;
  QColor fg = text_;
  if (!isEnabled()) {
    // A disabled row keeps its values; it only looks faded.
    bg = bg.lighter(115);
    fg = QColor(128, 128, 128);
  }
  if (isDown()) bg = bg.darker(115);
  p.fillRect(rect(), bg);
  p.setPen(checked_ ? QColor(40, 40, 40) : QColor(120, 160, 200));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(fg);
  p.drawText(rect(), Qt::AlignCenter, text());
}

namespace {

// The two balls are the same for every select-all button: drawn once.
QPixmap shared_ball(bool checked) {
  const QString key = checked ? QStringLiteral("numsieve/select-all-dark")
                              : QStringLiteral("numsieve/select-all-light");
  QPixmap ball;
  if (!QPixmapCache::find(key, &ball)) {
    ball = select_all_ball(checked, 16);
    QPixmapCache::insert(key, ball);
  }
  return ball;
}

}  // namespace

SelectAllBall::SelectAllBall(int tag, QWidget* parent)
    : QAbstractButton(parent), tag_(tag), light_(shared_ball(false)), dark_(shared_ball(true)) {
  setText(QStringLiteral("全选"));
  setToolTip(QStringLiteral("全选"));
  setObjectName(QStringLiteral("selectall_%1").arg(tag));
  setFocusPolicy(Qt::NoFocus);
}

void SelectAllBall::show_state(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  update();
}

void SelectAllBall::show_check_colours(panel::SchemeColours colours) {
  if (check_colours_ && check_colours_->background == colours.background &&
      check_colours_->text == colours.text)
    return;
  check_colours_ = colours;
  const bool include =
      colours.background == panel::scheme_colours(panel::Scheme::standard).background;
  setToolTip(include ? QStringLiteral("全选（包含）") : QStringLiteral("全选（排除）"));
  update();
}

std::optional<QColor> SelectAllBall::caption_background() const {
  if (!checked_ || !check_colours_) return std::nullopt;
  return to_qcolor(check_colours_->background);
}

QSize SelectAllBall::sizeHint() const { return {44, 18}; }

void SelectAllBall::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int d = qMin(height(), 16);
  const QPixmap& ball = checked_ ? dark_ : light_;
  p.drawPixmap(QRect(0, (height() - d) / 2, d, d), ball);
  const QRect caption(d + 2, 0, width() - d - 2, height());
  QColor fg = isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128);
  if (const auto bg = caption_background(); bg && isEnabled()) {
    const QRect behind = QFontMetrics(font())
                             .boundingRect(caption, Qt::AlignVCenter | Qt::AlignLeft, text())
                             .adjusted(-1, 0, 1, 0);
    p.fillRect(behind, *bg);
    fg = to_qcolor(check_colours_->text);
  }
  p.setPen(fg);
  p.drawText(caption, Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace numsieve::shell
