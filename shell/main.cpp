// numsieve: start-up. Seeds the random generator from the clock, shows the
// welcome window and runs the window loop until the program ends.

#include <QApplication>
#include <QScreen>
#include <filesystem>

#include "panel/panel_model.h"
#include "shell/latest_version.h"
#include "shell/main_window.h"
#include "shell/translations.h"
#include "shell/welcome_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  numsieve::shell::install_chinese_translations(app);
  numsieve::panel::RandomSource random;  // seeded from the clock

  const std::filesystem::path folder =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
  auto* welcome = new numsieve::shell::WelcomeWindow(
      [folder] { return numsieve::shell::read_latest_version_at_start(folder); });
  welcome->setAttribute(Qt::WA_DeleteOnClose);

  std::unique_ptr<numsieve::shell::MainWindow> main_window;
  QObject::connect(welcome, &numsieve::shell::WelcomeWindow::exit_requested, &app,
                   [] { QCoreApplication::exit(0); });
  QObject::connect(welcome, &numsieve::shell::WelcomeWindow::start_requested, &app, [&] {
    if (main_window) return;
    main_window = std::make_unique<numsieve::shell::MainWindow>(random);
    QObject::connect(main_window.get(), &numsieve::shell::MainWindow::exit_requested, &app,
                     [] { QCoreApplication::exit(0); });
    main_window->show();
    // The welcome window goes once the main window exists.
    welcome->close();
  });
  welcome->move(welcome->screen()->geometry().center() - welcome->rect().center());
  welcome->show();
  const int status = app.exec();
  main_window.reset();
  return status;
}
