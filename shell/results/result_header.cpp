#include "shell/results/result_header.h"

#include <QCheckBox>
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
  // Lines of (widget, width), the caption first.
  std::vector<std::vector<std::pair<QWidget*, int>>> lines(1);
  int x = kMargin;
  auto place = [&](QWidget* w) {
    if (!w) return;
    const int wd = w->sizeHint().width();
    if (x + wd > width() - kMargin && !lines.back().empty()) {
      lines.emplace_back();
      x = kMargin;
    }
    lines.back().push_back({w, wd});
    x += wd + kGap;
  };
  place(caption_);
  for (QRadioButton* r : radios_) place(r);
  // The last line sits at the bottom; earlier lines go up from there.
  int y = std::max(kLastLineTop - static_cast<int>(lines.size() - 1) * kLineHeight, 2);
  for (const auto& line : lines) {
    int lx = kMargin;
    for (const auto& [w, wd] : line) {
      w->setGeometry(lx, y, wd, kLineHeight - 2);
      lx += wd + kGap;
    }
    y += kLineHeight;
  }
}

}  // namespace numsieve::shell
