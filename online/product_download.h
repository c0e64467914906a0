// The product showcase's downloads without any window: the product list and
// table, where installers land, the texts of the progress label and the
// completion boxes, and ProductDownload, which runs the block downloader
// (208 KB blocks) on a thread of its own so that the window stays responsive
// and cancel() takes effect during the transfer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "online/daily_date.h"
#include "online/fetch.h"
#include "online/http_request.h"
#include "online/range_downloader.h"
#include "online/update_manifest.h"

namespace numsieve::online {

struct Product {
  std::string_view name;         // the list item without its leading spaces
  std::string_view remote_file;  // under "/qmtsoft/" on vendor_host
  std::string_view local_file;   // the remote name with ".jpg" made ".exe"
};
const std::array<Product, 4>& product_table();

// Items of the product list, in order: the prompt, then the four products
// with two leading spaces each.
const std::array<std::string_view, 5>& product_list_items();
// The product of a list item (trimmed of spaces at both ends); nullptr for
// the prompt or any other text.
const Product* find_product(std::string_view item_text);

// "http://<vendor_host>/qmtsoft/<remote file>".
std::string product_url(const std::string& vendor_host, const Product& product);

// Where installers land: `program_folder` when this user may write there,
// else `user_download_folder` (the Qt side passes the desktop's download folder).
std::filesystem::path downloads_folder(const std::filesystem::path& program_folder,
                                       const std::filesystem::path& user_download_folder);

inline constexpr uint8_t kProductBlockKb = 208;
inline constexpr const char* kUnreachableText = "暂时无法连接到软件服务器，请稍候再试！";
inline constexpr const char* kUnreachableTitle = "友情提示";
inline constexpr const char* kFinishedTitle = "友情提前";
inline constexpr const char* kCancelCaption = "取消下载";

// `bytes` / 1048576 with exactly two decimals, rounded half up, without the
// locale's separators ("1.50" for 1572864).
std::string megabytes_text(int64_t bytes);
// "文件大小：<total / 1048576, two decimals>MB  下载进度：<percent>%  下载速度：<speed> KB/S".
std::string download_progress_text(int32_t total, int32_t speed, int32_t percent);

// How a product download ended: the transfer's report, and the verdict on
// the installer, before a byte of it was asked for (its manifest) or once it
// had arrived (its length and SHA-256). Success is a finished transfer of an
// installer that was not refused; the window decides by these values alone.
struct ProductDownloadReport {
  DownloadReport download;  // outcome none when no byte of the installer was asked for
  ManifestCheck check = ManifestCheck::ok;  // why the installer was refused; ok when it was not
  bool succeeded() const { return check == ManifestCheck::ok && download.succeeded(); }
};
// The refusal's words when the installer was refused, else the transfer's.
std::string english(const ProductDownloadReport& report);
std::string chinese(const ProductDownloadReport& report);
using ProductCompletion = std::function<void(const ProductDownloadReport&)>;

// name + "已经下载完毕，请及时安装！" on success, else name + "已经被" + the
// report's Chinese words.
std::string download_finished_text(std::string_view product_name,
                                   const ProductDownloadReport& report);

// What a product installer is checked with: the vendor's signed manifest
// beside it ("<file>.manifest", update_manifest.h) names the product, its
// length and SHA-256. Without a public key nothing is downloaded.
struct ProductTrust {
  std::string public_key_hex;         // setting update_public_key
  std::filesystem::path data_folder;  // the highest version seen per product
  Fetcher fetcher = default_fetcher();
  TodayFn today = local_today;
};

// One download at a time, on a worker thread. Both callbacks run on the
// worker thread; a window queues them to its own thread. Before a byte of
// the installer is asked for, the product's manifest must be accepted; the
// download takes no other size than the one it announces, and a finished
// file whose length or SHA-256 differs is removed and reported as refused
// (never as a success).
class ProductDownload {
 public:
  explicit ProductDownload(HttpRequestFactory factory = make_curl_http_request,
                           ProductTrust trust = {});
  ~ProductDownload();  // cancels a running transfer and waits for it
  ProductDownload(const ProductDownload&) = delete;
  ProductDownload& operator=(const ProductDownload&) = delete;

  // Starts downloading `product` into `folder` / its local file name;
  // false (nothing started) while another download runs. The local file of
  // an earlier attempt is continued.
  bool start(const Product& product, const std::string& vendor_host,
             const std::filesystem::path& folder, ProgressCallback on_progress,
             ProductCompletion on_complete);
  // Stops a running transfer at its next wait step (at the latest after the
  // block in flight when it comes right after start()); nothing otherwise.
  void cancel();
  // Waits until no transfer runs.
  void wait();
  bool running() const { return running_.load(); }

 private:
  // The worker's part: the manifest, then the blocks.
  void run(const Product& product, const std::string& vendor_host);

  RangeDownloader downloader_;
  ProductTrust trust_;
  std::optional<UpdateManifest> manifest_;  // of the running download; worker thread only
  std::mutex callbacks_mutex_;
  ProgressCallback on_progress_;
  ProductCompletion on_complete_;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancel_requested_{false};
  std::mutex worker_mutex_;
  std::thread worker_;
};

}  // namespace numsieve::online
