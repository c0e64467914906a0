#pragma once
// The page " 产品展区 ": four product pictures, the three download-address
// buttons (tags 6001-6003, captioned from the daily file), "本地下载" with the
// product list 组合框2, and the progress display of a product download
// (透明标签44, 进度条2, 取消下载). The transfer runs on a worker thread of
// online::ProductDownload; its reports are queued to the window thread.
// When a newer version of this program is published and this system can
// install it, an entry "本软件新版 Vx.yy" with 下载并安装 runs the verified
// update (UpdateRun) with its own progress line on the page.

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/installer_kind.h"
#include "online/product_download.h"
#include "shell/online/update_run.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace numsieve::shell {

class Desktop;
struct FrameControls;

struct ProductPageConfig {
  std::string vendor_host;
  // Where installers land (online::downloads_folder).
  std::filesystem::path downloads_folder;
  // The reachability check of the vendor's server (1000 ms); true when it answers.
  std::function<bool()> server_reachable;
  // The download entries of today's information.
  std::function<std::vector<std::string>()> download_entries;
  online::HttpRequestFactory requests = online::make_curl_http_request;
  // The key and the versions seen that every installer is checked with.
  online::ProductTrust trust;
  // This program's own update: what this system installs it from (nullopt:
  // it is never offered here) and how it is fetched and handed over.
  std::optional<online::InstallerKind> installer_kind;
  UpdateRunConfig program_update;
};

class ProductPage final : public QObject {
  Q_OBJECT
 public:
  ProductPage(QWidget* page, Desktop& desk, ProductPageConfig config);
  ~ProductPage() override;

  void enter_controls(FrameControls& controls) const;

  // Captions the address button with `tag` (6001-6003); other tags are ignored.
  void set_download_caption(int tag, const QString& caption);

  // Handlers of the page's controls.
  void open_download_address(int i);
  // Checks reachability on a thread of its own (name resolution may take
  // the whole second); the answer comes back to the window thread.
  void show_product_list();
  void start_product_download();
  void cancel_product_download();

  QPushButton* address_button(int i) const { return address_buttons_[i - 1]; }  // 1-3
  QPushButton* local_download_button() const { return local_; }
  QComboBox* product_list() const { return list_; }
  QLabel* progress_label() const { return label_; }
  QProgressBar* progress_bar() const { return bar_; }
  QPushButton* cancel_button() const { return cancel_; }
  bool downloading() const { return download_.running(); }
  const QString& product_name() const { return product_name_; }

  // Shows the entry of this program's update when `latest_version` is newer
  // than this program and this system can install it (else hides it); true
  // when it is shown. The window's layout is then to run again.
  bool offer_program_update(const std::string& latest_version);
  bool program_update_offered() const;
  // The handler of 下载并安装: the signed manifest, the installer with its
  // progress, the question whether to install now, the installation.
  void download_program_update();
  QWidget* program_update_row() const { return update_row_; }
  QLabel* program_update_label() const { return update_label_; }
  QPushButton* program_update_button() const { return update_button_; }
  QProgressBar* program_update_bar() const { return update_bar_; }
  QLabel* program_update_status() const { return update_status_; }

 signals:
  // A download has reported its end (after its box was closed).
  void download_finished(bool succeeded);
  // The update of this program has ended (after its box, if any, was
  // closed): started or installed, or not.
  void program_update_finished(bool installed_or_started);

 private:
  void after_reachability(bool reachable);
  void after_program_fetch(const Result<online::VerifiedInstaller>& installer);
  void after_program_start(const Result<online::InstallerStart>& started,
                           const std::string& version);
  // The entry ready for another try: 下载并安装 enabled, no bar, `status`.
  void program_update_idle(const QString& status);

  void show_download_progress(int32_t total, int32_t speed, int32_t percent);
  void finish_product_download(const online::ProductDownloadReport& report);

  Desktop& desk_;
  ProductPageConfig config_;
  std::array<QPushButton*, 3> address_buttons_{};
  QPushButton* local_;
  QComboBox* list_;
  std::array<QWidget*, 4> tiles_{};
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QString product_name_;
  online::ProductDownload download_;
  QWidget* update_row_;
  QLabel* update_label_;
  QPushButton* update_button_;
  QProgressBar* update_bar_;
  QLabel* update_status_;
  std::string offered_version_;  // "" while the entry is not offered
  UpdateRun* update_ = nullptr;
  std::thread reach_worker_;
  bool checking_ = false;  // a reachability check is under way
};

}  // namespace numsieve::shell
