// The settings table and file, the GBK helper, the reachability check, and
// the settings numsieve-daynews insists on.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/daily_file.h"
#include "online/ping.h"
#include "online/settings.h"
#include "online/signature.h"
#include "test_socket.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;

// Tests how settings text turns into values and warnings, then the GBK conversion, the
// reachability calls and the daynews tool run as a child process. The fixture gives each settings
// test a scratch folder; the test writes text there, loads it, and checks the values together with
// the reported faults and their English and Chinese wording. A refused line leaves the value
// already held and adds a warning, while load() still reports success. The network tests rely on
// loopback listeners with system-chosen ports or on a substituted resolver, and the tool tests
// compare the exit code with the files left behind.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-set-"); }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps "\r\n" and raw bytes exactly as the test spells them on every platform. The
  // temporary stream closes at the end of its statement, so the text is on disk before the path is
  // returned. A second call in one test replaces the first text, since the name is fixed.
  fs::path write(const std::string& text) {
    const fs::path p = dir_ / "numsieve.conf";
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  fs::path dir_;
};

TEST_F(SettingsFile, DefaultsPointAtTheLocalStandIn) {
  Settings s;
  EXPECT_EQ(s.get(SettingKey::vendor_host), "127.0.0.1:18080");
  EXPECT_TRUE(s.get(SettingKey::daily_file_password).empty()) << "the build carries no secret";
  EXPECT_TRUE(s.get(SettingKey::update_public_key).empty());
  // load() counts an absent file as success; load_existing() is the variant that reports it as an
  // error.
  EXPECT_TRUE(s.load(dir_ / "absent.conf").ok()) << "a missing file keeps the defaults";
  EXPECT_EQ(s.get(SettingKey::vendor_host), "127.0.0.1:18080");
}

TEST_F(SettingsFile, FileOverridesAndBadLinesAreWarnedAbout) {
  Settings s;
  std::vector<SettingsProblem> warnings;
  // The value contains "=" and spaces, so it comes back whole only if the line is split at its
  // first "=" and inner spaces are kept.
  const std::string password = "新的密码 with spaces=and equals";
  ASSERT_TRUE(s.load(write("# vendor\n"
                           "  vendor_host = vendor.example:8080 \r\n"
                           "daily_file_password=" +
                           password +
                           "\n"
                           "colour=blue\n"
                           "no equals sign\n"),
                     &warnings)
                  .ok());
  // The line was written with spaces around both key and value and a trailing "\r"; none of these
  // may end up in the value.
  EXPECT_EQ(s.get(SettingKey::vendor_host), "vendor.example:8080");
  EXPECT_EQ(s.get(SettingKey::daily_file_password), password);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].fault, SettingsFault::unknown_key);
  // Comment lines count towards the line number: "# vendor" is 1, the host 2, the password 3, so
  // "colour=blue" is reported as 4.
  EXPECT_EQ(english(warnings[0]),
            (dir_ / "numsieve.conf").string() + ":4: unknown key 'colour', ignored");
  EXPECT_NE(chinese(warnings[0]).find("第 4 行：没有名为“colour”的设置项，已忽略。"),
            std::string::npos)
      << chinese(warnings[0]);
  EXPECT_EQ(warnings[1].fault, SettingsFault::no_equals);
  EXPECT_NE(chinese(warnings[1]).find("第 5 行：这一行没有“=”"), std::string::npos)
      << chinese(warnings[1]);
}

TEST_F(SettingsFile, VendorFileThenUserFileAndADamagedFileNamedWithItsLine) {
  // The folder levels match what the Linux lookup appends to a configuration folder: "xdg" goes
  // into the environment below, and "numsieve/numsieve.conf" is added to it.
  const fs::path system = dir_ / "xdg" / "numsieve" / "numsieve.conf";
  fs::create_directories(system.parent_path());
  const std::string key(64, 'a');
  std::ofstream(system, std::ios::binary)
      << "vendor_host=vendor.example\ndaily_file_password=厂商的密码\n"
         "update_public_key=" +
             key + "\n";
  const fs::path user = dir_ / "user.conf";
  // A damaged file: a cut line, bytes that are no text, a bad value; the
  // line that can be read still applies.
  std::ofstream(user, std::ios::binary) << "vendor_host=127.0.0.1:8080\n"
                                           "update_public_key=\xff\xfe garbage\n"
                                           "daily_file_pass\n"
                                           "vendor_host=bad host/x\n";
  std::vector<SettingsProblem> warnings;
  // The same vendor file is offered both as a folder to search and as a full path, so one test
  // body serves both platforms.
  SettingsEnvironment env;
  env.xdg_config_dirs = (dir_ / "xdg").string();  // Linux
  env.machine_files = {system};                   // Windows
  env.user_file = user;
  const Settings s = load_layered_settings(env, &warnings);
  EXPECT_EQ(s.get(SettingKey::vendor_host), "127.0.0.1:8080") << "the user's readable line wins";
  EXPECT_EQ(s.get(SettingKey::daily_file_password), "厂商的密码") << "the vendor's file applies";
  EXPECT_EQ(s.get(SettingKey::update_public_key), key)
      << "a damaged line keeps the earlier layer's value";
  ASSERT_EQ(warnings.size(), 3u);
  // rfind with position 0 can match only at the very start, so this is a "begins with" check: each
  // warning must open with the user's path and the right line number.
  EXPECT_EQ(english(warnings[0]).rfind(user.string() + ":2: ", 0), 0u) << english(warnings[0]);
  EXPECT_EQ(english(warnings[1]).rfind(user.string() + ":3: ", 0), 0u) << english(warnings[1]);
  EXPECT_EQ(english(warnings[2]).rfind(user.string() + ":4: ", 0), 0u) << english(warnings[2]);
  EXPECT_EQ(warnings[0].fault, SettingsFault::not_utf8);
  EXPECT_EQ(warnings[1].fault, SettingsFault::no_equals);
  EXPECT_EQ(warnings[2].fault, SettingsFault::not_host_port);
  EXPECT_NE(chinese(warnings[2]).find("第 4 行：设置项“vendor_host”的值不是服务器地址"),
            std::string::npos)
      << chinese(warnings[2]);
  // The vendor's password was loaded in the earlier layer, so warnings about the later file must
  // not carry it along in either language.
  for (const auto& w : warnings) {
    EXPECT_EQ(english(w).find("厂商的密码"), std::string::npos);
    EXPECT_EQ(chinese(w).find("厂商的密码"), std::string::npos);
  }
}

struct HostCase {
  const char* text;
  bool accepted;
};
// GoogleTest picks this up to print a failing row. The quotes make an empty text or one with
// spaces visible.
void PrintTo(const HostCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// SettingsFile already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VendorHostValues : public SettingsFile, public ::testing::WithParamInterface<HostCase> {};

TEST_P(VendorHostValues, OnlyAHostAndAnOptionalPortAreTaken) {
  Settings s;
  std::vector<SettingsProblem> warnings;
  ASSERT_TRUE(s.load(write(std::string("vendor_host=") + GetParam().text + "\n"), &warnings).ok());
  // The check is asked directly as well as through the file, so the function and the loader cannot
  // drift apart unnoticed.
  EXPECT_EQ(valid_vendor_host(GetParam().text), GetParam().accepted);
  if (GetParam().accepted) {
    EXPECT_EQ(s.get(SettingKey::vendor_host), GetParam().text);
    EXPECT_TRUE(warnings.empty());
  } else {
    EXPECT_EQ(s.get(SettingKey::vendor_host), "127.0.0.1:18080")
        << "a refused value keeps the default";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].fault, SettingsFault::not_host_port) << english(warnings[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Online, VendorHostValues,
    ::testing::Values(
        HostCase{"vendor.example", true}, HostCase{"vendor.example:8080", true},
        HostCase{"a-b.c1.example:1", true}, HostCase{"localhost:65535", true},
        HostCase{"127.0.0.1", true}, HostCase{"127.0.0.1:18296", true}, HostCase{"[::1]", true},
        HostCase{"[::1]:8080", true}, HostCase{"[2001:db8::7]:80", true},
        // what must not pass: anything that can change the address beyond host and port
        HostCase{"[127.0.0.1]@127.0.0.1:18296/elsewhere?x=", false},
        HostCase{"[::1]/evil?q=", false}, HostCase{"[127.0.0.1]", false}, HostCase{"[::1]x", false},
        HostCase{"[::1]:", false}, HostCase{"[]", false}, HostCase{"[::1", false},
        HostCase{"::1", false}, HostCase{"a:b:c", false}, HostCase{"host:", false},
        HostCase{":80", false}, HostCase{"host:0", false}, HostCase{"host:65536", false},
        HostCase{"host:99999", false}, HostCase{"host:80x", false}, HostCase{"host:+80", false},
        HostCase{"evil.test/x?", false}, HostCase{"user@host", false}, HostCase{"a b", false},
        HostCase{"", false}, HostCase{"-host.example", false}, HostCase{"host-.example", false},
        HostCase{"a..b", false}, HostCase{"host.", false}, HostCase{"256.1.1.1", false},
        HostCase{"1.2.3", false}, HostCase{"1.2.3.4.5", false}, HostCase{"%31%32%37.0.0.1", false},
        HostCase{"host#frag", false}));

TEST_F(SettingsFile, PublicKeyMustBe64HexDigits) {
  Settings s;
  std::vector<SettingsProblem> warnings;
  const std::string key(64, 'a');
  // Three lines for one key: 64 digits, then 63, then 63 and a "g". The last has the right length
  // but a wrong character, so length and alphabet are tested separately. Both refusals must leave
  // the first value in place.
  ASSERT_TRUE(
      s.load(write("update_public_key=" + key + "\nupdate_public_key=" + std::string(63, 'a') +
                   "\nupdate_public_key=" + std::string(63, 'a') + "g\n"),
             &warnings)
          .ok());
  EXPECT_EQ(s.get(SettingKey::update_public_key), key);
  ASSERT_EQ(warnings.size(), 2u);
  for (const auto& w : warnings) {
    EXPECT_EQ(w.fault, SettingsFault::not_public_key);
    EXPECT_NE(chinese(w).find("设置项“update_public_key”的值不是 64 位十六进制数字，已忽略。"),
              std::string::npos)
        << chinese(w);
  }
}

TEST_F(SettingsFile, NamedFileMustExist) {
  Settings s;
  EXPECT_TRUE(s.load(dir_ / "absent.conf").ok());
  const Result<Done> absent = s.load_existing(dir_ / "absent.conf");
  EXPECT_EQ(absent.error().code, ErrorCode::io);
  EXPECT_EQ(absent.error().message, "cannot read settings file " + (dir_ / "absent.conf").string());
  // The error carries the SettingsProblem itself and not just its text. This is an ASSERT because
  // the Chinese wording checked next belongs to that problem.
  ASSERT_NE(absent.error().problem_as<SettingsProblem>(), nullptr);
  EXPECT_EQ(absent.error().chinese(),
            "无法读取设置文件“" + (dir_ / "absent.conf").string() + "”：文件或文件夹不存在。");
}

TEST_F(SettingsFile, SecretsNeverAppearInDescriptionsOrWarnings) {
  Settings s;
  std::vector<SettingsProblem> warnings;
  // The second line is empty on purpose: it is refused as empty_secret and does not wipe out the
  // password set by the first.
  ASSERT_TRUE(
      s.load(write("daily_file_password=TopSecret-123\ndaily_file_password=\n"), &warnings).ok());
  EXPECT_EQ(s.get(SettingKey::daily_file_password), "TopSecret-123");
  const std::string described = s.describe();
  EXPECT_EQ(described.find("TopSecret"), std::string::npos);
  // The key stays listed with its value masked, so a reader can tell that a password is set;
  // ordinary values such as the host are shown in full.
  EXPECT_NE(described.find("daily_file_password=********"), std::string::npos);
  EXPECT_NE(described.find("vendor_host=127.0.0.1:18080"), std::string::npos);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].fault, SettingsFault::empty_secret);
  EXPECT_EQ(english(warnings[0]).find("TopSecret"), std::string::npos);
  EXPECT_EQ(chinese(warnings[0]).find("TopSecret"), std::string::npos);
}

// Splitting is more lenient than valid_vendor_host: a bare "::1" is taken as a host, and its
// colons are not mistaken for a port separator. Brackets are removed from the host, and a missing
// port comes back as empty text.
TEST(HostPortSplit, PortIsOptional) {
  EXPECT_EQ(split_host_port("127.0.0.1:18080").host, "127.0.0.1");
  EXPECT_EQ(split_host_port("127.0.0.1:18080").port, "18080");
  EXPECT_EQ(split_host_port("vendor.test").port, "");
  EXPECT_EQ(split_host_port("[::1]:8080").host, "::1");
  EXPECT_EQ(split_host_port("[::1]:8080").port, "8080");
  EXPECT_EQ(split_host_port("::1").host, "::1");
}

TEST(OnlineGbk, RoundTripAndKnownBytes) {
  const std::string text = "符合条件的直选号    共有3注";
  const auto gbk = utf8_to_gbk(text);
  ASSERT_TRUE(gbk);
  // Eleven Chinese characters at two bytes each, four spaces and the digit 3: 22 + 4 + 1 = 27. The
  // spaces are plain ASCII, one byte each.
  EXPECT_EQ(gbk->size(), 27u);
  EXPECT_EQ(gbk->substr(0, 4), "\xb7\xfb\xba\xcf");
  EXPECT_EQ(gbk_to_utf8(*gbk).value(), text);
  // Seven Chinese characters make 14 bytes and the 15 ASCII characters one byte each, 29 together.
  EXPECT_EQ(utf8_to_gbk("云算子每日推荐Qmt#2026-Daily!")->size(), 29u);
  EXPECT_EQ(utf8_to_gbk("").value(), std::string());
  EXPECT_FALSE(utf8_to_gbk("\xF0\x9F\x98\x80")) << "an emoji has no GBK form";
  EXPECT_FALSE(gbk_to_utf8("\xb7")) << "a cut-off double byte";
  // 0xFF and 0xFE cannot occur in UTF-8, so the input itself is refused, unlike the emoji, which
  // is valid text without a GBK form.
  EXPECT_FALSE(utf8_to_gbk("\xff\xfe"));
}

TEST(Reachability, LoopbackServerIsReachableWhateverSocketsAreAllowed) {
  using testing::LoopbackHttpServer;
  using testing::TestRequest;
  using testing::TestResponse;
  LoopbackHttpServer server([](const TestRequest&) { return TestResponse{}; });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  ASSERT_TRUE(ping(host, 1000).ok());
  EXPECT_GE(*ping(host, 1000), 0);
  EXPECT_GE(tcp_connect_time("127.0.0.1", server.port(), 1000), 0);
  // Starts at -1 so that a reply which leaves the time unset fails the check below.
  int32_t rtt = -1;
  const EchoResult echo = icmp_echo("127.0.0.1", 1000, rtt);
  // Root (or a ping group) gets an answer; an ordinary user may get no socket
  // at all, and then ping() above went through the TCP fallback.
  EXPECT_NE(echo, EchoResult::no_reply);
  if (echo == EchoResult::replied) {
    EXPECT_GE(rtt, 0);
  }
}

TEST(Reachability, ClosedPortAndUnresolvableNameAreDown) {
  // Declared outside the block because it must outlive the server. Leaving the block destroys the
  // server, which leaves a port number that was in use a moment ago and now has no listener.
  uint16_t port;
  {
    testing::LoopbackHttpServer gone(
        [](const testing::TestRequest&) { return testing::TestResponse{}; });
    port = gone.port();
  }
  // A failed connection is reported as -1, which cannot be confused with a measured time, since 0
  // ms is a valid result on loopback.
  EXPECT_EQ(tcp_connect_time("127.0.0.1", port, 500), -1);
  // A name that the resolver refuses without asking anybody.
  EXPECT_EQ(resolve_ipv4("bad name with spaces"), "");
  EXPECT_EQ(ping("bad name with spaces", 500).error().code, ErrorCode::network);
  // A dotted address comes back unchanged.
  EXPECT_EQ(resolve_ipv4("127.0.0.1"), "127.0.0.1");
}

// A listening socket of either family on loopback, port chosen by the system.
enum class Family { ipv4, ipv6 };
// Nothing here accepts connections: the system completes the TCP handshake for a listening socket
// by itself, which is all a connection check needs. The socket stays open for the life of the
// object, so keep it in scope until the check is done.
class Listener {
 public:
  explicit Listener(Family family) {
    // listen_on_loopback fills in port_ as well as returning the socket. On failure the port is
    // set back to 0, the one sign of failure that callers can see through port().
    fd_ = testing::sockets::listen_on_loopback(port_, family == Family::ipv6);
    if (fd_ == testing::sockets::kNoSocket) port_ = 0;
  }
  ~Listener() {
    if (fd_ != testing::sockets::kNoSocket) testing::sockets::close_socket(fd_);
  }
  uint16_t port() const { return port_; }  // 0: could not listen

 private:
  testing::sockets::Socket fd_ = testing::sockets::kNoSocket;
  uint16_t port_ = 0;
};

// One server and one way of naming it. The resolver's answer is given by the row, so no real DNS
// lookup decides the outcome.
struct ReachRow {
  const char* name;
  Family family;         // of the listening server
  const char* host;      // "{}" stands for the port
  const char* resolves;  // what the name resolves to ("" : nothing)
  bool reachable;
};
void PrintTo(const ReachRow& r, std::ostream* os) { *os << r.name; }
class ReachHosts : public ::testing::TestWithParam<ReachRow> {};

TEST_P(ReachHosts, AnyAddressFamilyAndTheHttpPortDecides) {
  const ReachRow& row = GetParam();
  Listener server(row.family);
  // A machine without IPv6 loopback skips its rows instead of failing them.
  if (server.port() == 0) GTEST_SKIP() << "no loopback of this family here";
  std::string host = row.host;
  // The port is known only once the server listens, so it is filled in here: "[::1]:{}" becomes
  // "[::1]:40123" if the system chose 40123. Each row's host needs the "{}", because without it
  // find() gives npos and replace() throws.
  host.replace(host.find("{}"), 2, std::to_string(server.port()));
  // The lambda holds its own copy of the answer, so it does not depend on this function's locals
  // when ping_with calls it.
  const std::string resolves = row.resolves;
  const Result<int32_t> r =
      ping_with(host, 1000, [resolves](const std::string&) { return resolves; });
  EXPECT_EQ(r.ok(), row.reachable) << (r.ok() ? "" : r.error().message);
}

// The two literal addresses are paired with an empty answer, so they pass only if they are
// reachable without the resolver. The last two rows have a live server too, which shows that the
// failure comes from the name and not from a closed port.
INSTANTIATE_TEST_SUITE_P(
    Online, ReachHosts,
    ::testing::Values(
        ReachRow{"dotted_ipv4", Family::ipv4, "127.0.0.1:{}", "", true},
        ReachRow{"bracketed_ipv6", Family::ipv6, "[::1]:{}", "", true},
        ReachRow{"name_resolving_to_ipv4", Family::ipv4, "vendor.test:{}", "127.0.0.1", true},
        ReachRow{"name_resolving_to_ipv6", Family::ipv6, "vendor.test:{}", "::1", true},
        ReachRow{"name_that_does_not_resolve", Family::ipv4, "vendor.test:{}", "", false},
        ReachRow{"resolver_answering_garbage", Family::ipv4, "vendor.test:{}", "not an address",
                 false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Reachability, AResolverThatNeverAnswersCostsOnlyTheTimeOut) {
  const auto hang = [](const std::string&) {
    std::this_thread::sleep_for(std::chrono::seconds(5));  // a DNS server that does not answer
    return std::string("127.0.0.1");
  };
  // The steady clock is not moved by changes to the system time, so the measured span is reliable.
  const auto t0 = std::chrono::steady_clock::now();
  const Result<int32_t> r = ping_with("vendor.test", 200, hang);
  const auto took = std::chrono::steady_clock::now() - t0;
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message.find("cannot resolve"), std::string::npos);
  // The limit lies between the two outcomes: well above the 200 ms time-out, to allow for a busy
  // machine, and below the 5 s that waiting for the resolver would take.
  EXPECT_LT(took, std::chrono::seconds(3))
      << "bounded by the time-out, far below the resolver's 5 s";
}

}  // namespace
}  // namespace numsieve::online

namespace numsieve::online {
namespace {

// numsieve-daynews refuses to write a daily file without a password from an
// existing settings file.
struct DaynewsCase {
  const char* name;
  const char* settings;  // contents, or nullptr for a path that does not exist
  bool written;
};
void PrintTo(const DaynewsCase& c, std::ostream* os) { *os << c.name; }

class DaynewsTool : public ::testing::TestWithParam<DaynewsCase> {};

TEST_P(DaynewsTool, NeedsAnExistingSettingsFileWithAPassword) {
  const fs::path dir = numsieve::test_platform::make_scratch_folder("numsieve-dn-");
  const fs::path settings = dir / "vendor.conf";
  // For nullptr the file is not created, yet its path still goes to the tool, which then has to
  // refuse a settings file that does not exist.
  if (GetParam().settings) std::ofstream(settings) << GetParam().settings;
  std::ofstream(dir / "desc.txt") << "排3日期=2026-01-21\n";
  const fs::path out = dir / "daynews.jpg";
  numsieve::test_platform::ChildRun run;
  run.argv = {NUMSIEVE_DAYNEWS_TOOL,      "--settings", settings.string(), "--out", out.string(),
              (dir / "desc.txt").string()};
  // The tool's output goes to files in the scratch folder, so it stays out of the test log and is
  // removed with the rest.
  run.out = dir / "stdout.txt";
  run.err = dir / "stderr.txt";
  const int rc = numsieve::test_platform::run_child(run);
  EXPECT_EQ(rc == 0, GetParam().written);
  // Checked apart from the exit code: a run that refuses must not leave an output file behind.
  EXPECT_EQ(fs::exists(out), GetParam().written);
  if (GetParam().written) {
    // Reading the file back with the row's password shows that the tool took it from the settings
    // file.
    EXPECT_TRUE(read_daily_file(out, "Pw-22-characters-long!").ok());
  }
  fs::remove_all(dir);
}

// The middle row has a readable file with a valid setting but no password, so the file's existence
// alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Online, DaynewsTool,
    ::testing::Values(DaynewsCase{"missing_settings_file", nullptr, false},
                      DaynewsCase{"settings_without_password", "vendor_host=127.0.0.1:1\n", false},
                      DaynewsCase{"settings_with_password",
                                  "daily_file_password=Pw-22-characters-long!\n", true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::online

namespace numsieve::online {
namespace {

// With --signing-key the publisher signs what it writes: the signature beside
// the file verifies with the public half of the key, and the key is never
// printed.
TEST(DaynewsTool, SignsTheFileItWritesWithTheVendorsKey) {
  // sodium_init() returns 1 when the library is already initialised, so 0 and 1 both count as
  // success. It has to come before the random bytes and the key pair.
  ASSERT_GE(sodium_init(), 0);
  const fs::path dir = numsieve::test_platform::make_scratch_folder("numsieve-dn-");
  unsigned char seed[crypto_sign_SEEDBYTES], pk[crypto_sign_PUBLICKEYBYTES],
      sk[crypto_sign_SECRETKEYBYTES];
  randombytes_buf(seed, sizeof seed);
  // The pair is derived from the seed, so the seed alone is enough to recreate it; that is what
  // goes into the key file, while pk stays here for verifying.
  crypto_sign_seed_keypair(pk, sk, seed);
  // Two hex digits per byte and one place for the terminating zero: 2 * 32 + 1 = 65 for each
  // buffer.
  char seed_hex[2 * sizeof seed + 1], pk_hex[2 * sizeof pk + 1];
  sodium_bin2hex(seed_hex, sizeof seed_hex, seed, sizeof seed);
  sodium_bin2hex(pk_hex, sizeof pk_hex, pk, sizeof pk);
  std::ofstream(dir / "vendor.conf")
      << "# the vendor's\ndaily_file_password=Pw-22-characters-long!\n"
      << "signing_key=" << seed_hex << "\n";
  std::ofstream(dir / "desc.txt") << "排3日期=2026-01-21\n";
  const fs::path out = dir / "1-21daynews.jpg";
  numsieve::test_platform::ChildRun run;
  // The same file serves as settings and as key file. The order matters further down, where the
  // path at index 4, after "--signing-key", is replaced.
  run.argv = {NUMSIEVE_DAYNEWS_TOOL,
              "--settings",
              (dir / "vendor.conf").string(),
              "--signing-key",
              (dir / "vendor.conf").string(),
              "--out",
              out.string(),
              (dir / "desc.txt").string()};
  run.out = dir / "said";
  run.err = dir / "said-on-stderr";
  ASSERT_EQ(numsieve::test_platform::run_child(run), 0);
  // The daily file and its signature are read in binary, because the signature covers exact bytes
  // and a newline translation would break the match.
  std::ifstream in(out, std::ios::binary), sig_in(out.string() + ".sig", std::ios::binary),
      said_in(dir / "said");
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const std::string signature{std::istreambuf_iterator<char>(sig_in), {}};
  const std::string said{std::istreambuf_iterator<char>(said_in), {}};
  EXPECT_EQ(signature.size(), 64u);
  // nullopt means that no fault was found; the key is passed in hex, as the settings hold it.
  EXPECT_EQ(signature_fault(bytes, signature, pk_hex), std::nullopt);
  EXPECT_EQ(said.find(seed_hex), std::string::npos) << "the key is never printed";
  std::ifstream said_err_in(dir / "said-on-stderr", std::ios::binary);
  const std::string said_err{std::istreambuf_iterator<char>(said_err_in), {}};
  EXPECT_EQ(said_err.find(seed_hex), std::string::npos) << "the key is never printed";
  // A key file without a usable key writes nothing.
  std::ofstream(dir / "nokey.conf") << "signing_key=abc\n";
  // A file open here cannot be removed on Windows.
  for (std::ifstream* f : {&in, &sig_in, &said_in, &said_err_in}) f->close();
  // The first run's file has to go, or the check after the second run would find it and say
  // nothing about that run.
  fs::remove(out);
  // A copy of the good run in which only the key file changes. The settings file with its password
  // stays valid, so the refusal can be put down to the key.
  numsieve::test_platform::ChildRun bad = run;
  bad.argv[4] = (dir / "nokey.conf").string();
  bad.out = dir / "bad-stdout";
  bad.err = dir / "bad-stderr";
  EXPECT_NE(numsieve::test_platform::run_child(bad), 0);
  EXPECT_FALSE(fs::exists(out));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace numsieve::online
