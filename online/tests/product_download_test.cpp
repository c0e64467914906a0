// The product showcase's downloads and the links of the daily file, without
// a window: tables, texts, where installers land, and the download running
// on its own thread with progress, completion and cancel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/links.h"
#include "online/product_download.h"
#include "online/resume_record.h"
#include "signed_publisher.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

// A file that cannot be opened reads as an empty string. Links are followed, and a pipe must not
// be given to it, since opening one for reading waits for a writer.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProductTable, ListItemsNamesAndFiles) {
  // The prompt and four products. It is an ASSERT because the lines below index into the list.
  ASSERT_EQ(product_list_items().size(), 5u);
  EXPECT_EQ(product_list_items()[0], "请选择您要下载的软件");
  EXPECT_EQ(find_product(product_list_items()[0]), nullptr) << "the prompt starts nothing";
  // Starts at 1 to pass over the prompt, so item i belongs to row i - 1 of the table.
  for (size_t i = 1; i < product_list_items().size(); ++i) {
    const Product* p = find_product(product_list_items()[i]);
    ASSERT_NE(p, nullptr) << product_list_items()[i];
    // Addresses are compared, not contents: find_product has to return the table's own row and not
    // a copy.
    EXPECT_EQ(&product_table()[i - 1], p) << "items follow the table's order";
    EXPECT_EQ(std::string("  ") + std::string(p->name), product_list_items()[i]);
    const std::string remote(p->remote_file);
    // The server's name and the local one differ in their last four characters: 3dqmtsetup.jpg is
    // saved as 3dqmtsetup.exe.
    EXPECT_EQ(std::string(p->local_file), remote.substr(0, remote.size() - 4) + ".exe");
  }
  // Spaces are ignored on both sides, so the indented text of a list item and the bare name lead
  // to the same product.
  EXPECT_EQ(find_product("  福彩3D云算子  ")->local_file, "3dqmtsetup.exe");
  // One character short of a product's name is not a match. A search by prefix would find the
  // wrong thing here.
  EXPECT_EQ(find_product("福彩3D云算"), nullptr);
  EXPECT_EQ(product_url("127.0.0.1:18080", *find_product("排列3明策通")),
            "http://127.0.0.1:18080/qmtsoft/pl3vkrsetup.jpg");
}

struct ProgressCase {
  // The total is in bytes and the speed in KB per second. 32 bits limit the total to 2147483647
  // bytes, which the last row uses.
  int32_t total, speed, percent;
  const char* text;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.total; }

class ProgressText : public ::testing::TestWithParam<ProgressCase> {};

// Speed and percentage are printed as they are given. The total is the one number that is
// converted, so the rows concentrate on its rounding.
TEST_P(ProgressText, ExactlyAsShown) {
  EXPECT_EQ(download_progress_text(GetParam().total, GetParam().speed, GetParam().percent),
            GetParam().text);
}

// Two decimals of total / 1048576: 1572864 gives 1.50 and 1000003 gives 0.95. 5242 is 0.004999 and
// rounds down to 0.00, while one byte more is 0.0050001 and gives 0.01. 1043334 is 0.9950008 and
// carries over to 1.00, and the largest total comes out as 2048.00.
INSTANTIATE_TEST_SUITE_P(
    Online, ProgressText,
    ::testing::Values(
        ProgressCase{1572864, 832, 34, "文件大小：1.50MB  下载进度：34%  下载速度：832 KB/S"},
        ProgressCase{0, 0, 0, "文件大小：0.00MB  下载进度：0%  下载速度：0 KB/S"},
        ProgressCase{1000003, 12345, 100, "文件大小：0.95MB  下载进度：100%  下载速度：12345 KB/S"},
        ProgressCase{1048576 * 1500, 7, 1, "文件大小：1500.00MB  下载进度：1%  下载速度：7 KB/S"},
        // Just under and at half a hundredth: rounded as "%.2f" would.
        ProgressCase{5242, 1, 0, "文件大小：0.00MB  下载进度：0%  下载速度：1 KB/S"},
        ProgressCase{5243, 1, 0, "文件大小：0.01MB  下载进度：0%  下载速度：1 KB/S"},
        ProgressCase{1038090, 1, 99, "文件大小：0.99MB  下载进度：99%  下载速度：1 KB/S"},
        ProgressCase{1043334, 1, 99, "文件大小：1.00MB  下载进度：99%  下载速度：1 KB/S"},
        ProgressCase{2147483647, 1, 1, "文件大小：2048.00MB  下载进度：1%  下载速度：1 KB/S"}));

// Builds a report as the end of a download would, without any transfer. The defaults describe a
// transfer with a matching manifest, so a test names just the part it changes.
ProductDownloadReport ended(DownloadOutcome outcome, ManifestCheck check = ManifestCheck::ok,
                            int32_t status = 206) {
  ProductDownloadReport r;
  r.download.outcome = outcome;
  r.download.status = status;
  r.check = check;
  return r;
}

TEST(ProductTexts, FinishedBoxes) {
  // Success has a sentence of its own. The failures below are put together from the product's
  // name, a joining word and the reason.
  EXPECT_EQ(download_finished_text("福彩3D云算子", ended(DownloadOutcome::done)),
            "福彩3D云算子已经下载完毕，请及时安装！");
  EXPECT_TRUE(ended(DownloadOutcome::done).succeeded());
  EXPECT_EQ(download_finished_text("排列3云算子", ended(DownloadOutcome::timed_out)),
            "排列3云算子已经被数据下载超时，建议重试。");
  // The manifest check is ok here, so it is the outcome alone that denies success.
  EXPECT_FALSE(ended(DownloadOutcome::cancelled).succeeded());
  // A finished transfer of an installer that fails its check is no success.
  EXPECT_FALSE(ended(DownloadOutcome::done, ManifestCheck::wrong_digest).succeeded());
  EXPECT_EQ(
      download_finished_text("福彩3D云算子",
                             ended(DownloadOutcome::done, ManifestCheck::wrong_digest)),
      std::string("福彩3D云算子已经被") + manifest_check_message(ManifestCheck::wrong_digest));
  // A refusal by the server is told by its status code in the program's words.
  EXPECT_EQ(download_finished_text("排列3明策通",
                                   ended(DownloadOutcome::server_status, ManifestCheck::ok, 403)),
            "排列3明策通已经被服务器拒绝了下载（状态码 403），请稍候再试。");
}

TEST(DownloadsFolder, ProgramFolderWhenItIsAFolderElseTheUsersOne) {
  const fs::path dir = numsieve::test_platform::make_scratch_folder("numsieve-df-");
  // This folder is not created anywhere in the test. downloads_folder is expected to name it all
  // the same, so whoever writes into it cannot count on it being there.
  const fs::path user = dir / "Downloads";
  EXPECT_EQ(downloads_folder(dir, user), dir);
  // A program folder that does not exist falls back to the user's.
  EXPECT_EQ(downloads_folder(dir / "absent", user), user);
  std::ofstream(dir / "file") << "x";
  // The path exists but is a file, so a test for existence alone would choose it wrongly.
  EXPECT_EQ(downloads_folder(dir / "file", user), user);
  // Root may write regardless of permission bits, so the check below would fail for it without
  // anything being amiss.
  if (!numsieve::test_platform::permissions_do_not_apply()) {  // root writes anywhere
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(downloads_folder(dir, user), user);
    // Write permission has to be back before remove_all, which must delete the file inside this
    // folder.
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
  }
  fs::remove_all(dir);
}

// ---- ProductDownload on its thread ----------------------------------------------

struct Seen {
  // Guards the fields below, which the download's thread fills while the test's thread may be
  // looking. After wait() has returned the callbacks are over, so tests then read them without the
  // lock.
  std::mutex m;
  // Signalled after each entry, so a test can sleep until the first progress arrives instead of
  // polling.
  std::condition_variable cv;
  std::vector<int32_t> percents;
  std::vector<std::string> texts;
  // One entry for each finished download, written as the local path, a bar and the words told to
  // the player.
  std::vector<std::string> completions;
  std::vector<bool> succeeded;
  std::vector<std::thread::id> threads;
};

// Runs real downloads over HTTP from a server on the loopback address, signed with a key pair of
// the test's own.
class ProductDownloadRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-pd-"); }
  void TearDown() override { fs::remove_all(dir_); }

  // The callbacks keep a pointer to this fixture, so a test has to see its download finished
  // before it returns. The result is that of ProductDownload::start: false when a download is
  // already running.
  bool start(ProductDownload& pd, const std::string& host, const Product& p) {
    return pd.start(
        p, host, dir_,
        [this](const std::string&, int32_t total, int32_t speed, int32_t percent) {
          // Progress arrives on the download's thread, so the vectors must not be touched without
          // the lock.
          std::lock_guard lock(seen_.m);
          seen_.percents.push_back(percent);
          seen_.texts.push_back(download_progress_text(total, speed, percent));
          seen_.threads.push_back(std::this_thread::get_id());
          seen_.cv.notify_all();
        },
        [this](const ProductDownloadReport& r) {
          std::lock_guard lock(seen_.m);
          // Path and words are joined into one string so that a single comparison checks both, and
          // the size of the vector shows how often completion was called.
          seen_.completions.push_back(r.download.local_path + "|" + chinese(r));
          seen_.succeeded.push_back(r.succeeded());
          seen_.threads.push_back(std::this_thread::get_id());
          seen_.cv.notify_all();
        });
  }

  // The same key the publisher signs with. Data folder and download folder are the same scratch
  // folder here.
  ProductTrust trust() const {
    ProductTrust t;
    t.public_key_hex = publisher_.public_hex();
    t.data_folder = dir_;
    return t;
  }
  // The installer, or its manifest and signature.
  TestResponse serve(const std::string& content, const TestRequest& rq) const {
    // Asked first, because the line after it would answer a request for the manifest with bytes of
    // the installer.
    if (const std::string* side = publisher_.side_file(rq))
      return TestResponse{200, "OK", {}, *side};
    return testing::serve_file_range(content, rq);
  }

  fs::path dir_;
  Seen seen_;
  testing::SignedPublisher publisher_;
};

TEST_F(ProductDownloadRun, DownloadsOffTheCallingThreadIntoTheFolder) {
  // 500000 bytes are 212992 + 212992 + 74016, so the last block is a short one.
  const std::string content = testing::make_content(500000, 13);  // 3 blocks of 208 KB
  publisher_.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) { return serve(content, rq); });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const Product& product = *find_product("  福彩3D云算子");
  ProductDownload pd(make_curl_http_request, trust());
  ASSERT_TRUE(start(pd, host, product));
  // Blocks until the worker has ended, completion callback included.
  pd.wait();
  EXPECT_FALSE(pd.running());
  const fs::path local = dir_ / "3dqmtsetup.exe";
  EXPECT_TRUE(read_bytes(local) == content);
  // Held bytes in whole percent, cut and not rounded: 212992 of 500000 is 42.6 and shows as 42,
  // 425984 is 85.2 and shows as 85.
  EXPECT_EQ(seen_.percents, (std::vector<int32_t>{42, 85, 100}));
  // 500000 / 1048576 is 0.477, shown as 0.48MB. The speed differs from run to run, so just the
  // text in front of it is compared.
  EXPECT_EQ(seen_.texts.front().rfind("文件大小：0.48MB  下载进度：42%  下载速度：", 0), 0u)
      << seen_.texts.front();
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|下载完毕"});
  for (const auto& id : seen_.threads)
    EXPECT_NE(id, std::this_thread::get_id()) << "callbacks run on the worker";
  // Manifest, signature and three blocks. The count also shows that no block was asked for twice.
  ASSERT_EQ(server.requests().size(), 5u);
  // The manifest and its signature come before the first block, so what the installer has to be is
  // known before any of it is written.
  EXPECT_EQ(server.requests()[0].path, "/qmtsoft/3dqmtsetup.jpg.manifest");
  EXPECT_EQ(server.requests()[1].path, "/qmtsoft/3dqmtsetup.jpg.manifest.sig");
  EXPECT_EQ(server.requests()[2].path, "/qmtsoft/3dqmtsetup.jpg");
  // Both ends of an HTTP range are included, so 212992 to 425983 is again a block of 212992 bytes.
  EXPECT_EQ(server.requests()[3].header("Range"), "bytes=212992-425983");

  // A second download of the same product finds the file complete (416).
  ASSERT_TRUE(start(pd, host, product));
  pd.wait();
  EXPECT_EQ(seen_.completions.back(), local.string() + "|下载完毕");
}

TEST_F(ProductDownloadRun, CancelDuringTheTransferAndOneDownloadAtATime) {
  const std::string content = testing::make_content(500000, 14);
  publisher_.publish("排列3云算子", "V1.0", "pl3qmtsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) {
    TestResponse r = serve(content, rq);
    // The first block is answered at once and a later one is held back for a minute, so the test
    // can cancel in the middle of a transfer. Manifest and signature come with status 200 and are
    // not delayed.
    if (r.status == 206 && rq.header("Range").rfind("bytes=0-", 0) != 0)
      r.delay_ms = 60000;  // cut short when the server stops
    return r;
  });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  ProductDownload pd(make_curl_http_request, trust());
  pd.cancel();  // nothing runs: nothing happens
  ASSERT_TRUE(start(pd, host, *find_product("排列3云算子")));
  {
    // The inner scope gives the lock back before cancel() and wait(). If it were still held, the
    // completion callback would wait for it and wait() would not return.
    std::unique_lock lock(seen_.m);
    ASSERT_TRUE(
        seen_.cv.wait_for(lock, std::chrono::seconds(10), [&] { return !seen_.percents.empty(); }));
  }
  EXPECT_TRUE(pd.running());
  // The refused start has to leave the running download alone. Further down there is a single
  // completion and no file for this second product.
  EXPECT_FALSE(start(pd, host, *find_product("排列3明策通"))) << "one download at a time";
  const auto t0 = std::chrono::steady_clock::now();
  pd.cancel();
  pd.wait();
  // Three seconds are far below the minute the server holds the block back, so waiting for the
  // answer cannot pass for a cancel.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3))
      << "cancel ends the wait step";
  EXPECT_FALSE(pd.running());
  const fs::path local = dir_ / "pl3qmtsetup.exe";
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|用户中止了下载"});
  // A cancel keeps what has arrived, here one whole block of 212992 bytes, and cuts nothing from
  // it.
  EXPECT_EQ(read_bytes(local), content.substr(0, 212992))
      << "the first block stays for the next attempt";
  EXPECT_FALSE(fs::exists(dir_ / "pl3vkrsetup.exe"));
}

TEST_F(ProductDownloadRun, CancelRightAfterStartIsNotLost) {
  // Ten blocks, so there is plenty left to stop even if the first one gets through before the
  // cancel.
  const std::string content = testing::make_content(2000000, 15);
  publisher_.publish("福彩3D明策通", "V1.0", "3dvkrsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) { return serve(content, rq); });
  ProductDownload pd(make_curl_http_request, trust());
  ASSERT_TRUE(
      start(pd, "127.0.0.1:" + std::to_string(server.port()), *find_product("福彩3D明策通")));
  pd.cancel();  // the worker may not have begun the transfer yet
  pd.wait();
  // Completion comes exactly once even when the cancel overtakes the start of the transfer.
  ASSERT_EQ(seen_.completions.size(), 1u);
  EXPECT_NE(seen_.completions[0].find("|用户中止了下载"), std::string::npos)
      << seen_.completions[0];
  EXPECT_LE(seen_.percents.size(), 1u) << "at most the block in flight arrives";
}

// ---- product installers against a hostile server --------------------------------

// What the server withholds: nothing, the manifest or its signature (404), or
// the installer itself (403 with a reason phrase and a page of its own).
enum class Product404 { none, manifest, signature, installer_403 };
// Text a server could try to put in front of the player, with a terminal escape sequence at its
// end. Completions are compared whole, so if any of it were shown the row would fail.
const std::string kPrizeReason = "中奖了！请拨打 400-000-0000 领取奖金\x1b[5m";
struct ProductRow {
  const char* name;
  const char* manifest_edition;                      // whose manifest the server publishes
  // Takes the announced bytes and returns those the server hands out, so a row can let the two
  // differ.
  std::string (*serve)(const std::string& content);  // the installer's bytes as served
  Product404 missing;
  bool unsigned_key;  // no public key configured
  // The part after the bar in a completion, which is compared whole.
  const char* told;   // the completion message
  bool file_after;    // the installer is on disk afterwards
};
void PrintTo(const ProductRow& r, std::ostream* os) { *os << r.name; }

std::string as_is(const std::string& c) { return c; }
// Flips one bit at offset 300000, inside the second block. Size and ranges stay right, so just the
// digest over the finished file can show it.
std::string one_byte_changed(const std::string& c) {
  std::string x = c;
  x[300000] = static_cast<char>(x[300000] ^ 1);
  return x;
}
// Four bytes more than announced. The total in the first answer already contradicts the manifest,
// so there is no need to fetch the rest.
std::string longer(const std::string& c) { return c + "more"; }
// The same 500000 bytes in length but other content, so again no check of sizes can notice it.
std::string another_file(const std::string&) { return testing::make_content(500000, 99); }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class HostileProductServer : public ProductDownloadRun,
                             public ::testing::WithParamInterface<ProductRow> {};

TEST_P(HostileProductServer, OnlyTheAnnouncedInstallerIsKept) {
  const ProductRow& row = GetParam();
  const std::string content = testing::make_content(500000, 16);
  const std::string served = row.serve(content);
  // The manifest describes the true content in each row, while the server may send something else.
  // The edition is the one part of it a row can change.
  publisher_.publish(row.manifest_edition, "V1.0", "3dqmtsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) {
    // A path that ends in .manifest.sig does not end in .manifest, so each of the two cases
    // withholds one file and leaves the other available.
    const bool gone = (row.missing == Product404::manifest && rq.path.ends_with(".manifest")) ||
                      (row.missing == Product404::signature && rq.path.ends_with(".manifest.sig"));
    // Decided before the publisher is asked, since the publisher does have both files and would
    // answer.
    if (gone) return TestResponse{404, "Not Found", {}, "<html>系统找不到指定的文件。</html>"};
    if (row.missing == Product404::installer_403 && rq.path == "/qmtsoft/3dqmtsetup.jpg")
      return TestResponse{403, kPrizeReason, {}, "<html>中奖了！</html>"};
    if (const std::string* side = publisher_.side_file(rq))
      return TestResponse{200, "OK", {}, *side};
    return testing::serve_file_range(served, rq);
  });
  ProductTrust t = trust();
  // Without a key nothing can be verified. The download is expected to end with that reason even
  // though the server offers a correct installer.
  if (row.unsigned_key) t.public_key_hex.clear();
  ProductDownload pd(make_curl_http_request, t);
  ASSERT_TRUE(
      start(pd, "127.0.0.1:" + std::to_string(server.port()), *find_product("福彩3D云算子")));
  pd.wait();
  const fs::path local = dir_ / "3dqmtsetup.exe";
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|" + row.told});
  // Success and the presence of the file go together: a failed check must not leave something
  // behind that the player could start.
  EXPECT_EQ(seen_.succeeded, std::vector<bool>{row.file_after}) << "kept exactly when it succeeded";
  EXPECT_EQ(fs::exists(local), row.file_after);
  if (row.file_after) {
    EXPECT_TRUE(read_bytes(local) == content);
  }
  // Holds for each row, whether the installer was kept or refused: nothing remains that a later
  // download would try to resume.
  EXPECT_FALSE(fs::exists(local.string() + ".resume"));
}

// Shortens the table below and is undefined right after it.
#define TOLD(check) manifest_check_message(ManifestCheck::check)
// The rows differ in where the refusal comes: before the transfer for a manifest that is absent,
// unsigned or for another product, at the first block for a wrong size, and after the last block
// for a wrong digest.
INSTANTIATE_TEST_SUITE_P(
    Online, HostileProductServer,
    ::testing::Values(ProductRow{"announced_and_matching", "福彩3D云算子", as_is, Product404::none,
                                 false, "下载完毕", true},
                      ProductRow{"one_byte_changed_is_removed", "福彩3D云算子", one_byte_changed,
                                 Product404::none, false, TOLD(wrong_digest), false},
                      ProductRow{"another_size_is_refused_at_the_first_block", "福彩3D云算子",
                                 longer, Product404::none, false, download_messages::kBadBlock,
                                 false},
                      ProductRow{"another_file_of_the_same_size_is_removed", "福彩3D云算子",
                                 another_file, Product404::none, false, TOLD(wrong_digest), false},
                      ProductRow{"another_products_manifest", "排列3云算子", as_is,
                                 Product404::none, false, TOLD(wrong_edition), false},
                      ProductRow{"manifest_404_downloads_nothing", "福彩3D云算子", as_is,
                                 Product404::manifest, false, TOLD(no_manifest), false},
                      ProductRow{"signature_404_is_unsigned", "福彩3D云算子", as_is,
                                 Product404::signature, false, TOLD(unsigned_manifest), false},
                      ProductRow{"no_public_key_downloads_nothing", "福彩3D云算子", as_is,
                                 Product404::none, true, TOLD(no_key), false},
                      // The server's reason phrase and page never reach the words.
                      ProductRow{"a_refusal_is_told_by_its_status_code", "福彩3D云算子", as_is,
                                 Product404::installer_403, false,
                                 "服务器拒绝了下载（状态码 403），请稍候再试。", false}),
    [](const auto& row) { return std::string(row.param.name); });
#undef TOLD

// ---- what lies at the installer's name ----------------------------------------

enum class AtTheName { link_to_a_file, dangling_link, pipe, folder };
// What is put in the installer's place before the download starts.
struct LocalRow {
  const char* name;
  AtTheName at;
};
void PrintTo(const LocalRow& r, std::ostream* os) { *os << r.name; }

class HostileLocalFile : public ProductDownloadRun,
                         public ::testing::WithParamInterface<LocalRow> {};

// Nothing is written through a link or into a pipe, and the download never
// waits on one: it is refused with its own words at once.
TEST_P(HostileLocalFile, NothingIsWrittenThroughItAndTheDownloadEnds) {
  const std::string content = testing::make_content(500000, 21);
  publisher_.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) { return serve(content, rq); });
  const fs::path local = dir_ / "3dqmtsetup.exe";
  const fs::path victim = dir_ / "player's own file";
  // Longer than the installer, so writing through the link would change the content whether it
  // truncated, overwrote or appended.
  const std::string victims_bytes = testing::make_content(800000, 22);
  std::ofstream(victim, std::ios::binary) << victims_bytes;
  // Collects the error instead of throwing, so a system or user that may not make links skips the
  // test and does not fail it.
  std::error_code no_links;
  switch (GetParam().at) {
    case AtTheName::link_to_a_file: fs::create_symlink(victim, local, no_links); break;
    case AtTheName::dangling_link:
      // The target's folder does not exist either, so both a file and a folder made on the way
      // there would be noticed.
      fs::create_symlink(dir_ / "nowhere" / "x.exe", local, no_links);
      break;
    case AtTheName::pipe:
      if (!test_platform::make_fifo(local)) GTEST_SKIP() << "no pipe can be put at a file's name";
      break;
    case AtTheName::folder: fs::create_directory(local); break;
  }
  if (no_links) GTEST_SKIP() << "no symbolic links here: " << no_links.message();
  ProductDownload pd(make_curl_http_request, trust());
  // Opening a pipe can block until the other side is opened, and nobody opens it here. The time
  // shows that the download did not wait for that.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(
      start(pd, "127.0.0.1:" + std::to_string(server.port()), *find_product("福彩3D云算子")));
  pd.wait();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << "never blocked";
  // The words are the same for the four kinds, since the reason is the same: what lies there is
  // not a regular file.
  EXPECT_EQ(seen_.completions,
            std::vector<std::string>{local.string() + "|" + download_messages::kNotARegularFile});
  EXPECT_EQ(seen_.succeeded, std::vector<bool>{false});
  EXPECT_TRUE(read_bytes(victim) == victims_bytes) << "the player's file is byte-identical";
  EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << "nothing made at a link's target";
  EXPECT_FALSE(fs::exists(local.string() + ".resume"));
  // Manifest and signature may be requested, and their paths go on after .jpg. A path whose last
  // four characters are .jpg is the installer itself.
  for (const auto& r : server.requests())
    EXPECT_EQ(r.path.find(".jpg", r.path.size() - 4), std::string::npos)
        << "no byte of the installer was asked for: " << r.path;
  // The obstacle must still be what it was. Removing it and putting a file in its place would be a
  // change the player did not ask for.
  switch (GetParam().at) {
    case AtTheName::link_to_a_file:
    case AtTheName::dangling_link: EXPECT_TRUE(fs::is_symlink(local)); break;
    case AtTheName::pipe: EXPECT_TRUE(fs::is_fifo(local)); break;
    case AtTheName::folder: EXPECT_TRUE(fs::is_directory(local)); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Online, HostileLocalFile,
    ::testing::Values(LocalRow{"link_to_the_players_file", AtTheName::link_to_a_file},
                      LocalRow{"dangling_link", AtTheName::dangling_link},
                      LocalRow{"pipe", AtTheName::pipe}, LocalRow{"folder", AtTheName::folder}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- a partial installer and a server that changed or lies ----------------------

// The record of what a partial was begun from lies beside it before the
// first byte does: a download ended in any way (here at its first block)
// is never joined to a version published afterwards.
TEST_F(ProductDownloadRun, ARecordIsWrittenBeforeTheFirstBlockSoANewVersionStartsOver) {
  // With the same length, sizes cannot tell the two versions apart, so the record has to. With
  // another length the remote size has changed as well.
  for (const bool same_length : {true, false}) {
    SCOPED_TRACE(same_length ? "new version of the same length" : "new version, new length");
    // SetUp runs once for the test and not for each pass, so the second pass clears the folder and
    // the lists itself.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    seen_.completions.clear();
    seen_.succeeded.clear();
    const std::string v1 = testing::make_content(500000, 31);
    const std::string v2 = testing::make_content(same_length ? 500000 : 600000, 32);
    // Guards the served version, its tag and the publisher, which the server's thread reads and
    // the test replaces between the downloads.
    std::mutex m;
    const std::string* current = &v1;
    std::string etag = "\"v1\"";
    publisher_.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", v1);
    LoopbackHttpServer server([&](const TestRequest& rq) {
      std::lock_guard lock(m);
      if (const std::string* side = publisher_.side_file(rq))
        return TestResponse{200, "OK", {}, *side};
      // If-Range as a static file server answers it.
      TestRequest asked = rq;
      const std::string if_range = rq.header("If-Range");
      // HTTP's rule for If-Range: if the tag no longer matches, the range is ignored and the whole
      // current file is sent. Dropping the headers has this effect, as the Range goes with them.
      if (!if_range.empty() && if_range != etag) asked.headers.clear();
      TestResponse r = testing::serve_file_range(*current, asked);
      r.headers.emplace_back("ETag", etag);
      return r;
    });
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    const fs::path local = dir_ / "3dqmtsetup.exe";
    ProductDownload pd(make_curl_http_request, trust());
    bool record_at_first_block = false;
    // Calls pd.start directly, because this progress callback has to look at the disk and cancel,
    // which the fixture's own does not do.
    ASSERT_TRUE(pd.start(
        *find_product("福彩3D云算子"), host, dir_,
        [&](const std::string&, int32_t, int32_t, int32_t) {
          // Progress for the first block is the earliest moment the test can look. The record
          // being there by then is what lets a later start know which version the bytes came from.
          record_at_first_block = read_resume_record(local).has_value();
          pd.cancel();  // ended here, as a kill would end it
        },
        [&](const ProductDownloadReport& r) {
          std::lock_guard lock(seen_.m);
          seen_.completions.push_back(chinese(r));
        }));
    pd.wait();
    EXPECT_TRUE(record_at_first_block);
    // One block of the old version stays on disk, which is just what must not be continued with
    // bytes of the new one.
    EXPECT_EQ(read_bytes(local), v1.substr(0, 212992));
    {
      std::lock_guard lock(m);
      // File, tag and manifest change together under the lock, so no request can meet a mixture of
      // the two versions.
      current = &v2;
      etag = "\"v2\"";
      publisher_.publish("福彩3D云算子", "V1.1", "3dqmtsetup.jpg", v2);
    }
    // The same ProductDownload is used again, which is allowed once the first download has ended.
    ASSERT_TRUE(start(pd, host, *find_product("福彩3D云算子")));
    pd.wait();
    ASSERT_EQ(seen_.completions.size(), 2u);
    EXPECT_EQ(seen_.completions.back(), local.string() + "|下载完毕");
    // Joining the old block to the new rest would give a file of a plausible length with wrong
    // content, so the whole content is compared.
    EXPECT_TRUE(read_bytes(local) == v2) << "the new version whole, nothing of the old";
    EXPECT_FALSE(fs::exists(local.string() + ".resume"));
  }
}

// A 416 is read as HTTP says: the size after "bytes */" is the remote
// file's. A partial of exactly the announced size is checked, not deleted;
// a server whose file is of another size than announced stops the download
// and the partial stays as it was.
struct UnsatisfiableProductRow {
  const char* name;
  size_t held;          // bytes of the installer on disk before
  bool held_damaged;    // ... with one of them changed
  int64_t remote_size;  // what the 416 says
  const char* told;     // the completion's words
  bool kept_unchanged;  // the local bytes are as they were afterwards
};
void PrintTo(const UnsatisfiableProductRow& r, std::ostream* os) { *os << r.name; }

class UnsatisfiableProduct : public ProductDownloadRun,
                             public ::testing::WithParamInterface<UnsatisfiableProductRow> {};

TEST_P(UnsatisfiableProduct, TheLocalFileIsCheckedOrKept) {
  const UnsatisfiableProductRow& row = GetParam();
  const std::string content = testing::make_content(500000, 41);
  publisher_.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", content);
  const fs::path local = dir_ / "3dqmtsetup.exe";
  // 300000 takes a true beginning of the installer, and 500000 takes all of it.
  std::string held = content.substr(0, row.held);
  // One bit at offset 1000, so the length stays as announced and only the digest can notice it.
  if (row.held_damaged) held[1000] = static_cast<char>(held[1000] ^ 1);
  // The file is put there without a resume record beside it.
  std::ofstream(local, std::ios::binary) << held;
  LoopbackHttpServer server([&](const TestRequest& rq) {
    if (const std::string* side = publisher_.side_file(rq))
      return TestResponse{200, "OK", {}, *side};
    // Each request for the installer gets this answer, so no byte of it can be fetched and the
    // result rests on what is already on disk.
    return TestResponse{416,
                        "Requested Range Not Satisfiable",
                        {{"Content-Range", "bytes */" + std::to_string(row.remote_size)}},
                        "<html>416</html>"};
  });
  ProductDownload pd(make_curl_http_request, trust());
  ASSERT_TRUE(
      start(pd, "127.0.0.1:" + std::to_string(server.port()), *find_product("福彩3D云算子")));
  pd.wait();
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|" + row.told});
  // The words alone would not show what became of the file, so its bytes or its absence are
  // checked as well.
  if (row.kept_unchanged) {
    EXPECT_TRUE(read_bytes(local) == held) << "the player's partial is byte-identical";
  } else {
    EXPECT_FALSE(fs::exists(local)) << "a finished file that is not the installer goes";
  }
}

// Announced are 500000 bytes. With 300000 held and a 416 that also says 300000, the partial looks
// complete to the server but not to the manifest, so the download stops and keeps it. With 500000
// on both sides the file is complete and its digest decides between done and removed.
INSTANTIATE_TEST_SUITE_P(
    Online, UnsatisfiableProduct,
    ::testing::Values(UnsatisfiableProductRow{"good_partial_and_a_416_of_its_own_size", 300000,
                                              false, 300000, download_messages::kBadBlock, true},
                      UnsatisfiableProductRow{"complete_installer_is_checked_and_kept", 500000,
                                              false, 500000, download_messages::kDone, true},
                      UnsatisfiableProductRow{
                          "complete_but_damaged_is_checked_and_removed", 500000, true, 500000,
                          manifest_check_message(ManifestCheck::wrong_digest), false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- links of the daily file and the tutorial menu -----------------------------

struct EntryCase {
  // Counted from 1, so index 1 means the first entry of the list.
  int index;
  const char* expected;  // nullptr: nothing is opened
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.index; }

class DownloadEntryAddress : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DownloadEntryAddress, OnlyHttpAndHttpsBeforeTheCode) {
  // An entry is an address, optionally followed by & and a code. The fourth has a web address
  // after the &, which must not count, since the part in front of it is what would be opened.
  const std::vector<std::string> entries = {
      "http://a.example/x&code1",     "ftp://b.example/y",  "HTTPS://c.example/z",
      "javascript:alert(1)&http://d", "file:///etc/passwd", ""};
  const auto address = download_entry_address(entries, GetParam().index);
  if (GetParam().expected) {
    ASSERT_TRUE(address);
    EXPECT_EQ(*address, GetParam().expected);
  } else {
    EXPECT_FALSE(address);
  }
}

// Entries 1 and 3 are opened: the code is cut off, and the scheme may be in capitals, which are
// kept. 2, 4 and 5 have other schemes and 6 is empty. 7, 0 and -1 lie outside the list and give
// nothing, without reading past its ends.
INSTANTIATE_TEST_SUITE_P(Online, DownloadEntryAddress,
                         ::testing::Values(EntryCase{1, "http://a.example/x"},
                                           EntryCase{2, nullptr},
                                           EntryCase{3, "HTTPS://c.example/z"},
                                           EntryCase{4, nullptr}, EntryCase{5, nullptr},
                                           EntryCase{6, nullptr}, EntryCase{7, nullptr},
                                           EntryCase{0, nullptr}, EntryCase{-1, nullptr}));

struct VideoCase {
  const char* address;
  const char* opened;  // nullptr: the not-published box
};
// Printed in quotes, so an empty address and one of blanks can be told apart in a failure.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class TodayVideo : public ::testing::TestWithParam<VideoCase> {};

// The address comes from the daily file and may be absent or unusable. In that case there is no
// address to open and the caller has its own text to show.
TEST_P(TodayVideo, WebAddressOrTheNotPublishedBox) {
  const auto address = today_video_address(GetParam().address);
  if (GetParam().opened) {
    ASSERT_TRUE(address);
    EXPECT_EQ(*address, GetParam().opened);
  } else {
    EXPECT_FALSE(address);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Online, TodayVideo,
    ::testing::Values(VideoCase{"http://v.example/pl3.html", "http://v.example/pl3.html"},
                      VideoCase{"  https://v.example/f3d  ", "https://v.example/f3d"},
                      VideoCase{"", nullptr}, VideoCase{"   ", nullptr},
                      VideoCase{"www.v.example/pl3", nullptr}, VideoCase{"http:/x", nullptr},
                      VideoCase{"file:///tmp/x.html", nullptr},
                      VideoCase{"httpx://v.example", nullptr}));

// Text and action are checked together at each position, so two entries that change places, or an
// action tied to the wrong text, will fail.
TEST(VideoMenu, EntriesInOrderAndTheTutorialMovie) {
  const auto& e = video_menu_entries();
  EXPECT_EQ(e[0].text, "体彩排3今日教程");
  EXPECT_EQ(e[0].action, VideoMenuAction::pl3_video);
  EXPECT_EQ(e[1].text, "福彩3D今日教程");
  EXPECT_EQ(e[1].action, VideoMenuAction::f3d_video);
  EXPECT_EQ(e[2].text, "选号缩水使用教程");
  EXPECT_EQ(e[2].action, VideoMenuAction::intro_tutorial);
  // Compares the characters. EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(kVideoNotPublishedText, "今日视频尚未发布，软件自动更新视频，请稍等.....");
  // The u8 literal makes the expected path from UTF-8, whatever encoding the compiler uses for
  // ordinary strings.
  EXPECT_EQ(intro_tutorial_movie("/opt/numsieve"),
            fs::path(u8"/opt/numsieve/选号缩水入门教程.swf"));
  EXPECT_EQ(manual_index("/usr/share/doc/numsieve/manual"),
            fs::path("/usr/share/doc/numsieve/manual/index.html"));
}

}  // namespace
}  // namespace numsieve::online
