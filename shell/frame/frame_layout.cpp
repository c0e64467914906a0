#include "shell/frame/frame_layout.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace numsieve::shell {
namespace {

void set_width(QWidget* w, int width) {
  if (w) w->resize(std::max(width, 0), w->height());
}
void set_height(QWidget* w, int height) {
  if (w) w->resize(w->width(), std::max(height, 0));
}

// How far below the top of `ancestor` the content of `w`'s parent starts
// (a page of a tab control starts below its tab row).
int parent_offset(const QWidget* w, const QWidget* ancestor) {
  const QWidget* parent = w ? w->parentWidget() : nullptr;
  if (!parent || !ancestor || parent == ancestor || !ancestor->isAncestorOf(parent)) return 0;
  return parent->mapTo(ancestor, QPoint()).y();
}

void layout_info_page(const FrameControls& c, int pages_width, int pages_height) {
  QTabWidget* tab = c.recommendation_tab;
  if (!tab) return;
  // The page's own height: the result pages less their tab row.
  const int page_height = pages_height - parent_offset(tab, c.result_pages);
  tab->resize(std::max(pages_width - 3, 0), std::max(page_height - tab->y() - 3, 0));
  set_width(c.notice_label, tab->width() - 3);
  // 9 pixels below the tab row of the recommendation tab.
  const int below_tabs = tab->tabBar()->height() + 9;
  for (QWidget* box : c.announcement_boxes) {
    if (!box) continue;
    box->move(box->x(), std::max(below_tabs - parent_offset(box, tab), 0));
    set_width(box, tab->width() - box->x() - 7);
  }
  for (int i = 0; i < 2; ++i) {
    QWidget* box = c.recommendation_boxes[i];
    if (!box) continue;
    const int inner_height = tab->height() - parent_offset(box, tab);
    box->resize(std::max(tab->width() - box->x() - 7, 0), std::max(inner_height - box->y() - 7, 0));
    set_width(c.recommendation_dates[i], box->width());
  }
}

void layout_showcase_page(const FrameControls& c, int pages_width, int pages_height) {
  QWidget* bar = c.progress_bar;
  if (!bar) return;
  const int page_height = pages_height - parent_offset(bar, c.result_pages);
  bar->setGeometry(bar->x(), page_height - bar->height() - 6, std::max(pages_width - 134, 0),
                   bar->height());
  QWidget* label = c.progress_label;
  if (label)
    label->setGeometry(bar->x(), bar->y() - label->height() - 4, std::max(pages_width - 6, 0),
                       label->height());
  const int label_top = label ? label->y() : bar->y();
  const int label_height = label ? label->height() : 0;
  if (c.cancel_button) c.cancel_button->move(bar->width() + 28, label_top + label_height - 10);
  for (QWidget* b : c.download_buttons)
    if (b) b->move(b->x(), label_top - b->height() - 6);
  if (c.product_list) c.product_list->move(1, 176);
}

}  // namespace

void layout_main_window(const FrameControls& c, QSize size) {
  const int w = size.width();
  const int h = size.height();
  // 1. title strip
  set_width(c.title_strip, w);
  // 2. side strips reach the bottom
  if (c.right_strip) set_height(c.right_strip, h - c.right_strip->y());
  if (c.left_strip) set_height(c.left_strip, h - c.left_strip->y());
  // 3. bottom strip
  int bottom_top = h - frame::kBottomStrip.height();
  int bottom_height = frame::kBottomStrip.height();
  if (c.bottom_strip) {
    bottom_height = c.bottom_strip->height();
    bottom_top = h - bottom_height;
    c.bottom_strip->setGeometry(c.bottom_strip->x(), bottom_top, std::max(w - 13, 0),
                                bottom_height);
  }
  // 4. right strip
  int right_left = w - frame::kRightStrip.width();
  if (c.right_strip) {
    right_left = w - c.right_strip->width();
    c.right_strip->move(right_left, c.right_strip->y());
  }
  // 5. scroll bar
  if (c.scroll_bar) {
    set_height(c.scroll_bar, bottom_top - c.scroll_bar->y());
    c.scroll_bar->setMaximum(scroll_maximum(bottom_top));
  }
  // 6. condition frame and 金选 panel
  set_width(c.condition_frame, frame::kBankerRowWidth);
  set_width(c.gold_panel, frame::kBankerRowWidth);
  // 7. result pages
  int pages_width = 0;
  int pages_height = 0;
  if (c.result_pages) {
    pages_height = std::max(h - c.result_pages->y() - bottom_height - 5, 0);
    pages_width = std::max(right_left - c.result_pages->x() - 3, 0);
    c.result_pages->resize(pages_width, pages_height);
  }
  // 8. result box, busy pictures, result header
  if (c.result_box) {
    QWidget* box = c.result_box;
    // The box's top as the tab control sees it (below its tab row).
    const int top = c.result_pages ? box->mapTo(c.result_pages, QPoint()).y() : box->y();
    box->resize(std::max(pages_width - 3, 0), std::max(pages_height - top, 0));
    if (c.busy_picture) c.busy_picture->setGeometry(box->geometry());
    if (c.busy_strip)
      c.busy_strip->setGeometry(box->x(), box->y() + box->height() - c.busy_strip->height(),
                                box->width(), c.busy_strip->height());
    set_width(c.result_header, box->width());
  }
  // 9. window buttons
  if (c.window_buttons)
    c.window_buttons->move(w - c.window_buttons->width() - frame::kWindowButtonsRightGap,
                           c.window_buttons->y());
  // The 方案 bar reaches from its left end to the window buttons.
  if (c.scheme_bar && c.window_buttons)
    c.scheme_bar->resize(std::max(c.window_buttons->x() - 6 - c.scheme_bar->x(), 0),
                         c.scheme_bar->height());
  // 10. 今日信息
  layout_info_page(c, pages_width, pages_height);
  // 11. the resolution check box: placed by the result header with its
  // radios, so that neither covers the other at any width.
  // 12. 产品展区
  layout_showcase_page(c, pages_width, pages_height);
}

}  // namespace numsieve::shell
