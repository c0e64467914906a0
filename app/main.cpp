// numsieve: the desktop program. `numsieve --version` prints the version and
// ends without opening a window; otherwise app/startup.cpp runs the windows.
// `numsieve FILE…` opens a scheme file (or offers a text of numbers for 大底),
// in the window already running when there is one.

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <string_view>

#include "app/startup.h"
#include "common/version.h"
#include "shell/instance/given_paths.h"

namespace {

bool has_argument(int argc, char** argv, std::string_view arg) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] == arg) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (has_argument(argc, argv, "--version")) {
    std::printf("numsieve %.*s\n", static_cast<int>(numsieve::kCurrentVersion.size()),
                numsieve::kCurrentVersion.data());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  QApplication app(argc, argv);
  // Qt has taken its own options out of the arguments by now.
  return numsieve::app::run_program(
      app, {.start_check = has_argument(argc, argv, "--start-check"),
            .files = numsieve::shell::given_paths(QCoreApplication::arguments().mid(1),
                                                  QDir::currentPath())});
}
