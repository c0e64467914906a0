/*
 * Arranges items from left to right at their size hints and wraps them onto further lines. flow()
 * serves both setGeometry, which places the items, and heightForWidth, which only measures, so the
 * height reported matches the lines made. A widget in kept_ ties its item to the next one, a
 * grouping that minimumSize and flow both apply. The layout owns its items and deletes them when
 * it is destroyed.
 */
#include "shell/common/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace numsieve::shell {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

void FlowLayout::keep_with_next(QWidget* first) { kept_.append(first); }

int FlowLayout::heightForWidth(int width) const { return flow(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  // As wide as the widest group that must stay on one line.
  QSize size;
  int group = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    group += item->sizeHint().width();
    // With spacing 6, a kept label 40 wide and a box 80 wide count as 40 + 6 + 80 = 126.
    if (!kept_.contains(item->widget())) {
      size.setWidth(std::max(size.width(), group));
      group = 0;
    } else {
      group += spacing_;
    }
    size.setHeight(std::max(size.height(), item->sizeHint().height()));
  }
  size.setWidth(std::max(size.width(), group));
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // Everything on one line.
  int width = 0, height = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width() + (width > 0 ? spacing_ : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  flow(rect, true);
}

int FlowLayout::flow(const QRect& rect, bool place) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x(), y = area.y(), line_height = 0;
  // Groups of items that stay together: a label and what it names.
  QList<QList<QLayoutItem*>> groups;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    if (groups.isEmpty() || !kept_.contains(groups.last().last()->widget()))
      groups.append({item});
    else
      groups.last().append(item);
  }
  for (const QList<QLayoutItem*>& group : groups) {
    int width = 0, height = 0;
    for (QLayoutItem* item : group) {
      width += item->sizeHint().width() + (width > 0 ? spacing_ : 0);
      height = std::max(height, item->sizeHint().height());
    }
    // QRect::right() is x + width - 1, so the + 1 gives the true edge. A group too wide for the
    // area stays where it is when it begins a line; moving it down would leave an empty line
    // above.
    if (x > area.x() && x + width > area.right() + 1) {  // onto the next line
      x = area.x();
      y += line_height + spacing_;
      line_height = 0;
    }
    for (QLayoutItem* item : group) {
      const QSize hint = item->sizeHint();
      // Items are centred on the height of their own group, not on that of the whole line.
      if (place) item->setGeometry(QRect(QPoint(x, y + (height - hint.height()) / 2), hint));
      x += hint.width() + spacing_;
    }
    line_height = std::max(line_height, height);
  }
  return y + line_height - rect.y() + m.bottom();
}

}  // namespace numsieve::shell
