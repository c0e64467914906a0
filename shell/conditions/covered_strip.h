#pragma once
// The strip that names what an input page covers: while a page lies over the
// condition rows that hold checked values (panel/covered_conditions.h), a
// line at the bottom of the panel says which, with a button that folds the
// page away so the rows show (and can be changed), and brings it back. The
// window decides when it shows and where; the texts are the core's.

#include <QFrame>

class QLabel;
class QPushButton;

namespace numsieve::shell {

class CoveredStrip final : public QFrame {
  Q_OBJECT
 public:
  explicit CoveredStrip(QWidget* parent);

  // `line`: what is covered (may be empty while the rows show); `rows_shown`:
  // the page is folded away and the button brings it back.
  void show_line(const QString& line, bool rows_shown);
  // The strip's height at `width`, its line wrapped.
  int height_for(int width) const;

  QLabel* line() const { return line_; }
  QPushButton* button() const { return button_; }

 signals:
  // The button: true to fold the page away, false to bring it back.
  void rows_wanted(bool show_rows);

 private:
  QLabel* line_;
  QPushButton* button_;
  bool rows_shown_ = false;
};

}  // namespace numsieve::shell
