// Resuming a partial download against a server whose file may have changed:
// the record beside the partial file, If-Range, and starting over. Each row
// says what is on disk afterwards and what the user is told.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "common/file_bytes.h"
#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/block_decision.h"
#include "online/range_downloader.h"
#include "online/resume_record.h"

namespace numsieve::online {
namespace {

using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;
namespace msg = download_messages;
namespace fs = std::filesystem;

// The file's bytes; "" when there is none.
std::string read_file(const fs::path& p) { return read_file_bytes(p).value_or(std::string()); }

// What the server does with its file (`remote`, ETag "B" unless said).
enum class Server {
  honours_if_range,       // 200 with the whole file when If-Range does not match
  ignores_if_range,       // 206 whatever If-Range says, with its own ETag
  last_modified_only,     // no ETag; Last-Modified as validator, If-Range honoured
  no_validator,           // neither header
  new_etag_every_answer,  // a file that changes under every request
  not_found,              // 404 for everything
};

// What is on disk before the download.
struct Local {
  size_t prefix;          // bytes of `old_file` held locally (0: no file)
  bool old_is_remote;     // the partial file was begun from the remote file itself
  const char* validator;  // the record beside it; nullptr: no record
  size_t record_total;
};

// The old_ values compare with the content the local file was begun from, which is the remote file
// itself when old_is_remote is set.
enum class After { remote, old_unchanged, old_prefix, none, remote_prefix };

struct Row {
  const char* name;
  Server server;
  Local local;
  bool ok;
  // The downloader's message() at the moment the completion callback runs.
  const char* message;
  After after;        // what the local file is afterwards
  bool record_after;  // a record is beside it afterwards
  bool first_has_if_range;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

constexpr size_t kRemoteSize = 30000;
// Longer than the remote file, so that a local file can reach past the remote end.
constexpr size_t kOldSize = 40000;

TestResponse answer(Server mode, const std::string& remote, const TestRequest& rq,
                    std::atomic<int>& n) {
  // Counts the requests of one test run, since n belongs to the test and not to this function.
  const int index = n++;
  std::string etag = "\"B\"";
  // Gives "C0", "C1" and so on, so no two answers carry the same ETag. The quotes are part of the
  // value.
  if (mode == Server::new_etag_every_answer) etag = "\"C" + std::to_string(index) + "\"";
  // Returns before a validator is added, so the error answer carries neither ETag nor
  // Last-Modified.
  if (mode == Server::not_found) return TestResponse{404, "Not Found", {}, "<html>missing</html>"};
  const std::string if_range = rq.header("If-Range");
  const bool validator_is_date = mode == Server::last_modified_only;
  const std::string validator = validator_is_date ? "Wed, 01 Jan 2026 00:00:00 GMT" : etag;
  TestResponse r;
  // Only two modes act on a mismatch. The others serve the range all the same, and the downloader
  // has to notice the change from the validator or the total in the answer.
  if (!if_range.empty() && if_range != validator &&
      (mode == Server::honours_if_range || mode == Server::last_modified_only)) {
    r.body = remote;  // the whole new file
  } else {
    r = testing::serve_file_range(remote, rq);
  }
  if (mode == Server::no_validator) return r;
  r.headers.emplace_back(validator_is_date ? "Last-Modified" : "ETag", validator);
  return r;
}

class Resume : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-resume-"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(Resume, NeverJoinsTwoFiles) {
  const Row& row = GetParam();
  // The two contents must differ, or a file joined from both would pass the comparisons below.
  const std::string remote = testing::make_content(kRemoteSize, 5);
  const std::string old_file = testing::make_content(kOldSize, 6);
  const std::string& begun_from = row.local.old_is_remote ? remote : old_file;
  std::atomic<int> n{0};
  // The handler refers to remote and n, which are declared earlier and so outlive the server.
  LoopbackHttpServer server(
      [&](const TestRequest& rq) { return answer(row.server, remote, rq, n); });
  const fs::path local = dir_ / "3dqmtsetup.exe";
  // Prefix 0 means no file at all, not an empty one. The temporary stream closes at the end of its
  // statement, so the bytes are written before the download looks at the file.
  if (row.local.prefix > 0)
    std::ofstream(local, std::ios::binary) << begun_from.substr(0, row.local.prefix);
  if (row.local.validator) {
    ASSERT_TRUE(write_resume_record(
        local, {row.local.validator, static_cast<int64_t>(row.local.record_total)}));
  }

  RangeDownloader dl;
  std::string told;
  DownloadOutcome outcome = DownloadOutcome::none;
  ASSERT_TRUE(dl.initialise(nullptr, [&](const DownloadReport& r) {
    told = dl.message();
    outcome = r.outcome;
  }));
  dl.set_address(server.url("/qmtsoft/3dqmtsetup.jpg"), "");
  ASSERT_TRUE(dl.set_local_file(local.string()));
  // Blocks of 10 * 1024 bytes: a fresh download of the remote file takes three, of 10240, 10240
  // and 9520 bytes. The prefix 12345 used in many rows is no multiple of 10240, so those files end
  // inside a block.
  dl.set_block_size(10);
  EXPECT_EQ(dl.download(), row.ok);
  EXPECT_EQ(told, row.message);
  EXPECT_EQ(outcome == DownloadOutcome::done, row.ok) << "success is the outcome done";

  const std::string held = read_file(local);
  // Contents are compared with == inside EXPECT_TRUE, so a failure prints the size held and not
  // tens of thousands of bytes.
  switch (row.after) {
    case After::remote: EXPECT_TRUE(held == remote) << held.size(); break;
    case After::old_unchanged:
      EXPECT_TRUE(held == begun_from.substr(0, row.local.prefix)) << held.size();
      break;
    case After::old_prefix:
      EXPECT_TRUE(held.size() >= row.local.prefix && held == begun_from.substr(0, held.size()))
          << held.size();
      break;
    case After::remote_prefix:
      // An empty file is a prefix of anything, so it is ruled out first.
      EXPECT_TRUE(!held.empty() && held == remote.substr(0, held.size())) << held.size();
      break;
    case After::none: EXPECT_FALSE(fs::exists(local)); break;
  }
  // A record belongs to a partial file: rows that complete expect it gone, and failed rows that
  // still hold bytes expect it kept.
  EXPECT_EQ(fs::exists(resume_record_path(local)), row.record_after);
  const auto requests = server.requests();
  // Stops the test here, because front() on an empty list is undefined.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(!requests.front().header("If-Range").empty(), row.first_has_if_range);
}

// A changed validator or a changed size each force a fresh start: with the same ETag "B", a
// recorded total of 40000 against the server's 30000 is still another file. A local length of
// 30000 is complete and stays untouched, while 40000 lies past the end and starts over. When each
// answer brings a new ETag, the restarts must come to an end, leaving a clean prefix of the remote
// file and its record. With neither record nor validator there is nothing to compare, so the
// partial file is simply continued.
const Row kRows[] = {
    {"same_file_is_continued",
     Server::honours_if_range,
     {12345, true, "\"B\"", kRemoteSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"changed_file_starts_over",
     Server::honours_if_range,
     {12345, false, "\"A\"", kOldSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"changed_file_on_a_server_ignoring_if_range_starts_over",
     Server::ignores_if_range,
     {12345, false, "\"A\"", kOldSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"same_validator_but_another_size_starts_over",
     Server::ignores_if_range,
     {12345, false, "\"B\"", kOldSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"last_modified_stands_in_for_a_missing_etag",
     Server::last_modified_only,
     {12345, true, "Wed, 01 Jan 2026 00:00:00 GMT", kRemoteSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"changed_date_starts_over",
     Server::last_modified_only,
     {12345, false, "Tue, 01 Dec 2025 00:00:00 GMT", kOldSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"local_longer_than_remote_starts_over",
     Server::honours_if_range,
     {kOldSize, false, "\"B\"", kRemoteSize},
     true,
     msg::kDone,
     After::remote,
     false,
     true},
    {"local_longer_without_record_starts_over",
     Server::no_validator,
     {kOldSize, false, nullptr, 0},
     true,
     msg::kDone,
     After::remote,
     false,
     false},
    {"complete_file_is_done_unchanged",
     Server::honours_if_range,
     {kRemoteSize, true, "\"B\"", kRemoteSize},
     true,
     msg::kDone,
     After::old_unchanged,
     false,
     true},
    {"file_changing_under_every_request_ends",
     Server::new_etag_every_answer,
     {12345, false, "\"A\"", kOldSize},
     false,
     msg::kBadBlock,
     After::remote_prefix,
     true,
     true},
    {"fresh_download_keeps_a_record_while_partial_only",
     Server::honours_if_range,
     {0, true, nullptr, 0},
     true,
     msg::kDone,
     After::remote,
     false,
     false},
    {"without_validators_a_partial_file_is_continued_unchecked",
     Server::no_validator,
     {12345, true, nullptr, 0},
     true,
     msg::kDone,
     After::remote,
     false,
     false},
    {"failed_first_block_leaves_no_file",
     Server::not_found,
     {0, true, nullptr, 0},
     false,
     "Not Found",
     After::none,
     false,
     false},
    {"failed_resume_keeps_the_partial_file_and_record",
     Server::not_found,
     {12345, true, "\"B\"", kRemoteSize},
     false,
     "Not Found",
     After::old_unchanged,
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Online, Resume, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& r) {
                           // Row names become test names, so they must be unique and hold only
                           // letters, digits and underscores.
                           return std::string(r.param.name);
                         });

struct RecordRow {
  const char* name;
  const char* text;
  bool valid;
};
void PrintTo(const RecordRow& r, std::ostream* os) { *os << r.name; }

class RecordText : public ::testing::TestWithParam<RecordRow> {};

// Valid text must come back byte for byte from format_resume_record(), so parser and writer cannot
// drift apart; other text must give no record at all.
TEST_P(RecordText, ReadsOnlyWhatItWrites) {
  const auto parsed = parse_resume_record(GetParam().text);
  EXPECT_EQ(parsed.has_value(), GetParam().valid);
  if (parsed) {
    EXPECT_EQ(format_resume_record(*parsed), GetParam().text);
  }
}

// Both lines must end in a newline. That is how a cut file is caught: "total=300" could be the
// start of "total=30000" and would otherwise pass as a smaller size. The total must be at least 1
// and the validator not empty.
INSTANTIATE_TEST_SUITE_P(
    Online, RecordText,
    ::testing::Values(RecordRow{"etag", "validator=\"B\"\ntotal=30000\n", true},
                      RecordRow{"date", "validator=Wed, 01 Jan 2026 00:00:00 GMT\ntotal=1\n", true},
                      RecordRow{"empty_validator", "validator=\ntotal=30000\n", false},
                      RecordRow{"zero_total", "validator=x\ntotal=0\n", false},
                      RecordRow{"negative_total", "validator=x\ntotal=-5\n", false},
                      RecordRow{"cut_short", "validator=x\ntotal=300", false},
                      RecordRow{"junk_after_total", "validator=x\ntotal=30a\n", false},
                      RecordRow{"empty", "", false}),
    [](const ::testing::TestParamInfo<RecordRow>& r) { return std::string(r.param.name); });

struct UnsatisfiableRow {
  const char* name;
  const char* content_range;
  // The offset asked for, which is the length already held locally.
  int64_t start;
  BlockDecision expected;
};
void PrintTo(const UnsatisfiableRow& r, std::ostream* os) { *os << r.name; }

class Unsatisfiable : public ::testing::TestWithParam<UnsatisfiableRow> {};

// Covers the answer to a range that the server cannot serve: the size is read from the header
// first, then compared with the local length.
TEST_P(Unsatisfiable, CompleteOnlyAtTheRemoteSize) {
  const auto& r = GetParam();
  EXPECT_EQ(decide_unsatisfiable(unsatisfiable_size(r.content_range), r.start), r.expected);
}

// The expected decisions. kOver carries the outcome none because the transfer goes on from the
// beginning, while the other two end it. This kDone is a decision, not the message msg::kDone.
constexpr BlockDecision kDone{BlockAction::end, DownloadOutcome::done};
constexpr BlockDecision kOver{BlockAction::start_over, DownloadOutcome::none};
constexpr BlockDecision kUnknown{BlockAction::end, DownloadOutcome::unknown_length};

// Equal sizes mean complete, and a longer local file starts over. A shorter one contradicts the
// refusal, since byte 100 of 30000 exists, so the transfer ends as unknown_length. An unreadable
// size ends the same way: were "30000x" read as 30000, it would equal the local length and pass
// for a finished download.
INSTANTIATE_TEST_SUITE_P(
    Online, Unsatisfiable,
    ::testing::Values(UnsatisfiableRow{"local_equals_remote", "bytes */30000", 30000, kDone},
                      UnsatisfiableRow{"empty_remote_and_local", "bytes */0", 0, kDone},
                      UnsatisfiableRow{"local_longer", "bytes */30000", 40000, kOver},
                      UnsatisfiableRow{"local_shorter", "bytes */30000", 100, kUnknown},
                      UnsatisfiableRow{"no_header", "", 30000, kUnknown},
                      UnsatisfiableRow{"star", "bytes */*", 30000, kUnknown},
                      UnsatisfiableRow{"trailing_junk", "bytes */30000x", 30000, kUnknown},
                      UnsatisfiableRow{"overflowing", "bytes */99999999999999999999", 1, kUnknown}),
    [](const ::testing::TestParamInfo<UnsatisfiableRow>& r) { return std::string(r.param.name); });

}  // namespace
}  // namespace numsieve::online
