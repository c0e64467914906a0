#pragma once
// The two kinds of small buttons of the condition panel. Neither toggles by
// itself: a click is reported (clicked()) and the owner forwards it to the
// panel model; the look is set from the model afterwards (show_state()).

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include "panel/catalogue.h"

namespace numsieve::shell {

// A condition value: painted in the colours the model gives it (the check
// colours of its scheme while checked, RGB(194,228,254) with black text
// otherwise) and greyed while its row is disabled.
class ConditionButtonWidget final : public QAbstractButton {
  Q_OBJECT
 public:
  ConditionButtonWidget(int tag, const QString& caption, QWidget* parent);

  int tag() const { return tag_; }
  bool shown_checked() const { return checked_; }
  QColor background() const { return background_; }
  QColor text_colour() const { return text_; }

  void show_state(bool checked, panel::SchemeColours colours);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int tag_;
  bool checked_ = false;
  QColor background_;
  QColor text_;
};

// A select-all button "全选": shows its state by a light or dark green ball;
// its colours never change.
class SelectAllBall final : public QAbstractButton {
  Q_OBJECT
 public:
  SelectAllBall(int tag, QWidget* parent);

  int tag() const { return tag_; }
  bool shown_checked() const { return checked_; }
  void show_state(bool checked);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int tag_;
  bool checked_ = false;
  QPixmap light_;  // unchecked picture
  QPixmap dark_;   // checked picture
};

QColor to_qcolor(panel::Rgb rgb);

}  // namespace numsieve::shell
