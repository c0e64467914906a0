#pragma once
// The result header: the picture strip above the result pages with the
// "结果分类：" radios and the resolution check box. The radios flow in one
// line where the header is wide enough and wrap upwards where it is not, so
// that no caption is cut. A line of news (the newest draw, set by the
// window) takes the band above them while the radios leave it free,
// shortened with "…" to the room left of the resolution box.

#include <QPixmap>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace numsieve::shell {

class ResultHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit ResultHeader(QWidget* parent);

  QLabel* caption() const { return caption_; }
  QRadioButton* radio(int i) const { return radios_[static_cast<std::size_t>(i)]; }
  void set_radio(int i, QRadioButton* r);
  QCheckBox* resolution_box() const { return resolution_; }
  // The news line; its whole text is set through set_news.
  QLabel* news_line() const { return news_; }
  void set_news(const QString& text);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Places the resolution box at the right end and the caption and radios in
  // as few lines as fit, none of them over the box or cut.
  void flow_radios();

  QPixmap picture_;
  QLabel* caption_;
  std::array<QRadioButton*, 6> radios_{};
  QCheckBox* resolution_;
  QLabel* news_;
  QString news_text_;
};

}  // namespace numsieve::shell
