#include "shell/conditions/condition_buttons.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QPixmapCache>
#include <QSignalBlocker>

#include "shell/common/pictures.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

QColor to_qcolor(panel::Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

QString accessible_condition_name(int tag) {
  if (const panel::SelectAll* sa = panel::select_all_by_tag(tag)) {
    const panel::ConditionGroup* g = panel::group_of_tag(sa->first);
    return (g ? to_q(g->name) + QLatin1Char(' ') : QString()) + QStringLiteral("全选");
  }
  const panel::ConditionGroup* g = panel::group_of_tag(tag);
  const QString caption = to_q(panel::caption_of_tag(tag));
  return g ? to_q(g->name) + QLatin1Char(' ') + caption : caption;
}

namespace {

// An assistive technology's "toggle" action flips a checkable button without
// clicking it. The button's state is the model's: put it back and pass the
// action on as the click it stands for.
void forward_toggles(QAbstractButton* b, const bool& shown) {
  QObject::connect(b, &QAbstractButton::toggled, b, [b, &shown](bool on) {
    if (on == shown) return;  // the model's own state being shown
    {
      const QSignalBlocker block(b);
      b->setChecked(shown);
    }
    emit b->clicked(on);
  });
}

// The row's first button is its stop in the Tab cycle until another one
// takes the focus.
void make_row_stop(QAbstractButton* b) {
  for (auto* other : b->parentWidget()->findChildren<ConditionButtonWidget*>(
           QString(), Qt::FindDirectChildrenOnly))
    if (other != b) other->setFocusPolicy(Qt::ClickFocus);
  b->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace

ConditionButtonWidget::ConditionButtonWidget(int tag, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), tag_(tag) {
  setText(caption);
  setObjectName(QStringLiteral("cond_%1").arg(tag));
  setCheckable(true);
  setAccessibleName(accessible_condition_name(tag));
  // The first button of a row is its Tab stop; the others are reached by the
  // arrow keys (or a click, which does not move the keyboard focus).
  const bool first_of_row =
      parent == nullptr ||
      parent->findChildren<ConditionButtonWidget*>(QString(), Qt::FindDirectChildrenOnly).size() ==
          1;
  setFocusPolicy(first_of_row ? Qt::StrongFocus : Qt::ClickFocus);
  forward_toggles(this, checked_);
  background_ = to_qcolor(panel::kUncheckedBackground);
  text_ = to_qcolor(panel::kUncheckedText);
}

void ConditionButtonWidget::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  if (parentWidget()) make_row_stop(this);
}

void ConditionButtonWidget::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: step = 1; break;
    default: QAbstractButton::keyPressEvent(event); return;
  }
  // The neighbour in the row's display order.
  const auto row =
      parentWidget()->findChildren<ConditionButtonWidget*>(QString(), Qt::FindDirectChildrenOnly);
  const auto at = row.indexOf(this);
  const auto next = at + step;
  if (at >= 0 && next >= 0 && next < row.size()) row[next]->setFocus(Qt::OtherFocusReason);
  event->accept();
}

void ConditionButtonWidget::show_state(bool checked, panel::ColourPair colours) {
  const QColor bg = to_qcolor(colours.background);
  const QColor fg = to_qcolor(colours.text);
  if (checked == checked_ && bg == background_ && fg == text_) return;
  checked_ = checked;
  setChecked(checked);  // what screen readers read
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
  if (hasFocus()) {
    // The keyboard's place, visible on every colour.
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }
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
  setCheckable(true);
  setAccessibleName(accessible_condition_name(tag));
  setFocusPolicy(Qt::StrongFocus);
  forward_toggles(this, checked_);
}

void SelectAllBall::show_state(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  setChecked(checked);
  update();
}

void SelectAllBall::show_check_colours(panel::ColourPair colours) {
  if (check_colours_ && check_colours_->background == colours.background &&
      check_colours_->text == colours.text)
    return;
  check_colours_ = colours;
  const bool include =
      colours.background == panel::colours_of(panel::ButtonColours::standard).background;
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
  if (hasFocus()) {
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace numsieve::shell
