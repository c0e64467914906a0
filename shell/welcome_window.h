#pragma once
// The welcome window (520 × 380): background picture of the edition,
// "欢迎使用", the product title and the version, the start button (shown as
// "开 始" only once the window is fully set up) and the exit button.

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <future>
#include <string>
#include <thread>

class QAbstractButton;
class QLabel;

namespace numsieve::shell {

class WelcomeWindow final : public QWidget {
  Q_OBJECT
 public:
  // `read_latest_version` gives the 新版本号 of the stored daily file, or ""
  // when it cannot be read. It is called once, right after the window's
  // first paint, so the window shows without waiting for the file; the
  // window icon is set at the same point.
  explicit WelcomeWindow(std::function<std::string()> read_latest_version,
                         QWidget* parent = nullptr);
  ~WelcomeWindow() override;

  // Empty until latest_version_known.
  const std::string& latest_version() const { return latest_version_; }
  // Reads the daily file now unless it was read already.
  void read_latest_version_now();
  QAbstractButton* start_button() const { return start_; }
  QAbstractButton* exit_button() const { return exit_; }
  QLabel* title_label() const { return title_; }
  QLabel* version_label() const { return version_; }

 signals:
  void start_requested();  // open the main window
  void exit_requested();   // end the program at once, exit status 0
  void latest_version_known();  // latest_version() is read (possibly empty)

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
  };
  // The pictures, waiting for the second thread the first time.
  const Pictures& pictures();

  std::future<Pictures> pending_pictures_;
  std::thread preparer_;
  Pictures pictures_;
  QLabel* title_;
  QLabel* version_;
  QAbstractButton* start_;
  QAbstractButton* exit_;
  std::string latest_version_;
  void after_first_paint();  // window icon, then the daily file

  std::function<std::string()> reader_;
  bool painted_ = false;
};

}  // namespace numsieve::shell
