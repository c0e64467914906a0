// The online core against the nginx stand-in of the vendor's server.
#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "common/testing/test_platform.h"
#include "history/history_store.h"
#include "history/published_draws.h"
#include "online/daily_updater.h"
#include "online/draw_lists.h"
#include "online/package_install.h"
#include "online/ping.h"
#include "online/product_download.h"
#include "online/range_downloader.h"
#include "online/settings.h"
#include "online/update.h"
#include "online/update_manifest.h"
#include "vendor_server.h"

namespace numsieve::vendor {
namespace {

namespace fs = std::filesystem;
using namespace numsieve::online;

// The stand-in dates its daily file with this day.
constexpr const char* kPublished = "2026-01-21";
// The same day as kPublished, in the form the updater's clock returns. The two change together,
// and so do the expected texts, file names and draw counts below that follow from this day.
const Date kPublishedDay{2026, 1, 21};

// A file that cannot be opened reads as an empty string. The installer cases therefore assert that
// the remote copy is not empty before they compare anything with it.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class VendorEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without nginx server_ stays null, which SetUp turns into a skip. A server that is installed
    // but does not start is a failure instead, shown with the script's output.
    if (!nginx_available()) return;
    server_ =
        std::make_unique<VendorServer>(NUMSIEVE_VENDOR_SCRIPT, NUMSIEVE_DAYNEWS_TOOL, kPublished);
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << "nginx is not installed";
    ASSERT_TRUE(server_->running()) << server_->error();
    dir_ = numsieve::test_platform::make_scratch_folder("numsieve-e2e-");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  static std::unique_ptr<VendorServer> server_;
  fs::path dir_;
};

std::unique_ptr<VendorServer> VendorEndToEnd::server_;

// Stands in for the window: texts, periods and boxes keep every call in order, so back() is what
// the user sees last, while captions keeps only the latest caption for each tag.
class RecordingView : public DailyView {
 public:
  void set_daily_texts(const DailyTexts& t) override { texts.push_back(t); }
  void set_download_caption(int tag, const std::string& c) override { captions[tag] = c; }
  void set_video_clock_period(int ms) override { periods.push_back(ms); }
  void show_information(const std::string& text, const std::string&) override {
    boxes.push_back(text);
  }
  std::vector<DailyTexts> texts;
  std::map<int, std::string> captions;
  std::vector<int> periods;
  std::vector<std::string> boxes;
};

struct InstallerCase {
  const char* name;
  // How many bytes of the remote file are on disk before the download starts; 0 means there is no
  // local file at all.
  size_t local_prefix;
};
// Without this gtest would print the struct as raw bytes when a case fails.
void PrintTo(const InstallerCase& c, std::ostream* os) { *os << c.name; }

class ProductInstaller : public VendorEndToEnd,
                         public ::testing::WithParamInterface<InstallerCase> {};

TEST_P(ProductInstaller, DownloadsCompletelyAndIdentically) {
  const std::string name = GetParam().name;
  const std::string remote = read_bytes(server_->site() / "qmtsoft" / name);
  ASSERT_FALSE(remote.empty());
  const fs::path local = dir_ / "setup.exe";
  // A true prefix of the remote file, so that a resumed download can still end up identical.
  // substr stops at the end of the file, so a prefix as long as the file gives a complete copy.
  if (GetParam().local_prefix)
    std::ofstream(local, std::ios::binary) << remote.substr(0, GetParam().local_prefix);

  EXPECT_TRUE(ping(server_->host(), 1000).ok())
      << "the server counts as reachable before a download";
  RangeDownloader dl;
  int progress_calls = 0;
  int32_t last_percent = -1;
  ASSERT_TRUE(dl.initialise(
      [&](const std::string&, int32_t, int32_t, int32_t p) {
        ++progress_calls;
        last_percent = p;
      },
      nullptr));
  dl.set_address(server_->url("/qmtsoft/" + name), "");
  ASSERT_TRUE(dl.set_local_file(local.string()));
  dl.set_block_size(208);
  EXPECT_TRUE(dl.download()) << dl.message();
  EXPECT_EQ(dl.message(), "下载完毕");
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a mismatch.
  EXPECT_TRUE(read_bytes(local) == remote)
      << "the finished file equals the remote one byte for byte";
  // Progress is only demanded when bytes were missing. With a complete local file nothing needs to
  // be transferred, and last_percent may keep its initial -1.
  if (GetParam().local_prefix < remote.size()) {
    EXPECT_EQ(last_percent, 100);
  }
}

// The resumed case starts inside a block: with blocks of 208 * 1024 = 212992 bytes, 300001 lies
// 87009 bytes into the second one.
INSTANTIATE_TEST_SUITE_P(
    Vendor, ProductInstaller,
    ::testing::Values(InstallerCase{"3dqmtsetup.jpg", 0},
                      InstallerCase{"3dvkrsetup.jpg", 0},         // 3 blocks of 208 KB exactly
                      InstallerCase{"pl3qmtsetup.jpg", 300001},   // resumed
                      InstallerCase{"pl3vkrsetup.jpg", 123457}),  // already complete: 416
    [](const auto& row) {
      // gtest allows only letters, digits and underscores in a case name, so the part from the dot
      // on is cut: "3dqmtsetup.jpg" becomes "3dqmtsetup".
      std::string n = row.param.name;
      return n.substr(0, n.find('.'));
    });

TEST_F(VendorEndToEnd, NewInstallersOfTheProgramComeWholeWithOneFetch) {
  EXPECT_TRUE(ping(server_->host(), 1000).ok());
  for (const char* name : {"vkrxhsetup.jpg", "qmtxhsetup.jpg"}) {
    const std::string remote = read_bytes(server_->site() / "qmtsoft" / name);
    ASSERT_FALSE(remote.empty()) << name;
    // A failed fetch becomes an empty string, which cannot equal the remote bytes asserted to be
    // non-empty above.
    EXPECT_TRUE(fetch(server_->url(std::string("/qmtsoft/") + name)).value_or("") == remote)
        << name;
  }
}

TEST_F(VendorEndToEnd, ServedInstallersComeWithManifestsTheProgramAccepts) {
  const Settings settings = server_->client_settings();
  const std::string key = settings.get(SettingKey::update_public_key);
  ASSERT_EQ(key.size(), 64u) << "the stand-in gives its clients the public key";
  EXPECT_FALSE(settings.get(SettingKey::daily_file_password).empty());
  // Exactly mode 0600: the file holds the password of the daily file, so group and others get no
  // access.
  EXPECT_EQ(fs::status(server_->client_settings_file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::atomic<bool> stop{false};
  for (const char* edition : {"明策通", "云算子"}) {
    UpdateSource source;
    source.vendor_host = server_->host();
    source.edition_word = edition;
    source.public_key_hex = key;
    // One version behind the V3.64 on offer, so the manifest describes an update.
    source.running_version = "V3.63";
    // Each edition needs its own folder, because both installers are saved under the same name,
    // V364-setup.exe.
    source.download_folder = dir_ / edition;
    source.data_folder = dir_ / edition;
    source.today = local_today();
    const auto got = fetch_update_installer(source, default_fetcher(), nullptr, stop);
    ASSERT_TRUE(got.ok()) << edition << ": " << got.error().message;
    EXPECT_EQ(got->path.filename(), "V364-setup.exe");
    const std::string remote =
        read_bytes(server_->site() / "qmtsoft" / installer_for_edition(edition)->remote_file);
    EXPECT_TRUE(read_bytes(got->path) == remote) << edition;
    // The same manifest with a key of another machine is refused.
    source.public_key_hex = std::string(64, '1');
    EXPECT_FALSE(fetch_update_installer(source, default_fetcher(), nullptr, stop).ok()) << edition;
  }
  // Every product's manifest names that product and its file.
  for (const Product& p : product_table()) {
    const std::string base = server_->url("/qmtsoft/" + std::string(p.remote_file));
    const std::string text = fetch(base + kManifestSuffix).value_or("");
    const std::string sig = fetch(base + kManifestSignatureSuffix).value_or("");
    ManifestExpectation expected{std::string(p.name), std::string(p.remote_file), "", "",
                                 local_today()};
    UpdateManifest m;
    // check_manifest has to come first: it fills m, which the next check holds the installer's
    // bytes against.
    EXPECT_EQ(check_manifest(text, sig, key, expected, &m), ManifestCheck::ok) << p.name;
    EXPECT_EQ(check_installer_bytes(
                  read_bytes(server_->site() / "qmtsoft" / std::string(p.remote_file)), m),
              ManifestCheck::ok)
        << p.name;
  }
}

// The program's update for Debian-based systems: the stand-in's package of
// each edition arrives through its signed manifest, is a Debian package, and
// goes to the system's package installer (stand-ins for pkexec and apt-get
// here: apt-get reads the package as dpkg-deb does and says what it holds).
TEST_F(VendorEndToEnd, TheProgramsDebianPackageArrivesVerifiedAndGoesToAptGet) {
  if (!find_program_on_path("dpkg-deb")) GTEST_SKIP() << "no dpkg-deb: no package is published";
  const std::string key = server_->client_settings().get(SettingKey::update_public_key);
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  const auto program = [&bin](const std::string& name, const std::string& body) {
    std::ofstream(bin / name) << "#!/bin/sh\n" << body;
    fs::permissions(bin / name, fs::perms::owner_all);
  };
  program("pkexec", "exec \"$@\"\n");
  // install --yes --no-remove <package>
  program("apt-get",
          "[ \"$1 $2 $3\" = 'install --yes --no-remove' ] || exit 100\n"
          "dpkg-deb --field \"$4\" Package Version > '" +
              (bin / "installed").string() + "' || exit 100\n");
  DesktopInstallerLauncher launcher([&bin](std::string_view name) -> std::optional<fs::path> {
    if (fs::exists(bin / std::string(name))) return bin / std::string(name);
    return std::nullopt;
  });
  std::atomic<bool> stop{false};
  for (const char* edition : {"明策通", "云算子"}) {
    UpdateSource source;
    source.vendor_host = server_->host();
    source.edition_word = edition;
    source.kind = InstallerKind::debian_package;
    source.public_key_hex = key;
    source.running_version = "V3.63";
    source.download_folder = dir_ / edition;
    source.data_folder = dir_ / edition;
    source.today = local_today();
    const auto got = fetch_update_installer(source, default_fetcher(), nullptr, stop);
    ASSERT_TRUE(got.ok()) << edition << ": " << got.error().message;
    EXPECT_EQ(got->path.filename(), "V364-setup.deb");
    const std::string remote =
        installer_for_edition(edition, InstallerKind::debian_package)->remote_file;
    EXPECT_EQ(remote.substr(remote.size() - 4), ".deb");
    EXPECT_TRUE(read_bytes(got->path) == read_bytes(server_->site() / "qmtsoft" / remote))
        << edition;
    fs::remove(bin / "installed");
    const Result<InstallerStart> started = start_verified_installer(*got, launcher);
    ASSERT_TRUE(started.ok()) << started.error().message;
    EXPECT_EQ(*started, InstallerStart::installed);
    EXPECT_EQ(read_bytes(bin / "installed"), "Package: numsieve-stand-in\nVersion: 3.64\n")
        << "the stand-in's own package, which replaces no real program";
  }
}

// A stored file of the day before makes the check fetch the day's file.
void store_stale_file(const fs::path& stored, const std::string& password,
                      const std::string& day_before) {
  ASSERT_TRUE(
      write_daily_file(stored, password,
                       {{daily_fields::kPl3Date, day_before}, {daily_fields::kF3dDate, day_before}})
          .ok());
}

TEST_F(VendorEndToEnd, TodaysDailyFileIsFetchedStoredAndShown) {
  const Settings settings = server_->client_settings();  // the stand-in's key
  const fs::path stored = dir_ / "daynews.dat";
  store_stale_file(stored, settings.get(SettingKey::daily_file_password), "2026-01-20");
  RecordingView view;
  DailyUpdater up({stored, server_->host(), settings.get(SettingKey::daily_file_password),
                   settings.get(SettingKey::update_public_key)},
                  view, default_fetcher(), [] { return kPublishedDay; });
  up.load_daily_info();
  ASSERT_TRUE(up.pl3_stale());
  up.check_daily_update();
  ASSERT_TRUE(up.updated_this_run());
  EXPECT_TRUE(read_bytes(stored) == read_bytes(server_->site() / "qmtdata" / "1-21daynews.jpg"));
  const DailyTexts& t = view.texts.back();
  EXPECT_EQ(t.pl3_date, "※※ 2026年1月21日  本期推荐者： 张三 ※※");  // 21 mod 3 = 0: the first name
  EXPECT_EQ(t.pl3_box, "体彩排列3胆码预测：2 5\r\n\r\n推荐内容：\r\n125 225 325 425");
  EXPECT_EQ(t.f3d_box, "福彩3D胆码预测：0 9\r\n\r\n推荐内容：\r\n009 019 029");
  EXPECT_EQ(t.f3d_notice,
            "本站为测试服务器，数据仅供演示\r\n\r\n       ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n");
  EXPECT_EQ(view.captions.at(6002), "下载地址 2\r\n提取码 q7w8");
  EXPECT_EQ(view.boxes, std::vector<std::string>{"《今日信息》推荐已更新，请及时查看。"});
  EXPECT_EQ(view.periods.back(), 0);
  up.read_latest_version();
  EXPECT_EQ(up.info().latest_version, "V3.64");
}

TEST_F(VendorEndToEnd, TomorrowsNameGetsTheNotFoundPageAndNothingIsStored) {
  const Settings settings = server_->client_settings();
  const fs::path stored = dir_ / "daynews.dat";
  store_stale_file(stored, settings.get(SettingKey::daily_file_password), "2026-01-21");
  const std::string before = read_bytes(stored);
  std::optional<ErrorCode> failure;
  RecordingView view;
  DailyUpdater up(
      {stored, server_->host(), settings.get(SettingKey::daily_file_password),
       settings.get(SettingKey::update_public_key)},
      view,
      [&](const std::string& u, int64_t, const std::atomic<bool>&) {
        Result<std::string> r = fetch(u);
        if (!r) failure = r.error().code;
        return r;
      },
      [] {
        return Date{2026, 1, 22};
      });
  up.load_daily_info();
  ASSERT_TRUE(up.pl3_stale());
  up.check_daily_update();
  EXPECT_EQ(failure, ErrorCode::not_found)
      << "the server answered 1-22daynews.jpg with its not-found page";
  EXPECT_FALSE(up.updated_this_run());
  EXPECT_TRUE(read_bytes(stored) == before);
  EXPECT_TRUE(view.boxes.empty());
}

// The draw lists as nginx serves them: ETag and Last-Modified, 304 while a
// list is unchanged, a new list once the stand-in publishes another day.
TEST_F(VendorEndToEnd, DrawListsArriveOnceAndThen304UntilTheNextDay) {
  const fs::path store = dir_ / "history.db";
  DrawListConfig config;
  config.vendor_host = server_->host();
  config.public_key_hex = server_->client_settings().get(SettingKey::update_public_key);
  config.state_file = dir_ / kListStateFileName;
  std::map<std::string, int> added;
  const DrawListSink sink = [&](const std::string& name,
                                std::string_view body) -> Result<std::string> {
    auto merged =
        history::merge_published_list(store, *history::published_list_lottery(name), body);
    if (!merged) return merged.error();
    added[name] = merged->merged.added;
    return merged->summary;
  };
  const std::atomic<bool> stop{false};
  auto outcomes = [&] {
    std::map<std::string, ListReport::Outcome> out;
    for (const ListReport& r : update_draw_lists(config, sink, stop)) out[r.name] = r.outcome;
    return out;
  };
  using O = ListReport::Outcome;
  // 2025-01-01 to 2026-01-20: the days before the site's day.
  EXPECT_EQ(outcomes(), (std::map<std::string, O>{{"3d", O::merged}, {"pl3", O::merged}}));
  EXPECT_EQ(added, (std::map<std::string, int>{{"3d", 385}, {"pl3", 385}}));
  const ListStates states = read_list_states(config.state_file);
  EXPECT_FALSE(states.at("3d").etag.empty());
  EXPECT_FALSE(states.at("3d").last_modified.empty());

  added.clear();
  EXPECT_EQ(outcomes(),
            (std::map<std::string, O>{{"3d", O::not_modified}, {"pl3", O::not_modified}}));
  EXPECT_TRUE(added.empty());

  ASSERT_TRUE(server_->publish_draws("2026-01-22"));
  EXPECT_EQ(outcomes(), (std::map<std::string, O>{{"3d", O::merged}, {"pl3", O::merged}}));
  EXPECT_EQ(added, (std::map<std::string, int>{{"3d", 1}, {"pl3", 1}}));
  auto opened = history::HistoryStore::open(store);
  ASSERT_TRUE(opened.ok());
  const auto last = (*opened)->last(history::Lottery::fc3d, 1);
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(last->back().issue, 2026021);
  EXPECT_EQ(last->back().date, "2026-01-21");
  ASSERT_TRUE(server_->publish_draws(kPublished));  // as the other cases expect it
}

}  // namespace
}  // namespace numsieve::vendor

namespace numsieve::vendor {
namespace {

// What the stand-in serves beside the day's file and a list, tampered with
// where it lies: the program takes neither, the player's files stay byte for
// byte, and the page says why.
enum class Beside { removed, sixty_five_bytes, of_another_file };
struct TamperedRow {
  const char* name;
  Beside sig;
  const char* told;          // part of the page's words about the daily file
  const char* list_english;  // part of the list's refusal
};
void PrintTo(const TamperedRow& r, std::ostream* os) { *os << r.name; }

class TamperedSignature : public VendorEndToEnd, public ::testing::WithParamInterface<TamperedRow> {
 protected:
  // Replaces (or removes) a signature in the site, and puts it back after.
  void tamper(const fs::path& sig, const std::string& other_file) {
    saved_.emplace_back(sig, read_bytes(sig));
    switch (GetParam().sig) {
      case Beside::removed: fs::remove(sig); break;
      case Beside::sixty_five_bytes:
        std::ofstream(sig, std::ios::binary | std::ios::app) << "x";
        break;
      case Beside::of_another_file:
        fs::copy_file(other_file, sig, fs::copy_options::overwrite_existing);
        break;
    }
    if (fs::exists(sig)) fs::permissions(sig, fs::perms::others_read, fs::perm_options::add);
  }
  void TearDown() override {
    for (const auto& [path, bytes] : saved_) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      fs::permissions(path, fs::perms::others_read, fs::perm_options::add);
    }
    VendorEndToEnd::TearDown();
  }
  std::vector<std::pair<fs::path, std::string>> saved_;
};

TEST_P(TamperedSignature, NeitherTheDailyFileNorTheListIsTaken) {
  const Settings settings = server_->client_settings();
  const fs::path qmtdata = server_->site() / "qmtdata";
  tamper(qmtdata / "1-21daynews.jpg.sig", (qmtdata / "draws-pl3.txt.sig").string());
  tamper(qmtdata / "draws-3d.txt.sig", (qmtdata / "draws-pl3.txt.sig").string());
  if (GetParam().sig == Beside::of_another_file) {
    // The 3d list's own signature stands beside the day's file instead.
    std::ofstream(qmtdata / "1-21daynews.jpg.sig", std::ios::binary | std::ios::trunc)
        << saved_[1].second;
  }

  const fs::path stored = dir_ / "daynews.dat";
  store_stale_file(stored, settings.get(SettingKey::daily_file_password), "2026-01-20");
  const std::string before = read_bytes(stored);
  RecordingView view;
  DailyUpdater up({stored, server_->host(), settings.get(SettingKey::daily_file_password),
                   settings.get(SettingKey::update_public_key)},
                  view, default_fetcher(), [] { return kPublishedDay; });
  up.load_daily_info();
  up.check_daily_update();
  EXPECT_FALSE(up.updated_this_run());
  EXPECT_TRUE(read_bytes(stored) == before) << "the stored file is byte-identical";
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_NE(view.texts.back().f3d_notice.find(GetParam().told), std::string::npos)
      << view.texts.back().f3d_notice;

  const fs::path store = dir_ / "history.db";
  DrawListConfig config = draw_list_config(settings, dir_);
  config.only = "3d";
  const std::atomic<bool> stop{false};
  int merged = 0;
  const auto reports = update_draw_lists(
      config,
      [&](const std::string&, std::string_view) -> Result<std::string> {
        ++merged;
        return std::string("merged");
      },
      stop);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].outcome, ListReport::Outcome::refused);
  EXPECT_NE(reports[0].message.find(GetParam().list_english), std::string::npos)
      << reports[0].message;
  EXPECT_EQ(merged, 0) << "nothing reached the store";
  EXPECT_FALSE(fs::exists(dir_ / kListStateFileName)) << "no validator kept for a refused list";
}

INSTANTIATE_TEST_SUITE_P(
    Vendor, TamperedSignature,
    ::testing::Values(TamperedRow{"signature_removed", Beside::removed, "没有数字签名",
                                  "is not signed"},
                      TamperedRow{"signature_of_65_bytes", Beside::sixty_five_bytes,
                                  "数字签名长度不对（65 字节", "is 65 bytes, not 64"},
                      TamperedRow{"signature_of_another_file", Beside::of_another_file,
                                  "数字签名不符", "does not verify"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::vendor
