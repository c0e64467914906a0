/*
 * Builds the widgets of today's information inside a page it is given, and afterwards only
 * replaces their texts. The constructor makes the notice, a tab for each lottery and a tab for the
 * scores. The arrays of labels and boxes use index 0 for 福彩3D and 1 for 排列3, and the functions
 * that fill them or hand them to the window's layout rely on that order. Qt parents own the
 * widgets, so the stored pointers hold only while the page lives.
 */
#include "shell/online/daily_page.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "history/recommendation_text.h"
#include "online/daily_info.h"
#include "shell/common/text_bridge.h"
#include "shell/frame/frame_layout.h"

namespace numsieve::shell {
namespace {

// Positions within the page as designed; widths and heights follow the
// window (layout_main_window, step 10).
constexpr QRect kNotice{3, 4, 355, 78};
// The notice ends at y 4 + 78 = 82, which leaves 4 pixels above the tabs.
constexpr QPoint kTabAt{1, 86};
// From here on positions are relative to a lottery's tab, not to the page. The caption ends at x 4
// + 42 = 46 and the box beside it starts at 48; that box ends at y 8 + 96 = 104, above the date
// line at 112.
constexpr QRect kNoticeCaption{4, 12, 42, 18};
constexpr QRect kAnnouncementBox{48, 8, 300, 96};
constexpr QRect kDateLabel{4, 112, 340, 20};
constexpr QRect kRecommendationBox{4, 136, 340, 300};

QPlainTextEdit* make_box(const QString& name, const QRect& at, QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setGeometry(at);
  return box;
}

}  // namespace

QString DailyPage::notice_text() {
  return QStringLiteral(
      "    "
      "如下推荐来源于资深云算子软件用户，仅供参考，更精彩的推荐在《福彩3D云算子》、《排列3云算子》"
      "等软件中。"
      "特别注意：软件工作室不提供任何推荐号码。所有推荐仅供参考，彩票有风险，凡事量力行。");
}

DailyPage::DailyPage(QWidget* page) : QObject(page) {
  notice_ = new QLabel(notice_text(), page);
  notice_->setObjectName(QStringLiteral("透明标签41"));
  // Plain text keeps the four spaces that indent the notice; rich text would collapse them.
  notice_->setTextFormat(Qt::PlainText);
  notice_->setWordWrap(true);
  notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notice_->setAttribute(Qt::WA_TranslucentBackground);
  QPalette np = notice_->palette();
  np.setColor(QPalette::WindowText, QColor(160, 0, 0));
  notice_->setPalette(np);
  notice_->setGeometry(kNotice);

  tab_ = new QTabWidget(page);
  tab_->setObjectName(QStringLiteral("推荐选择夹"));
  tab_->move(kTabAt);
  tab_->resize(kNotice.width(), 500);
  // These arrays and the member arrays are read with the same `i`, so their entries must stay in
  // the same order.
  const QString titles[2] = {QStringLiteral("=======☆ 福彩3D ☆======="),
                             QStringLiteral("=======☆ 排列3 ☆=======")};
  const QString date_names[2] = {QStringLiteral("福彩日期"), QStringLiteral("体彩日期")};
  const QString box_names[2] = {QStringLiteral("福彩推荐框"), QStringLiteral("体彩推荐框")};
  const QString notice_names[2] = {QStringLiteral("公告框"), QStringLiteral("公告框1")};
  for (int i = 0; i < 2; ++i) {
    auto* inner = new QWidget(tab_);
    tab_->addTab(inner, titles[i]);
    auto* caption = new QLabel(QStringLiteral("公  告"), inner);
    caption->setGeometry(kNoticeCaption);
    const QString lottery = i == 0 ? QStringLiteral("福彩3D") : QStringLiteral("排列3");
    notices_[i] = make_box(notice_names[i], kAnnouncementBox, inner);
    notices_[i]->setAccessibleName(lottery + QStringLiteral(" 公告"));
    dates_[i] = new QLabel(inner);
    dates_[i]->setObjectName(date_names[i]);
    dates_[i]->setTextFormat(Qt::PlainText);  // the recommenders' names come from the daily file
    dates_[i]->setGeometry(kDateLabel);
    QPalette dp = dates_[i]->palette();
    dp.setColor(QPalette::WindowText, QColor(0, 0, 160));
    dates_[i]->setPalette(dp);
    boxes_[i] = make_box(box_names[i], kRecommendationBox, inner);
    boxes_[i]->setAccessibleName(lottery + QStringLiteral(" 推荐"));
    // Set in pixels, like the geometry, so the size does not follow the screen's font resolution.
    // The announcement boxes keep the default font.
    QFont f = boxes_[i]->font();
    f.setPixelSize(15);
    boxes_[i]->setFont(f);
  }
  // The recommendations' record, laid out by the page itself: it fills the
  // tab whatever size the window gives it.
  auto* scores = new QWidget(tab_);
  tab_->addTab(scores, QStringLiteral("=======☆ 推荐命中 ☆======="));
  auto* layout = new QVBoxLayout(scores);
  layout->setContentsMargins(4, 8, 7, 7);
  scores_ = new QPlainTextEdit(scores);
  scores_->setObjectName(QStringLiteral("推荐命中框"));
  scores_->setAccessibleName(QStringLiteral("推荐命中"));
  scores_->setReadOnly(true);
  scores_->setPlainText(QStringLiteral("推荐的命中情况：每天的推荐要等当天的开奖存入后才能评分。"));
  layout->addWidget(scores_);
  // Beside the two tabs: the line that says the recommendations were just
  // updated (a box would swallow the clicks of a player at work).
  update_line_ = new QLabel(tab_);
  update_line_->setObjectName(QStringLiteral("daily_updated"));
  update_line_->setTextFormat(Qt::PlainText);
  QPalette up = update_line_->palette();
  up.setColor(QPalette::WindowText, QColor(200, 0, 0));
  update_line_->setPalette(up);
  tab_->setCornerWidget(update_line_, Qt::TopRightCorner);
  // Hidden explicitly, because a child that is not would appear together with the tab control,
  // with nothing to say yet.
  update_line_->hide();
}

void DailyPage::show_scores(const QString& text) {
  // The whole box is replaced, the constructor's placeholder included, so the note has to be added
  // again on each call.
  scores_->setPlainText(text + QStringLiteral("\n\n") + to_q(history::kScoreNote));
}

void DailyPage::show_update_line(const QString& line) {
  update_line_->setText(line);
  update_line_->setAccessibleName(line);
  update_line_->setVisible(!line.isEmpty());
}

// The score box and the update line are left out: a layout of its own places the first, the tab
// control's corner the second.
void DailyPage::enter_controls(FrameControls& c) const {
  c.recommendation_tab = tab_;
  c.notice_label = notice_;
  for (int i = 0; i < 2; ++i) {
    c.announcement_boxes[i] = notices_[i];
    c.recommendation_boxes[i] = boxes_[i];
    c.recommendation_dates[i] = dates_[i];
  }
}

// All six texts are set on each call, so an empty one clears what an earlier day left.
void DailyPage::show_texts(const online::DailyTexts& t) {
  notices_[0]->setPlainText(crlf_to_box(t.f3d_notice));
  dates_[0]->setText(to_q(t.f3d_date));
  boxes_[0]->setPlainText(crlf_to_box(t.f3d_box));
  notices_[1]->setPlainText(crlf_to_box(t.pl3_notice));
  dates_[1]->setText(to_q(t.pl3_date));
  boxes_[1]->setPlainText(crlf_to_box(t.pl3_box));
}

}  // namespace numsieve::shell
