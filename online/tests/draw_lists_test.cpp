// Draws that arrive by themselves: the published lists asked for with
// conditional requests from a test server on 127.0.0.1 that answers as a
// static file server does (ETag, Last-Modified, 304), merged into a real
// history store in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/gbk.h"
#include "history/history_store.h"
#include "history/published_draws.h"
#include "loopback_http_server.h"
#include "online/daily_updater.h"
#include "online/draw_lists.h"
#include "online/signature.h"
#include "online/size_limits.h"
#include "signed_publisher.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

// The 3d list as a static file: a new body gets a new ETag and date. The
// vendor's signature of the body lies beside it.
class ListFile {
 public:
  // Only a reference is kept, so the publisher has to outlive this object; DrawLists declares
  // `vendor` before `list` for that.
  explicit ListFile(const testing::SignedPublisher& vendor) : vendor_(vendor) {}
  // Text and version change under one lock, so a request never sees a new body with an old ETag.
  // The first call makes version 1, and publishing the same text again still counts as a new
  // version.
  void publish(std::string body) {
    std::lock_guard lock(m_);
    body_ = std::move(body);
    ++version_;
  }
  // Runs on the server's worker threads. The signature is made at request time from the body held
  // then, so it fits the list as long as no publish() falls between the two requests.
  TestResponse answer(const TestRequest& rq) {
    std::lock_guard lock(m_);
    if (rq.path == "/qmtdata/draws-3d.txt.sig") return {200, "OK", {}, vendor_.sign(body_)};
    if (rq.path != "/qmtdata/draws-3d.txt") return {404, "Not Found", {}, "no such file"};
    const std::string etag = "\"5f0c-" + std::to_string(version_) + "\"";
    // The version's last digit becomes the hour: version 1 gives 01:00:00 and version 2 gives
    // 02:00:00. Two publishes in a row therefore differ in date as well as in ETag.
    const std::string date = "Wed, 16 Dec 2026 0" + std::to_string(version_ % 10) + ":00:00 GMT";
    const std::string match = rq.header("If-None-Match");
    // An If-None-Match header decides alone; the date counts only when that header is absent. Both
    // are compared as plain text, so a client has to send back exactly what it was given.
    if (match == etag || (match.empty() && rq.header("If-Modified-Since") == date))
      return {304, "Not Modified", {{"ETag", etag}}, ""};
    return {200,
            "OK",
            {{"ETag", etag}, {"Last-Modified", date}, {"Content-Type", "text/plain"}},
            body_};
  }

 private:
  const testing::SignedPublisher& vendor_;
  // Guards `body_` and `version_`: the test thread publishes while server threads answer.
  std::mutex m_;
  std::string body_;
  int version_ = 0;
};

// Gives each test its own folder, key pair holder, server and store path, and runs updates against
// them through update().
class DrawLists : public ::testing::Test {
 protected:
  // The handler looks at `list` on each request, so a test can publish again later without
  // restarting the server.
  DrawLists() : list(vendor), server([this](const TestRequest& rq) { return list.answer(rq); }) {
    // The process id keeps parallel test processes apart, and the static counter keeps apart the
    // fixtures made one after another in the same process.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("numsieve-draw-lists-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    // The server is already listening when its constructor returns, so the port it was given can
    // be read here.
    config.vendor_host = "127.0.0.1:" + std::to_string(server.port());
    config.public_key_hex = vendor.public_hex();
    config.state_file = dir / kListStateFileName;
    config.timeout_seconds = 10;
    // Only the path is set. The file is first made by a merge, which is how SwitchedOffAsksNothing
    // can tell that none took place.
    store_path = dir / "history.db";
  }
  ~DrawLists() override { fs::remove_all(dir); }

  // Runs one update; the sink merges into the store and counts its calls.
  ListReport update() {
    // Stands between the updater and the store: it turns the list's name into a lottery, merges,
    // and hands back the summary. On an error `last_added` keeps its former value, while
    // `sink_calls` has already been raised.
    const DrawListSink sink = [this](const std::string& name,
                                     std::string_view body) -> Result<std::string> {
      ++sink_calls;
      const auto lottery = history::published_list_lottery(name);
      if (!lottery) return Error{ErrorCode::input, name};
      auto merged = history::merge_published_list(store_path, *lottery, body);
      if (!merged) return merged.error();
      last_added = merged->merged.added;
      return merged->summary;
    };
    const std::atomic<bool> stop{false};
    // Only the report named "3d" matters to these tests; ListFile answers 404 for paths other than
    // the 3d list and its signature.
    for (const ListReport& r : update_draw_lists(config, sink, stop))
      if (r.name == "3d") return r;
    // An empty report when no "3d" came back, as may be when updates are switched off.
    return {};
  }
  // Opens the store afresh, so the tests see what reached the file. The count of -1 stands for no
  // limit: the tests expect all 3 draws, and 4 after one is added.
  std::vector<history::Draw> stored() {
    auto store = history::HistoryStore::open(store_path);
    EXPECT_TRUE(store.ok());
    return *(*store)->last(history::Lottery::fc3d, -1);
  }
  // Leaves out the requests for the signature, so the count is that of the list itself.
  std::vector<TestRequest> list_requests() const {
    std::vector<TestRequest> out;
    for (const auto& r : server.requests())
      if (r.path == "/qmtdata/draws-3d.txt") out.push_back(r);
    return out;
  }

  // The order of these three matters. `list` refers to `vendor`, and the server's threads use
  // `list`; members are destroyed in reverse, so the server joins its threads before the other two
  // go.
  testing::SignedPublisher vendor;
  ListFile list;
  LoopbackHttpServer server;
  fs::path dir, store_path;
  DrawListConfig config;
  int sink_calls = 0;
  // Starts at -1 to tell "no merge yet" from a merge that added 0 draws.
  int last_added = -1;
};

// Three draws after a comment, a Chinese comment and a Chinese column line. The Chinese text makes
// the GBK and UTF-8 forms differ in bytes, so both encodings get tested.
const std::string kThree =
    "# numsieve draws 3d\n"
    "# 福彩3D\n期号 日期 开奖号\n2026001 2026-01-01 430\n2026002 2026-01-02 165\n"
    "2026003 2026-01-03 547\n";

TEST_F(DrawLists, FirstFetchMergesTheSecondGets304AndChangesNothing) {
  list.publish(*utf8_to_gbk(kThree));  // the vendor's lists are GBK
  ListReport first = update();
  EXPECT_EQ(first.outcome, ListReport::Outcome::merged) << first.message;
  EXPECT_EQ(last_added, 3);
  EXPECT_EQ(stored().size(), 3u);
  const ListStates states = read_list_states(config.state_file);
  ASSERT_EQ(states.count("3d"), 1u);
  EXPECT_EQ(states.at("3d").etag, "\"5f0c-1\"");

  // Read after stored() has opened the store, and compared before it is opened again, so only the
  // second update lies between the two times.
  const auto before = fs::last_write_time(store_path);
  ListReport second = update();
  EXPECT_EQ(second.outcome, ListReport::Outcome::not_modified) << second.message;
  EXPECT_EQ(sink_calls, 1);  // nothing reached the store
  EXPECT_EQ(fs::last_write_time(store_path), before);
  EXPECT_EQ(stored().size(), 3u);
  const auto requests = list_requests();
  ASSERT_EQ(requests.size(), 2u);
  // With no state file yet, the first request carries no validator. The second carries both from
  // version 1, whose date has the hour 01.
  EXPECT_EQ(requests[0].header("If-None-Match"), "");
  EXPECT_EQ(requests[1].header("If-None-Match"), "\"5f0c-1\"");
  EXPECT_EQ(requests[1].header("If-Modified-Since"), "Wed, 16 Dec 2026 01:00:00 GMT");
}

TEST_F(DrawLists, AChangedListMergesOnlyItsNewDraws) {
  list.publish(kThree);
  ASSERT_EQ(update().outcome, ListReport::Outcome::merged);
  // The whole list is sent again with one line more. Version 2 no longer matches the stored
  // "5f0c-1", so the server answers 200; of the four draws three are known, hence one added.
  list.publish(kThree + "2026004 2026-01-04 112\n");
  const ListReport r = update();
  EXPECT_EQ(r.outcome, ListReport::Outcome::merged) << r.message;
  EXPECT_EQ(last_added, 1);
  EXPECT_NE(r.message.find("新增 1 期"), std::string::npos) << r.message;
  const auto draws = stored();
  ASSERT_EQ(draws.size(), 4u);
  // The newest draw comes last in what stored() returns.
  EXPECT_EQ(draws.back().number, 112);
  EXPECT_EQ(read_list_states(config.state_file).at("3d").etag, "\"5f0c-2\"");
}

struct RefusedCase {
  const char* name;
  std::string body;
};
// Without this GoogleTest would print the struct as raw bytes when a case fails.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedLists : public DrawLists, public ::testing::WithParamInterface<RefusedCase> {};

// Keeping the old validators matters as much as keeping the store. Had version 2's ETag been
// saved, later requests would get 304 and the refused body would count as already taken.
TEST_P(RefusedLists, TheStoreAndTheValidatorsStayAsTheyWere) {
  list.publish(kThree);
  ASSERT_EQ(update().outcome, ListReport::Outcome::merged);
  const auto before = fs::last_write_time(store_path);
  // Taken as text, so that a difference is shown readably when the check fails.
  const std::string state_before = list_states_text(read_list_states(config.state_file));
  list.publish(GetParam().body);
  const ListReport r = update();
  EXPECT_EQ(r.outcome, ListReport::Outcome::refused) << r.message;
  EXPECT_EQ(fs::last_write_time(store_path), before);
  EXPECT_EQ(stored().size(), 3u);
  EXPECT_EQ(list_states_text(read_list_states(config.state_file)), state_before);
}

// Four of the bodies contain the three good draws, so they must be refused for their size or bytes
// and not for lack of draws. The first exceeds the limit by the length of kThree. The picture
// needs its length of 16 spelled out because the literal holds zero bytes, and 0xFF can begin a
// character in neither GBK nor UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLists,
    ::testing::Values(RefusedCase{"larger_than_the_limit",
                                  kThree + std::string(std::size_t(kDrawListMaxBytes), '\n')},
                      RefusedCase{"a_picture",
                                  std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + kThree},
                      RefusedCase{"zero_byte", kThree + std::string(1, '\0')},
                      RefusedCase{"neither_gbk_nor_utf8", kThree + "2026004 \xff\xfe 112\n"},
                      // Text, but no draw in it: the sink refuses it.
                      RefusedCase{"no_draw", "<html><body>维护中</body></html>\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DrawLists, SwitchedOffAsksNothing) {
  list.publish(kThree);
  Settings settings;
  // Points at the running server, so that a request sent in spite of the switch would be seen
  // there.
  settings.set(SettingKey::vendor_host, config.vendor_host);
  const fs::path conf = dir / "numsieve.conf";
  // The temporary stream is closed at the end of this statement, so load() reads the finished
  // line.
  std::ofstream(conf) << "draw_updates = off\n";
  ASSERT_TRUE(settings.load(conf).ok());
  DrawListConfig off = draw_list_config(settings, dir);
  EXPECT_FALSE(off.enabled);
  config = off;
  update();
  // Covers requests for all paths, the signature's too.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(sink_calls, 0);
  EXPECT_FALSE(fs::exists(store_path));
  // On by default.
  EXPECT_TRUE(draw_list_config(Settings(), dir).enabled);
}

struct ValidatorCase {
  const char* name;
  // The value as the server sent it; `kept` is what may be stored, with "" meaning that nothing
  // is.
  std::string header;
  std::string kept;
};
void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }

class Validators : public ::testing::TestWithParam<ValidatorCase> {};

// A value is kept whole or dropped whole, never trimmed to its good part.
TEST_P(Validators, OnlyVisibleAsciiIsKeptAndSentBack) {
  EXPECT_EQ(clean_validator(GetParam().header), GetParam().kept);
}

// The value with a line break would, if sent back, add a header line of its own to the next
// request. The one with a zero byte needs the length 3, or the string would end after "a".
INSTANTIATE_TEST_SUITE_P(Cases, Validators,
                         ::testing::Values(ValidatorCase{"etag", "\"5f0c-2a\"", "\"5f0c-2a\""},
                                           ValidatorCase{"weak_etag", "W/\"abc\"", "W/\"abc\""},
                                           ValidatorCase{"date", "Wed, 16 Dec 2026 01:00:00 GMT",
                                                         "Wed, 16 Dec 2026 01:00:00 GMT"},
                                           ValidatorCase{"header_injection", "\"a\"\r\nX-Other: 1",
                                                         ""},
                                           ValidatorCase{"control", std::string("a\0b", 3), ""},
                                           ValidatorCase{"not_ascii", "\"标签\"", ""},
                                           ValidatorCase{"too_long", std::string(300, 'a'), ""},
                                           ValidatorCase{"empty", "", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ListStatesFile, RoundTripAndStrangeLinesIgnored) {
  const fs::path file =
      fs::temp_directory_path() / ("numsieve-list-state-" + std::to_string(::getpid()));
  ListStates states;
  states["3d"] = {"\"1\"", "Wed, 16 Dec 2026 01:00:00 GMT"};
  // An ETag without a date: an empty validator has to survive the round trip beside a filled one.
  states["pl3"] = {"\"2\"", ""};
  ASSERT_TRUE(write_list_states(file, states).ok());
  EXPECT_EQ(read_list_states(file), states);
  // A line without "=", a name with path characters, and a field that is not known. None may add
  // an entry or disturb the two already there.
  std::ofstream(file, std::ios::app) << "junk\n../x.etag=\"3\"\nssq.colour=red\n";
  EXPECT_EQ(read_list_states(file), states);
  fs::remove(file);
  // A file that is not there reads as no states, which is the situation before the first fetch.
  EXPECT_TRUE(read_list_states(file).empty());
}

// DailyUpdater needs a view to report to; this one drops what it is told.
class SilentView : public DailyView {
 public:
  void set_daily_texts(const DailyTexts&) override {}
  void set_download_caption(int, const std::string&) override {}
  void set_video_clock_period(int) override {}
  void show_information(const std::string&, const std::string&) override {}
};

TEST(DailyCheck, TheListsFollowEveryCheckOnItsWorker) {
  SilentView view;
  int fetches = 0;
  // The fetch function is replaced by one that counts and fails, so no network is used and the
  // hook is shown to run after a failed check too.
  DailyUpdater updater({fs::temp_directory_path() / "numsieve-no-daynews.dat", "127.0.0.1:1", "pw"},
                       view, [&fetches](const std::string&, int64_t, const std::atomic<bool>&) {
                         ++fetches;
                         return Result<std::string>(Error{ErrorCode::network, "offline"});
                       });
  updater.load_daily_info();
  int after = 0;
  updater.set_after_check([&after, &fetches](const std::atomic<bool>& stop) {
    EXPECT_FALSE(stop.load());
    // At the first check 1 == 0 + 1, at the second 2 == 1 + 1: one fetch per check, made before
    // the hook.
    EXPECT_EQ(fetches, after + 1);  // after the daily file was asked for
    ++after;
  });
  updater.check_daily_update();
  updater.on_video_clock_tick();
  // `after` and `fetches` are plain ints changed during checks, so they are read only after
  // waiting.
  updater.wait_for_check();
  EXPECT_EQ(after, 2);
  // After stop() a clock tick must start no further check, so the count stays at 2.
  updater.stop(std::chrono::milliseconds(0));
  updater.on_video_clock_tick();
  updater.wait_for_check();
  EXPECT_EQ(after, 2);
}

}  // namespace
}  // namespace numsieve::online

namespace numsieve::online {
namespace {

// `on` is the switch's value after loading `line`, and `warned` whether exactly one warning is
// expected.
struct SwitchCase {
  const char* name;
  std::string line;
  bool on;
  bool warned;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class DrawUpdatesSetting : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(DrawUpdatesSetting, OnOffWordsAndAWarningForAnythingElse) {
  const fs::path conf =
      fs::temp_directory_path() / ("numsieve-switch-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(conf) << GetParam().line << "\n";
  Settings s;
  std::vector<SettingsProblem> warnings;
  // A value that is not understood gives a warning, not a failed load.
  ASSERT_TRUE(s.load(conf, &warnings).ok());
  fs::remove(conf);
  EXPECT_EQ(setting_on(s, SettingKey::draw_updates), GetParam().on);
  // Has to be an ASSERT, since warnings[0] is read below.
  ASSERT_EQ(warnings.size(), GetParam().warned ? 1u : 0u);
  if (GetParam().warned) {
    EXPECT_EQ(warnings[0].fault, SettingsFault::not_on_off);
    EXPECT_NE(chinese(warnings[0]).find("设置项“draw_updates”的值应为“on”或“off”，已忽略。"),
              std::string::npos)
        << chinese(warnings[0]);
  }
}

// Case and spaces around "=" do not matter. The last two cases must come out as on, the default,
// and an empty value is warned about like an unknown word.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawUpdatesSetting,
    ::testing::Values(SwitchCase{"off", "draw_updates=off", false, false},
                      SwitchCase{"false_any_case", "draw_updates = FALSE", false, false},
                      SwitchCase{"zero", "draw_updates=0", false, false},
                      SwitchCase{"yes", "draw_updates=yes", true, false},
                      // Not a switch word: the default (on) stays, with a warning.
                      SwitchCase{"unknown_word", "draw_updates=sometimes", true, true},
                      SwitchCase{"empty", "draw_updates=", true, true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::online
