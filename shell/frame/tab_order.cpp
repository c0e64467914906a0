#include "shell/frame/tab_order.h"

#include <QWidget>
#include <set>

namespace numsieve::shell {
namespace {

// A widget whose focus goes to one of its own children (a spin box to its
// text field, a tab widget to its tab bar): Qt moves it in the Tab order
// together with everything inside it.
bool is_compound(const QWidget* w) { return w->focusProxy() && w->isAncestorOf(w->focusProxy()); }

// Inside a compound widget between `w` and `part` (both included).
bool inside_compound(const QWidget* w, const QWidget* part) {
  if (w == part) return false;
  for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
    if (is_compound(a)) return true;
    if (a == part) break;
  }
  return false;
}

// `part` and its widgets that take the focus, in their present order.
void collect(QWidget* part, std::set<QWidget*>& seen, std::vector<QWidget*>& order) {
  QWidget* w = part;
  do {
    if ((w == part || part->isAncestorOf(w)) && w->focusPolicy() != Qt::NoFocus &&
        !inside_compound(w, part) && seen.insert(w).second)
      order.push_back(w);
    w = w->nextInFocusChain();
  } while (w != part);
}

}  // namespace

void chain_tab_order(const std::vector<QWidget*>& parts) {
  std::set<QWidget*> seen;
  std::vector<QWidget*> order;
  for (QWidget* part : parts) collect(part, seen, order);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace numsieve::shell
