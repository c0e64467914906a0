#include "shell/conditions/gold_panel.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "shell/conditions/condition_rows.h"

namespace numsieve::shell {
namespace {

// The panel is a group of rows inside the window; as a plain QFrame a screen
// reader would announce it as a frame, a window of its own.
QAccessibleInterface* gold_panel_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(GoldPanel::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
  return nullptr;
}

}  // namespace

GoldPanel::GoldPanel(panel::PanelModel& model, QWidget* parent) : QFrame(parent) {
  static const bool accessible = (QAccessible::installFactory(gold_panel_accessible), true);
  (void)accessible;
  setObjectName(QStringLiteral("金选面板"));
  setAccessibleName(QStringLiteral("金选面板"));
  // The 组六 and 组三 lines of the 高中低 block sit 24 pixels apart; the
  // two-line digit rows are 38 apart, hence the tighter pitch here.
  RowGeometry geo;
  geo.line_pitch = 19;
  geo.top_margin = 0;  // its rows are packed tighter than the frame's
  rows_ = new ConditionRows(this, panel::Place::gold_panel, model, geo);
  // Heading of the block whose lines are labelled "组六" and "组三".
  auto* heading = new QLabel(QStringLiteral("高中低"), this);
  heading->setObjectName(QStringLiteral("heading_高中低"));
  heading->setGeometry(2, 260, 40, 42);
  heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  heading->lower();
  setEnabled(model.gold_panel_enabled());
}

void GoldPanel::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (changes & panel::kButtons) rows_->show_buttons(model);
  if (changes & panel::kSelectAlls) rows_->show_select_alls(model);
  if (changes & (panel::kEnabled | panel::kSwitches)) setEnabled(model.gold_panel_enabled());
}

}  // namespace numsieve::shell
