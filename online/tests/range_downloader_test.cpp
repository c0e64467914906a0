// The block downloader's states, requests and arithmetic, against a scripted
// request object (no network).
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/testing/test_platform.h"
#include "online/content_range.h"
#include "online/range_downloader.h"

namespace numsieve::online {
namespace {

namespace msg = download_messages;
namespace fs = std::filesystem;

// One scripted response. Status 0 plays a transfer that ended without an answer, as the cancel
// test uses it.
struct Answer {
  int status;
  std::string content_range;
  std::string body;
};

// Records what the downloader asks and answers from a script, at once.
struct Script {
  // Taken from the front, one for each send().
  std::deque<Answer> answers;
  std::function<void()> during_send;  // runs while a request is in flight
  bool abort_ends_transfer = false;   // abort() finishes the request, as a real one does
  // One inner list per open(), in the order the headers were set, so sent_headers[1][3] is the
  // fourth header of the second request.
  std::vector<std::vector<std::pair<std::string, std::string>>> sent_headers;
  std::vector<std::string> opened;
};

// Holds only the state and answer of the current request. The queue and the logs live in the
// Script, so they carry on if the factory makes another object; the Script must outlive the
// request.
class ScriptedRequest : public HttpRequest {
 public:
  explicit ScriptedRequest(Script& s) : s_(s) {}
  void open(const std::string& method, const std::string& url, bool async) override {
    s_.opened.push_back(method + " " + url + (async ? " async" : ""));
    // Starts this request's header list. setRequestHeader() appends to the last list, so open()
    // must come first: back() on an empty vector is undefined.
    s_.sent_headers.emplace_back();
    state_ = kOpened;
  }
  void setRequestHeader(const std::string& n, const std::string& v) override {
    s_.sent_headers.back().emplace_back(n, v);
  }
  void send() override {
    // A request beyond the script gets a 500 with no body, so a test with too few answers sees a
    // server error instead of reading an empty queue.
    current_ = s_.answers.empty() ? Answer{500, "", ""} : s_.answers.front();
    if (!s_.answers.empty()) s_.answers.pop_front();
    // Set before the hook runs, because the hook may lead to abort(). Set afterwards, it would
    // overwrite the kUnsent that abort() leaves.
    state_ = kDone;
    if (s_.during_send) s_.during_send();
  }
  int readyState() override { return state_; }
  // Ignores the timeout and never blocks: the answer is there once send() returns, and after an
  // abort() back to kUnsent the result is false.
  bool waitForResponse(int) override { return state_ == kDone; }
  int status() const override { return state_ == kDone ? current_.status : 0; }
  std::string statusText() const override { return "Scripted"; }
  const std::string& responseBody() const override { return current_.body; }
  std::string getResponseHeader(const std::string& name) const override {
    // ETag and Last-Modified read as empty, so the downloads here run without a validator.
    return name == "Content-Range" ? current_.content_range : "";
  }
  void abort() override {
    if (!s_.abort_ends_transfer) state_ = kUnsent;
  }

 private:
  Script& s_;
  int state_ = kUnsent;
  Answer current_;
};

class DownloaderStates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the folder is made. file.bin does not exist yet, so the first request starts at byte 0.
    dir_ = numsieve::test_platform::make_scratch_folder("numsieve-rd-");
    local_ = (dir_ / "file.bin").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  HttpRequestFactory factory() {
    // The lambda captures the fixture, so the requests share script_. Downloaders are locals of
    // the test bodies and are destroyed before the fixture.
    return [this] { return std::make_unique<ScriptedRequest>(script_); };
  }

  Script script_;
  fs::path dir_;
  std::string local_;
};

TEST_F(DownloaderStates, DownloadBeforeInitialiseIsRefused) {
  RangeDownloader dl(factory());
  EXPECT_FALSE(dl.download());
  EXPECT_EQ(dl.message(), msg::kNotInitialised);
  EXPECT_TRUE(script_.opened.empty());
}

// A factory that returns null makes initialise() fail. Later calls must then be refused just as if
// it had never been called.
TEST_F(DownloaderStates, FailedInitialiseLeavesTheObjectIdle) {
  RangeDownloader dl([] { return std::unique_ptr<HttpRequest>(); });
  EXPECT_FALSE(dl.initialise(nullptr, nullptr));
  EXPECT_FALSE(dl.initialised());
  EXPECT_FALSE(dl.set_local_file(local_));
  EXPECT_FALSE(dl.download());
  EXPECT_EQ(dl.message(), msg::kNotInitialised);
}

// The default block is 10 * 1024 = 10240 bytes, and the timeout is 10 ms per byte of block, so
// 102400 ms. The second initialise() returns false and must not swap in its callback, which the
// two counters show.
TEST_F(DownloaderStates, InitialiseSetsDefaultsAndSecondCallKeepsTheFirstCallbacks) {
  RangeDownloader dl(factory());
  int first = 0, second = 0;
  ASSERT_TRUE(dl.initialise(nullptr, [&](auto&&...) { ++first; }));
  EXPECT_EQ(dl.block_size(), 10240);
  EXPECT_EQ(dl.timeout_ms(), 102400);
  EXPECT_FALSE(dl.initialise(nullptr, [&](auto&&...) { ++second; }));
  dl.set_local_file(local_);
  // A 416 with total 0 while the local length is 0 means the file is already complete, so
  // download() succeeds without a block. Other tests use it as the shortest successful transfer.
  script_.answers.push_back({416, "bytes */0", ""});
  EXPECT_TRUE(dl.download());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// The argument is multiplied by 1024 and the timeout follows at 10 ms per byte: 208 gives 212992
// bytes and 2129920 ms. Zero counts as 4, so 4096 bytes and 40960 ms.
TEST_F(DownloaderStates, BlockSizeInKilobytesWithZeroCountingAsFour) {
  RangeDownloader dl(factory());
  dl.set_block_size(8);  // not initialised: ignored
  EXPECT_EQ(dl.block_size(), 0);
  ASSERT_TRUE(dl.initialise(nullptr, nullptr));
  dl.set_block_size(0);
  EXPECT_EQ(dl.block_size(), 4096);
  EXPECT_EQ(dl.timeout_ms(), 40960);
  dl.set_block_size(208);
  EXPECT_EQ(dl.block_size(), 212992);
  EXPECT_EQ(dl.timeout_ms(), 2129920);
  dl.set_block_size(255);
  EXPECT_EQ(dl.block_size(), 261120);
}

// A cancel with nothing in flight must not be remembered, or it would end the next download.
TEST_F(DownloaderStates, CancelWhileIdleChangesNothing) {
  RangeDownloader dl(factory());
  ASSERT_TRUE(dl.initialise(nullptr, nullptr));
  dl.cancel();
  EXPECT_FALSE(dl.abort_requested());
  dl.set_local_file(local_);
  script_.answers.push_back({416, "bytes */0", ""});
  EXPECT_TRUE(dl.download());
}

// A cancel that ends the transfer in flight (a real request is then done,
// with no answer) is the user's cancel, not a failed connection.
TEST_F(DownloaderStates, CancelThatEndsTheTransferInFlightIsReportedAsCancel) {
  RangeDownloader dl(factory());
  std::vector<std::string> messages;
  ASSERT_TRUE(
      dl.initialise(nullptr, [&](const DownloadReport& r) { messages.push_back(chinese(r)); }));
  dl.set_local_file(local_);
  // The request then stays done with status 0, which looks just like a lost connection; only the
  // user's cancel tells the two apart.
  script_.abort_ends_transfer = true;
  script_.during_send = [&] { dl.cancel(); };
  script_.answers.push_back({0, "", ""});
  EXPECT_FALSE(dl.download());
  // Exactly one report, and one opened request below: the cancel is neither reported twice nor
  // followed by a retry.
  EXPECT_EQ(messages, std::vector<std::string>{msg::kCancelled});
  EXPECT_EQ(script_.opened.size(), 1u);
}

TEST_F(DownloaderStates, ReleaseReturnsEveryFieldToEmpty) {
  RangeDownloader dl(factory());
  ASSERT_TRUE(dl.initialise(nullptr, nullptr));
  dl.set_address("http://h/x", "r");
  dl.set_local_file(local_);
  dl.release();
  EXPECT_FALSE(dl.initialised());
  EXPECT_EQ(dl.url(), "");
  EXPECT_EQ(dl.referer(), "");
  EXPECT_EQ(dl.local_path(), "");
  // Zero, as in an object not yet initialised, and not the default of 10240.
  EXPECT_EQ(dl.block_size(), 0);
  EXPECT_EQ(dl.timeout_ms(), 0);
  EXPECT_TRUE(dl.initialise(nullptr, nullptr)) << "released objects can be initialised again";
}

TEST_F(DownloaderStates, FirstBlockOfNewFileFollowsTheContentRange) {
  // bytes 0-10239/30000 on a new file: total 30000, received 10240,
  // percent 34, next start 10240.
  RangeDownloader dl(factory());
  std::vector<std::tuple<int32_t, int32_t>> progress;  // (total, percent)
  ASSERT_TRUE(dl.initialise(
      [&](const std::string& path, int32_t total, int32_t, int32_t percent) {
        EXPECT_EQ(path, local_);
        progress.emplace_back(total, percent);
      },
      nullptr));
  dl.set_address("http://vendor.test/qmtsoft/3dqmtsetup.jpg", "");
  dl.set_local_file(local_);
  script_.answers.push_back({206, "bytes 0-10239/30000", std::string(10240, 'a')});
  script_.answers.push_back({404, "", ""});  // stops the transfer after the first block
  EXPECT_FALSE(dl.download());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], std::make_tuple(30000, 34));
  ASSERT_EQ(script_.sent_headers.size(), 2u);
  // Index 3 comes after Referer, Accept and User-Agent; the empty referer still takes its place in
  // the list. The range is inclusive, so the block ends at 10240 + 10240 - 1 = 20479.
  EXPECT_EQ(script_.sent_headers[1][3],
            std::make_pair(std::string("Range"), std::string("bytes=10240-20479")));
  EXPECT_EQ(dl.message(), "Scripted");
  // The block already received stays on disk after the failure.
  EXPECT_EQ(fs::file_size(local_), 10240u);
}

TEST_F(DownloaderStates, CallbacksCarrySpeedOfTheNominalBlockAndTheLastStatus) {
  // Each reading of the clock moves it 250 ms on: a block is sent at one
  // reading and measured at the next. The speed uses the nominal block size
  // (208 KB), not the 10 bytes that came: 212992 / 1.024 / 250 = 832 KB/s.
  int64_t now = 1000;
  // The clock is passed in so that the speed can be checked exactly. The lambda refers to now,
  // which must outlive dl.
  RangeDownloader dl(factory(), [&now] { return now += 250; });
  std::vector<std::tuple<std::string, int32_t, int32_t, int32_t>> progress;
  std::vector<std::tuple<std::string, int32_t, DownloadOutcome, int32_t>> completion;
  ASSERT_TRUE(dl.initialise([&](const std::string& p, int32_t total, int32_t speed,
                                int32_t pct) { progress.emplace_back(p, total, speed, pct); },
                            [&](const DownloadReport& r) {
                              completion.emplace_back(r.local_path, r.status, r.outcome, r.percent);
                            }));
  dl.set_address("http://vendor.test/qmtsoft/pl3vkrsetup.jpg", "");
  dl.set_local_file(local_);
  dl.set_block_size(208);
  // 10 of 20 bytes is 50 percent and leaves a second block to ask for, which gets the 503.
  script_.answers.push_back({206, "bytes 0-9/20", "0123456789"});
  script_.answers.push_back({503, "", ""});
  EXPECT_FALSE(dl.download());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], std::make_tuple(local_, 20, 832, 50));
  ASSERT_EQ(completion.size(), 1u);
  EXPECT_EQ(completion[0], std::make_tuple(local_, 503, DownloadOutcome::server_status, 50))
      << "the status of the last response and the percent held before reset_progress";
  EXPECT_EQ(dl.message(), "Scripted") << "the reason phrase stays with the downloader";
}

TEST_F(DownloaderStates, EveryBlockSendsTheHeadersInOrder) {
  RangeDownloader dl(factory());
  ASSERT_TRUE(dl.initialise(nullptr, nullptr));
  dl.set_address("http://vendor.test/f", "http://from.test/");
  dl.set_local_file(local_);
  script_.answers.push_back({416, "bytes */0", ""});
  EXPECT_TRUE(dl.download());
  ASSERT_EQ(script_.opened, std::vector<std::string>{"GET http://vendor.test/f async"});
  // The whole list is compared, so an added, missing or reordered header fails the test.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Referer", "http://from.test/"},
      {"Accept", "*/*"},
      {"User-Agent", "Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)"},
      {"Range", "bytes=0-10239"},
      {"Content-Type", "application/octet-stream"},
      {"Pragma", "no-cache"},
      {"Cache-Control", "no-cache"},
  };
  EXPECT_EQ(script_.sent_headers.at(0), expected);
}

// The progress callback runs while the outer download() is still active, so the nested call is
// refused. The refusal goes through the same completion callback and therefore comes before the
// outer report; the outer transfer still finishes.
TEST_F(DownloaderStates, SecondDownloadFromACallbackIsRefused) {
  RangeDownloader dl(factory());
  std::vector<std::string> messages;
  bool inner = false;
  ASSERT_TRUE(dl.initialise([&](auto&&...) { inner = dl.download(); },
                            [&](const DownloadReport& r) { messages.push_back(chinese(r)); }));
  dl.set_local_file(local_);
  script_.answers.push_back({206, "bytes 0-9/10", "0123456789"});
  EXPECT_TRUE(dl.download());
  EXPECT_FALSE(inner);
  EXPECT_EQ(messages, (std::vector<std::string>{msg::kAlreadyDownloading, msg::kDone}));
}

// The setters are called from the progress callback, in mid-transfer. set_local_file() returns
// false, while the other two drop the change without a result to test, so the values are read back
// after the download.
TEST_F(DownloaderStates, ConfigurationWhileDownloadingIsIgnored) {
  RangeDownloader dl(factory());
  ASSERT_TRUE(dl.initialise(
      [&](auto&&...) {
        dl.set_block_size(100);
        dl.set_address("http://other/", "x");
        EXPECT_FALSE(dl.set_local_file("/tmp/other"));
      },
      nullptr));
  dl.set_address("http://vendor.test/f", "");
  dl.set_local_file(local_);
  script_.answers.push_back({206, "bytes 0-9/10", "0123456789"});
  EXPECT_TRUE(dl.download());
  EXPECT_EQ(dl.block_size(), 10240);
  EXPECT_EQ(dl.url(), "http://vendor.test/f");
  EXPECT_EQ(dl.local_path(), local_);
}

// ---- Content-Range arithmetic ---------------------------------------------

struct BlockCase {
  const char* name;
  const char* content_range;
  // start is the offset asked for, known_total the size learned earlier (0: none yet), body the
  // number of bytes received.
  int64_t start, known_total, body;
  BlockCheck expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockChecks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockChecks, Judge) {
  const auto& c = GetParam();
  EXPECT_EQ(check_block(c.content_range, c.start, c.known_total, c.body), c.expected);
}

// A good block begins at the offset asked for, spans as many bytes as came and lies within an
// unchanged total: 20480-29999 is 29999 - 20480 + 1 = 9520 bytes. A * for the size is refused only
// while no total is known. A missing first index is not taken for 0, hence wrong_start even at
// offset 0. Indexes count from 0, so 0-30/30 is one byte past the end although its 31 bytes agree
// with the body.
INSTANTIATE_TEST_SUITE_P(
    Online, BlockChecks,
    ::testing::Values(
        BlockCase{"first_block", "bytes 0-10239/30000", 0, 0, 10240, BlockCheck::ok},
        BlockCase{"last_short_block", "bytes 20480-29999/30000", 20480, 30000, 9520,
                  BlockCheck::ok},
        BlockCase{"empty_header", "", 0, 0, 10, BlockCheck::unknown_length},
        BlockCase{"star_size", "bytes 0-9/*", 0, 0, 10, BlockCheck::unknown_length},
        BlockCase{"star_size_once_known", "bytes 10-19/*", 10, 30, 10, BlockCheck::ok},
        BlockCase{"other_start", "bytes 0-9/30", 10, 30, 10, BlockCheck::wrong_start},
        BlockCase{"no_first_index", "bytes -9/30", 0, 0, 10, BlockCheck::wrong_start},
        BlockCase{"body_too_short", "bytes 0-9/30", 0, 0, 9, BlockCheck::wrong_length},
        BlockCase{"body_too_long", "bytes 0-9/30", 0, 0, 11, BlockCheck::wrong_length},
        BlockCase{"last_before_first", "bytes 5-3/30", 5, 0, 0, BlockCheck::wrong_length},
        BlockCase{"past_the_end", "bytes 0-30/30", 0, 0, 31, BlockCheck::beyond_total},
        BlockCase{"size_changed", "bytes 10-19/31", 10, 30, 10, BlockCheck::total_changed},
        // Indexes past INT64_MAX saturate; the length check must not overflow on them.
        BlockCase{"huge_last_index", "bytes 0-99999999999999999999/10", 0, 0, 10,
                  BlockCheck::wrong_length},
        BlockCase{"huge_last_index_with_huge_body",
                  "bytes 0-99999999999999999999/99999999999999999999", 0, 0, 10,
                  BlockCheck::wrong_length}),
    [](const auto& row) { return std::string(row.param.name); });

// Digits are read up to the first other character; none gives 0, and too many stop at INT64_MAX.
TEST(ContentRangeArithmetic, LeadingDigitsAndHeaderValues) {
  EXPECT_EQ(leading_digits("123/456"), 123);
  EXPECT_EQ(leading_digits("*"), 0);
  EXPECT_EQ(leading_digits(""), 0);
  EXPECT_EQ(leading_digits("99999999999999999999999"), INT64_MAX);
  EXPECT_EQ(range_header_value(10240, 10240), "bytes=10240-20479");
  const ContentRange r = parse_content_range("bytes 0-10239/30000");
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.last, 10239);
  EXPECT_EQ(r.total, 30000);
  EXPECT_EQ(percent_of(10240, 30000), 34);
  // The product 2'000'000'000 * 100 does not fit in 32 bits; the true value is 95.2.
  EXPECT_EQ(percent_of(2'000'000'000, 2'100'000'000), 95) << "no 32-bit overflow";
  EXPECT_EQ(percent_of(5, 0), 0);
  // Bytes / 1.024 / ms gives KB/s, as 1 KB is 1024 bytes and 1 s is 1000 ms: 10240 / 1.024 / 100 =
  // 100.
  EXPECT_EQ(speed_kb_per_s(10240, 100), 100);
  EXPECT_EQ(speed_kb_per_s(10240, 0), 10000) << "a block within the millisecond counts as 1 ms";
}

}  // namespace
}  // namespace numsieve::online
