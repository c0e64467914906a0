/*
 * Shows the tolerance sets of the panel model in a non-modal dialog and turns edits into model
 * calls. User signals go to the model, and show_state paints the widgets back from the model's
 * state with their signals blocked, so painting is not taken for editing. The index current_ links
 * the two directions: handlers pass it to the model, and show_state uses it to pick the set to
 * display. The owner is expected to call refresh after model changes, which also brings current_
 * back into range.
 */
#include "shell/schemes/tolerance_sets_editor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "results/live_count.h"
#include "results/tolerance_text.h"
#include "shell/common/own_title_row.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

ToleranceSetsEditor::ToleranceSetsEditor(panel::PanelModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("容错组"));
  setWindowTitle(QStringLiteral("容错组"));
  // Non-modal, so the condition rows in the panel stay clickable while the editor is open;
  // caption_clicked relies on that.
  setModal(false);

  sets_ = new QListWidget(this);
  sets_->setObjectName(QStringLiteral("容错组列表"));
  sets_->setAccessibleName(QStringLiteral("容错组列表"));
  add_ = new QPushButton(QStringLiteral("新建"), this);
  add_->setToolTip(QStringLiteral("新建一个容错组（最多 8 个）"));
  remove_ = new QPushButton(QStringLiteral("删除"), this);
  remove_->setToolTip(QStringLiteral("删除选中的容错组，它的条件重新必须符合"));

  name_ = new QLineEdit(this);
  name_->setAccessibleName(QStringLiteral("容错组名称"));
  min_ = new QSpinBox(this);
  min_->setAccessibleName(QStringLiteral("最少不符合"));
  max_ = new QSpinBox(this);
  max_->setAccessibleName(QStringLiteral("最多不符合"));
  groups_ = new QListWidget(this);
  groups_->setObjectName(QStringLiteral("容错组条件"));
  groups_->setAccessibleName(QStringLiteral("容错组包含的条件"));
  auto* hint = new QLabel(
      QStringLiteral("勾选本组包含的条件；也可以点击条件行左边的名称，把该条件加入或移出本组。"
                     "不在任何组中的条件必须符合。"),
      this);
  hint->setWordWrap(true);
  note_ = new QLabel(this);
  note_->setStyleSheet(QStringLiteral("color: rgb(200,0,0);"));
  note_->setWordWrap(true);
  count_ = new QLabel(this);

  auto* left = new QVBoxLayout();
  left->addWidget(sets_, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  left->addLayout(buttons);
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("名称"), name_);
  auto* range = new QHBoxLayout();
  range->addWidget(min_);
  range->addWidget(new QLabel(QStringLiteral("～"), this));
  range->addWidget(max_);
  range->addWidget(new QLabel(QStringLiteral("个"), this));
  range->addStretch(1);
  form->addRow(QStringLiteral("允许不符合"), range);
  auto* right = new QVBoxLayout();
  right->addLayout(form);
  right->addWidget(groups_, 1);
  auto* columns = new QHBoxLayout();
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* all = new QVBoxLayout(this);
  add_own_title_row(*this);  // where no window manager draws a title bar
  all->addLayout(columns, 1);
  all->addWidget(hint);
  all->addWidget(note_);
  all->addWidget(count_);
  resize(600, 340);

  connect(add_, &QPushButton::clicked, this, [this] {
    note_->clear();
    if (!model_.add_tolerance_set()) {
      note_->setText(QStringLiteral("最多 8 个容错组。"));
      return;
    }
    // Takes the new set to be the last one: with 3 sets after the add, index 2 is chosen.
    choose(int(model_.state().tolerance_sets.size()) - 1);
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    note_->clear();
    // The check must come before the cast, since -1 as std::size_t would become a huge index.
    if (current_ >= 0) model_.remove_tolerance_set(std::size_t(current_));
  });
  connect(sets_, &QListWidget::currentRowChanged, this, [this](int row) { choose(row); });
  connect(name_, &QLineEdit::editingFinished, this, [this] { take_name(); });
  connect(min_, &QSpinBox::valueChanged, this, [this](int v) {
    if (current_ >= 0) model_.set_tolerance_min(std::size_t(current_), v);
  });
  connect(max_, &QSpinBox::valueChanged, this, [this](int v) {
    if (current_ >= 0) model_.set_tolerance_max(std::size_t(current_), v);
  });
  connect(groups_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int row = groups_->row(item);
    // The placeholder row shown when no condition is selected has no entry in listed_, so row 0
    // against size 0 stops here.
    if (current_ < 0 || row < 0 || std::size_t(row) >= listed_.size()) return;
    const auto& sets = model_.state().tolerance_sets;
    // An index equal to sets.size() stands for "in no set"; show_state reads the result of set_of
    // the same way.
    const std::size_t into =
        item->checkState() == Qt::Checked ? std::size_t(current_) : sets.size();  // out: strict
    model_.assign_tolerance_group(listed_[std::size_t(row)], into);
  });
  // current_ is still -1 here, so this first paint leaves the widgets that edit a set disabled.
  show_state();
}

void ToleranceSetsEditor::choose(int index) {
  const int count = int(model_.state().tolerance_sets.size());
  // An index out of range falls back to the first set, or to -1 when there are none: with 3 sets,
  // 5 and -1 both give 0.
  current_ = index >= 0 && index < count ? index : (count > 0 ? 0 : -1);
  show_state();
}

void ToleranceSetsEditor::caption_clicked(panel::GroupId group) {
  if (!isVisible()) return;
  note_->clear();
  if (current_ < 0) {
    note_->setText(QStringLiteral("请先新建一个容错组，再点击条件名称把条件加入。"));
    return;
  }
  model_.toggle_tolerance_group(group, std::size_t(current_));
}

void ToleranceSetsEditor::take_name() {
  if (current_ < 0) return;
  const panel::NameProblem p =
      model_.rename_tolerance_set(std::size_t(current_), name_->text().trimmed().toStdString());
  note_->setText(to_q(results::name_problem_text(p)));
  if (p != panel::NameProblem::none) show_state();  // the box shows the name kept
}

void ToleranceSetsEditor::refresh(std::uint32_t changes) {
  if (changes == 0) return;
  const int count = int(model_.state().tolerance_sets.size());
  // Done even while hidden, because show_state indexes sets with current_ and checks only that it
  // is not negative. If the last of 3 sets was current and is removed, 2 becomes 1; if the only
  // set goes, 0 becomes -1.
  if (current_ >= count) current_ = count - 1;
  if (current_ < 0 && count > 0) current_ = 0;
  // A hidden editor is brought up to date when it shows.
  if (isVisible()) show_state();
}

void ToleranceSetsEditor::showEvent(QShowEvent* event) {
  // Repaints before the base class handles the event, as refresh skips painting while the dialog
  // is hidden.
  show_state();
  QDialog::showEvent(event);
}

void ToleranceSetsEditor::show_state() {
  const panel::PanelState& state = model_.state();
  const auto& sets = state.tolerance_sets;
  {
    // Without the blocker, setCurrentRow would emit currentRowChanged, and choose would call
    // show_state again from inside itself.
    const QSignalBlocker block(sets_);
    sets_->clear();
    for (const panel::ToleranceSet& s : sets) sets_->addItem(to_q(results::set_summary(s)));
    sets_->setCurrentRow(current_);
  }
  const bool editing = current_ >= 0;
  add_->setEnabled(sets.size() < panel::kMaxToleranceSets);
  for (QWidget* w :
       {static_cast<QWidget*>(remove_), static_cast<QWidget*>(name_), static_cast<QWidget*>(min_),
        static_cast<QWidget*>(max_), static_cast<QWidget*>(groups_)})
    w->setEnabled(editing);
  {
    // Keeps painting from writing to the model. Going from a set with minimum 3 to one of size 2,
    // setRange would clamp the box to 2 and the handler would store that 2 in the newly chosen
    // set.
    const QSignalBlocker b1(name_), b2(min_), b3(max_), b4(groups_);
    groups_->clear();
    // Cleared and refilled together with groups_, since the itemChanged handler finds a group by
    // its row number.
    listed_.clear();
    if (editing) {
      const panel::ToleranceSet& set = sets[std::size_t(current_)];
      // A repaint while the user is typing must not overwrite the text; an empty box is filled
      // even when it has the focus.
      if (!name_->hasFocus() || name_->text().isEmpty()) name_->setText(to_q(set.name));
      // Ranges go before values because setValue clamps to the range in force: after the 0 to 0
      // range of the empty state, a value of 2 would turn into 0.
      min_->setRange(0, set.size());
      max_->setRange(0, set.size());
      min_->setValue(set.min);
      max_->setValue(set.max);
      listed_ = results::groups_to_assign(state);
      for (panel::GroupId g : listed_) {
        QString text = to_q(panel::group(g).name);
        const std::size_t in = panel::set_of(sets, g);
        // Names the other set that already holds this group, since its box appears unticked here.
        if (in < sets.size() && in != std::size_t(current_))
          text += QStringLiteral("（在“%1”中）").arg(to_q(sets[in].name));
        auto* item = new QListWidgetItem(text, groups_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(set.holds(g) ? Qt::Checked : Qt::Unchecked);
      }
      if (listed_.empty())
        groups_->addItem(QStringLiteral("（还没有选中的条件：先在条件框中选择条件）"));
    } else {
      name_->clear();
      // A range of 0 to 0 also resets the value, so no number of a removed set stays visible.
      min_->setRange(0, 0);
      max_->setRange(0, 0);
    }
  }
  count_->setText(to_q(results::live_count_text(state)));
}

}  // namespace numsieve::shell
