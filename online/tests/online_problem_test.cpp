// Every way the online part can fail, worded in both languages: the Chinese
// names what failed and why without a word of the English line (nor of the
// transfer library's, nor of the server's), and real failures carry their
// problems with the facts the window shows.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>

#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/daily_file.h"
#include "online/download_outcome.h"
#include "online/draw_lists.h"
#include "online/fetch.h"
#include "online/ping.h"
#include "online/product_download.h"
#include "online/settings.h"
#include "online/signature.h"
#include "online/update.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

// Latin words left in a Chinese text once the parts it quotes (an address, a
// path, a key or a field, in “...” or "...") and the names of libraries and
// encodings a user installs or chooses are taken out.
std::string latin_words(std::string text) {
  // The curly quotes take several bytes in UTF-8, so they cannot stand in a negated bracket as the
  // ASCII quote does; the lazy match ends at the first closing quote instead.
  static const std::regex quoted(R"(“.*?”|"[^"]*")");
  // Takes out library names with or without their version, such as "libcurl" and "libcurl.so.4".
  static const std::regex names(R"(\blib[a-z0-9]+(\.so(\.[0-9]+)*)?|\b(SQLCipher|GBK|UTF-8)\b)");
  text = std::regex_replace(text, quoted, "");
  text = std::regex_replace(text, names, "");
  // Single letters are let through. "状态码 403" leaves nothing, while "HTTP 403" would leave "HTTP
  // ".
  static const std::regex word(R"([A-Za-z]{2,})");
  std::string found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it)
    found += it->str() + " ";
  return found;
}

// Both words of a problem: non-empty, and the Chinese free of Latin words.
template <typename P>
void expect_words(const P& p, const std::string& what) {
  // The overloads for the problem's own type are picked here, so a new kind of problem needs both
  // english() and chinese() to be tested this way.
  const std::string en = english(p), zh = chinese(p);
  EXPECT_FALSE(en.empty()) << what;
  EXPECT_FALSE(zh.empty()) << what;
  EXPECT_EQ(latin_words(zh), "") << what << ": " << zh;
}

// Full of Latin letters on purpose: the check passes only if the Chinese text puts the address in
// quotes or leaves it out.
constexpr const char* kUrl = "http://127.0.0.1:18080/qmtsoft/3dqmtsetup.jpg";
constexpr const char* kPath = "/home/玩家/.config/numsieve/numsieve.conf";
// A reason that is already Chinese but names a library; the name is taken out by latin_words().
constexpr const char* kLoader =
    "无法载入 libcurl.so.4（系统里没有这个库，或者它无法使用），请安装它后重试";

TEST(OnlineProblems, EveryTransferFaultInBothLanguages) {
  // Counts up to the last enumerator. A fault added after `stopped` would not be tried until this
  // bound is moved, and the same holds for the other loops over enums below.
  for (int f = 0; f <= static_cast<int>(TransferFault::stopped); ++f)
    for (const char* reason : {"", "Couldn't connect to server"}) {
      // The facts are filled in for each fault, whether its words use them or not, so that one
      // slipping into the wrong text can show up.
      TransferProblem p;
      p.fault = static_cast<TransferFault>(f);
      p.address = kUrl;
      p.status = 403;
      p.limit = 4096;
      // Even faults get a time and a detail, odd ones get neither; both are tried with and without
      // the library's English reason.
      p.seconds = f % 2 == 0 ? 60 : 0;
      p.english_reason = reason;
      p.detail = f % 2 == 0 ? kLoader : "";
      expect_words(p, "transfer fault " + std::to_string(f));
      if (p.fault == TransferFault::http_status) {
        EXPECT_NE(chinese(p).find("状态码 403"), std::string::npos) << chinese(p);
      }
    }
}

TEST(OnlineProblems, EveryDownloadOutcomeInBothLanguages) {
  for (int o = 0; o <= static_cast<int>(DownloadOutcome::not_a_regular_file); ++o) {
    DownloadReport r;
    r.local_path = "/home/玩家/下载/3dqmtsetup.exe";
    r.outcome = static_cast<DownloadOutcome>(o);
    r.status = 403;
    expect_words(r, "download outcome " + std::to_string(o));
    // The fixed texts the window has always shown stay as they were.
    if (*outcome_message(r.outcome) != '\0') {
      // An empty outcome_message() means the outcome has no fixed text, and then only the general
      // check above applies.
      EXPECT_EQ(chinese(r), outcome_message(r.outcome));
    }
  }
  // The status has to appear in both languages, since the outcome alone does not say why the
  // server refused.
  DownloadReport refused;
  refused.outcome = DownloadOutcome::server_status;
  refused.status = 403;
  EXPECT_EQ(chinese(refused), "服务器拒绝了下载（状态码 403），请稍候再试。");
  EXPECT_EQ(english(refused), "HTTP 403");
}

TEST(OnlineProblems, EveryManifestVerdictAndUpdateFaultInBothLanguages) {
  for (int c = 0; c <= static_cast<int>(ManifestCheck::signature_wrong_length); ++c) {
    const auto check = static_cast<ManifestCheck>(c);
    EXPECT_FALSE(english(check).empty()) << c;
    EXPECT_EQ(latin_words(chinese(check)), "") << chinese(check);
    ProductDownloadReport product;
    // The download itself is set as done, so that the manifest's verdict is what decides the words
    // and succeeded().
    product.download.outcome = DownloadOutcome::done;
    product.check = check;
    expect_words(product, "product check " + std::to_string(c));
    EXPECT_EQ(product.succeeded(), check == ManifestCheck::ok);
  }
  for (int f = 0; f <= static_cast<int>(UpdateFault::install_failed); ++f)
    for (int c = 0; c <= static_cast<int>(ManifestCheck::signature_wrong_length); ++c)
      for (const InstallerKind kind :
           {InstallerKind::windows_setup, InstallerKind::debian_package}) {
        // The verdict's number also varies the other facts. For c = 0 there is an EACCES, no
        // program and an exit status of -1; for c = 1 no system error, "pkexec" and 100.
        UpdateProblem p;
        p.fault = static_cast<UpdateFault>(f);
        p.check = static_cast<ManifestCheck>(c);
        p.edition = "明策通";
        p.path = "/home/玩家/.local/share/numsieve/numsieve-update-a1b2c3";
        p.os_error = c % 2 == 0 ? EACCES : 0;
        // A problem inside a problem: its English line must not come through into the outer
        // Chinese text either.
        p.inner = transfer_error({TransferFault::http_status, kUrl, 404});
        p.kind = kind;
        p.program = c % 3 == 0 ? "" : c % 3 == 1 ? "pkexec" : "apt-get";
        p.exit_status = c % 4 == 0 ? -1 : 100;
        expect_words(p, "update fault " + std::to_string(f) + "/" + std::to_string(c));
        // Advice may be empty, so it is checked only for Latin words and not with expect_words().
        EXPECT_EQ(latin_words(chinese_advice(p)), "") << chinese_advice(p);
      }
}

TEST(OnlineProblems, EveryDailyFileSettingsAndDrawListFaultInBothLanguages) {
  for (int f = 0; f <= static_cast<int>(DailyFault::stopped); ++f) {
    DailyFileProblem p;
    p.fault = static_cast<DailyFault>(f);
    p.path = "/home/玩家/daynews.dat";
    p.field = "别的";
    // Stands for the database library's own message, which may be used in the English line but not
    // in the Chinese one.
    p.english_reason = "disk I/O error";
    p.detail = "无法载入 libsqlcipher.so.0（系统里没有这个库，或者它无法使用），请安装它后重试";
    p.limit = 2000;
    // The same problem is worded again for each object, with only that field changed.
    for (int o = 0; o <= static_cast<int>(DailyObject::other); ++o) {
      p.object = static_cast<DailyObject>(o);
      expect_words(p, "daily fault " + std::to_string(f) + "/" + std::to_string(o));
    }
  }
  for (int f = 0; f <= static_cast<int>(SettingsFault::empty_secret); ++f) {
    SettingsProblem p;
    p.fault = static_cast<SettingsFault>(f);
    p.path = kPath;
    p.line = 7;
    p.key = "vendor_host";
    p.os_error = f % 2 == 0 ? EACCES : 0;
    expect_words(p, "settings fault " + std::to_string(f));
    // Relies on the order of the enum: faults from `no_equals` on concern a line of the file, so
    // their Chinese text must name it. The earlier ones are not held to this.
    if (p.line != 0 && f >= static_cast<int>(SettingsFault::no_equals)) {
      EXPECT_NE(chinese(p).find("第 7 行"), std::string::npos) << chinese(p);
    }
  }
  for (int f = 0; f <= static_cast<int>(DrawListFault::unknown_list); ++f) {
    DrawListProblem p;
    p.fault = static_cast<DrawListFault>(f);
    p.address = "http://127.0.0.1:18080/qmtdata/draws-3d.txt";
    p.limit = 2097152;
    expect_words(p, "draw list fault " + std::to_string(f));
  }
}

TEST(OnlineProblems, EverySignatureRefusalInBothLanguages) {
  for (int f = 0; f <= static_cast<int>(SignatureFault::no_library); ++f)
    for (const SignedFile what : {SignedFile::daily_file, SignedFile::draw_list})
      for (const int64_t length : {int64_t{65}, int64_t{-1}}) {
        // Tried with a real byte count, 65, and with -1, which is none, for both kinds of signed
        // file.
        SignatureProblem p;
        p.fault = static_cast<SignatureFault>(f);
        p.what = what;
        p.address = "http://127.0.0.1:18080/qmtdata/1-21daynews.jpg";
        p.length = length;
        expect_words(p, "signature fault " + std::to_string(f));
      }
  // Worded by what is wrong, never the one for another fault.
  SignatureProblem p;
  p.address = "http://h/qmtdata/draws-3d.txt";
  p.what = SignedFile::draw_list;
  p.fault = SignatureFault::missing;
  EXPECT_EQ(chinese(p),
            "开奖号码表“http://h/qmtdata/"
            "draws-3d.txt”没有数字签名，无法确认它来自软件发布方，没有采用。");
  // `what` and `address` stay as set above; only the fault and the length change, so the
  // difference in the text comes from these two.
  p.fault = SignatureFault::wrong_length;
  p.length = 65;
  // Both languages give the length found and the 64 bytes expected.
  EXPECT_EQ(english(p),
            "the draw list's signature is 65 bytes, not 64: http://h/qmtdata/draws-3d.txt");
  EXPECT_EQ(chinese(p),
            "开奖号码表“http://h/qmtdata/draws-3d.txt”的数字签名长度不对（65 字节，应为 64 "
            "字节），没有采用。");
}

// ---- real failures carry their problems -------------------------------------

struct FetchCase {
  // One row is a server answer and the fetch options, followed by what the error must then say.
  const char* name;
  TestResponse answer;
  int64_t max_bytes;
  // The stop flag's value before the fetch begins; it does not change during it.
  bool stopped;
  TransferFault fault;
  ErrorCode code;
  // Together with the address this is the complete English message, compared for equality.
  const char* english_prefix;  // the line before the address
  const char* chinese;         // a part of the Chinese words
};
// Keeps a failure's output to the case name; the default would be a dump of the struct's bytes.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class FetchFailures : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchFailures, CarryTheirKindAndFacts) {
  const FetchCase& c = GetParam();
  // The answer is the same for whatever path is asked, so the outcome depends on the row alone.
  LoopbackHttpServer server([&](const TestRequest&) { return c.answer; });
  const std::string url = server.url("/qmtsoft/x.jpg");
  FetchOptions options;
  options.max_bytes = c.max_bytes;
  std::atomic<bool> stop{c.stopped};
  options.stop = &stop;
  const Result<std::string> got = fetch(url, options);
  ASSERT_FALSE(got.ok());
  const TransferProblem* p = got.error().problem_as<TransferProblem>();
  // Stops the test here when the error carries another kind of problem or none, because `p` is
  // read right after.
  ASSERT_NE(p, nullptr) << got.error().message;
  EXPECT_EQ(p->fault, c.fault);
  EXPECT_EQ(got.error().code, c.code);
  EXPECT_EQ(got.error().message, c.english_prefix + url);
  const std::string zh = got.error().chinese();
  EXPECT_NE(zh.find(c.chinese), std::string::npos) << zh;
  EXPECT_EQ(latin_words(zh), "") << zh;
  // The 403 and 404 answers have this word in both reason phrase and body, so it would give away
  // text copied from either.
  EXPECT_EQ(zh.find("中奖"), std::string::npos) << "nothing of the server's words: " << zh;
}

// 404 alone maps to `not_found`; 403 is a `network` error like the others. The 5000-byte body
// passes the limit of 1000, and the "stopped" answer is a good one, so only the flag can make that
// fetch fail.
INSTANTIATE_TEST_SUITE_P(
    Online, FetchFailures,
    ::testing::Values(FetchCase{"not_found",
                                {404, "中奖了！请拨打 400-000-0000", {}, "中奖了！"},
                                1000,
                                false,
                                TransferFault::http_status,
                                ErrorCode::not_found,
                                "HTTP 404: ",
                                "（状态码 404）"},
                      FetchCase{"forbidden",
                                {403, "中奖了！", {}, "中奖了！"},
                                1000,
                                false,
                                TransferFault::http_status,
                                ErrorCode::network,
                                "HTTP 403: ",
                                "（状态码 403）"},
                      FetchCase{"too_large",
                                {200, "OK", {}, std::string(5000, 'x')},
                                1000,
                                false,
                                TransferFault::too_large,
                                ErrorCode::network,
                                "answer too large: ",
                                "超过 1000 字节"},
                      FetchCase{"stopped",
                                {200, "OK", {}, "x"},
                                1000,
                                true,
                                TransferFault::stopped,
                                ErrorCode::network,
                                "transfer stopped: ",
                                "传输已停止"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OnlineFailures, ARefusedConnectionAndAnUnknownNameAreToldApart) {
  uint16_t port;
  {
    LoopbackHttpServer gone([](const TestRequest&) { return TestResponse{}; });
    // The server is destroyed at the end of this block while its port number is kept, which leaves
    // a port where a connection is refused.
    port = gone.port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
  const Result<std::string> refused = fetch(url);
  ASSERT_FALSE(refused.ok());
  ASSERT_NE(refused.error().problem_as<TransferProblem>(), nullptr);
  EXPECT_EQ(refused.error().problem_as<TransferProblem>()->fault, TransferFault::refused);
  // Only the end of the line is fixed here, because its beginning may hold the transfer library's
  // wording.
  EXPECT_TRUE(refused.error().message.ends_with(": " + url)) << refused.error().message;
  EXPECT_NE(refused.error().chinese().find("连接被拒绝"), std::string::npos);

  // The resolver is passed in and returns an empty address, so the result does not depend on the
  // machine's name service.
  const Result<int32_t> unresolved =
      ping_with("vendor.test", 500, [](const std::string&) { return std::string(); });
  ASSERT_FALSE(unresolved.ok());
  EXPECT_EQ(unresolved.error().message, "cannot resolve vendor.test");
  EXPECT_EQ(unresolved.error().chinese(),
            "找不到服务器“vendor.test”（名称无法解析），请检查网络连接。");
  // 99999 is above 65535, the highest port, so this is a mistake in the input and not a network
  // failure.
  const Result<int32_t> bad_port = ping("vendor.test:99999", 500);
  ASSERT_FALSE(bad_port.ok());
  EXPECT_EQ(bad_port.error().code, ErrorCode::input);
  EXPECT_EQ(bad_port.error().problem_as<TransferProblem>()->fault, TransferFault::bad_port);
}

// Tells `refused` from `failed`: the first is an answer that arrived but is not a list, the second
// a request that the server did not fulfil.
TEST(OnlineFailures, ADrawListRequestSaysWhyItGotNoList) {
  LoopbackHttpServer server([](const TestRequest& rq) {
    if (rq.path == "/picture")
      return TestResponse{200, "OK", {}, std::string("\x89PNG\r\n\x1a\n", 8)};
    return TestResponse{500, "Internal Server Error", {}, "<html>oops</html>"};
  });
  const auto request = make_curl_http_request();
  ASSERT_TRUE(request);
  const std::atomic<bool> stop{false};
  // The empty braces are the validators: nothing is stored yet, so the request is unconditional.
  const ListAnswer picture = conditional_get(*request, server.url("/picture"), {}, stop, 10);
  EXPECT_EQ(picture.kind, ListAnswer::Kind::refused);
  // `why` is optional, so it is checked before it is looked into.
  ASSERT_TRUE(picture.why);
  ASSERT_NE(picture.why->problem_as<DrawListProblem>(), nullptr);
  EXPECT_EQ(picture.why->problem_as<DrawListProblem>()->fault, DrawListFault::not_plain_text);
  EXPECT_EQ(picture.why->message, "not a plain text list, refused: " + server.url("/picture"));
  const ListAnswer failing = conditional_get(*request, server.url("/list"), {}, stop, 10);
  EXPECT_EQ(failing.kind, ListAnswer::Kind::failed);
  ASSERT_TRUE(failing.why);
  ASSERT_NE(failing.why->problem_as<TransferProblem>(), nullptr);
  // The status is kept as a number in the problem, not only inside the message.
  EXPECT_EQ(failing.why->problem_as<TransferProblem>()->status, 500);
  EXPECT_EQ(failing.why->message, "HTTP 500: " + server.url("/list"));
  // The server's "Internal Server Error" and its HTML would both show up here as Latin words.
  EXPECT_EQ(latin_words(failing.why->chinese()), "") << failing.why->chinese();
}

TEST(OnlineFailures, TheDailyFileSaysWhyItDoesNotOpen) {
  const fs::path dir = test_platform::make_scratch_folder("numsieve-op-");
  ASSERT_FALSE(dir.empty());
  const fs::path file = dir / "daynews.dat";
  // Writes a good file first, so that the read below can fail only because of the password.
  ASSERT_TRUE(write_daily_file(file, "正确的密码", {{daily_fields::kPl3Date, "2026-01-21"}}).ok());
  // A wrong password and a file of another kind are not told apart, so the Chinese text names both
  // possibilities.
  const Result<DailyRecord> wrong = read_daily_file(file, "别的密码");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().code, ErrorCode::crypto);
  EXPECT_EQ(wrong.error().message, "the daily file does not open with this key");
  ASSERT_NE(wrong.error().problem_as<DailyFileProblem>(), nullptr);
  EXPECT_EQ(wrong.error().problem_as<DailyFileProblem>()->fault, DailyFault::wrong_key);
  EXPECT_EQ(wrong.error().chinese(),
            "今日信息文件“" + file.string() + "”无法打开：密码不符，或者它不是今日信息文件。");
  // The field's name is quoted in both languages, as the caller gave it.
  const Result<Done> unknown = write_daily_file(file, "正确的密码", {{"别的", "1"}});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message, "unknown field '别的'");
  EXPECT_EQ(unknown.error().chinese(), "今日信息中没有“别的”这一项。");
  // A missing file has its own fault, separate from the wrong key, and its message gives the path
  // that was tried.
  const Result<DailyRecord> missing = read_daily_file(dir / "none.dat", "正确的密码");
  EXPECT_EQ(missing.error().message, "no daily file at " + (dir / "none.dat").string());
  EXPECT_EQ(missing.error().problem_as<DailyFileProblem>()->fault, DailyFault::missing);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace numsieve::online
