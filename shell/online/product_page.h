#pragma once
// The page " 产品展区 ": four product pictures, the three download-address
// buttons (tags 6001-6003, captioned from the daily file), "本地下载" with the
// product list 组合框2, and the progress display of a product download
// (透明标签44, 进度条2, 取消下载). The transfer runs on a worker thread of
// online::ProductDownload; its reports are queued to the window thread.

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "online/product_download.h"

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

 signals:
  // A download has reported its end (after its box was closed).
  void download_finished(bool succeeded);

 private:
  void after_reachability(bool reachable);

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
  std::thread reach_worker_;
  bool checking_ = false;  // a reachability check is under way
};

}  // namespace numsieve::shell
