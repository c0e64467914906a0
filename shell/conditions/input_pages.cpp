/*
 * Builds the stack of input pages and keeps their boxes in step with the panel model in both
 * directions. An edit by the user goes to a setter of the model, and refresh copies texts,
 * switches, position and page choice back into the widgets. showing_ is true during such copying,
 * so that the multi-line boxes, which also signal changes made by the program, do not echo them to
 * the model. The 大底 text can be large and has a path of its own: sync_base hands it over, at once
 * or after a pause, and show_base copies a text back only if it is not the one last synchronised.
 */
#include "shell/conditions/input_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "panel/explanations.h"
#include "results/saved_file.h"
#include "shell/common/button_changes.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

namespace {

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Every page fits the 474 × 68 tab: tight margins, little spacing.
template <typename Layout>
Layout* tight(Layout* l) {
  // The layout is returned with its own type, so the call can wrap the `new` expression.
  l->setContentsMargins(4, 2, 4, 2);
  l->setSpacing(2);
  return l;
}

DigitBox* digit_box(int max, const char* name, QWidget* parent) {
  auto* b = new DigitBox(max, parent);
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

}  // namespace

InputPages::InputPages(panel::PanelModel& model, QWidget* parent)
    : QStackedWidget(parent), model_(&model) {
  base_sync_ = new QTimer(this);
  // Single shot, and started anew by each edit of a large text, so it fires once, kBaseSyncMs
  // after the last edit.
  base_sync_->setSingleShot(true);
  base_sync_->setInterval(kBaseSyncMs);
  connect(base_sync_, &QTimer::timeout, this, &InputPages::sync_base);
  setObjectName(QStringLiteral("选择夹"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  // addWidget returns the page's index in the stack; refresh looks it up here instead of relying
  // on the enumerator's value.
  for (const panel::InputPage p : panel::kInputPages) pages_[p] = addWidget(make_page(p, model));
  // All bits set, so every part is filled from the model. It must follow the loop above, since
  // refresh uses the boxes the pages create.
  refresh(model, ~0u);
}

QWidget* InputPages::make_page(panel::InputPage page, panel::PanelModel& model) {
  switch (page) {
    case panel::InputPage::digits: return digits_page(model);
    case panel::InputPage::banker_drag: return banker_page(model);
    case panel::InputPage::base_set: return base_page(model);
    case panel::InputPage::pick_count: return pick_page(model);
    case panel::InputPage::exclusion: return exclude_page(model);
    case panel::InputPage::hidden: break;
  }
  // A blank page for `hidden`, which has no boxes.
  return new QWidget(this);
}

QWidget* InputPages::digits_page(panel::PanelModel& model) {
  auto* page = new QWidget(this);
  auto* v = tight(new QVBoxLayout(page));
  v->addWidget(label(QStringLiteral("输入你选择的数字序列（最多0~9十个是数字）"), page));
  digits_ = digit_box(panel::kDigitsBoxMax, "digits", page);
  digits_->setAccessibleName(QStringLiteral("不定位号码"));
  digits_->setPlaceholderText(to_q(panel::kDigitsHintText));
  v->addWidget(digits_);
  v->addStretch();
  connect(digits_, &QLineEdit::textEdited, this,
          [&model](const QString& s) { model.set_digits(to_utf8(s)); });
  // Pressing the box clears the example text and any digits typed before.
  connect(digits_, &DigitBox::pressed, this, [&model] { model.press_digits_box(); });
  return page;
}

QWidget* InputPages::banker_page(panel::PanelModel& model) {
  auto* page = new QWidget(this);
  auto* g = tight(new QGridLayout(page));
  g->addWidget(label(QStringLiteral("胆码"), page), 0, 0);
  banker_ = digit_box(panel::kBankerBoxMax, "banker", page);
  banker_->setAccessibleName(QStringLiteral("胆码"));
  g->addWidget(banker_, 0, 1);
  g->addWidget(label(QStringLiteral("(胆码最多3个)"), page), 0, 2);
  QLabel* position_label = label(QStringLiteral("位置"), page);
  g->addWidget(position_label, 0, 3);
  position_ = new QComboBox(page);
  position_->setAccessibleName(QStringLiteral("位置"));
  // On Linux a screen reader reads a combo box by its current entry and
  // names it by the label that points to it.
  position_label->setBuddy(position_);
  position_->setObjectName(QStringLiteral("position"));
  // The order matters: the entry's index is what choose_position receives and what refresh sets
  // from the state's position.
  for (std::string_view e : panel::kPositionEntries) position_->addItem(to_q(e));
  g->addWidget(position_, 0, 4);
  g->addWidget(label(QStringLiteral("拖码"), page), 1, 0);
  drag_ = digit_box(panel::kDragBoxMax, "drag", page);
  drag_->setAccessibleName(QStringLiteral("拖码"));
  g->addWidget(drag_, 1, 1);
  g->addWidget(label(QStringLiteral("（拖码最多9个而且不能包含胆码）"), page), 1, 2, 1, 3);
  g->setRowStretch(2, 1);
  // textEdited comes only from the user's edits, not from setText, so show_texts can fill these
  // boxes without calling the setters again.
  connect(banker_, &QLineEdit::textEdited, this,
          [&model](const QString& s) { model.set_banker(to_utf8(s)); });
  connect(drag_, &QLineEdit::textEdited, this,
          [&model](const QString& s) { model.set_drag(to_utf8(s)); });
  connect(position_, &QComboBox::activated, this,
          [&model](int index) { model.choose_position(index); });
  return page;
}

QWidget* InputPages::base_page(panel::PanelModel& model) {
  auto* page = new QWidget(this);
  auto* h = tight(new QHBoxLayout(page));
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  import_ = new QPushButton(QStringLiteral("导入大底:"), page);
  import_->setObjectName(QStringLiteral("导入大底"));
  import_->setToolTip(QStringLiteral("提示：必须用空格或者“，”分隔，否则会出错！也可以直接粘贴"));
  import_->setFixedHeight(22);
  left->addWidget(import_);
  intersect_ = new QCheckBox(QStringLiteral("取 交 集"), page);
  intersect_->setObjectName(QStringLiteral("取交集"));
  to_straight_ = new QCheckBox(QStringLiteral("组选转直"), page);
  to_straight_->setObjectName(QStringLiteral("组选转直"));
  intersect_->setToolTip(to_q(panel::switch_explanation(panel::PanelSwitch::intersect)));
  to_straight_->setToolTip(to_q(panel::switch_explanation(panel::PanelSwitch::to_straight)));
  left->addWidget(intersect_);
  left->addWidget(to_straight_);
  left->addStretch();
  h->addLayout(left);
  base_ = new BaseSetEditor(page);
  base_->set_hint(to_q(panel::kBaseHintText));
  base_->setObjectName(QStringLiteral("编辑框12"));
  base_->setAccessibleName(QStringLiteral("大底"));
  h->addWidget(base_, 1);
  connect(import_, &QPushButton::clicked, this, &InputPages::import_requested);
  forward_changes(intersect_, [&model](bool on) { model.set_intersect(on); });
  forward_changes(to_straight_, [&model](bool on) { model.set_to_straight(on); });
  connect(base_, &BaseSetEditor::refused_too_large, this, &InputPages::base_too_large);
  // Up to 262144 bytes each change is handed over at once; a longer text waits for the timer. If
  // an edit brings a long text back under the limit, sync_base also stops the timer still running,
  // so the text is not handed over twice.
  connect(base_, &BaseSetEditor::textChanged, this, [this] {
    if (showing_) return;
    if (base_->text().size() > kQuickBaseBytes)
      base_sync_->start();  // restarted by every key
    else
      sync_base();
  });
  return page;
}

QWidget* InputPages::pick_page(panel::PanelModel& model) {
  auto* page = new QWidget(this);
  auto* v = tight(new QVBoxLayout(page));
  auto* h = new QHBoxLayout;
  h->addWidget(label(QStringLiteral("选择注数："), page));
  pick_count_ = digit_box(panel::kPickCountBoxMax, "编辑框11", page);
  pick_count_->setAccessibleName(QStringLiteral("选择注数"));
  pick_count_->setMaximumWidth(60);
  h->addWidget(pick_count_);
  h->addWidget(label(QStringLiteral("注"), page));
  h->addStretch();
  v->addLayout(h);
  auto* hint =
      label(QStringLiteral("    提示：确定注数以后可以选择其它条件。也可先选条件，再定注数。"
                           "加入条件后可能出现比你预想更少的注数。"),
            page);
  hint->setWordWrap(true);
  v->addWidget(hint);
  v->addStretch();
  connect(pick_count_, &QLineEdit::textEdited, this,
          [&model](const QString& s) { model.set_pick_count(to_utf8(s)); });
  return page;
}

QWidget* InputPages::exclude_page(panel::PanelModel& model) {
  // Two lines: the headings above, the four 复式 boxes and the 单式 box
  // below; the 单式 box takes the right-hand column.
  auto* page = new QWidget(this);
  auto* g = tight(new QGridLayout(page));
  g->addWidget(label(QStringLiteral("复式排除"), page), 0, 0);
  g->addWidget(label(QStringLiteral("输入排除的复式，限4-7个数。"), page), 0, 1, 1, 4);
  for (int i = 0; i < static_cast<int>(panel::kCompoundBoxCount); ++i) {
    auto* b = new DigitBox(panel::kCompoundBoxMax, page);
    // Box i = 0 is named 编辑框5 and announced as 复式排除 1; the same i picks its slot in compound_, its
    // grid column 1 + i and the model's compound text.
    b->setObjectName(QStringLiteral("编辑框%1").arg(5 + i));
    b->setAccessibleName(QStringLiteral("复式排除 %1").arg(i + 1));
    b->setMaximumWidth(60);
    compound_[static_cast<std::size_t>(i)] = b;
    g->addWidget(b, 1, 1 + i);
    connect(b, &QLineEdit::textEdited, this,
            [&model, i](const QString& s) { model.set_compound(i, to_utf8(s)); });
  }
  auto* single_heading = new QHBoxLayout;
  single_heading->addWidget(label(QStringLiteral("单式排除"), page));
  auto* single_hint = label(QStringLiteral("放入需要排除的号码"), page);
  single_hint->setStyleSheet(QStringLiteral("color: gray;"));
  single_heading->addWidget(single_hint);
  single_heading->addStretch();
  g->addLayout(single_heading, 0, 5);
  single_ = new QPlainTextEdit(page);
  single_->setObjectName(QStringLiteral("编辑框9"));
  single_->setAccessibleName(QStringLiteral("单式排除"));
  // Tab moves on to the next box instead of putting a tab character among the numbers.
  single_->setTabChangesFocus(true);
  // Spans rows 1 and 2; nothing else is in row 2, so the box can use the height below the 复式
  // boxes.
  g->addWidget(single_, 1, 5, 2, 1);
  g->setColumnStretch(5, 1);
  // textChanged also fires when show_texts fills the box, hence the test of showing_.
  connect(single_, &QPlainTextEdit::textChanged, this, [this, &model] {
    if (!showing_) model.set_single(box_to_crlf(single_->toPlainText()));
  });
  return page;
}

void InputPages::set_folded(bool folded) {
  // With no page chosen by the model there is nothing to fold, and unfolding would make the stack
  // visible against the model's choice.
  if (folded == folded_ || model_->input_page() == panel::kInputHidden) return;
  folded_ = folded;
  setVisible(!folded);
  if (!folded) raise();
}

void InputPages::sync_base() {
  // Handing over now settles any pending pause, so the timer must not fire for the same text.
  base_sync_->stop();
  {
    // The box has the text already: no copy back (nested refreshes included).
    const QScopedValueRollback showing(showing_, true);
    model_->edit_base(base_->text());
  }
  // Taken from the model after the edit, as show_base compares the model's text with this one.
  synced_base_ = model_->state().base;
}

void InputPages::flush_base() {
  // A running timer means the box holds typing the model has not received; otherwise there is
  // nothing to hand over.
  if (base_sync_->isActive()) sync_base();
}

void InputPages::show_base(const panel::PanelModel& model, std::uint32_t changes) {
  // The box already shows the text it handed to the model: a change of some
  // other box must not copy megabytes back and forth.
  const panel::SharedText& text = model.state().base;
  // base_shown_ lets the first text through even if it equals the still empty synced_base_.
  if (showing_ || (base_shown_ && text.same_text(synced_base_))) return;
  base_sync_->stop();  // typing not handed over yet gives way to the new text
  const QScopedValueRollback showing(showing_, true);
  std::string shown = TextBuffer::break_long_lines(results::to_crlf(text.str()));
  // A text flagged as replaced goes through replace_text without a comparison; the first text, and
  // any without the flag, goes to show_text and only if it differs from the box.
  if ((changes & panel::kBaseReplaced) && base_shown_)
    base_->replace_text(std::move(shown));
  else if (base_->text() != shown)
    base_->show_text(std::move(shown));
  // The model reads the text as the box shows it (same numbers, shorter
  // lines, CR LF line breaks).
  if (base_->text() != text.str()) model_->edit_base(base_->text());
  // Read from the model again, because edit_base may just have changed its text.
  synced_base_ = model_->state().base;
  base_shown_ = true;
}

void InputPages::show_texts(const panel::PanelState& s) {
  const QScopedValueRollback showing(showing_, true);
  // Equal texts are skipped because setText moves the cursor to the end and clears the undo
  // history: a digit typed in the middle of a box would throw the cursor to the end on the refresh
  // that follows.
  auto line = [](QLineEdit* box, const std::string& text) {
    const QString q = to_q(text);
    if (box->text() != q) box->setText(q);
  };
  // The model keeps CR LF line breaks and the editor plain LF, so the box's text is converted
  // before comparing. Compared raw, a text of two lines would always differ, and setPlainText
  // would reset the cursor and undo history each time.
  auto multi = [](QPlainTextEdit* box, const std::string& text) {
    if (box_to_crlf(box->toPlainText()) != text) box->setPlainText(crlf_to_box(text));
  };
  line(digits_, s.digits);
  line(banker_, s.banker);
  line(drag_, s.drag);
  line(pick_count_, s.pick_count);
  for (std::size_t i = 0; i < compound_.size(); ++i) line(compound_[i], s.compound[i]);
  multi(single_, s.single);
}

void InputPages::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (!(changes & (panel::kTexts | panel::kInputPage | panel::kSwitches | panel::kRadios |
                   panel::kKeptAside)))
    return;
  const panel::PanelState& s = model.state();
  if (changes & (panel::kTexts | panel::kKeptAside)) {
    show_texts(s);
    show_base(model, changes);
  }
  if (changes & panel::kSwitches) {
    // setChecked signals a change just as a click does; blocked, it does not return to the model
    // as a user's choice.
    const QSignalBlocker quiet_intersect(intersect_), quiet_straight(to_straight_);
    intersect_->setChecked(s.intersect);
    to_straight_->setChecked(s.to_straight);
  }
  // No blocker is needed: the model listens to activated, which setCurrentIndex does not emit.
  if (changes & panel::kRadios) position_->setCurrentIndex(s.position);
  if (changes & panel::kInputPage) {
    // Cleared whichever page follows, since both branches below set the visibility themselves.
    folded_ = false;
    const panel::InputPage page = model.input_page();
    if (page == panel::kInputHidden) {
      hide();
    } else {
      // at() throws for a page that the constructor did not add, so a new page must also be in
      // panel::kInputPages.
      setCurrentIndex(pages_.at(page));
      show();
      raise();
    }
  }
}

}  // namespace numsieve::shell
