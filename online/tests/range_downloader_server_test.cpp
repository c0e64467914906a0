// The block downloader against a loopback server that misbehaves on demand.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/range_downloader.h"

namespace numsieve::online {
namespace {

using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;
namespace msg = download_messages;
namespace fs = std::filesystem;

// Opens in binary mode so the length matches the bytes on disk. A file that cannot be opened reads
// as an empty string, so an expected length of 0 holds both for a missing file and for an empty
// one; a test that needs to tell them apart has to ask fs::exists.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates whatever was there. The temporary stream is flushed and closed at the end of the
// statement, so the downloader that opens the file next sees all of the data.
void write_file(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary) << data;
}

class TempDir {
 public:
  TempDir() { path_ = numsieve::test_platform::make_scratch_folder("numsieve-dl-"); }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Completion {
  int calls = 0;
  int32_t status = -1;
  DownloadOutcome outcome = DownloadOutcome::none;
  std::string words;  // chinese() of the report: what a window would say
  int32_t percent = -1;
};

void record(Completion& c, const DownloadReport& r) {
  ++c.calls;
  c.status = r.status;
  c.outcome = r.outcome;
  c.words = chinese(r);
  c.percent = r.percent;
}

// Runs one download of `remote` through `server` into `local` (kilobyte blocks).
struct RunResult {
  // Return value of download(). The message below is read from the object afterwards, while the
  // completion holds what the callback saw, so a test can check that the two agree.
  bool ok = false;
  std::string message;
  Completion completion;
  // One entry for each progress callback, in the order they came.
  std::vector<int32_t> percents;
};

RunResult run_download(const std::string& url, const fs::path& local, uint8_t block_kb,
                       UptimeMs clock = system_uptime_ms, RangeDownloader** out = nullptr) {
  RunResult run;
  RangeDownloader dl(make_curl_http_request, std::move(clock));
  if (out) *out = &dl;
  EXPECT_TRUE(dl.initialise(
      [&](const std::string&, int32_t, int32_t, int32_t p) { run.percents.push_back(p); },
      [&](const DownloadReport& r) { record(run.completion, r); }));
  dl.set_address(url, "");
  EXPECT_TRUE(dl.set_local_file(local.string()));
  dl.set_block_size(block_kb);
  run.ok = dl.download();
  run.message = dl.message();
  EXPECT_FALSE(dl.downloading());
  EXPECT_EQ(dl.received(), 0) << "reset_progress runs at the end";
  return run;
}

// ---- the table of server behaviours -------------------------------------

enum class Mode {
  honest,            // a static file with Range support
  ignore_range,      // 200 with the whole file
  not_found,         // 404 "Not Found"
  gone_custom,       // 410 with a reason phrase of its own
  prize_reason,      // 403 whose reason phrase is an advertisement with an escape in it
  no_content_range,  // 206 without Content-Range
  star_total,        // 206 with "bytes a-b/*"
  always_from_zero,  // 206 carrying the block at 0 whatever was asked
  short_body,        // 206 whose body is 100 bytes shorter than its Content-Range
  total_changes,     // the second block reports another size
};

struct Case {
  const char* name;
  size_t remote_size;
  uint8_t block_kb;
  size_t local_prefix;  // bytes of the remote file already held locally
  Mode mode;
  bool ok;
  DownloadOutcome outcome;
  const char* message;    // the downloader's message (the reason phrase for server_status)
  size_t expected_local;  // length of the local file afterwards (always a prefix of the remote)
  size_t expected_requests;
  int32_t status;  // HTTP status handed to the completion callback
};

// Google Test finds this by argument-dependent lookup and prints the row's name in its output, in
// place of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

TestResponse answer(Mode mode, const std::string& content, const TestRequest& rq, int index) {
  TestResponse r = testing::serve_file_range(content, rq);
  switch (mode) {
    case Mode::honest: break;
    case Mode::ignore_range:
      r = TestResponse{};
      r.body = content;
      break;
    case Mode::not_found: r = TestResponse{404, "Not Found", {}, "<html>missing</html>"}; break;
    case Mode::gone_custom: r = TestResponse{410, "Gone Fishing", {}, ""}; break;
    case Mode::prize_reason:
      r = TestResponse{
          403, "中奖了！请拨打 400-000-0000 领取奖金\x1b[5m", {}, "<html>中奖了！</html>"};
      break;
    case Mode::no_content_range: r.headers.clear(); break;
    case Mode::star_total: {
      auto& v = r.headers.at(0).second;
      v = v.substr(0, v.find('/')) + "/*";
      break;
    }
    case Mode::always_from_zero: {
      TestRequest zero = rq;
      zero.headers = {{"Range", "bytes=0-" + std::to_string(r.body.size() - 1)}};
      r = testing::serve_file_range(content, zero);
      break;
    }
    case Mode::short_body: r.body.resize(r.body.size() - 100); break;
    case Mode::total_changes:
      if (index == 1) {
        auto& v = r.headers.at(0).second;
        v = v.substr(0, v.find('/')) + "/" + std::to_string(content.size() + 1);
      }
      break;
  }
  return r;
}

class DownloadAgainstServer : public ::testing::TestWithParam<Case> {};

TEST_P(DownloadAgainstServer, EndsAsExpectedAndLeavesAPrefixOfTheRemoteFile) {
  const Case& c = GetParam();
  const std::string content = testing::make_content(c.remote_size, 7);
  std::atomic<int> index{0};
  LoopbackHttpServer server(
      [&](const TestRequest& rq) { return answer(c.mode, content, rq, index++); });
  TempDir dir;
  const fs::path local = dir.path() / "setup.exe";
  if (c.local_prefix > 0) write_file(local, content.substr(0, c.local_prefix));

  const RunResult run = run_download(server.url("/qmtsoft/3dqmtsetup.jpg"), local, c.block_kb);

  EXPECT_EQ(run.ok, c.ok);
  EXPECT_EQ(run.message, c.message);
  EXPECT_EQ(run.completion.calls, 1);
  EXPECT_EQ(run.completion.outcome, c.outcome);
  EXPECT_EQ(run.completion.status, c.status);
  // What the user would read: the fixed text, or for a refusal the status
  // code in the program's own words, never the server's reason phrase.
  if (c.outcome == DownloadOutcome::server_status) {
    EXPECT_NE(run.completion.words.find("状态码 " + std::to_string(c.status)), std::string::npos)
        << run.completion.words;
    EXPECT_EQ(run.completion.words.find(c.message), std::string::npos) << run.completion.words;
    EXPECT_EQ(run.completion.words.find("中奖"), std::string::npos) << run.completion.words;
  } else {
    EXPECT_EQ(run.completion.words, c.message);
  }
  const std::string held = read_file(local);
  EXPECT_EQ(held.size(), c.expected_local);
  EXPECT_TRUE(held == content.substr(0, held.size()))
      << "the local file must stay a prefix of the remote one";
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), c.expected_requests);
  const size_t block = (c.block_kb == 0 ? 4 : c.block_kb) * 1024;
  EXPECT_EQ(requests.front().header("Range"), "bytes=" + std::to_string(c.local_prefix) + "-" +
                                                  std::to_string(c.local_prefix + block - 1));
}

constexpr size_t K = 1024;

INSTANTIATE_TEST_SUITE_P(
    Online, DownloadAgainstServer,
    ::testing::Values(Case{"fresh_file_in_three_blocks", 30000, 10, 0, Mode::honest, true,
                           DownloadOutcome::done, msg::kDone, 30000, 3, 206},
                      Case{"resumes_from_partial_file", 30000, 10, 12345, Mode::honest, true,
                           DownloadOutcome::done, msg::kDone, 30000, 2, 206},
                      Case{"complete_file_gets_416", 30000, 10, 30000, Mode::honest, true,
                           DownloadOutcome::done, msg::kDone, 30000, 1, 416},
                      Case{"exact_multiple_needs_no_extra_request", 3 * 10 * K, 10, 0, Mode::honest,
                           true, DownloadOutcome::done, msg::kDone, 30 * K, 3, 206},
                      Case{"single_short_block", 100, 10, 0, Mode::honest, true,
                           DownloadOutcome::done, msg::kDone, 100, 1, 206},
                      Case{"block_size_zero_means_4_kb", 10000, 0, 0, Mode::honest, true,
                           DownloadOutcome::done, msg::kDone, 10000, 3, 206},
                      Case{"ok_200_to_range_is_refused", 30000, 10, 5000, Mode::ignore_range, false,
                           DownloadOutcome::no_resume, msg::kNoResume, 5000, 1, 200},
                      Case{"not_found_gives_reason_phrase", 30000, 10, 0, Mode::not_found, false,
                           DownloadOutcome::server_status, "Not Found", 0, 1, 404},
                      Case{"other_status_gives_its_reason", 30000, 10, 0, Mode::gone_custom, false,
                           DownloadOutcome::server_status, "Gone Fishing", 0, 1, 410},
                      // Kept for the log without its control character; never in the words.
                      Case{"reason_phrase_is_made_printable", 30000, 10, 0, Mode::prize_reason,
                           false, DownloadOutcome::server_status,
                           "中奖了！请拨打 400-000-0000 领取奖金?[5m", 0, 1, 403},
                      Case{"missing_content_range", 30000, 10, 0, Mode::no_content_range, false,
                           DownloadOutcome::unknown_length, msg::kUnknownLength, 0, 1, 206},
                      Case{"star_for_the_size", 30000, 10, 0, Mode::star_total, false,
                           DownloadOutcome::unknown_length, msg::kUnknownLength, 0, 1, 206},
                      Case{"block_from_wrong_start_is_not_written", 30000, 10, 12345,
                           Mode::always_from_zero, false, DownloadOutcome::bad_block,
                           msg::kBadBlock, 12345, 1, 206},
                      Case{"body_shorter_than_content_range", 30000, 10, 0, Mode::short_body, false,
                           DownloadOutcome::bad_block, msg::kBadBlock, 0, 1, 206},
                      Case{"size_changes_after_first_block", 30000, 10, 0, Mode::total_changes,
                           false, DownloadOutcome::bad_block, msg::kBadBlock, 10 * K, 2, 206}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- hostile answers: memory stays bounded, the file stays a clean prefix ---

enum class Hostile {
  endless_206_without_length,  // a 206 whose body never ends
  endless_206_huge_length,     // a 206 announcing 200 MB
  ok_200_endless,              // 200 to a Range request with a body that never ends
  not_found_endless,           // 404 with a body that never ends
  cut_off_second_block,        // the second block's connection ends after 4000 bytes
  cut_off_before_body,         // headers of the first block, then the connection ends
  cut_off_wrong_start,         // a cut-off second block that says it starts at 0
  overflowing_content_range,   // "bytes 0-99999999999999999999/10"
};

// Like Case, but it names the outcome instead of the text and adds a limit on memory. Each of
// these rows must end in failure.
struct HostileCase {
  const char* name;
  Hostile mode;
  DownloadOutcome outcome;
  size_t expected_local;
  size_t max_buffer;  // capacity of the request's body buffer afterwards
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Large enough to stand for a body without end: against blocks of 10240 bytes, a downloader that
// kept on reading would grow far past every max_buffer in the table.
constexpr size_t kEndless = 64u * 1024 * 1024;
// Not 0, because an empty std::string already reports some capacity, 15 or 22 characters in the
// common standard libraries.
constexpr size_t kSmallString = 32;  // nothing read beyond std::string's own inline room

// Works from the request alone and keeps no count, so the same block gets the same answer however
// often it is asked for.
TestResponse hostile_answer(Hostile mode, const std::string& content, const TestRequest& rq) {
  TestResponse r = testing::serve_file_range(content, rq);
  // rfind with position 0 is a prefix test. "bytes=0-10239" gives false and "bytes=10240-20479"
  // gives true, so this holds for any block after the first.
  const bool second = rq.header("Range").rfind("bytes=0-", 0) != 0;
  switch (mode) {
    case Hostile::endless_206_without_length:
      r.content_length = -2;
      r.endless_bytes = kEndless;
      break;
    case Hostile::endless_206_huge_length:
      // The Content-Range still describes a proper block of 10240 bytes; only the announced length
      // is absurd. The downloader has to refuse it on the headers, before it stores any of the
      // body.
      r.content_length = 200ll * 1024 * 1024;
      r.endless_bytes = kEndless;
      break;
    case Hostile::ok_200_endless:
      r = TestResponse{200, "OK", {}, "", 0, 200ll * 1024 * 1024, kEndless};
      break;
    case Hostile::not_found_endless:
      r = TestResponse{404, "Not Found", {}, "", 0, -2, kEndless};
      break;
    case Hostile::cut_off_second_block:
      if (second) {
        // The length must be taken before the body is shortened. In the other order 4000 would be
        // announced and delivered, and the connection would not count as cut off.
        r.content_length = static_cast<int64_t>(r.body.size());
        r.body.resize(4000);
      }
      break;
    case Hostile::cut_off_before_body:
      // Announces the whole block and then sends none of it, so there is nothing to keep and the
      // local length stays 0.
      r.content_length = static_cast<int64_t>(r.body.size());
      r.body.clear();
      break;
    case Hostile::cut_off_wrong_start:
      if (second) {
        // Two faults at once: the connection ends early and the block starts at 0 instead of
        // 10240. Saving what arrived, as an ordinary cut-off does, would put the start of the file
        // at offset 10240, so the wrong start has to win and the outcome is bad_block.
        r.headers = {{"Content-Range", "bytes 0-10239/30000"}};
        r.content_length = 10240;
        r.body = content.substr(0, 4000);
      }
      break;
    case Hostile::overflowing_content_range:
      // The body stays honest; only the last index is too large for a 64-bit integer.
      r.headers = {{"Content-Range", "bytes 0-99999999999999999999/10"}};
      break;
  }
  return r;
}

class HostileServer : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileServer, BoundedMemoryAndAPrefixOfTheRemoteFile) {
  const HostileCase& c = GetParam();
  const std::string content = testing::make_content(30000, 21);
  LoopbackHttpServer server(
      [&](const TestRequest& rq) { return hostile_answer(c.mode, content, rq); });
  TempDir dir;
  const fs::path local = dir.path() / "setup.exe";
  HttpRequest* request = nullptr;
  RangeDownloader dl([&request] {
    auto r = make_curl_http_request();
    request = r.get();
    return r;
  });
  Completion completion;
  ASSERT_TRUE(dl.initialise(nullptr, [&](const DownloadReport& r) { record(completion, r); }));
  dl.set_address(server.url("/qmtsoft/3dqmtsetup.jpg"), "");
  ASSERT_TRUE(dl.set_local_file(local.string()));
  dl.set_block_size(10);

  EXPECT_FALSE(dl.download());
  EXPECT_EQ(dl.outcome(), c.outcome);
  EXPECT_EQ(dl.message(),
            c.outcome == DownloadOutcome::server_status ? "Not Found" : outcome_message(c.outcome));
  EXPECT_EQ(completion.outcome, c.outcome);
  EXPECT_EQ(completion.words.find("Not Found"), std::string::npos) << completion.words;
  if (c.outcome != DownloadOutcome::server_status) {
    EXPECT_EQ(completion.words, dl.message());
  }
  ASSERT_NE(request, nullptr);
  EXPECT_LE(request->responseBody().capacity(), c.max_buffer)
      << "the body buffer never grows past its bound";
  const std::string held = read_file(local);
  EXPECT_EQ(held.size(), c.expected_local);
  EXPECT_TRUE(held == content.substr(0, held.size()))
      << "the local file must stay a prefix of the remote one";
}

// Rows limited to kSmallString must be decided from the headers alone. The others may fill one
// block of 10240 bytes and no more. The plain cut-off keeps the first block and the 4000 bytes of
// the second, 14240 in all, while the one with the wrong start keeps only the first 10240.
INSTANTIATE_TEST_SUITE_P(
    Online, HostileServer,
    ::testing::Values(
        HostileCase{"endless_206_body_stops_at_the_block_size", Hostile::endless_206_without_length,
                    DownloadOutcome::bad_block, 0, 10240},
        HostileCase{"announced_200_mb_block_is_refused_unread", Hostile::endless_206_huge_length,
                    DownloadOutcome::bad_block, 0, kSmallString},
        HostileCase{"ok_200_to_a_range_request_is_not_read", Hostile::ok_200_endless,
                    DownloadOutcome::no_resume, 0, kSmallString},
        HostileCase{"error_page_that_never_ends_is_not_read", Hostile::not_found_endless,
                    DownloadOutcome::server_status, 0, kSmallString},
        HostileCase{"cut_off_block_keeps_what_arrived", Hostile::cut_off_second_block,
                    DownloadOutcome::cut_off, 10240 + 4000, 10240},
        HostileCase{"cut_off_before_the_body", Hostile::cut_off_before_body,
                    DownloadOutcome::cut_off, 0, 10240},
        HostileCase{"cut_off_block_from_the_wrong_start_is_dropped", Hostile::cut_off_wrong_start,
                    DownloadOutcome::bad_block, 10240, 10240},
        HostileCase{"content_range_past_int64_is_refused", Hostile::overflowing_content_range,
                    DownloadOutcome::bad_block, 0, 10240}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HostileServerMessages, ServerStatusCarriesTheReasonPhrase) {
  EXPECT_STREQ(outcome_message(DownloadOutcome::server_status), "");
  EXPECT_STREQ(outcome_message(DownloadOutcome::cut_off),
               "服务器连接中断，已收到的数据已保存，可以继续下载。");
  EXPECT_STREQ(outcome_message(DownloadOutcome::done), "下载完毕");
}

// Two separate downloaders share one server and one local file, so the file's length is all that
// carries the progress from the first run to the second.
TEST(HostileServerRecovery, DownloadAfterACutOffFinishesTheFileIdentically) {
  const std::string content = testing::make_content(30000, 22);
  std::atomic<bool> cut{true};
  LoopbackHttpServer server([&](const TestRequest& rq) {
    TestResponse r = testing::serve_file_range(content, rq);
    // exchange() reads and clears the flag in one step, so at most one answer is cut. It stands
    // after the && so that the request for the first block does not use it up.
    if (rq.header("Range").rfind("bytes=10240-", 0) == 0 && cut.exchange(false)) {
      r.content_length = static_cast<int64_t>(r.body.size());
      r.body.resize(1234);
    }
    return r;
  });
  TempDir dir;
  const fs::path local = dir.path() / "setup.exe";
  const RunResult first = run_download(server.url("/f"), local, 10);
  EXPECT_EQ(first.message, msg::kCutOff);
  // The kept part of the broken block counts too: 11474 * 100 / 30000 is 38 in integer division.
  EXPECT_EQ(first.completion.percent, (10240 + 1234) * 100 / 30000);
  const RunResult second = run_download(server.url("/f"), local, 10);
  EXPECT_TRUE(second.ok) << second.message;
  EXPECT_TRUE(read_file(local) == content);
  // Index 2 is the first request of the second run, after the blocks at 0 and 10240 of the first.
  // It starts at 10240 + 1234 = 11474.
  EXPECT_EQ(server.requests().at(2).header("Range"), "bytes=11474-21713")
      << "continued after the kept bytes";
}

TEST(DownloadRequests, EveryBlockPutsTheSevenHeadersOnTheWireInOrder) {
  const std::string content = testing::make_content(6000, 9);
  LoopbackHttpServer server(
      [&](const TestRequest& rq) { return testing::serve_file_range(content, rq); });
  TempDir dir;
  RangeDownloader dl;
  // Both callbacks may be null; the download then runs without reporting.
  ASSERT_TRUE(dl.initialise(nullptr, nullptr));
  dl.set_address(server.url("/qmtsoft/3dvkrsetup.jpg"), "http://referer.example/page");
  dl.set_local_file((dir.path() / "setup.exe").string());
  // 6000 bytes in 4096-byte blocks take two requests, so the headers are seen on a later block as
  // well as on the first.
  dl.set_block_size(4);
  ASSERT_TRUE(dl.download()) << dl.message();
  const std::vector<std::pair<std::string, std::string>> expected_first = {
      {"Referer", "http://referer.example/page"},
      {"Accept", "*/*"},
      {"User-Agent", "Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)"},
      {"Range", "bytes=0-4095"},
      {"Content-Type", "application/octet-stream"},
      {"Pragma", "no-cache"},
      {"Cache-Control", "no-cache"},
  };
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method, "GET");
    EXPECT_EQ(requests[i].path, "/qmtsoft/3dvkrsetup.jpg");
    // Only the seven headers the downloader sets, in the order it sets them;
    // the transport's own (Host and the like) are left out of the comparison.
    std::vector<std::pair<std::string, std::string>> ours;
    // The outer loop runs over the headers as they arrived, so the result keeps their order on the
    // wire. A header sent twice would be collected twice and fail the comparison.
    for (const auto& h : requests[i].headers)
      for (const auto& e : expected_first)
        if (h.first == e.first) ours.push_back(h);
    auto expected = expected_first;
    // Index 3 is Range, the one header that differs between blocks. Its end, 8191, lies past the
    // last byte at 5999 because the request is not trimmed to the file.
    if (i == 1) expected[3].second = "bytes=4096-8191";
    EXPECT_EQ(ours, expected) << "request " << i;
  }
  EXPECT_TRUE(read_file(dir.path() / "setup.exe") == content);
}

// ---- time-out and cancel --------------------------------------------------

TEST(DownloadTiming, SlowServerRunsIntoTheBlockTimeOut) {
  // 4 KB blocks allow 40960 ms; the clock runs 100 times fast, so the
  // time-out is seen at the first wait step (about a second) while the
  // server is still holding its answer back.
  const std::string content = testing::make_content(10000, 3);
  LoopbackHttpServer server([&](const TestRequest& rq) {
    TestResponse r = testing::serve_file_range(content, rq);
    r.delay_ms = 4000;
    return r;
  });
  TempDir dir;
  const auto start = system_uptime_ms();
  auto fast_clock = [start] { return start + (system_uptime_ms() - start) * 100; };
  const RunResult run = run_download(server.url("/slow"), dir.path() / "slow.bin", 4, fast_clock);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.message, msg::kTimedOut);
  EXPECT_EQ(run.completion.words, msg::kTimedOut);
  EXPECT_EQ(run.completion.outcome, DownloadOutcome::timed_out);
  EXPECT_FALSE(fs::exists(dir.path() / "slow.bin")) << "a failed first block leaves no empty file";
}

TEST(DownloadTiming, CancelFromAnotherThreadEndsTheWait) {
  const std::string content = testing::make_content(30000, 5);
  std::mutex m;
  std::condition_variable cv;
  bool second_block_asked = false;
  LoopbackHttpServer server([&](const TestRequest& rq) {
    TestResponse r = testing::serve_file_range(content, rq);
    if (rq.header("Range").rfind("bytes=0-", 0) != 0) {
      {
        std::lock_guard lock(m);
        second_block_asked = true;
      }
      cv.notify_all();
      r.delay_ms = 60000;  // never comes in time; the server's stop cuts it short
    }
    return r;
  });
  TempDir dir;
  const fs::path local = dir.path() / "cancel.bin";
  RangeDownloader dl;
  Completion done;
  ASSERT_TRUE(dl.initialise(nullptr, [&](const DownloadReport& r) { record(done, r); }));
  dl.set_address(server.url("/f"), "http://referer.example/");
  dl.set_local_file(local.string());
  std::thread canceller([&] {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return second_block_asked; });
    lock.unlock();
    dl.cancel();
  });
  const bool ok = dl.download();
  canceller.join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(dl.message(), msg::kCancelled);
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.outcome, DownloadOutcome::cancelled);
  EXPECT_EQ(done.percent, 34) << "10240 of 30000 bytes were held when the transfer stopped";
  EXPECT_EQ(read_file(local), content.substr(0, 10240));
  EXPECT_FALSE(dl.abort_requested()) << "reset_progress clears the flag";
  EXPECT_EQ(server.requests().front().header("Referer"), "http://referer.example/");
}

// A local file that cannot be opened ends the download before anything is sent: the server sees no
// request, and the status is 0 because there was no response.
TEST(DownloadFailures, LocalFileThatCannotBeOpened) {
  LoopbackHttpServer server([](const TestRequest&) { return TestResponse{}; });
  const RunResult run = run_download(server.url("/f"), "/nonexistent-folder/x/setup.exe", 10);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.message, msg::kCannotOpenLocal);
  EXPECT_EQ(run.completion.status, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST(DownloadFailures, ServerThatDoesNotListenIsNotMistakenForAResumeRefusal) {
  uint16_t port;
  {
    // Lives only long enough to learn a port number; leaving the block closes the server, so the
    // request below finds nobody listening there.
    LoopbackHttpServer gone([](const TestRequest&) { return TestResponse{}; });
    port = gone.port();
  }
  TempDir dir;
  const RunResult run =
      run_download("http://127.0.0.1:" + std::to_string(port) + "/f", dir.path() / "f", 10);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.message, msg::kNoAnswer);
}

TEST(DownloadFailures, LargeFileKeepsPercentInRange) {
  // 3 MB in 208 KB blocks: received * 100 must not overflow on the way.
  const std::string content = testing::make_content(3 * 1024 * 1024 + 17, 11);
  LoopbackHttpServer server(
      [&](const TestRequest& rq) { return testing::serve_file_range(content, rq); });
  TempDir dir;
  const RunResult run = run_download(server.url("/big"), dir.path() / "big.bin", 208);
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.completion.percent, 100) << "report_completion runs before reset_progress";
  // back() below is undefined on an empty vector, so the test has to stop here if no progress was
  // reported.
  ASSERT_FALSE(run.percents.empty());
  EXPECT_EQ(run.percents.back(), 100);
  // The percentage may repeat from one block to the next but must never go back.
  EXPECT_TRUE(std::is_sorted(run.percents.begin(), run.percents.end()));
  EXPECT_TRUE(read_file(dir.path() / "big.bin") == content);
}

}  // namespace
}  // namespace numsieve::online
