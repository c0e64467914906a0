#include "shell/conditions/history_conditions_page.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPushButton>

#include "shell/conditions/condition_rows.h"

namespace numsieve::shell {
namespace {

// A group of rows inside the window, as the 金选 panel is.
QAccessibleInterface* page_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(HistoryConditionsPage::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
  return nullptr;
}

}  // namespace

HistoryConditionsPage::HistoryConditionsPage(panel::PanelModel& model, QWidget* parent)
    : QFrame(parent) {
  static const bool accessible = (QAccessible::installFactory(page_accessible), true);
  (void)accessible;
  setObjectName(QStringLiteral("历史条件面板"));
  setAccessibleName(QStringLiteral("历史条件"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("历史条件依据"));
  status_->setWordWrap(true);
  status_->setGeometry(6, 0, 380, kRowsTop - 4);
  newest_ = new QPushButton(QStringLiteral("改用最新开奖"), this);
  newest_->setObjectName(QStringLiteral("改用最新开奖"));
  newest_->setToolTip(QStringLiteral("让历史条件依据开奖记录里最新的一期"));
  newest_->setGeometry(388, 2, 86, 22);
  newest_->hide();
  connect(newest_, &QPushButton::clicked, this, [this] {
    if (take_newest_) take_newest_();
  });
  auto* rows_box = new QWidget(this);
  rows_box->setObjectName(QStringLiteral("历史条件行"));
  rows_box->setGeometry(0, kRowsTop, 477, kHeight - kRowsTop);
  rows_ = new ConditionRows(rows_box, panel::Place::history_page, model);
  show_draws(QStringLiteral("历史条件依据开奖记录判断：请先在“历史回测”页导入开奖。"), false);
}

void HistoryConditionsPage::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (changes & panel::kButtons) rows_->show_buttons(model);
}

void HistoryConditionsPage::show_draws(const QString& text, bool newer) {
  status_->setText(text);
  newest_->setVisible(newer);
}

}  // namespace numsieve::shell
