#pragma once
// Says a line to a screen reader without moving the keyboard: the live count
// when a click changes it ("当前条件：63 注") and the count of a report that
// arrives. Qt 6.4 has no announcement of its own on Linux; the notice is an
// object of the role "notification" that shows anew with each line (a screen
// reader such as Orca reads a notification when it shows). It takes no
// place on the screen and no part in the Tab cycle.

#include <QWidget>

namespace numsieve::shell {

class ScreenReaderNotice final : public QWidget {
  Q_OBJECT
 public:
  explicit ScreenReaderNotice(QWidget* parent);

  void say(const QString& line);
  const QString& line() const { return line_; }

 private:
  QString line_;
};

}  // namespace numsieve::shell
