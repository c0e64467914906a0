// numsieve-cli history update against a vendor on 127.0.0.1 (the online
// tests' loopback server), with the program's settings in a private
// XDG_CONFIG_HOME: what each kind of list and signature makes of the store,
// the exit status and the line on stderr.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "cli/command_line.h"
#include "common/file_bytes.h"
#include "common/testing/test_platform.h"
#include "history/history_store.h"
#include "loopback_http_server.h"
#include "signed_publisher.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;
using online::testing::LoopbackHttpServer;
using online::testing::SignedPublisher;
using online::testing::TestRequest;
using online::testing::TestResponse;

// The list as the vendor publishes it: its lottery named in the first line.
const std::string kList =
    "# numsieve draws 3d\n期号 日期 开奖号\n2026001 2026-01-01 430\n2026002 2026-01-02 165\n";

// What the vendor serves beside the 3d list.
enum class Sig { signed_by_vendor, none, sixty_five_bytes, other_key, no_key_configured };

struct Row {
  const char* name;
  Sig sig;
  int status;
  const char* out;  // stdout (for a merge: how its line begins; the store is checked)
  const char* err;  // the end of the line on stderr ("" for none)
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class HistoryUpdate : public ::testing::TestWithParam<Row> {
 protected:
  HistoryUpdate() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("numsieve-cli-update-" + std::to_string(test_platform::process_id()) + "-" +
            std::to_string(counter++));
    fs::create_directories(dir_ / "config" / "numsieve");
    fs::create_directories(dir_ / "system");
    // The program's settings as the user keeps them, nothing of this machine's.
    test_platform::set_environment("XDG_CONFIG_HOME", (dir_ / "config").string());
    test_platform::set_environment("XDG_CONFIG_DIRS", (dir_ / "system").string());
    db_ = (dir_ / "history.db").string();
  }
  ~HistoryUpdate() override { fs::remove_all(dir_); }
  void SetUp() override {
    if (!test_platform::settings_follow_environment())
      GTEST_SKIP() << "the user's settings cannot be given to the program here";
  }

  void settings(const std::string& host, const std::string& key) {
    std::ofstream(dir_ / "config" / "numsieve" / "numsieve.conf")
        << "vendor_host=" << host << "\n"
        << (key.empty() ? "" : "update_public_key=" + key + "\n");
  }
  struct Outcome {
    int status;
    std::string out, err;
  };
  Outcome run(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    Outcome r{};
    r.status = run_command_line(views, r.out, r.err);
    return r;
  }
  int stored(history::Lottery l) {
    auto store = history::HistoryStore::open(db_);
    if (!store) return -1;
    return (*store)->size(l).value_or(-1);
  }

  fs::path dir_;
  std::string db_;
};

TEST_P(HistoryUpdate, MergedOnlyWhenTheVendorSignedIt) {
  const Row& row = GetParam();
  SignedPublisher vendor, other;
  std::mutex m;
  std::vector<std::string> asked;
  LoopbackHttpServer server([&](const TestRequest& rq) {
    {
      std::lock_guard lock(m);
      asked.push_back(rq.path);
    }
    if (rq.path == "/qmtdata/draws-3d.txt")
      return rq.header("If-None-Match") == "\"v1\""
                 ? TestResponse{304, "Not Modified", {{"ETag", "\"v1\""}}, ""}
                 : TestResponse{200, "OK", {{"ETag", "\"v1\""}}, kList};
    if (rq.path == "/qmtdata/draws-3d.txt.sig") {
      switch (row.sig) {
        case Sig::signed_by_vendor:
        case Sig::no_key_configured: return TestResponse{200, "OK", {}, vendor.sign(kList)};
        case Sig::none: break;
        case Sig::sixty_five_bytes: return TestResponse{200, "OK", {}, vendor.sign(kList) + "x"};
        case Sig::other_key: return TestResponse{200, "OK", {}, other.sign(kList)};
      }
    }
    return TestResponse{404, "Not Found", {}, "<html>系统找不到指定的文件。</html>"};
  });
  settings("127.0.0.1:" + std::to_string(server.port()),
           row.sig == Sig::no_key_configured ? "" : vendor.public_hex());
  const Outcome r = run({"history", "update", "--lottery", "3d", "--db", db_});
  EXPECT_EQ(r.status, row.status) << r.err;
  if (row.status == 0) {
    EXPECT_TRUE(r.out.starts_with(row.out) && r.out.ends_with("\n") &&
                r.out.find('\n') == r.out.size() - 1)
        << r.out;
  } else {
    EXPECT_EQ(r.out, row.out);
  }
  if (*row.err == '\0') {
    EXPECT_EQ(r.err, "");
  } else {
    // One line: the list, the reason, the list's address.
    EXPECT_EQ(r.err, "numsieve-cli: history update: 3d: " + std::string(row.err) +
                         server.url("/qmtdata/draws-3d.txt") + "\n");
  }
  // Only the list --lottery names is asked for.
  for (const std::string& path : asked) EXPECT_EQ(path.find("pl3"), std::string::npos) << path;
  if (row.status == 0) {
    EXPECT_EQ(stored(history::Lottery::fc3d), 2);
    // Asked again: one conditional request, nothing merged.
    const Outcome again = run({"history", "update", "--lottery", "3d", "--db", db_});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "3d: unchanged\n");
  } else {
    EXPECT_FALSE(fs::exists(db_)) << "nothing was merged, no store was made";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HistoryUpdate,
    ::testing::Values(
        Row{"signed", Sig::signed_by_vendor, 0, "3d: merged: 福彩3D：读入 2 期，新增 2 期", ""},
        Row{"not_signed", Sig::none, 2, "3d: refused\n", "the draw list is not signed: "},
        Row{"signature_of_65_bytes", Sig::sixty_five_bytes, 2, "3d: refused\n",
            "the draw list's signature is 65 bytes, not 64: "},
        Row{"signed_by_another_key", Sig::other_key, 2, "3d: refused\n",
            "the draw list's signature does not verify: "},
        Row{"no_key_set", Sig::no_key_configured, 2, "3d: refused\n",
            "no update_public_key to check the draw list's signature with: "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HistoryUpdateOptions, AnUnknownLotteryIsRefused) {
  std::string out, err;
  const std::vector<std::string_view> args = {"history", "update", "--lottery", "ssq"};
  EXPECT_EQ(run_command_line(args, out, err), 2);
  EXPECT_EQ(err, "numsieve-cli: history update: --lottery: unknown lottery \"ssq\" (3d or pl3)\n");
}

}  // namespace
}  // namespace numsieve::cli
