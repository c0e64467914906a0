/*
 * Shows one wrapped line of text beside a button that asks for the rows to be shown or hidden. The
 * strip changes nothing itself: the button emits rows_wanted(), and the owner answers by calling
 * show_line() with the new text and state.
 */
#include "shell/conditions/covered_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "panel/covered_conditions.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

CoveredStrip::CoveredStrip(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("covered_strip"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 244, 200));  // a note, not a row
  setPalette(pal);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(4, 2, 4, 2);
  h->setSpacing(6);
  line_ = new QLabel(this);
  line_->setObjectName(QStringLiteral("covered_line"));
  line_->setTextFormat(Qt::PlainText);
  line_->setWordWrap(true);
  h->addWidget(line_, 1);
  button_ = new QPushButton(this);
  button_->setObjectName(QStringLiteral("covered_button"));
  h->addWidget(button_, 0, Qt::AlignVCenter);
  // Reads rows_shown_ at the moment of the click, so the request is the opposite of what
  // show_line() was last told.
  connect(button_, &QPushButton::clicked, this, [this] { emit rows_wanted(!rows_shown_); });
}

void CoveredStrip::show_line(const QString& line, bool rows_shown) {
  rows_shown_ = rows_shown;
  line_->setText(line);
  button_->setText(to_q(rows_shown ? panel::kBackToPageCaption : panel::kShowCoveredCaption));
  // A screen reader hears the line with the button.
  button_->setAccessibleDescription(line_->text());
}

// Repeats the layout's sums by hand, and has to follow any change to margins or spacing; the extra
// 2 is the one-pixel box line on both sides. At width 477 with a button 80 wide the text gets 477
// - 4 - 4 - 6 - 80 - 2 = 381.
int CoveredStrip::height_for(int width) const {
  const QMargins m = layout()->contentsMargins();
  const int text_width =
      width - m.left() - m.right() - layout()->spacing() - button_->sizeHint().width() - 2;
  const int text = line_->heightForWidth(std::max(text_width, 20));
  return std::max(text, button_->sizeHint().height()) + m.top() + m.bottom() + 2;
}

}  // namespace numsieve::shell
