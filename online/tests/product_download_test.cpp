// The product showcase's downloads and the links of the daily file, without
// a window: tables, texts, where installers land, and the download running
// on its own thread with progress, completion and cancel.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/links.h"
#include "online/product_download.h"
#include "signed_publisher.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProductTable, ListItemsNamesAndFiles) {
  ASSERT_EQ(product_list_items().size(), 5u);
  EXPECT_EQ(product_list_items()[0], "请选择您要下载的软件");
  EXPECT_EQ(find_product(product_list_items()[0]), nullptr) << "the prompt starts nothing";
  for (size_t i = 1; i < product_list_items().size(); ++i) {
    const Product* p = find_product(product_list_items()[i]);
    ASSERT_NE(p, nullptr) << product_list_items()[i];
    EXPECT_EQ(&product_table()[i - 1], p) << "items follow the table's order";
    EXPECT_EQ(std::string("  ") + std::string(p->name), product_list_items()[i]);
    const std::string remote(p->remote_file);
    EXPECT_EQ(std::string(p->local_file), remote.substr(0, remote.size() - 4) + ".exe");
  }
  EXPECT_EQ(find_product("  福彩3D云算子  ")->local_file, "3dqmtsetup.exe");
  EXPECT_EQ(find_product("福彩3D云算"), nullptr);
  EXPECT_EQ(product_url("127.0.0.1:18080", *find_product("排列3明策通")),
            "http://127.0.0.1:18080/qmtsoft/pl3vkrsetup.jpg");
}

struct ProgressCase {
  int32_t total, speed, percent;
  const char* text;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.total; }

class ProgressText : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressText, ExactlyAsShown) {
  EXPECT_EQ(download_progress_text(GetParam().total, GetParam().speed, GetParam().percent),
            GetParam().text);
}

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

TEST(ProductTexts, FinishedBoxes) {
  EXPECT_EQ(download_finished_text("福彩3D云算子", "下载完毕"),
            "福彩3D云算子已经下载完毕，请及时安装！");
  EXPECT_TRUE(download_succeeded("下载完毕"));
  EXPECT_EQ(download_finished_text("排列3云算子", "数据下载超时，建议重试。"),
            "排列3云算子已经被数据下载超时，建议重试。");
  EXPECT_FALSE(download_succeeded("用户中止了下载"));
}

TEST(DownloadsFolder, ProgramFolderWhenItIsAFolderElseTheUsersOne) {
  const fs::path dir = numsieve::test_platform::make_scratch_folder("numsieve-df-");
  const fs::path user = dir / "Downloads";
  EXPECT_EQ(downloads_folder(dir, user), dir);
  EXPECT_EQ(downloads_folder(dir / "absent", user), user);
  std::ofstream(dir / "file") << "x";
  EXPECT_EQ(downloads_folder(dir / "file", user), user);
  if (!numsieve::test_platform::permissions_do_not_apply()) {  // root writes anywhere
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(downloads_folder(dir, user), user);
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
  }
  fs::remove_all(dir);
}

// ---- ProductDownload on its thread ----------------------------------------------

struct Seen {
  std::mutex m;
  std::condition_variable cv;
  std::vector<int32_t> percents;
  std::vector<std::string> texts;
  std::vector<std::string> completions;
  std::vector<std::thread::id> threads;
};

class ProductDownloadRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-pd-"); }
  void TearDown() override { fs::remove_all(dir_); }

  bool start(ProductDownload& pd, const std::string& host, const Product& p) {
    return pd.start(
        p, host, dir_,
        [this](const std::string&, int32_t total, int32_t speed, int32_t percent) {
          std::lock_guard lock(seen_.m);
          seen_.percents.push_back(percent);
          seen_.texts.push_back(download_progress_text(total, speed, percent));
          seen_.threads.push_back(std::this_thread::get_id());
          seen_.cv.notify_all();
        },
        [this](const std::string& path, int32_t, const std::string& message, int32_t) {
          std::lock_guard lock(seen_.m);
          seen_.completions.push_back(path + "|" + message);
          seen_.threads.push_back(std::this_thread::get_id());
          seen_.cv.notify_all();
        });
  }

  ProductTrust trust() const {
    ProductTrust t;
    t.public_key_hex = publisher_.public_hex();
    t.data_folder = dir_;
    return t;
  }
  // The installer, or its manifest and signature.
  TestResponse serve(const std::string& content, const TestRequest& rq) const {
    if (const std::string* side = publisher_.side_file(rq))
      return TestResponse{200, "OK", {}, *side};
    return testing::serve_file_range(content, rq);
  }

  fs::path dir_;
  Seen seen_;
  testing::SignedPublisher publisher_;
};

TEST_F(ProductDownloadRun, DownloadsOffTheCallingThreadIntoTheFolder) {
  const std::string content = testing::make_content(500000, 13);  // 3 blocks of 208 KB
  publisher_.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) { return serve(content, rq); });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const Product& product = *find_product("  福彩3D云算子");
  ProductDownload pd(make_curl_http_request, trust());
  ASSERT_TRUE(start(pd, host, product));
  pd.wait();
  EXPECT_FALSE(pd.running());
  const fs::path local = dir_ / "3dqmtsetup.exe";
  EXPECT_TRUE(read_bytes(local) == content);
  EXPECT_EQ(seen_.percents, (std::vector<int32_t>{42, 85, 100}));
  EXPECT_EQ(seen_.texts.front().rfind("文件大小：0.48MB  下载进度：42%  下载速度：", 0), 0u)
      << seen_.texts.front();
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|下载完毕"});
  for (const auto& id : seen_.threads)
    EXPECT_NE(id, std::this_thread::get_id()) << "callbacks run on the worker";
  ASSERT_EQ(server.requests().size(), 5u);
  EXPECT_EQ(server.requests()[0].path, "/qmtsoft/3dqmtsetup.jpg.manifest");
  EXPECT_EQ(server.requests()[1].path, "/qmtsoft/3dqmtsetup.jpg.manifest.sig");
  EXPECT_EQ(server.requests()[2].path, "/qmtsoft/3dqmtsetup.jpg");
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
    if (r.status == 206 && rq.header("Range").rfind("bytes=0-", 0) != 0)
      r.delay_ms = 60000;  // cut short when the server stops
    return r;
  });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  ProductDownload pd(make_curl_http_request, trust());
  pd.cancel();  // nothing runs: nothing happens
  ASSERT_TRUE(start(pd, host, *find_product("排列3云算子")));
  {
    std::unique_lock lock(seen_.m);
    ASSERT_TRUE(
        seen_.cv.wait_for(lock, std::chrono::seconds(10), [&] { return !seen_.percents.empty(); }));
  }
  EXPECT_TRUE(pd.running());
  EXPECT_FALSE(start(pd, host, *find_product("排列3明策通"))) << "one download at a time";
  const auto t0 = std::chrono::steady_clock::now();
  pd.cancel();
  pd.wait();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3))
      << "cancel ends the wait step";
  EXPECT_FALSE(pd.running());
  const fs::path local = dir_ / "pl3qmtsetup.exe";
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|用户中止了下载"});
  EXPECT_EQ(read_bytes(local), content.substr(0, 212992))
      << "the first block stays for the next attempt";
  EXPECT_FALSE(fs::exists(dir_ / "pl3vkrsetup.exe"));
}

TEST_F(ProductDownloadRun, CancelRightAfterStartIsNotLost) {
  const std::string content = testing::make_content(2000000, 15);
  publisher_.publish("福彩3D明策通", "V1.0", "3dvkrsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) { return serve(content, rq); });
  ProductDownload pd(make_curl_http_request, trust());
  ASSERT_TRUE(
      start(pd, "127.0.0.1:" + std::to_string(server.port()), *find_product("福彩3D明策通")));
  pd.cancel();  // the worker may not have begun the transfer yet
  pd.wait();
  ASSERT_EQ(seen_.completions.size(), 1u);
  EXPECT_NE(seen_.completions[0].find("|用户中止了下载"), std::string::npos)
      << seen_.completions[0];
  EXPECT_LE(seen_.percents.size(), 1u) << "at most the block in flight arrives";
}

// ---- product installers against a hostile server --------------------------------

enum class Product404 { none, manifest, signature };
struct ProductRow {
  const char* name;
  const char* manifest_edition;                      // whose manifest the server publishes
  std::string (*serve)(const std::string& content);  // the installer's bytes as served
  Product404 missing;
  bool unsigned_key;  // no public key configured
  const char* told;   // the completion message
  bool file_after;    // the installer is on disk afterwards
};
void PrintTo(const ProductRow& r, std::ostream* os) { *os << r.name; }

std::string as_is(const std::string& c) { return c; }
std::string one_byte_changed(const std::string& c) {
  std::string x = c;
  x[300000] = static_cast<char>(x[300000] ^ 1);
  return x;
}
std::string longer(const std::string& c) { return c + "more"; }
std::string another_file(const std::string&) { return testing::make_content(500000, 99); }

class HostileProductServer : public ProductDownloadRun,
                             public ::testing::WithParamInterface<ProductRow> {};

TEST_P(HostileProductServer, OnlyTheAnnouncedInstallerIsKept) {
  const ProductRow& row = GetParam();
  const std::string content = testing::make_content(500000, 16);
  const std::string served = row.serve(content);
  publisher_.publish(row.manifest_edition, "V1.0", "3dqmtsetup.jpg", content);
  LoopbackHttpServer server([&](const TestRequest& rq) {
    const bool gone = (row.missing == Product404::manifest && rq.path.ends_with(".manifest")) ||
                      (row.missing == Product404::signature && rq.path.ends_with(".manifest.sig"));
    if (gone) return TestResponse{404, "Not Found", {}, "<html>系统找不到指定的文件。</html>"};
    if (const std::string* side = publisher_.side_file(rq))
      return TestResponse{200, "OK", {}, *side};
    return testing::serve_file_range(served, rq);
  });
  ProductTrust t = trust();
  if (row.unsigned_key) t.public_key_hex.clear();
  ProductDownload pd(make_curl_http_request, t);
  ASSERT_TRUE(
      start(pd, "127.0.0.1:" + std::to_string(server.port()), *find_product("福彩3D云算子")));
  pd.wait();
  const fs::path local = dir_ / "3dqmtsetup.exe";
  EXPECT_EQ(seen_.completions, std::vector<std::string>{local.string() + "|" + row.told});
  EXPECT_EQ(fs::exists(local), row.file_after);
  if (row.file_after) {
    EXPECT_TRUE(read_bytes(local) == content);
  }
  EXPECT_FALSE(fs::exists(local.string() + ".resume"));
}

#define TOLD(check) manifest_check_message(ManifestCheck::check)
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
                                 Product404::none, true, TOLD(no_key), false}),
    [](const auto& row) { return std::string(row.param.name); });
#undef TOLD

// ---- links of the daily file and the tutorial menu -----------------------------

struct EntryCase {
  int index;
  const char* expected;  // nullptr: nothing is opened
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.index; }

class DownloadEntryAddress : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DownloadEntryAddress, OnlyHttpAndHttpsBeforeTheCode) {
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
void PrintTo(const VideoCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class TodayVideo : public ::testing::TestWithParam<VideoCase> {};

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

TEST(VideoMenu, EntriesInOrderAndTheTutorialMovie) {
  const auto& e = video_menu_entries();
  EXPECT_EQ(e[0].text, "体彩排3今日教程");
  EXPECT_EQ(e[0].action, VideoMenuAction::pl3_video);
  EXPECT_EQ(e[1].text, "福彩3D今日教程");
  EXPECT_EQ(e[1].action, VideoMenuAction::f3d_video);
  EXPECT_EQ(e[2].text, "选号缩水使用教程");
  EXPECT_EQ(e[2].action, VideoMenuAction::intro_tutorial);
  EXPECT_STREQ(kVideoNotPublishedText, "今日视频尚未发布，软件自动更新视频，请稍等.....");
  EXPECT_EQ(intro_tutorial_movie("/opt/numsieve"), fs::path("/opt/numsieve/选号缩水入门教程.swf"));
}

}  // namespace
}  // namespace numsieve::online
