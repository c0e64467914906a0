// Today's information end to end without a window: the stored file, the page
// texts, and the check that fetches the day's file.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/daily_updater.h"
#include "online/signature.h"
#include "signed_publisher.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
namespace f = daily_fields;

// The stored files of most tests and the updater's configuration both take this key. A file
// written with a different key counts as unreadable, which is how the other-key cases are made.
constexpr const char* kPassword = "云算子测试Key-01";
// Every updater here gets this date as its clock instead of the real one, so a record dated
// 2026-01-10 is up to date and one dated 2026-01-09 is stale on whatever day the tests run.
const Date kToday{2026, 1, 10};

// Keeps what the updater asks the window to show, in order. The setters lock because a check
// started by a tick runs beside the test. The tests read the fields without the lock, so they may
// do so only while no check is changing them.
class RecordingView : public DailyView {
 public:
  void set_daily_texts(const DailyTexts& t) override {
    std::lock_guard lock(m);
    texts.push_back(t);
  }
  void set_download_caption(int tag, const std::string& c) override {
    std::lock_guard lock(m);
    // A later caption for the same tag replaces the earlier one, unlike the lists here, which grow
    // with each call.
    captions[tag] = c;
  }
  void set_video_clock_period(int ms) override {
    std::lock_guard lock(m);
    periods.push_back(ms);
  }
  void show_information(const std::string& text, const std::string& title) override {
    std::lock_guard lock(m);
    // Title and text are joined with a bar so that one comparison covers both, as in "友情提示|…".
    boxes.push_back(title + "|" + text);
  }
  std::mutex m;
  std::vector<DailyTexts> texts;
  std::map<int, std::string> captions;
  std::vector<int> periods;
  std::vector<std::string> boxes;
};

// Binary mode matters, since the results are compared byte for byte with encrypted files. A file
// that can't be opened reads as an empty string, so a missing file and an empty one give the same
// result.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A full record with the same date and banker for both games. The other values are fixed because
// tests expect texts built from them: the names are split at "-", the download entry at "&" into
// address and code, and V3.64 brings up the new-version notice.
DailyRecord record_dated(const std::string& iso, const std::string& banker) {
  return {{f::kRecommenders, "甲-乙-丙"},
          {f::kDownloads, "http://pan.test/a&x1y2"},
          {f::kPl3Date, iso},
          {f::kPl3Banker, banker},
          {f::kPl3Base, "123"},
          {f::kF3dDate, iso},
          {f::kF3dBanker, banker},
          {f::kF3dBase, "456"},
          {f::kAnnouncement, "公告-2026/1/31"},
          {f::kLatestVersion, "V3.64"}};
}

// Gives each test its own scratch folder, recording view and signing key. Updaters are locals of
// the test bodies, so they are gone before TearDown empties the folder and before the members
// their callbacks point to are destroyed.
class DailyUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = numsieve::test_platform::make_scratch_folder("numsieve-du-");
    stored_ = dir_ / "daynews.dat";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Gets the bytes of a daily file by writing one with the program's own writer and reading it
  // back. The scratch file is removed at once because some tests require the stored file to be the
  // sole entry in the folder. EXPECT is used since ASSERT can't be used in a function that returns
  // a value.
  std::string daily_file_bytes(const DailyRecord& rec, const std::string& password = kPassword) {
    const fs::path p = dir_ / "publish.tmp";
    EXPECT_TRUE(write_daily_file(p, password, rec).ok());
    std::string bytes = read_bytes(p);
    fs::remove(p);
    return bytes;
  }
  // A failed ASSERT here marks the test as failed but returns only from this helper; the test body
  // goes on.
  void store(const DailyRecord& rec) {
    ASSERT_TRUE(write_daily_file(stored_, kPassword, rec).ok());
  }

  // The vendor's server as `files` answers it, each file signed as the
  // vendor publishes it: "<url>.sig" is the signature of what `files` gave
  // for <url> (and is not among the files asked for).
  Fetcher signed_by_vendor(Fetcher files) {
    return [this, files](const std::string& url, int64_t max,
                         const std::atomic<bool>& stop) -> Result<std::string> {
      // Signature requests are answered here and do not reach `files`, so a test that records its
      // URLs in asked_ sees the daily file's address alone.
      if (url.ends_with(kSignatureSuffix)) {
        std::lock_guard lock(served_mutex_);
        // Cuts the four characters of ".sig" to get back the file's URL: "…/1-10daynews.jpg.sig"
        // looks up "…/1-10daynews.jpg". The file must have been fetched first, otherwise the
        // answer is a 404 transfer error.
        const auto it = served_.find(url.substr(0, url.size() - 4));
        if (it == served_.end()) return transfer_error({TransferFault::http_status, url, 404});
        return vendor_.sign(it->second);
      }
      // Called without the lock, so a fetcher that blocks, as in the tick test, holds up nobody
      // who needs served_. The lock is taken only to store the answer.
      Result<std::string> answer = files(url, max, stop);
      // An empty body is still a successful answer and is kept, so its signature can be asked for
      // as well. A failed fetch leaves served_ as it was.
      if (answer) {
        std::lock_guard lock(served_mutex_);
        served_[url] = *answer;
      }
      return answer;
    };
  }
  // The public key belongs to the same vendor_ that signs, so what signed_by_vendor and signing
  // hand out passes the check unless a test alters it.
  DailyUpdaterConfig config(const std::string& host) const {
    return DailyUpdaterConfig{stored_, host, kPassword, vendor_.public_hex()};
  }
  // The updater works with view_ and, through the wrapped fetcher, with this fixture's served_ and
  // vendor_, so it must not outlive the fixture. No network is used: the host only shows up in the
  // URLs handed to the fetcher.
  std::unique_ptr<DailyUpdater> make(Fetcher fetcher) {
    return std::make_unique<DailyUpdater>(config("vendor.test:8080"), view_,
                                          signed_by_vendor(std::move(fetcher)),
                                          [] { return kToday; });
  }
  // A test server's answer to a signature beside a file: the vendor's
  // signature of what `file` answers for it.
  testing::TestHandler signing(testing::TestHandler file) const {
    // Works out the signature by calling `file` a second time with the suffix removed instead of
    // remembering the first answer. The signature therefore fits only if `file` gives the same
    // bytes both times. This inner call is not a request to the server and so is not counted by
    // file_requests.
    return [this, file](const testing::TestRequest& rq) {
      if (!rq.path.ends_with(kSignatureSuffix)) return file(rq);
      testing::TestRequest of = rq;
      of.path.resize(of.path.size() - 4);
      const testing::TestResponse answer = file(of);
      // The status is 200 whatever `file` answered, so even the body of a 404 page gets a
      // signature.
      return testing::TestResponse{200, "OK", {}, vendor_.sign(answer.body)};
    };
  }
  // The requests for files (signatures left out).
  static std::vector<testing::TestRequest> file_requests(const testing::LoopbackHttpServer& s) {
    std::vector<testing::TestRequest> out;
    for (const auto& r : s.requests())
      if (!r.path.ends_with(kSignatureSuffix)) out.push_back(r);
    return out;
  }

  fs::path dir_, stored_;
  RecordingView view_;
  // Filled by the tests' own fetchers without a lock. It is read after check_daily_update has
  // returned, and that call runs the fetch to its end.
  std::vector<std::string> asked_;
  testing::SignedPublisher vendor_;
  std::mutex served_mutex_;
  // File URL to the last body served for it; guarded by served_mutex_.
  std::map<std::string, std::string> served_;
};

TEST_F(DailyUpdaterTest, UpToDateFileIsShownAndNeverFetched) {
  store(record_dated("2026-01-10", "3 7"));
  auto up = make([&](const std::string& url, int64_t, const std::atomic<bool>&) {
    asked_.push_back(url);
    return std::string();
  });
  // Comes before load_daily_info because the new-version line is part of the notice that the load
  // shows. It shows no page of its own: only one set of texts is recorded after both calls.
  up->read_latest_version();
  up->load_daily_info();
  EXPECT_FALSE(up->pl3_stale());
  ASSERT_EQ(view_.texts.size(), 1u);
  EXPECT_EQ(view_.texts[0].pl3_date,
            "※※ 2026年1月10日  本期推荐者： 乙 ※※");  // 10 mod 3 = 1: the second name
  EXPECT_EQ(view_.texts[0].f3d_box, "福彩3D胆码预测：3 7\r\n\r\n推荐内容：\r\n456");
  // The announcement stands first, then the local notice with its heading. The stored V3.64 counts
  // as newer than the running program, which brings in the second part.
  EXPECT_EQ(view_.texts[0].pl3_notice,
            "公告\r\n\r\n  ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n    "
            "新版本发布，请及时下载更新！注意个别杀毒软件的误报");
  EXPECT_EQ(view_.captions, (std::map<int, std::string>{{6001, "下载地址 1\r\n提取码 x1y2"}}));
  up->check_daily_update();
  EXPECT_TRUE(asked_.empty());
  // The period 0 that follows a successful update does not appear, because nothing was fetched.
  EXPECT_EQ(view_.periods, std::vector<int>{kVideoClockRetryPeriodMs});
}

TEST_F(DailyUpdaterTest, MissingStoredFileSaysSoAndIsFetched) {
  auto up = make([&](const std::string& url, int64_t, const std::atomic<bool>&) {
    asked_.push_back(url);
    return std::string();
  });
  up->read_latest_version();
  up->load_daily_info();
  ASSERT_EQ(view_.texts.size(), 1u);
  // With no record there is neither a date nor a name, and the line keeps its frame with both
  // places blank.
  EXPECT_EQ(view_.texts[0].f3d_date, "※※   本期推荐者：  ※※");
  EXPECT_NE(view_.texts[0].f3d_notice.find(kNoInformationFetching), std::string::npos)
      << "the page says why it is empty";
  EXPECT_TRUE(view_.captions.empty());
  up->check_daily_update();
  // The file name is built from today's month and day without leading zeros: 10 January gives
  // "1-10".
  EXPECT_EQ(asked_, std::vector<std::string>{"http://vendor.test:8080/qmtdata/1-10daynews.jpg"});
}

// What the server answers to the stale file's check, and whether it is kept.
struct BodyCase {
  const char* name;
  // The first five kinds must be refused and only daily_file accepted. All of them arrive as
  // successful answers with a matching signature, so it is the content that decides.
  enum Kind { not_found_gbk, not_found_utf8, empty, garbage, other_key, daily_file } kind;
  bool stored;
};
// GoogleTest finds this by argument lookup in the type's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class StaleFileCheck : public DailyUpdaterTest, public ::testing::WithParamInterface<BodyCase> {};

// Starts from yesterday's file, runs one check against the given body and then a second one.
// Either the body replaces the file and ends the fetching for this run, or the file stays byte for
// byte the same and the next check asks again.
TEST_P(StaleFileCheck, OnlyADailyFileReplacesTheStoredOne) {
  store(record_dated("2026-01-09", "old"));
  const std::string before = read_bytes(stored_);
  const std::string page = "<html><body>HTTP 错误 404：系统找不到指定的文件。</body></html>";
  std::string body;
  switch (GetParam().kind) {
    // The same page in two encodings, since a server may send its error text in GBK or UTF-8 and
    // both have to be recognised.
    case BodyCase::not_found_gbk: body = *utf8_to_gbk(page); break;
    case BodyCase::not_found_utf8: body = page; break;
    case BodyCase::empty: break;
    case BodyCase::garbage: body = testing::make_content(4096); break;
    case BodyCase::other_key:
      // Dated today and signed by the vendor, so the wrong key is the one thing that keeps it from
      // being stored.
      body = daily_file_bytes(record_dated("2026-01-10", "new"), "wrong");
      break;
    case BodyCase::daily_file: body = daily_file_bytes(record_dated("2026-01-10", "new")); break;
  }
  auto up = make([&](const std::string& url, int64_t, const std::atomic<bool>&) {
    asked_.push_back(url);
    return body;
  });
  up->load_daily_info();
  ASSERT_TRUE(up->pl3_stale());
  // For a stale record the page shows today's date, not the stored 9 January, with a please-wait
  // text in place of the name. The box below keeps its headings but leaves out the old numbers.
  EXPECT_EQ(view_.texts.back().pl3_date,
            "※※ 2026年1月10日  本期推荐者：   暂时没有推荐，请稍候 ※※");
  EXPECT_EQ(view_.texts.back().pl3_box, "体彩排列3胆码预测：\r\n\r\n推荐内容：\r\n");

  up->check_daily_update();
  EXPECT_EQ(asked_, std::vector<std::string>{"http://vendor.test:8080/qmtdata/1-10daynews.jpg"});
  EXPECT_EQ(up->updated_this_run(), GetParam().stored);
  // Holds for both outcomes: after the check the stored file is the sole entry, so any temporary
  // written on the way has been renamed or removed.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path(), stored_) << "no half-made file is left behind";
  if (GetParam().stored) {
    EXPECT_EQ(read_bytes(stored_), body);
    EXPECT_FALSE(up->pl3_stale());
    EXPECT_EQ(view_.texts.back().pl3_box, "体彩排列3胆码预测：new\r\n\r\n推荐内容：\r\n123");
    EXPECT_EQ(view_.boxes,
              std::vector<std::string>{"友情提示|《今日信息》推荐已更新，请及时查看。"});
    // The retry period comes first, and after the file is stored a period of 0 follows. A refused
    // body leaves the retry period as the last value, so the clock goes on ticking.
    EXPECT_EQ(view_.periods, (std::vector<int>{kVideoClockRetryPeriodMs, 0}));
    up->check_daily_update();  // at most one successful fetch per run
    EXPECT_EQ(asked_.size(), 1u);
  } else {
    EXPECT_EQ(read_bytes(stored_), before);
    EXPECT_TRUE(view_.boxes.empty());
    EXPECT_EQ(view_.periods, std::vector<int>{kVideoClockRetryPeriodMs});
    up->check_daily_update();  // the next tick tries again
    EXPECT_EQ(asked_.size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Online, StaleFileCheck,
    ::testing::Values(BodyCase{"not_found_page_in_gbk", BodyCase::not_found_gbk, false},
                      BodyCase{"not_found_page_in_utf8", BodyCase::not_found_utf8, false},
                      BodyCase{"empty_body", BodyCase::empty, false},
                      BodyCase{"garbage", BodyCase::garbage, false},
                      BodyCase{"daily_file_with_another_key", BodyCase::other_key, false},
                      BodyCase{"todays_daily_file", BodyCase::daily_file, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Holds the first fetch open with a condition variable, so that the later calls are certain to
// arrive while it is running. The mutex, the variable and the flags are declared before the
// updater because its fetcher refers to them.
TEST_F(DailyUpdaterTest, TickWhileACheckRunsStartsNothing) {
  store(record_dated("2026-01-09", "old"));
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  int fetches = 0;
  auto up = make([&](const std::string&, int64_t, const std::atomic<bool>&) {
    std::unique_lock lock(m);
    ++fetches;
    // Tells the test that the fetch has begun; the same variable then carries the release signal
    // back. Each side waits with its own condition, so being woken by the other's signal does no
    // harm.
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    return std::string();
  });
  up->load_daily_info();
  // Must return while the fetch is still waiting, so the check has to run on another thread;
  // otherwise the line that sets release would not be reached.
  up->on_video_clock_tick();
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return fetches == 1; });
  }
  up->on_video_clock_tick();  // the first check is still waiting for its answer
  // A direct check must also return at once when one is running. If it waited for the first to
  // end, the test would hang, because release is set only further down.
  up->check_daily_update();
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  up->wait_for_check();
  // Read after wait_for_check, when the fetch is over, so no lock is needed.
  EXPECT_EQ(fetches, 1);
  // release is still true, so this second fetch passes its wait at once. It is allowed because the
  // empty first answer stored nothing, and only a successful fetch ends the checks for this run.
  up->on_video_clock_tick();  // after it ended, a tick starts a new check
  up->wait_for_check();
  EXPECT_EQ(fetches, 2);
}

TEST_F(DailyUpdaterTest, WithoutAPasswordNothingIsReadOrFetched) {
  store(record_dated("2026-01-09", "old"));
  // Built directly instead of through make, so the fetcher isn't wrapped and any request at all,
  // even one for a signature, would land in asked_.
  DailyUpdater up(
      DailyUpdaterConfig{stored_, "vendor.test:8080", ""}, view_,
      [&](const std::string& url, int64_t, const std::atomic<bool>&) {
        asked_.push_back(url);
        return std::string();
      },
      [] { return kToday; });
  up.read_latest_version();
  up.load_daily_info();
  EXPECT_EQ(up.info().pl3_banker, "") << "the stored file counts as absent";
  up.check_daily_update();
  EXPECT_TRUE(asked_.empty());
}

// The program ends while the day's fetch waits for a server that holds its
// answer back: the real fetch is abandoned and the updater goes promptly.
TEST_F(DailyUpdaterTest, ExitDuringASlowFetchTakesUnderASecond) {
  store(record_dated("2026-01-09", "old"));
  std::atomic<int> requests{0};
  testing::LoopbackHttpServer server([&](const testing::TestRequest&) {
    ++requests;
    testing::TestResponse r;
    // Far longer than the one-second limits below, so the updater can't meet them by simply
    // waiting for the answer.
    r.delay_ms = 60000;  // cut short when the server stops
    return r;
  });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  // Two rounds against the same server: first an explicit stop, then destruction alone. Each has
  // its own view, declared before the updater so that it outlives it.
  for (const bool by_destructor : {false, true}) {
    RecordingView view;
    auto up = std::make_unique<DailyUpdater>(DailyUpdaterConfig{stored_, host, kPassword}, view,
                                             default_fetcher(), [] { return kToday; });
    up->load_daily_info();
    ASSERT_TRUE(up->pl3_stale());
    // The counter runs on across both rounds, so each round compares with its value at the start.
    const int before = requests.load();
    up->on_video_clock_tick();
    const auto asked_by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the request has really arrived, for at most ten seconds. Without this the stop
    // could come before the fetch began and the test would prove nothing about abandoning it.
    while (requests.load() == before && std::chrono::steady_clock::now() < asked_by)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(requests.load(), before) << "the fetch reached the server";
    const size_t texts_before = view.texts.size();
    const auto t0 = std::chrono::steady_clock::now();
    if (by_destructor) {
      up.reset();
    } else {
      // stop takes the longest time to wait and returns true when the check has ended within it.
      EXPECT_TRUE(up->stop(std::chrono::seconds(1)));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1))
        << (by_destructor ? "destructor" : "stop");
    EXPECT_EQ(view.texts.size(), texts_before) << "nothing is shown after the stop";
    // Null in the destructor round, where reset has already run.
    if (up) {
      up->on_video_clock_tick();  // no new check after the stop
      up.reset();
    }
    // One request for the round's first tick and none for the tick after the stop.
    EXPECT_EQ(requests.load(), before + 1);
  }
}

TEST_F(DailyUpdaterTest, UnreadableStoredFileKeepsEarlierState) {
  store(record_dated("2026-01-10", "3 7"));
  auto up =
      make([](const std::string&, int64_t, const std::atomic<bool>&) { return std::string(); });
  up->load_daily_info();
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the next load reads them.
  std::ofstream(stored_, std::ios::trunc) << "broken";
  up->load_daily_info();
  // The record of the first load stays in memory and the page is shown again from it, yet the
  // updater counts as stale. What is shown and whether to fetch are thus decided separately.
  EXPECT_EQ(up->info().pl3_banker, "3 7");
  EXPECT_EQ(view_.texts.at(0).pl3_box, view_.texts.at(1).pl3_box);
  EXPECT_TRUE(up->pl3_stale()) << "a broken file is out of date: the day's file is fetched";
}

// The file name is joined to the program folder, while host and password are passed on from the
// settings. The password is compared with what the settings return, so the test holds whatever
// their default is.
TEST(DailyUpdaterConfigFromSettings, StoredFileInTheProgramFolder) {
  Settings settings;
  settings.set(SettingKey::vendor_host, "vendor.test:81");
  const DailyUpdaterConfig c = daily_updater_config(settings, "/opt/numsieve");
  EXPECT_EQ(c.stored_file, fs::path("/opt/numsieve/daynews.dat"));
  EXPECT_EQ(c.vendor_host, "vendor.test:81");
  EXPECT_EQ(c.password, settings.get(SettingKey::daily_file_password));
}

TEST(NotPublishedPage, OnlyTheTextBeforeTheFirstZeroByteCounts) {
  EXPECT_TRUE(is_not_published_page("系统找不到指定的文件"));
  // The phrase counts anywhere in the text and in GBK as well as UTF-8. The last line of this test
  // shows that a part of the phrase is not enough.
  EXPECT_TRUE(is_not_published_page(*utf8_to_gbk("x系统找不到指定的文件x")));
  EXPECT_FALSE(is_not_published_page(std::string("abc\0系统找不到指定的文件", 33)));
  EXPECT_FALSE(is_not_published_page("找不到"));
}

TEST(WholeFileFetch, WholeBodyOfA200AnswerAndAnErrorForAnythingElse) {
  using testing::LoopbackHttpServer;
  using testing::TestRequest;
  using testing::TestResponse;
  // Well above the 1000-byte cap used further down, so the same body serves for the full fetch and
  // for the one that is too large.
  const std::string big = testing::make_content(300000);
  LoopbackHttpServer server([&](const TestRequest& rq) {
    if (rq.path == "/missing") return TestResponse{404, "Not Found", {}, "系统找不到指定的文件"};
    if (rq.path == "/moved") return TestResponse{302, "Found", {{"Location", "/file"}}, "moved"};
    if (rq.path == "/empty") return TestResponse{200, "OK", {}, ""};
    return TestResponse{200, "OK", {}, big};
  });
  // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes.
  EXPECT_TRUE(fetch(server.url("/file")).value_or("") == big);
  // An error page is never taken for the file asked for.
  EXPECT_EQ(fetch(server.url("/missing")).error().code, ErrorCode::not_found);
  // The redirect is not followed, although "/file" exists on this server: a 302 is an error like
  // other statuses that are not 200. Only the 404 has its own code, not_found.
  EXPECT_EQ(fetch(server.url("/moved")).error().code, ErrorCode::network);
  // An empty body of a 200 answer is a success. The fallback "x" tells it apart from an error,
  // which would give "x".
  EXPECT_EQ(fetch(server.url("/empty")).value_or("x"), "");
  FetchOptions small;
  small.max_bytes = 1000;
  EXPECT_EQ(fetch(server.url("/file"), small).error().code, ErrorCode::network);
  EXPECT_FALSE(fetch("file:///etc/passwd").ok()) << "only http and https";
  uint16_t port;
  {
    // Lives only in this block, just to learn a port that nobody listens on afterwards. Connecting
    // to it then fails, which must be reported as a network error.
    LoopbackHttpServer gone([](const TestRequest&) { return TestResponse{}; });
    port = gone.port();
  }
  EXPECT_EQ(fetch("http://127.0.0.1:" + std::to_string(port) + "/x").error().code,
            ErrorCode::network);
}

// The cap must hold both when the announced length is already too large and when the size only
// shows as the bytes arrive. Each answer would send up to 64 MiB against a cap of 1 MiB.
TEST(WholeFileFetch, CapHoldsForAnnouncedAndEndlessBodies) {
  using testing::LoopbackHttpServer;
  using testing::TestRequest;
  using testing::TestResponse;
  LoopbackHttpServer server([](const TestRequest& rq) {
    TestResponse r;
    r.endless_bytes = 64u * 1024 * 1024;
    // "/announced" promises 200 MiB, more than the cap and more than the body, so the length
    // header alone is reason to refuse it.
    r.content_length = rq.path == "/announced" ? 200ll * 1024 * 1024 : -2;
    return r;
  });
  FetchOptions options;
  options.max_bytes = 1024 * 1024;
  for (const char* path : {"/announced", "/endless"}) {
    const Result<std::string> r = fetch(server.url(path), options);
    ASSERT_FALSE(r.ok()) << path;
    EXPECT_EQ(r.error().code, ErrorCode::network);
  }
  // Raised before the fetch begins. The options hold only its address, so the flag has to outlive
  // the call.
  std::atomic<bool> stop{true};
  options.stop = &stop;
  EXPECT_FALSE(fetch(server.url("/endless"), options).ok()) << "a raised stop flag ends the fetch";
}

}  // namespace
}  // namespace numsieve::online

namespace numsieve::online {
namespace {

// ---- the stored file and the server, each as bad as it gets ------------------

enum class Stored { missing, empty, cut_short, random, other_key, stale, today };
// What the server sends for the file itself. The signature beside it comes from signing, so these
// rows vary the file's answer and not its signature.
enum class Serve {
  todays_file,
  not_found_page,
  endless_body,
  not_a_daily_file,
  other_key,
  status_500_with_file
};

// One starting state paired with one server answer and the outcome after a single check. replaced
// implies fetched, while told_no_information is about having no record to show, so a stale file
// does not set it.
struct DailyRow {
  const char* name;
  Stored stored;
  Serve serve;
  bool fetched;              // a request went out
  bool replaced;             // the stored file is the server's afterwards
  bool told_no_information;  // the page says there is no information
};
void PrintTo(const DailyRow& r, std::ostream* os) { *os << r.name; }

class HostileDaily : public DailyUpdaterTest, public ::testing::WithParamInterface<DailyRow> {};

// Runs the start sequence of version, page and check over a real loopback connection. It then
// compares the requests made, the bytes on disk, the message boxes and the last page shown with
// the row.
TEST_P(HostileDaily, StoredFileAndPageAfterOneCheck) {
  const DailyRow& row = GetParam();
  const std::string todays = daily_file_bytes(record_dated("2026-01-10", "7 8"));
  const std::string stale = daily_file_bytes(record_dated("2026-01-09", "1 2"));
  switch (row.stored) {
    case Stored::missing: break;
    // Opening the stream for writing is enough to create an empty file.
    case Stored::empty: std::ofstream(stored_, std::ios::binary); break;
    case Stored::cut_short:
      // Half of a real encrypted file: it begins like a good one but ends too early.
      std::ofstream(stored_, std::ios::binary) << stale.substr(0, stale.size() / 2);
      break;
    case Stored::random:
      std::ofstream(stored_, std::ios::binary) << testing::make_content(4096, 77);
      break;
    case Stored::other_key:
      std::ofstream(stored_, std::ios::binary)
          << daily_file_bytes(record_dated("2026-01-09", "1 2"), "另一个密码");
      break;
    case Stored::stale: std::ofstream(stored_, std::ios::binary) << stale; break;
    case Stored::today: std::ofstream(stored_, std::ios::binary) << todays; break;
  }
  // Empty for the missing and empty rows alike. Taken before the updater exists, so nothing it
  // does can slip into the comparison.
  const std::string before = read_bytes(stored_);
  testing::LoopbackHttpServer server(signing([&](const testing::TestRequest&) {
    switch (row.serve) {
      case Serve::todays_file: return testing::TestResponse{200, "OK", {}, todays};
      case Serve::not_found_page:
        return testing::TestResponse{404, "Not Found", {}, "系统找不到指定的文件"};
      case Serve::endless_body:
        // The body runs to 8 MiB, and the updater has to give up at its own limit and keep nothing
        // of it.
        return testing::TestResponse{200, "OK", {}, "", 0, -2, 8u * 1024 * 1024};
      case Serve::not_a_daily_file:
        return testing::TestResponse{200, "OK", {}, "<html>hello</html>"};
      case Serve::other_key:
        return testing::TestResponse{
            200, "OK", {}, daily_file_bytes(record_dated("2026-01-10", "0 0"), "另一个密码")};
      case Serve::status_500_with_file: return testing::TestResponse{500, "Oops", {}, todays};
    }
    return testing::TestResponse{};
  }));
  // Declared after the server, so it is destroyed first and no fetch is left running against a
  // server that is gone.
  DailyUpdater up(config("127.0.0.1:" + std::to_string(server.port())), view_, default_fetcher(),
                  [] { return kToday; });
  up.read_latest_version();
  up.load_daily_info();
  up.check_daily_update();

  EXPECT_EQ(file_requests(server).size(), row.fetched ? 1u : 0u);
  const std::string after = read_bytes(stored_);
  if (row.replaced) {
    EXPECT_TRUE(after == todays) << "the day's file is stored";
    EXPECT_EQ(view_.boxes,
              std::vector<std::string>{std::string(kUpdatedTitle) + "|" + kUpdatedText});
  } else {
    EXPECT_TRUE(after == before) << "the stored file is left as it was";
    EXPECT_TRUE(view_.boxes.empty());
  }
  ASSERT_FALSE(view_.texts.empty());
  const DailyTexts& shown = view_.texts.back();
  // The last page counts: a missing file shows this notice after the load, and it must be gone
  // once the day's file is in but still there when the fetch brought nothing usable.
  EXPECT_EQ(shown.f3d_notice.find(kNoInformationFetching) != std::string::npos,
            row.told_no_information)
      << shown.f3d_notice;
  if (row.replaced) {
    EXPECT_EQ(shown.f3d_box, "福彩3D胆码预测：7 8\r\n\r\n推荐内容：\r\n456");
  }
  EXPECT_FALSE(fs::exists(stored_.string() + ".tmp")) << "no temporary left behind";
}

// The rows fall into two groups. The first seven vary the stored file against a good server, and
// only today's file avoids the request. The rest vary the server's answer and must leave the
// folder as it was.
INSTANTIATE_TEST_SUITE_P(
    Online, HostileDaily,
    ::testing::Values(
        DailyRow{"missing_file_is_fetched", Stored::missing, Serve::todays_file, true, true, false},
        DailyRow{"empty_file_is_fetched", Stored::empty, Serve::todays_file, true, true, false},
        DailyRow{"cut_short_file_is_fetched", Stored::cut_short, Serve::todays_file, true, true,
                 false},
        DailyRow{"random_file_is_fetched", Stored::random, Serve::todays_file, true, true, false},
        DailyRow{"file_of_another_key_is_fetched", Stored::other_key, Serve::todays_file, true,
                 true, false},
        DailyRow{"stale_file_is_fetched", Stored::stale, Serve::todays_file, true, true, false},
        DailyRow{"todays_file_is_not_fetched", Stored::today, Serve::todays_file, false, false,
                 false},
        DailyRow{"missing_and_not_published_says_so", Stored::missing, Serve::not_found_page, true,
                 false, true},
        DailyRow{"missing_and_endless_answer_stops_at_the_limit", Stored::missing,
                 Serve::endless_body, true, false, true},
        DailyRow{"missing_and_an_html_page", Stored::missing, Serve::not_a_daily_file, true, false,
                 true},
        DailyRow{"missing_and_a_file_of_another_key", Stored::missing, Serve::other_key, true,
                 false, true},
        DailyRow{"stale_and_an_error_status_carrying_a_file", Stored::stale,
                 Serve::status_500_with_file, true, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The second argument tells whether there is information to show, the third whether a password is
// set. With information nothing is added; without it the password decides between "fetching" and
// "no password". A newer version's line comes first and the two are joined by a line break.
TEST(NoInformationNotice, FollowsTheNewVersionLine) {
  EXPECT_EQ(local_notice_with("", true, true), "");
  EXPECT_EQ(local_notice_with("", false, true), kNoInformationFetching);
  EXPECT_EQ(local_notice_with("", false, false), kNoInformationNoPassword);
  EXPECT_EQ(local_notice_with("V9.9", false, true),
            std::string(kNewVersionNotice) + "\r\n" + kNoInformationFetching);
}

}  // namespace
}  // namespace numsieve::online

namespace numsieve::online {
namespace {

// ---- the day's file and its signature, each as bad as it gets ---------------

enum class SigServe {
  vendors,             // the vendor's signature of the file served
  missing,             // 404
  sixty_five_bytes,    // the signature and one byte more
  endless,             // a body that never ends
  another_key,         // signed, but by another key
  of_other_bytes,      // the vendor's signature of another file
  server_error,        // 500: nothing to say about the signature yet
  key_not_configured,  // the vendor's, but no update_public_key is set
};
// Every one of these is served as a correct body with status 200. The last two open with the right
// key but hold objects the program does not write, so a good signature alone must not get them
// stored.
enum class FileServe { todays, endless_view, trigger };

// One pairing of signature and file. A row that is not stored either names words the page must
// contain or, with nullptr, requires that no refusal is recorded.
struct SignedRow {
  const char* name;
  SigServe sig;
  FileServe file;
  bool stored;
  const char* told;  // part of the page's words; nullptr: nothing said
};
void PrintTo(const SignedRow& r, std::ostream* os) { *os << r.name; }

// Adds a way to make encrypted files with arbitrary SQL, which the program's own writer would not
// produce. Tests based on it use kAsciiPassword throughout, for the stored file as well as the
// configuration.
class RawDailyFiles : public DailyUpdaterTest {
 protected:
  // A daily file made outside the program (ASCII key: the same in GBK).
  std::string raw_daily_file(const char* sql) {
    const fs::path p = dir_ / "raw.tmp";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    const std::string all = std::string("PRAGMA key='") + kAsciiPassword + "';" + sql;
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the file is read, so that the whole database is on disk and the handle no
    // longer holds it when it is removed.
    sqlite3_close(db);
    std::string bytes = read_bytes(p);
    fs::remove(p);
    return bytes;
  }
  static constexpr const char* kAsciiPassword = "plain-key-22-characters";
};

class HostileSignature : public RawDailyFiles, public ::testing::WithParamInterface<SignedRow> {};

// Puts a stale but valid file in place, serves one combination of file and signature, and runs two
// checks. The first shows what is stored or refused, the second that a refusal is not repeated on
// the page.
TEST_P(HostileSignature, OnlyTheVendorsSignedDailyFileIsStoredAndTheRefusalSaidOnce) {
  const SignedRow& row = GetParam();
  const DailyRecord stale = record_dated("2026-01-09", "1 2");
  ASSERT_TRUE(write_daily_file(stored_, kAsciiPassword, stale).ok());
  const std::string before = read_bytes(stored_);
  std::string served;
  switch (row.file) {
    case FileServe::todays:
      served = daily_file_bytes(record_dated("2026-01-10", "7 8"), kAsciiPassword);
      break;
    case FileServe::endless_view:
      // The view bears the name of the table the program reads. Its query counts 1, 2, 3 and on
      // and keeps only n < 0, which does not come up, so reading it would neither give a row nor
      // end. Creating the view does not run the query.
      served = raw_daily_file(
          "CREATE VIEW daynews AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
          "r) SELECT n AS \"排3日期\" FROM r WHERE n < 0;");
      break;
    case FileServe::trigger:
      // The table and its row look like a daily file dated today; the trigger is what must get it
      // refused. It is created after the insert, so it does not fire while the file is made.
      served = raw_daily_file(
          "CREATE TABLE daynews (\"排3日期\" TEXT);INSERT INTO daynews VALUES ('2026-01-10');"
          "CREATE TRIGGER t AFTER INSERT ON daynews BEGIN SELECT 1; END;");
      break;
  }
  // A second publisher with a key of its own. Its signature is well formed and covers the right
  // bytes but does not belong to the configured public key.
  testing::SignedPublisher other;
  testing::LoopbackHttpServer server([&](const testing::TestRequest& rq) {
    if (!rq.path.ends_with(kSignatureSuffix)) return testing::TestResponse{200, "OK", {}, served};
    switch (row.sig) {
      case SigServe::vendors:
      case SigServe::key_not_configured:
        return testing::TestResponse{200, "OK", {}, vendor_.sign(served)};
      case SigServe::missing:
        return testing::TestResponse{404, "Not Found", {}, "系统找不到指定的文件"};
      case SigServe::sixty_five_bytes:
        // The right 64 bytes and one more. The length must be checked exactly; it is not enough
        // that the start would verify.
        return testing::TestResponse{200, "OK", {}, vendor_.sign(served) + "x"};
      case SigServe::endless: return testing::TestResponse{200, "OK", {}, "", 0, -2, 1u << 20};
      case SigServe::another_key: return testing::TestResponse{200, "OK", {}, other.sign(served)};
      case SigServe::of_other_bytes:
        // A real vendor signature of the right length, but made over the served bytes plus an "x",
        // so it must not fit the file.
        return testing::TestResponse{200, "OK", {}, vendor_.sign(served + "x")};
      case SigServe::server_error: return testing::TestResponse{500, "Oops", {}, ""};
    }
    return testing::TestResponse{};
  });
  // An empty public key must lead to a refusal and not to skipping the check, even though the
  // server sends a good signature in that row.
  DailyUpdaterConfig c{stored_, "127.0.0.1:" + std::to_string(server.port()), kAsciiPassword,
                       row.sig == SigServe::key_not_configured ? "" : vendor_.public_hex()};
  DailyUpdater up(c, view_, default_fetcher(), [] { return kToday; });
  up.load_daily_info();
  const auto t0 = std::chrono::steady_clock::now();
  up.check_daily_update();
  // Bounds the check for the rows whose query or signature would not end by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  // Counted after the first check, so that the second can be seen to add no further page.
  const size_t shown = view_.texts.size();
  up.check_daily_update();  // the next tick: the same again

  if (row.stored) {
    EXPECT_TRUE(read_bytes(stored_) == served);
    // Exactly one box after two checks, so the second one did not store and announce the file
    // again.
    EXPECT_EQ(view_.boxes,
              std::vector<std::string>{std::string(kUpdatedTitle) + "|" + kUpdatedText});
    EXPECT_EQ(view_.texts.back().f3d_box, "福彩3D胆码预测：7 8\r\n\r\n推荐内容：\r\n456");
    return;
  }
  EXPECT_TRUE(read_bytes(stored_) == before) << "the player's file is as it was";
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path(), stored_) << "nothing else is left in the folder";
  EXPECT_TRUE(view_.boxes.empty()) << "a refusal is said on the page, never in a box";
  EXPECT_EQ(view_.texts.size(), shown) << "said once: the same words are not shown again";
  const std::string& notice = view_.texts.back().f3d_notice;
  if (row.told) {
    EXPECT_NE(notice.find(row.told), std::string::npos) << notice;
    // Notice lines are indented by four spaces. The last such indent is searched for and skipped,
    // so what remains is the final line, which must be the refusal word for word.
    EXPECT_EQ(up.refusal(), notice.substr(notice.rfind("    ") + 4));
  } else {
    EXPECT_EQ(up.refusal(), "") << "a failed transfer says nothing of the file";
  }
}

// The expected words tell the causes apart: no signature, wrong length with the measured size, a
// mismatch, no public key, or a foreign object named by kind and name. A 500 for the signature
// gives nullptr because it says nothing about the file.
INSTANTIATE_TEST_SUITE_P(
    Online, HostileSignature,
    ::testing::Values(
        SignedRow{"signed_by_the_vendor", SigServe::vendors, FileServe::todays, true, nullptr},
        SignedRow{"no_signature", SigServe::missing, FileServe::todays, false, "没有数字签名"},
        SignedRow{"signature_of_65_bytes", SigServe::sixty_five_bytes, FileServe::todays, false,
                  "的数字签名长度不对（65 字节，应为 64 字节）"},
        SignedRow{"signature_that_never_ends", SigServe::endless, FileServe::todays, false,
                  "的数字签名长度不对（超过 4096 字节，应为 64 字节）"},
        SignedRow{"signed_by_another_key", SigServe::another_key, FileServe::todays, false,
                  "的数字签名不符，文件可能已被篡改"},
        SignedRow{"signature_of_other_bytes", SigServe::of_other_bytes, FileServe::todays, false,
                  "的数字签名不符，文件可能已被篡改"},
        SignedRow{"signature_not_answered", SigServe::server_error, FileServe::todays, false,
                  nullptr},
        SignedRow{"no_key_configured", SigServe::key_not_configured, FileServe::todays, false,
                  "没有配置验证数字签名的公钥"},
        // Signed, yet no daily file the program writes: refused before it runs.
        SignedRow{"signed_view_over_an_endless_query", SigServe::vendors, FileServe::endless_view,
                  false, "中有本软件不写的视图“daynews”"},
        SignedRow{"signed_file_with_a_trigger", SigServe::vendors, FileServe::trigger, false,
                  "中有本软件不写的触发器“t”"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- a stored file that is not the program's ---------------------------------

struct StoredRow {
  const char* name;
  const char* sql;  // nullptr: a daily file of another key
  bool set_aside;
  const char* told;
};
void PrintTo(const StoredRow& r, std::ostream* os) { *os << r.name; }

class HostileStoredFile : public RawDailyFiles, public ::testing::WithParamInterface<StoredRow> {};

// Follows a start with a bad stored file: the load must return quickly, rename the file if it
// holds foreign objects, and still count as stale. The check that follows then puts the day's file
// in the usual place.
TEST_P(HostileStoredFile, IsSetAsideAndTheStartGoesOn) {
  const StoredRow& row = GetParam();
  if (row.sql) {
    std::ofstream(stored_, std::ios::binary) << raw_daily_file(row.sql);
  } else {
    ASSERT_TRUE(write_daily_file(stored_, "另一个密码", record_dated("2026-01-09", "1")).ok());
  }
  const std::string before = read_bytes(stored_);
  const std::string todays = daily_file_bytes(record_dated("2026-01-10", "7 8"), kAsciiPassword);
  testing::LoopbackHttpServer server(signing([&](const testing::TestRequest&) {
    return testing::TestResponse{200, "OK", {}, todays};
  }));
  DailyUpdater up(DailyUpdaterConfig{stored_, "127.0.0.1:" + std::to_string(server.port()),
                                     kAsciiPassword, vendor_.public_hex()},
                  view_, default_fetcher(), [] { return kToday; });
  const auto t0 = std::chrono::steady_clock::now();
  up.read_latest_version();
  up.load_daily_info();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << "never held up";
  EXPECT_TRUE(up.pl3_stale()) << "the day's file is fetched";
  // The new name is the old one with ".refused-" and the updater's date as eight digits: 10
  // January 2026 gives 20260110.
  const fs::path aside = dir_ / "daynews.dat.refused-20260110";
  if (row.set_aside) {
    // Checked before check_daily_update, so the renaming is part of the start and does not depend
    // on reaching the server.
    EXPECT_FALSE(fs::exists(stored_));
    EXPECT_TRUE(read_bytes(aside) == before) << "set aside as it was";
    const std::string& notice = view_.texts.back().f3d_notice;
    EXPECT_NE(notice.find(row.told), std::string::npos) << notice;
    EXPECT_NE(notice.find("它已改名为“daynews.dat.refused-20260110”"), std::string::npos) << notice;
  } else {
    EXPECT_FALSE(fs::exists(aside));
    // A file that does not open with this key can't be looked into, so no foreign object can be
    // named in it. It is treated as out of date and simply replaced by the check below.
    EXPECT_TRUE(read_bytes(stored_) == before) << "a file of another key stays where it is";
  }
  up.check_daily_update();
  EXPECT_TRUE(read_bytes(stored_) == todays) << "the day's file takes its place";
  EXPECT_EQ(up.refusal(), "") << "said no more once the day's file is in";
  if (row.set_aside) {
    // The fetched file goes to the original name, which the renaming had left free, so both files
    // exist side by side afterwards.
    EXPECT_TRUE(read_bytes(aside) == before) << "and the set-aside file is left alone";
  }
}

// The first two rows open with the right key and fail on their contents: a view in place of the
// table, and an extra table beside a proper one. The third can't be opened at all and is therefore
// not renamed.
INSTANTIATE_TEST_SUITE_P(
    Online, HostileStoredFile,
    ::testing::Values(
        StoredRow{"view_over_an_endless_query",
                  "CREATE VIEW daynews AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + "
                  "1 FROM r) SELECT n AS \"排3日期\" FROM r WHERE n < 0;",
                  true, "中有本软件不写的视图“daynews”"},
        StoredRow{"another_table",
                  "CREATE TABLE daynews (\"排3日期\" TEXT);INSERT INTO daynews VALUES "
                  "('2026-01-09');CREATE TABLE spy (x TEXT);",
                  true, "中有本软件不写的表“spy”"},
        StoredRow{"another_key", nullptr, false, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::online
