/*
 * Builds two rows of controls, the number type and the method with three switches beside it, and
 * ties them to the panel model. A user's change reaches the model through the callback given to
 * forward_changes; refresh works the other way and sets the buttons from a snapshot, with their
 * signals blocked so that nothing loops back. The constructor ends with a full refresh, so the
 * first display comes from the model and not from defaults set here.
 */
#include "shell/conditions/method_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "panel/explanations.h"
#include "shell/common/button_changes.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

// One strip of 497 × 26 with its heading on the left.
QWidget* titled_row(const QString& title, const QString& name, QWidget* parent, QHBoxLayout** row) {
  // The strip is the result, and its layout comes back through `row`, so the caller can append its
  // buttons after the heading.
  auto* strip = new QWidget(parent);
  strip->setObjectName(name);
  *row = new QHBoxLayout(strip);
  (*row)->setContentsMargins(4, 0, 4, 0);
  (*row)->setSpacing(6);
  auto* heading = new QLabel(title, strip);
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  (*row)->addWidget(heading);
  return strip;
}

}  // namespace

MethodBar::MethodBar(panel::PanelModel& model, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("method_bar"));
  // Opaque: the condition frame's rows pass beneath it when scrolled.
  setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(1);

  QHBoxLayout* type_row = nullptr;
  QWidget* type_box =
      titled_row(QStringLiteral("类型："), QStringLiteral("type_row"), this, &type_row);
  auto* type_group = new QButtonGroup(this);  // exactly one of six
  for (const panel::NumberType t : panel::kNumberTypes) {
    const int i = static_cast<int>(panel::index_of(t));
    auto* r = new QRadioButton(to_q(panel::caption(t)), type_box);
    r->setObjectName(QStringLiteral("type_%1").arg(i));
    // The id in the group, the object name and the slot in types_ all use the same index i.
    type_group->addButton(r, i);
    type_row->addWidget(r);
    // `t` is copied because the loop variable is gone when the callback runs; the model is held by
    // reference and must outlive the bar.
    forward_changes(r, [&model, t](bool) { model.choose_type(t); });
    types_[static_cast<std::size_t>(i)] = r;
  }
  type_row->addStretch();
  type_box->setFixedHeight(26);
  outer->addWidget(type_box);

  QHBoxLayout* method_row = nullptr;
  QWidget* method_box =
      titled_row(QStringLiteral("方式："), QStringLiteral("method_row"), this, &method_row);
  // A group of its own, so one type and one method can be checked at the same time.
  auto* method_group = new QButtonGroup(this);
  for (const panel::Method m : panel::kMethods) {
    const int i = static_cast<int>(panel::index_of(m));
    auto* r = new QRadioButton(to_q(panel::caption(m)), method_box);
    r->setObjectName(QStringLiteral("method_%1").arg(i));
    method_group->addButton(r, i);
    method_row->addWidget(r);
    forward_changes(r, [&model, m](bool) { model.choose_method(m); });
    methods_[static_cast<std::size_t>(i)] = r;
  }
  method_row->addSpacing(4);
  exclude_ = new QCheckBox(QStringLiteral("排 除"), method_box);
  exclude_->setObjectName(QStringLiteral("排除"));
  random_ = new QCheckBox(QStringLiteral("条件随机"), method_box);
  random_->setObjectName(QStringLiteral("条件随机"));
  gold_ = new QCheckBox(QStringLiteral("启用金选"), method_box);
  gold_->setObjectName(QStringLiteral("启用金选"));
  for (QCheckBox* cb : {exclude_, random_, gold_}) method_row->addWidget(cb);
  exclude_->setToolTip(to_q(panel::switch_explanation(panel::PanelSwitch::exclude)));
  random_->setToolTip(to_q(panel::switch_explanation(panel::PanelSwitch::random_pick)));
  gold_->setToolTip(to_q(panel::switch_explanation(panel::PanelSwitch::gold)));
  method_row->addStretch();
  forward_changes(exclude_, [&model](bool on) { model.set_exclude(on); });
  forward_changes(random_, [&model](bool on) { model.set_random_pick(on); });
  forward_changes(gold_, [&model](bool on) { model.set_gold(on); });
  method_box->setFixedHeight(26);
  outer->addWidget(method_box);

  // All bits set, so refresh does not return early; it needs every button to exist, so it stays
  // last.
  refresh(model, ~0u);
}

QRadioButton* MethodBar::type_radio(panel::NumberType t) const {
  // The constructor fills the array by panel::index_of, so this finds the right radio only while
  // index_of(t) equals the enumerator's own value.
  return types_[static_cast<std::size_t>(t)];
}

QRadioButton* MethodBar::method_radio(panel::Method m) const {
  // Relies on index_of in the same way as type_radio.
  return methods_[static_cast<std::size_t>(m)];
}

void MethodBar::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (!(changes & (panel::kRadios | panel::kSwitches))) return;
  const panel::PanelState s = model.snapshot();
  // Showing the model's state is no user action.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  // All the radios are blocked, not just the one to be checked: checking it makes the group
  // uncheck the former one, which would signal as well. The blockers live in `quiet` until the
  // function returns, past the last setChecked.
  for (QAbstractButton* b : types_) quiet.push_back(std::make_unique<QSignalBlocker>(b));
  for (QAbstractButton* b : methods_) quiet.push_back(std::make_unique<QSignalBlocker>(b));
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(exclude_), static_cast<QAbstractButton*>(random_),
        static_cast<QAbstractButton*>(gold_)})
    quiet.push_back(std::make_unique<QSignalBlocker>(b));
  type_radio(s.type)->setChecked(true);
  method_radio(s.method)->setChecked(true);
  exclude_->setChecked(s.exclude);
  random_->setChecked(s.random_pick);
  gold_->setChecked(s.gold);
}

}  // namespace numsieve::shell
