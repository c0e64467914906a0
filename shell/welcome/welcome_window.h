#pragma once
// The welcome window (520 × 380): background picture of the edition,
// "欢迎使用", the product title and the version, the start button (shown as
// "开 始" only once the window is fully set up) and the exit button.

#include <QImage>
#include <QWidget>
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QAbstractButton;
class QLabel;

namespace numsieve::shell {

class WelcomeWindow final : public QWidget {
  Q_OBJECT
 public:
  // `read_latest_version` gives the 新版本号 of the stored daily file, or ""
  // when it cannot be read. It is called once, right after the window's
  // first paint, on a thread of its own (a stored file never holds up the
  // window); latest_version_known follows when it is back. Its flag turns
  // true when the window goes, and the read is then to end at once. The
  // window icon is set at the first paint too.
  //
  // `picture_cache` is a file where the window keeps its pictures between
  // runs (empty: drawn every time). They are shown from it when it holds
  // them, drawn afresh once the window is on screen and, when they differ
  // (other fonts, another version), shown and kept anew.
  using VersionReader = std::function<std::string(const std::atomic<bool>& stop)>;
  explicit WelcomeWindow(VersionReader read_latest_version,
                         std::filesystem::path picture_cache = {}, QWidget* parent = nullptr);
  // A reader that needs no stop flag (a fixed version, for tests).
  explicit WelcomeWindow(std::function<std::string()> read_latest_version,
                         std::filesystem::path picture_cache = {}, QWidget* parent = nullptr);
  ~WelcomeWindow() override;

  // Empty until latest_version_known.
  const std::string& latest_version() const { return latest_version_; }
  // Reads the daily file now, on this thread, unless it was read (or is
  // being read) already.
  void read_latest_version_now();
  QAbstractButton* start_button() const { return start_; }
  QAbstractButton* exit_button() const { return exit_; }
  QLabel* title_label() const { return title_; }
  QLabel* version_label() const { return version_; }

 signals:
  void start_requested();       // open the main window
  void exit_requested();        // end the program at once, exit status 0
  void latest_version_known();  // latest_version() is read (possibly empty)
  // The pictures are final: drawn in this run, or taken from the cache and
  // found equal to a fresh drawing (replaced and repainted if not); the
  // cache file holds them (unless it could not be written).
  void pictures_settled();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Everything on the window that never changes, texts included: the
  // background with 欢迎使用, the title and the version written on it, and
  // each button's normal and highlighted picture with its caption. Drawn on
  // a second thread while this one builds the window, so that no text is
  // laid out or drawn here before the window is on screen.
  struct Pictures {
    QImage background;
    std::array<QImage, 2> start;
    std::array<QImage, 2> exit;
    bool from_cache = false;
  };
  static std::vector<QImage> to_list(const Pictures& p);
  static std::optional<Pictures> from_list(const std::vector<QImage>& list);
  // The pictures, waiting for the second thread the first time.
  const Pictures& pictures();
  // After the first paint: the cache checked against a fresh drawing, or
  // filled, on the second thread.
  void settle_pictures();

  std::function<Pictures()> draw_;
  std::filesystem::path picture_cache_;
  std::string cache_key_;

  std::future<Pictures> pending_pictures_;
  std::thread preparer_;
  Pictures pictures_;
  QLabel* title_;
  QLabel* version_;
  QAbstractButton* start_;
  QAbstractButton* exit_;
  std::string latest_version_;
  void after_first_paint();  // window icon, then the daily file
  // The reader on its thread; the version comes back queued.
  void read_latest_version_in_background();
  void take_latest_version(std::string version);
  void stop_reading();

  VersionReader reader_;
  std::atomic<bool> stop_reading_{false};
  std::thread version_reader_;
  bool painted_ = false;
};

}  // namespace numsieve::shell
