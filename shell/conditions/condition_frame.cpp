/*
 * Lays out three sets of condition rows in one fixed-size widget and keeps them in step with the
 * panel model. The frame's own rows come first; the gold panel and the history page share the
 * space from kGoldTop down, and a checkable button picks which of the two is visible. Lookups ask
 * the frame's rows first and pass on to the other sets when the answer is null. Model changes
 * arrive as bit flags in refresh(), which repaints the frame's part and hands the same flags on.
 */
#include "shell/conditions/condition_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "shell/conditions/condition_buttons.h"
#include "shell/conditions/condition_rows.h"
#include "shell/conditions/gold_panel.h"
#include "shell/conditions/history_conditions_page.h"

namespace numsieve::shell {

// The model is kept by reference in the rows built here and used at every click, so it has to
// outlive the frame.
ConditionFrame::ConditionFrame(panel::PanelModel& model, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("条件框"));
  rows_ = new ConditionRows(this, panel::Place::condition_frame, model);

  auto* heading = new QLabel(QStringLiteral("金选指标"), this);
  heading->setObjectName(QStringLiteral("heading_金选指标"));
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  heading->setGeometry(6, 744, 80, 14);
  auto* hint = new QLabel(QStringLiteral("(勾选上面的“启用金选”方可使用)"), this);
  hint->setObjectName(QStringLiteral("hint_金选"));
  hint->setStyleSheet(QStringLiteral("color: rgb(200,0,0);"));
  // Beside the heading rather than under it: the two lines are only 12
  // pixels apart.
  hint->setGeometry(90, 756, 380, 16);

  gold_ = new GoldPanel(model, this);
  gold_->setGeometry(0, kGoldTop, kWidth, GoldPanel::kHeight);
  // The switch sits at the heading line's right, past the end of the hint's text.
  auto* page_switch = new QToolButton(this);
  page_switch->setObjectName(QStringLiteral("历史条件"));
  page_switch->setText(QStringLiteral("历史条件"));
  page_switch->setAccessibleName(QStringLiteral("历史条件"));
  page_switch->setToolTip(
      QStringLiteral("按所选彩种此前的开奖判断的条件（重号、遗漏、近期开奖号……），"
                     "在金选指标的位置显示；再按一次回到金选指标"));
  page_switch->setCheckable(true);
  page_switch->setAutoRaise(true);
  // With kWidth 477 the switch runs from x 393 to 473 and ends at y 760, above kGoldTop (780).
  page_switch->setGeometry(kWidth - 84, 740, 80, 20);
  history_switch_ = page_switch;
  // Made after the switch: Tab reaches the switch, then the page below it.
  history_ = new HistoryConditionsPage(model, this);
  history_->setGeometry(0, kGoldTop, kWidth, HistoryConditionsPage::kHeight);
  history_->hide();
  connect(page_switch, &QToolButton::toggled, this, [this](bool on) { show_history_page(on); });
  // The height counts the gold panel alone. The history page is a child in the same spot, so
  // whatever reaches below GoldPanel::kHeight is cut off.
  setFixedSize(kWidth, kGoldTop + GoldPanel::kHeight);
  connect(rows_, &ConditionRows::caption_clicked, this, &ConditionFrame::caption_clicked);
  connect(&gold_->rows(), &ConditionRows::caption_clicked, this, &ConditionFrame::caption_clicked);
  connect(&history_->rows(), &ConditionRows::caption_clicked, this,
          &ConditionFrame::caption_clicked);
  // All bits set: every part takes its first look from the model.
  refresh(model, ~0u);
}

void ConditionFrame::show_history_page(bool on) {
  // When called from code, setChecked() emits toggled and re-enters this method with the switch
  // already equal to `on`, so the recursion ends there; the outer call then sets the same
  // visibility again, which changes nothing.
  if (history_switch_->isChecked() != on) history_switch_->setChecked(on);  // toggles back here
  gold_->setVisible(!on);
  history_->setVisible(on);
}

QWidget* ConditionFrame::caption(panel::GroupId group) const {
  if (auto* c = rows_->caption(group)) return c;
  if (auto* c = gold_->rows().caption(group)) return c;
  return history_->rows().caption(group);
}

ConditionButtonWidget* ConditionFrame::button(int tag) const {
  if (auto* b = rows_->button(tag)) return b;
  if (auto* b = gold_->rows().button(tag)) return b;
  return history_->rows().button(tag);
}

SelectAllBall* ConditionFrame::select_all(int tag) const {
  if (auto* b = rows_->select_all(tag)) return b;
  return gold_->rows().select_all(tag);
}

QCheckBox* ConditionFrame::include_box(panel::IncludeBox box) const {
  return rows_->include_box(box);
}

QWidget* ConditionFrame::row(std::string_view group_name) const {
  if (auto* r = rows_->row(group_name)) return r;
  if (auto* r = gold_->rows().row(group_name)) return r;
  return history_->rows().row(group_name);
}

void ConditionFrame::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (changes & panel::kButtons) rows_->show_buttons(model);
  // Select-alls are repainted on button changes too, not only on their own flag.
  if (changes & (panel::kSelectAlls | panel::kButtons)) rows_->show_select_alls(model);
  if (changes & panel::kSwitches) rows_->show_include_boxes(model.snapshot());
  if (changes & panel::kEnabled) {
    // The 胆码 and 废码 rows are enabled and disabled as a whole.
    const bool on = model.banker_rows_enabled();
    // Disabling the row widget disables its child buttons with it; they keep their checked state
    // and paint themselves faded.
    if (auto* r = rows_->row("胆码")) r->setEnabled(on);
    if (auto* r = rows_->row("废码")) r->setEnabled(on);
  }
  gold_->refresh(model, changes);
  history_->refresh(model, changes);
}

}  // namespace numsieve::shell
