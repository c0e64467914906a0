// A build without the online part: no daily file, no update offer, no online
// pages.
#include "app/online_wiring.h"

namespace numsieve::app {
namespace {

class OfflineWiring final : public OnlineWiring {
 public:
  std::function<std::string(const std::atomic<bool>& stop)> latest_version_reader(
      const std::filesystem::path&) override {
    return [](const std::atomic<bool>&) { return std::string(); };
  }
  void attach_to_welcome(shell::WelcomeWindow&) override {}
  void attach_to_main_window(shell::MainWindow&) override {}
  void shut_down() override {}
};

}  // namespace

std::unique_ptr<OnlineWiring> make_online_wiring(QApplication&) {
  return std::make_unique<OfflineWiring>();
}

}  // namespace numsieve::app
