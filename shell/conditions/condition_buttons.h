#pragma once
// The two kinds of small buttons of the condition panel. Neither toggles by
// itself: a click is reported (clicked()) and the owner forwards it to the
// panel model; the look is set from the model afterwards (show_state()).

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <optional>

#include "panel/catalogue.h"

namespace numsieve::shell {

// A condition value: painted in the colours the model gives it (the check
// colours of its ButtonColours while checked, RGB(194,228,254) with black text
// otherwise) and greyed while its row is disabled.
//
// For screen readers and the keyboard both kinds of button are checkable
// buttons named by their group ("和值 10", "和值 全选") whose checked state is
// the model's: a click or Space never toggles them by themselves. A row is one
// stop of the Tab cycle (the button last focused in it); the arrow keys move
// within the row, Space presses.
class ConditionButtonWidget final : public QAbstractButton {
  Q_OBJECT
 public:
  ConditionButtonWidget(int tag, const QString& caption, QWidget* parent);

  int tag() const { return tag_; }
  bool shown_checked() const { return checked_; }
  QColor background() const { return background_; }
  QColor text_colour() const { return text_; }

  void show_state(bool checked, panel::ColourPair colours);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void nextCheckState() override {}  // the model decides

 private:
  int tag_;
  bool checked_ = false;
  QColor background_;
  QColor text_;
};

// A select-all button "全选": shows its state by a light or dark green ball.
// The one select-all whose row has a 包含 box (二码) also shows that box's
// mode the way its buttons do: while checked, its caption stands on the check
// colours of the row (red with yellow text to exclude, green with black text
// to include).
class SelectAllBall final : public QAbstractButton {
  Q_OBJECT
 public:
  SelectAllBall(int tag, QWidget* parent);

  int tag() const { return tag_; }
  bool shown_checked() const { return checked_; }
  void show_state(bool checked);
  // Only for the select-all of a row with a 包含 box.
  void show_check_colours(panel::ColourPair colours);
  std::optional<QColor> caption_background() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void nextCheckState() override {}  // the model decides

 private:
  int tag_;
  bool checked_ = false;
  std::optional<panel::ColourPair> check_colours_;
  QPixmap light_;  // unchecked picture
  QPixmap dark_;   // checked picture
};

QColor to_qcolor(panel::Rgb rgb);

// The name a screen reader gives the button of `tag`: its group and its
// caption ("和值 10"); for a select-all, its group and "全选".
QString accessible_condition_name(int tag);

}  // namespace numsieve::shell
