/*
 * Shows which past draws the history conditions are judged on and loads those draws into the panel
 * model. Model changes, showing the page, picking a lottery and the button all lead to read_draws,
 * which opens the store on first use, takes the draws up to the anchor or the newest ones, and
 * hands them to the model with set_history. read_ remembers the anchor handed over last, so that a
 * later refresh with the same anchor can stop early. When reading fails, the model is left as it
 * was and the status line gives the reason.
 */
#include "shell/conditions/history_conditions_page.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "history/anchored_draws.h"
#include "history/history_problem.h"
#include "history/history_store.h"
#include "shell/common/failure_text.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/condition_rows.h"

namespace numsieve::shell {
namespace {

// A group of rows inside the window, as the 金选 panel is.
QAccessibleInterface* page_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(HistoryConditionsPage::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
  // Null leaves the object to Qt's other factories, so widgets of other classes keep their usual
  // interface.
  return nullptr;
}

const QString kIdle = QStringLiteral(
    "历史条件按所选彩种此前的开奖判断：勾选后依据开奖记录里最新的一期，方案会记下这一期。");

}  // namespace

HistoryConditionsPage::HistoryConditionsPage(panel::PanelModel& model, QWidget* parent,
                                             std::filesystem::path store_path)
    : QFrame(parent), model_(model), store_path_(std::move(store_path)) {
  // A static initialiser runs once, so the factory is installed a single time however many pages
  // are built.
  static const bool accessible = (QAccessible::installFactory(page_accessible), true);
  (void)accessible;
  if (store_path_.empty()) store_path_ = history::default_store_path();
  setObjectName(QStringLiteral("历史条件面板"));
  setAccessibleName(QStringLiteral("历史条件"));
  status_ = new QLabel(kIdle, this);
  status_->setObjectName(QStringLiteral("历史条件依据"));
  status_->setWordWrap(true);
  status_->setGeometry(6, 0, 300, kRowsTop - 4);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lottery_box_ = new QComboBox(this);
  lottery_box_->setObjectName(QStringLiteral("历史条件彩种"));
  lottery_box_->setAccessibleName(QStringLiteral("历史条件的彩种"));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  lottery_box_->setGeometry(310, 2, 76, 22);
  newest_ = new QPushButton(QStringLiteral("改用最新开奖"), this);
  newest_->setObjectName(QStringLiteral("改用最新开奖"));
  newest_->setToolTip(QStringLiteral("让历史条件依据开奖记录里最新的一期"));
  newest_->setGeometry(390, 2, 84, 22);
  newest_->hide();
  connect(newest_, &QPushButton::clicked, this, [this] { take_newest(); });
  // Another lottery: the history conditions read its newest draws.
  connect(lottery_box_, &QComboBox::activated, this, [this](int) {
    // While no history condition is checked nothing is read here.
    if (model_.state().has_history_conditions()) read_draws(true);
  });
  auto* rows_box = new QWidget(this);
  rows_box->setObjectName(QStringLiteral("历史条件行"));
  rows_box->setGeometry(0, kRowsTop, 477, kHeight - kRowsTop);
  rows_ = new ConditionRows(rows_box, panel::Place::history_page, model);
}

// Defined here because the header only declares HistoryStore, and the unique_ptr needs the
// complete type to delete it.
HistoryConditionsPage::~HistoryConditionsPage() = default;

history::Lottery HistoryConditionsPage::chosen_lottery() const {
  // Follows the order of the addItem calls: entry 1 is pl3; entry 0, or no entry at all, gives
  // fc3d.
  return lottery_box_->currentIndex() == 1 ? history::Lottery::pl3 : history::Lottery::fc3d;
}

void HistoryConditionsPage::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (changes & panel::kButtons) rows_->show_buttons(model);
  if (changes & (panel::kButtons | panel::kHistory)) read_draws(false);
}

void HistoryConditionsPage::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // The store may have had draws added since: say so when the page shows.
  read_ = {};
  // With read_ emptied, a set anchor no longer equals it, so the early return is passed over and
  // the store is read again, still up to the same anchor.
  read_draws(false);
}

void HistoryConditionsPage::take_newest() { read_draws(true); }

void HistoryConditionsPage::read_draws(bool newest) {
  const panel::PanelState& s = model_.state();
  if (s.anchor.set() && !newest) {  // the box shows the lottery the panel reads
    const QSignalBlocker quiet(lottery_box_);
    lottery_box_->setCurrentIndex(s.anchor.lottery == "pl3" ? 1 : 0);
  }
  if (!s.has_history_conditions() && !newest) {
    status_->setText(kIdle);
    newest_->hide();
    return;
  }
  // Read already: the panel holds the draws up to its anchor.
  if (!newest && s.anchor.set() && !s.past.empty() && s.anchor == read_) return;
  // An anchor's own lottery wins over the box; the box decides for `newest`, for an unset anchor
  // and for a key that does not parse.
  const history::Lottery lottery =
      newest || !s.anchor.set()
          ? chosen_lottery()
          : history::parse_lottery(s.anchor.lottery).value_or(chosen_lottery());
  // The store stays open for later reads. A failed open leaves store_ null, so the next call tries
  // again.
  if (!store_) {
    auto opened = history::HistoryStore::open(store_path_);
    if (!opened) {
      status_->setText(store_failure_text(opened.error()));
      newest_->hide();
      return;
    }
    store_ = std::move(opened).value();
  }
  auto stored = store_->last(lottery, -1);
  if (!stored) {
    status_->setText(store_failure_text(stored.error()));
    newest_->hide();
    return;
  }
  history::HistoryProblem why;
  why.lottery = lottery;
  if (stored->empty()) {
    why.fault = history::HistoryFault::no_draws_stored;
    status_->setText(to_q(history::chinese(why)));
    newest_->hide();
    return;
  }
  const bool keep_anchor =
      !newest && s.anchor.set() && s.anchor.lottery == history::lottery_key(lottery);
  const history::AnchoredDraws draws =
      keep_anchor ? history::draws_through(*stored, s.anchor.issue) : history::every_draw(*stored);
  if (draws.numbers.empty()) {
    why.fault = history::HistoryFault::no_draws_before;
    // The message is about draws before an issue, while the anchor itself counts as readable:
    // anchor 100 asks for draws through 100, that is before 101.
    why.issue = s.anchor.issue + 1;
    status_->setText(to_q(history::chinese(why)));
    newest_->show();
    return;
  }
  // Set before set_history, so a refresh arriving during that call already finds the new anchor
  // here.
  read_ = {std::string(history::lottery_key(lottery)), draws.anchor};
  status_->setText(to_q(history::reading_text(draws, lottery)));
  newest_->setVisible(draws.newer > 0);
  model_.set_history(read_, panel::PastDraws(draws.numbers));
}

}  // namespace numsieve::shell
