#pragma once
// A row of controls that wraps onto further lines where the width is too
// small for one, instead of squeezing each control below its size (which
// cut "福彩3D" to "福彩3I" and "导入开奖…" to "入开奖…"). Every item keeps its
// size hint; lines are as tall as their tallest item. A stretch is not
// needed: lines are left-aligned.

#include <QLayout>
#include <QList>

namespace numsieve::shell {

class FlowLayout final : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

  // Keeps `first` and the item after it on one line (a label and its box).
  void keep_with_next(QWidget* first);

 private:
  // Lays the items out in `rect` (or only measures, when `place` is false);
  // the height taken.
  int flow(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  QList<QWidget*> kept_;  // widgets that stay on the line of the next item
  int spacing_;
};

}  // namespace numsieve::shell
