/*
 * Turns the catalogue's groups of one place into child widgets with computed positions, and
 * connects them to the panel model. The constructor walks the groups in panel order and
 * build_group() makes each row, filing its widgets in maps by tag, name or label for the lookups
 * and the show methods. A user's click goes to the model and leaves the button's look alone; the
 * look changes when the owner calls show_buttons(), show_select_alls() or show_include_boxes().
 * The widgets belong to the container through Qt's parent chain, and the maps only point at them.
 */
#include "shell/conditions/condition_rows.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "panel/explanations.h"
#include "shell/common/button_changes.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/condition_buttons.h"

namespace numsieve::shell {
namespace {

constexpr int kGap = 2;  // between two buttons
constexpr int kBallWidth = 46;
constexpr int kIncludeWidth = 50;

// Which 包含 box a row carries, by its first tag.
std::optional<panel::IncludeBox> include_box_of(const panel::ConditionGroup& g) {
  return g.include_box;
}

}  // namespace

ConditionRows::ConditionRows(QWidget* container, panel::Place place, panel::PanelModel& model,
                             RowGeometry geometry)
    : QObject(container), model_(model), geo_(geometry) {
  // Several small groups may share one row (same offset): each continues to
  // the right of the one before.
  std::map<int, int> row_end;  // offset -> x where the row's content ends
  for (const panel::ConditionGroup* g : panel::panel_order()) {
    if (g->place != place) continue;
    auto it = row_end.find(g->offset);
    // The first group at an offset starts at 0, which also tells build_group() to keep the label
    // column free. A later one starts 10 pixels past the end of the last: after an end of 200 it
    // starts at 210.
    const int start = it == row_end.end() ? 0 : it->second + 10;
    int end = 0;
    build_group(container, *g, start, &end);
    row_end[g->offset] = end;
  }
}

QWidget* ConditionRows::caption(panel::GroupId group) const {
  // The map is keyed by label for eventFilter(), so finding one by group is a linear search. The
  // keys are QLabels entered by build_group(), which is what makes the downcast valid.
  for (const auto& [label, id] : captions_)
    if (id == group) return static_cast<QWidget*>(label);
  return nullptr;
}

bool ConditionRows::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto it = captions_.find(watched);
    if (it != captions_.end() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      emit caption_clicked(it->second);
      // The press is consumed here; other buttons and other events take the normal path.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void ConditionRows::build_group(QWidget* container, const panel::ConditionGroup& g, int start_x,
                                int* end_x) {
  auto* row = new QWidget(container);
  row->setObjectName(QStringLiteral("row_") + to_q(g.name));
  // The key is a string_view, so the text behind g.name must live as long as this object.
  rows_[g.name] = row;

  const QFontMetrics fm(container->font());
  int x = 0;
  const QString label = to_q(g.label);
  // The label takes clicks for 容错组: one click puts the group into the
  // set being edited or takes it out.
  // What the row means, for the pointer over any of it and for a screen reader.
  const QString meaning = to_q(panel::group_explanation(g.id));
  row->setToolTip(meaning);
  // Entering the label in captions_ is what lets eventFilter() recognise it; the filter alone
  // would see the press and let it through.
  const auto caption = [&](QLabel* l) {
    l->setObjectName(QStringLiteral("caption_") + to_q(g.name));
    l->setToolTip(to_q(g.name) + QStringLiteral("：") + meaning);
    l->setAccessibleDescription(meaning);
    l->installEventFilter(this);
    captions_[l] = g.id;
  };
  if (start_x == 0) {
    if (!label.isEmpty()) {
      auto* l = new QLabel(label, row);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setGeometry(0, geo_.top_margin, geo_.label_width, geo_.button_height);
      caption(l);
    }
    // Set even when the label is empty, so that the first buttons of all such rows stand in one
    // column. A group further right has no label column: its buttons follow its own label, or
    // start at 0 without one.
    x = geo_.first_x;
  } else if (!label.isEmpty()) {
    auto* l = new QLabel(label, row);
    const int w = fm.horizontalAdvance(label) + 6;
    l->setGeometry(0, geo_.top_margin, w, geo_.button_height);
    caption(l);
    x = w;
  }

  // One width for the whole group keeps its lines in columns.
  int width = 24;
  int text_width = 0;
  for (int t = g.first; t <= g.last; ++t)
    text_width = std::max(text_width, fm.horizontalAdvance(to_q(panel::caption_of_tag(t))));
  width = std::max(width, text_width + 8);
  // The longest line must end before the select-all ball and the 包含 box:
  // narrower buttons, and a smaller font where the captions need it.
  int room = geo_.right_edge - start_x - x - 2;
  if (g.select_all != 0) room -= kBallWidth;
  if (include_box_of(g)) room -= kIncludeWidth + 4;
  int longest = 0;
  for (int n : g.lines) longest = std::max(longest, n);
  QFont small = container->font();
  bool cramped = false;
  // Example: 20 buttons of width 24 in a room of 359 need 20 * 26 = 520, so the width becomes 359
  // / 20 - 2 = 15. Captions 16 wide need 18, so a 12 pixel font shrinks to 12 * 15 / 18 = 10. The
  // floors of 12 for the width and 9 for the font win over the room, so a very long line can still
  // run past it. Testing `longest` first also keeps the division from zero.
  if (longest > 0 && longest * (width + kGap) > room) {
    width = std::max(12, room / longest - kGap);
    if (text_width + 2 > width) {
      cramped = true;
      small.setPixelSize(std::max(9, QFontInfo(small).pixelSize() * width / (text_width + 2)));
    }
  }

  // Runs on across the lines: with lines of 10 and 8 the second starts at display_order[10]. The
  // buttons must be created in display order, because the arrow keys follow the order of the row's
  // children and the first child made is the row's Tab stop.
  std::size_t k = 0;
  int widest = x;
  for (std::size_t line = 0; line < g.lines.size(); ++line) {
    int bx = x;
    for (int i = 0; i < g.lines[line] && k < g.display_order.size(); ++i, ++k) {
      const int tag = g.display_order[k];
      auto* b = new ConditionButtonWidget(tag, to_q(panel::caption_of_tag(tag)), row);
      if (cramped) b->setFont(small);
      b->setGeometry(bx, geo_.top_margin + static_cast<int>(line) * geo_.line_pitch, width,
                     geo_.button_height);
      connect(b, &QAbstractButton::clicked, this, [this, tag] { model_.press_condition(tag); });
      buttons_[tag] = b;
      bx += width + kGap;
    }
    widest = std::max(widest, bx);
  }

  int row_width = widest;
  if (g.select_all != 0) {
    auto* ball = new SelectAllBall(g.select_all, row);
    // Positions are relative to the row, hence the subtraction of start_x: the ball ends at
    // right_edge of the container wherever its group starts.
    ball->setGeometry(geo_.right_edge - start_x - kBallWidth, geo_.top_margin, kBallWidth,
                      geo_.button_height);
    const int sa = g.select_all;
    connect(ball, &QAbstractButton::clicked, this, [this, sa] { model_.click_select_all(sa); });
    select_alls_[sa] = ball;
    row_width = geo_.right_edge - start_x;
  }
  if (auto box = include_box_of(g)) {
    auto* cb = new QCheckBox(QStringLiteral("包含"), row);
    cb->setObjectName(QStringLiteral("include_") + to_q(g.name));
    // Leaves the ball's width free at the right whether or not the group has one; at start 0 the
    // box takes 377 to 427 and the ball begins at 431.
    cb->setGeometry(geo_.right_edge - start_x - kBallWidth - kIncludeWidth - 4, geo_.top_margin,
                    kIncludeWidth, geo_.button_height);
    const panel::IncludeBox which = *box;
    cb->setAccessibleName(to_q(g.name) + QStringLiteral(" 包含"));
    cb->setToolTip(to_q(panel::switch_explanation(panel::PanelSwitch::include)));
    forward_changes(cb, [this, which](bool) { model_.click_include_box(which); });
    include_boxes_[static_cast<int>(which)] = cb;
    row_width = geo_.right_edge - start_x;
    // Tab reads the row left to right: the 包含 box, then the select-all.
    if (g.select_all != 0) QWidget::setTabOrder(cb, select_alls_[g.select_all]);
  }
  const int lines = static_cast<int>(g.lines.size());
  row->setGeometry(start_x, g.offset, row_width,
                   geo_.top_margin + (lines - 1) * geo_.line_pitch + geo_.button_height);
  *end_x = start_x + widest;
}

// Null for a tag of another place, which ConditionFrame relies on to go on to its next set of
// rows.
ConditionButtonWidget* ConditionRows::button(int tag) const {
  auto it = buttons_.find(tag);
  return it == buttons_.end() ? nullptr : it->second;
}

SelectAllBall* ConditionRows::select_all(int tag) const {
  auto it = select_alls_.find(tag);
  return it == select_alls_.end() ? nullptr : it->second;
}

QCheckBox* ConditionRows::include_box(panel::IncludeBox box) const {
  auto it = include_boxes_.find(static_cast<int>(box));
  return it == include_boxes_.end() ? nullptr : it->second;
}

QWidget* ConditionRows::row(std::string_view group_name) const {
  auto it = rows_.find(group_name);
  return it == rows_.end() ? nullptr : it->second;
}

void ConditionRows::show_buttons(const panel::PanelModel& model) {
  for (auto& [tag, b] : buttons_) {
    // A tag the store has no button for is passed over and keeps the look it had.
    if (model.store().button(tag)) b->show_state(model.is_checked(tag), model.button_colours(tag));
  }
}

void ConditionRows::show_select_alls(const panel::PanelModel& model) {
  for (auto& [tag, ball] : select_alls_) {
    ball->show_state(model.is_select_all_checked(tag));
    // The colours are handed over whether or not the ball is checked; it keeps them and paints
    // them only while checked.
    if (tag == panel::kPairSelectAll)
      ball->show_check_colours(panel::colours_of(model.select_all_colours(tag)));
  }
}

void ConditionRows::show_include_boxes(const panel::PanelState& state) {
  for (auto& [which, cb] : include_boxes_) {
    const QSignalBlocker quiet(cb);  // the model's state, no user action
    cb->setChecked(state.is_included(static_cast<panel::IncludeBox>(which)));
  }
}

}  // namespace numsieve::shell
