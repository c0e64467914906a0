#pragma once
// The program's run from the first window to the last: the welcome window,
// the hand-over to the main window on 开 始, the online half joined to both,
// the end of the program on 退出, and the one window per user and display
// that files from the desktop go to.

#include <QStringList>

class QApplication;

namespace numsieve::app {

struct StartOptions {
  // For the install test, not for users: once the welcome window is painted
  // (and its pictures kept for the next start) print the folders this run
  // uses and end with status 0; end with 1 when the window has not appeared
  // within 20 seconds.
  bool start_check = false;
  // Files given on the command line, absolute: opened in the main window
  // once the welcome window hands over, or handed to the window already
  // running for this user and display (then this program ends at once).
  QStringList files;
};

// Runs the window loop; the program's exit status.
int run_program(QApplication& app, const StartOptions& options);

}  // namespace numsieve::app
