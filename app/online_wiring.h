#pragma once
// The online half of the program as start-up sees it: what the welcome window
// shows of the daily file, the update offer on the welcome window, and the
// online pages of the main window. A build without the online part links the
// do-nothing version (offline_wiring.cpp) instead of online_wiring.cpp, so no
// start-up code asks which build it is.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace numsieve::shell {
class MainWindow;
class WelcomeWindow;
}  // namespace numsieve::shell

namespace numsieve::app {

class OnlineWiring {
 public:
  virtual ~OnlineWiring() = default;
  // Reads the newest version named by the stored daily file in `data_folder`
  // (called once the welcome window is painted, on a thread of its own; the
  // flag turns true when the window goes); "" when there is none.
  virtual std::function<std::string(const std::atomic<bool>& stop)> latest_version_reader(
      const std::filesystem::path& data_folder) = 0;
  // The welcome window exists (not yet shown): the update offer joins it.
  virtual void attach_to_welcome(shell::WelcomeWindow& welcome) = 0;
  // The main window exists: today's information, the products, tutorials.
  virtual void attach_to_main_window(shell::MainWindow& window) = 0;
  // The program is ending: a daily check still running is abandoned.
  virtual void shut_down() = 0;
};

std::unique_ptr<OnlineWiring> make_online_wiring(QApplication& app);

}  // namespace numsieve::app
