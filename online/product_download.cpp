/*
 * Downloads a chosen product in the background and keeps the file only if it matches a signed
 * manifest. start() sets up the downloader and launches a worker, where run() checks the manifest
 * and its signature before the installer is requested. The downloader's completion callback then
 * compares the finished file with that manifest, deletes it on a mismatch and passes on the
 * report. running_ admits one transfer at a time, worker_mutex_ guards the thread object and
 * callbacks_mutex_ the caller's callbacks.
 */
#include "online/product_download.h"

#include <algorithm>

#include "common/app_paths.h"
#include "common/file_bytes.h"
#include "online/resume_record.h"
#include "online/settings.h"
#include "online/signature.h"
#include "online/size_limits.h"

namespace numsieve::online {

// The name is more than a label: find_product() matches it, and run() expects it as the manifest's
// edition and looks up the highest version seen under it.
const std::array<Product, 4>& product_table() {
  static const std::array<Product, 4> table = {{
      {"福彩3D云算子", "3dqmtsetup.jpg", "3dqmtsetup.exe"},
      {"福彩3D明策通", "3dvkrsetup.jpg", "3dvkrsetup.exe"},
      {"排列3云算子", "pl3qmtsetup.jpg", "pl3qmtsetup.exe"},
      {"排列3明策通", "pl3vkrsetup.jpg", "pl3vkrsetup.exe"},
  }};
  return table;
}

// After the heading, each row must equal a product_table() name apart from outer spaces, or
// find_product() cannot map the selection back.
const std::array<std::string_view, 5>& product_list_items() {
  static const std::array<std::string_view, 5> items = {
      "请选择您要下载的软件", "  福彩3D云算子", "  福彩3D明策通", "  排列3云算子", "  排列3明策通"};
  return items;
}

// Trimming drops the indent of the list rows, so "  排列3云算子" finds the third entry. The heading
// matches nothing and gives null; a found pointer stays valid because the table is static.
const Product* find_product(std::string_view item_text) {
  while (!item_text.empty() && item_text.front() == ' ') item_text.remove_prefix(1);
  while (!item_text.empty() && item_text.back() == ' ') item_text.remove_suffix(1);
  for (const Product& p : product_table())
    if (p.name == item_text) return &p;
  return nullptr;
}

std::string product_url(const std::string& vendor_host, const Product& product) {
  return "http://" + vendor_host + "/qmtsoft/" + std::string(product.remote_file);
}

std::filesystem::path downloads_folder(const std::filesystem::path& program_folder,
                                       const std::filesystem::path& user_download_folder) {
  std::error_code ec;
  // With the error_code overload a missing folder gives false and leads to the fallback, not to an
  // exception.
  if (std::filesystem::is_directory(program_folder, ec) && folder_writable(program_folder))
    return program_folder;
  return user_download_folder;
}

std::string megabytes_text(int64_t bytes) {
  // Hundredths of a megabyte, rounded half up, in integers: printf's "%.2f"
  // follows the user's locale once the window has set it ("1,50" in German).
  const int64_t hundredths = (std::max<int64_t>(bytes, 0) * 100 + 524288) / 1048576;
  // 1572864 bytes give 150 hundredths, hence "1.50"; 52429 bytes give 5, which the padding turns
  // into "0.05" rather than "0.5".
  std::string tail = std::to_string(hundredths % 100);
  if (tail.size() < 2) tail.insert(0, 1, '0');
  return std::to_string(hundredths / 100) + "." + tail;
}

std::string download_progress_text(int32_t total, int32_t speed, int32_t percent) {
  return "文件大小：" + megabytes_text(total) + "MB  下载进度：" + std::to_string(percent) +
         "%  下载速度：" + std::to_string(speed) + " KB/S";
}

std::string english(const ProductDownloadReport& r) {
  return r.check != ManifestCheck::ok ? english(r.check) : english(r.download);
}

std::string chinese(const ProductDownloadReport& r) {
  return r.check != ManifestCheck::ok ? chinese(r.check) : chinese(r.download);
}

std::string download_finished_text(std::string_view product_name,
                                   const ProductDownloadReport& report) {
  if (report.succeeded())
    return std::string(product_name) + "已经" + chinese(report) + "，请及时安装！";
  return std::string(product_name) + "已经被" + chinese(report);
}

ProductDownload::ProductDownload(HttpRequestFactory factory, ProductTrust trust)
    : downloader_(std::move(factory)), trust_(std::move(trust)) {}

// Cancelling first keeps the wait short. The join is required because the worker uses this object
// and destroying a joinable std::thread ends the program.
ProductDownload::~ProductDownload() {
  cancel();
  wait();
}

bool ProductDownload::start(const Product& product, const std::string& vendor_host,
                            const std::filesystem::path& folder, ProgressCallback on_progress,
                            ProductCompletion on_complete) {
  std::lock_guard worker_lock(worker_mutex_);
  // Tests and claims in one step, so a second start() during a transfer returns false before
  // touching its callbacks or settings.
  if (running_.exchange(true)) return false;
  if (worker_.joinable()) worker_.join();  // the previous transfer has ended
  cancel_requested_ = false;
  {
    std::lock_guard lock(callbacks_mutex_);
    on_progress_ = std::move(on_progress);
    on_complete_ = std::move(on_complete);
  }
  // The downloader keeps the callbacks of its first initialise(); they
  // forward to the ones of the current start().
  downloader_.initialise(
      [this](const std::string& path, int32_t total, int32_t speed, int32_t percent) {
        // A cancel that came before the transfer was under way takes effect here.
        if (cancel_requested_) downloader_.cancel();
        std::lock_guard lock(callbacks_mutex_);
        if (on_progress_) on_progress_(path, total, speed, percent);
      },
      [this](const DownloadReport& download) {
        ProductDownloadReport report{download};
        // A finished file is the product only when it is what its manifest says.
        if (download.succeeded()) {
          const std::string& path = download.local_path;
          const Result<std::string> bytes =
              manifest_ ? read_file_bytes(path, static_cast<size_t>(manifest_->length) + 1)
                        : Result<std::string>(std::string());
          report.check = !manifest_ ? ManifestCheck::no_manifest
                         : bytes    ? check_installer_bytes(*bytes, *manifest_)
                                    : ManifestCheck::wrong_length;
          // The version is remembered only once the file has passed, so a rejected file cannot
          // raise the highest version that run() hands to later checks.
          if (report.check == ManifestCheck::ok) {
            (void)remember_seen_version(trust_.data_folder, manifest_->edition, manifest_->version);
          } else {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            remove_resume_record(path);
          }
        }
        std::lock_guard lock(callbacks_mutex_);
        if (on_complete_) on_complete_(report);
      });
  downloader_.set_address(product_url(vendor_host, product), "");
  downloader_.set_local_file((folder / std::string(product.local_file)).string());
  downloader_.set_block_size(kProductBlockKb);
  try {
    // product and vendor_host are captured by copy because the caller's references may be gone
    // once start() returns.
    worker_ = std::thread([this, product, vendor_host] {
      run(product, vendor_host);
      running_ = false;
    });
  } catch (const std::system_error&) {
    running_ = false;
    return false;
  }
  return true;
}

void ProductDownload::run(const Product& product, const std::string& vendor_host) {
  // A manifest left from the previous run would otherwise be there for the completion callback to
  // check against.
  manifest_.reset();
  downloader_.set_expected_total(0);
  const std::string url = product_url(vendor_host, product);
  // Stays no_key when the public key is invalid or no fetcher is set; nothing is fetched then.
  ManifestCheck check = ManifestCheck::no_key;
  UpdateManifest accepted;
  if (valid_public_key(trust_.public_key_hex) && trust_.fetcher) {
    const Result<std::string> manifest =
        trust_.fetcher(url + kManifestSuffix, kManifestMaxBytes, cancel_requested_);
    // Fetched past its size, so that a signature of the wrong length is told as such.
    const FetchedSignature signature =
        manifest ? fetched_signature(trust_.fetcher(url + kManifestSignatureSuffix,
                                                    kSignatureFetchMaxBytes, cancel_requested_))
                 : FetchedSignature{};
    ManifestExpectation expected;
    expected.edition = std::string(product.name);
    expected.file = std::string(product.remote_file);
    expected.highest_seen = highest_seen_version(trust_.data_folder, product.name);
    expected.today = trust_.today ? trust_.today() : local_today();
    check = check_manifest(manifest.value_or(std::string()), signature_for_check(signature),
                           trust_.public_key_hex, expected, &accepted);
  }
  if (check != ManifestCheck::ok) {
    // Nothing of the installer was asked for: the user's cancel, or the refusal.
    ProductDownloadReport report;
    report.download.local_path = downloader_.local_path();
    // A cancel can cut the manifest fetch short and so fail the check; testing the flag first
    // reports it as cancelled, not as a refusal.
    if (cancel_requested_)
      report.download.outcome = DownloadOutcome::cancelled;
    else
      report.check = check;
    std::lock_guard lock(callbacks_mutex_);
    if (on_complete_) on_complete_(report);
    return;
  }
  manifest_ = accepted;
  downloader_.set_expected_total(accepted.length);
  downloader_.download();
}

void ProductDownload::cancel() {
  if (!running_) return;
  // The flag reaches the manifest fetches and the progress callback, which repeats the cancel in
  // case the direct call below came before the transfer began.
  cancel_requested_ = true;
  downloader_.cancel();
}

// The lock is held during the join, so a concurrent start() blocks until the worker ends. Must not
// be called on the worker thread, which would then join itself.
void ProductDownload::wait() {
  std::lock_guard lock(worker_mutex_);
  if (worker_.joinable()) worker_.join();
}

}  // namespace numsieve::online
