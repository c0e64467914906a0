#include "shell/results/result_header.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "shell/frame/frame_layout.h"
#include "shell/frame/frame_pictures.h"

namespace numsieve::shell {
namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kLineHeight = 20;
constexpr int kLastLineTop = 50;  // below the resolution check box

}  // namespace

ResultHeader::ResultHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("result_header"));
  caption_ = new QLabel(QStringLiteral("结果分类："), this);
  caption_->setObjectName(QStringLiteral("result_header_caption"));
  resolution_ = new QCheckBox(QStringLiteral("切换到最合适分辨率，软件退出自动恢复"), this);
  resolution_->setObjectName(QStringLiteral("resolution"));
  resolution_->resize(frame::kResolutionBox);
  // The caption is whole even where the font is wider than the design's.
  resolution_->setMinimumWidth(frame::kResolutionBox.width());
  // Shown or hidden (no use on this display): the radios flow again.
  resolution_->installEventFilter(this);
  news_ = new QLabel(this);
  news_->setObjectName(QStringLiteral("news_line"));
  news_->setTextFormat(Qt::PlainText);
  news_->hide();
}

void ResultHeader::set_news(const QString& text) {
  news_text_ = text;
  news_->setToolTip(text);
  news_->setAccessibleName(text);
  flow_radios();
}

bool ResultHeader::eventFilter(QObject* watched, QEvent* event) {
  if (watched == resolution_ &&
      (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
    flow_radios();
  return QWidget::eventFilter(watched, event);
}

void ResultHeader::set_radio(int i, QRadioButton* r) {
  radios_[static_cast<std::size_t>(i)] = r;
  r->setParent(this);
  flow_radios();
}

void ResultHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
}

void ResultHeader::resizeEvent(QResizeEvent*) {
  picture_ = result_header_picture(size());
  flow_radios();
}

void ResultHeader::flow_radios() {
  // The box at the header's right end, at its designed height while the
  // radios take one line; above the radio lines when they take more.
  const bool box_shown = !resolution_->isHidden();
  const QSize box_size(std::max(frame::kResolutionBox.width(), resolution_->sizeHint().width()),
                       frame::kResolutionBox.height());
  const int box_x = width() - box_size.width() - frame::kResolutionBoxRightGap;

  std::vector<QWidget*> items{caption_};
  for (QRadioButton* r : radios_)
    if (r) items.push_back(r);

  // The fewest lines that hold everything; lines that would meet the box end
  // before it. The last line sits at the bottom; earlier lines go up.
  std::vector<std::vector<QWidget*>> lines;
  std::vector<int> tops;
  int box_top = frame::kResolutionBoxTop;
  for (std::size_t n = 1; n <= items.size(); ++n) {
    box_top = n == 1 ? frame::kResolutionBoxTop : 2;
    tops.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i)
      tops[i] = std::max(kLastLineTop - static_cast<int>(n - 1 - i) * kLineHeight, 2);
    const auto right_end = [&](std::size_t line) {
      const bool meets_box = box_shown && tops[line] < box_top + box_size.height() &&
                             box_top < tops[line] + kLineHeight - 2;
      return meets_box ? box_x - kGap : width() - kMargin;
    };
    lines.assign(1, {});
    int x = kMargin;
    bool fits = true;
    for (QWidget* w : items) {
      const int wd = w->sizeHint().width();
      if (x + wd > right_end(lines.size() - 1) && !lines.back().empty()) {
        if (lines.size() == n) {
          fits = false;
          break;
        }
        lines.emplace_back();
        x = kMargin;
      }
      lines.back().push_back(w);
      x += wd + kGap;
    }
    if (fits || n == items.size()) break;
  }
  resolution_->setGeometry(QRect(QPoint(box_x, box_top), box_size));
  // The news above the first line of radios, left of the box when the box
  // is up there too; none when the radios fill the header.
  const int news_bottom = tops.front() - 2;
  const int news_top = 2;
  const bool box_beside = box_shown && box_top < news_top + kLineHeight - 2;
  const int news_right = box_beside ? box_x - kGap : width() - kMargin;
  const int room = news_right - kMargin;
  const QString shown = news_->fontMetrics().elidedText(news_text_, Qt::ElideRight, room);
  const bool news_fits =
      !news_text_.isEmpty() && news_bottom >= news_top + kLineHeight - 2 && room >= 60;
  news_->setVisible(news_fits);
  if (news_fits) {
    news_->setText(shown);
    news_->setGeometry(kMargin, news_top, news_->fontMetrics().horizontalAdvance(shown) + 2,
                       kLineHeight - 2);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int lx = kMargin;
    for (QWidget* w : lines[i]) {
      const int wd = w->sizeHint().width();
      w->setGeometry(lx, tops[i], wd, kLineHeight - 2);
      lx += wd + kGap;
    }
  }
}

}  // namespace numsieve::shell
