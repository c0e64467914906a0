// The settings table and file, the GBK helper, and the reachability check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "loopback_http_server.h"
#include "common/gbk.h"
#include "online/ping.h"
#include "online/settings.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "numsieve-set-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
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
  EXPECT_TRUE(s.load(dir_ / "absent.conf").ok()) << "a missing file keeps the defaults";
  EXPECT_EQ(s.get(SettingKey::vendor_host), "127.0.0.1:18080");
}

TEST_F(SettingsFile, FileOverridesAndBadLinesAreWarnedAbout) {
  Settings s;
  std::vector<std::string> warnings;
  const std::string password = "新的密码 with spaces=and equals";
  ASSERT_TRUE(s.load(write("# vendor\n"
                           "  vendor_host = vendor.example:8080 \r\n"
                           "daily_file_password=" + password + "\n"
                           "colour=blue\n"
                           "no equals sign\n"),
                     &warnings)
                  .ok());
  EXPECT_EQ(s.get(SettingKey::vendor_host), "vendor.example:8080");
  EXPECT_EQ(s.get(SettingKey::daily_file_password), password);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("colour"), std::string::npos);
}

TEST_F(SettingsFile, HostThatCouldChangeTheAddressIsRefused) {
  for (const char* bad : {"evil.test/x?", "user@host", "host:99999", "host:80x", "", "a b"}) {
    Settings s;
    std::vector<std::string> warnings;
    ASSERT_TRUE(s.load(write(std::string("vendor_host=") + bad + "\n"), &warnings).ok());
    EXPECT_EQ(s.get(SettingKey::vendor_host), "127.0.0.1:18080") << bad;
    EXPECT_EQ(warnings.size(), 1u) << bad;
  }
}

TEST_F(SettingsFile, SecretsNeverAppearInDescriptionsOrWarnings) {
  Settings s;
  std::vector<std::string> warnings;
  ASSERT_TRUE(s.load(write("daily_file_password=TopSecret-123\ndaily_file_password=\n"), &warnings).ok());
  EXPECT_EQ(s.get(SettingKey::daily_file_password), "TopSecret-123");
  const std::string described = s.describe();
  EXPECT_EQ(described.find("TopSecret"), std::string::npos);
  EXPECT_NE(described.find("daily_file_password=********"), std::string::npos);
  EXPECT_NE(described.find("vendor_host=127.0.0.1:18080"), std::string::npos);
  for (const auto& w : warnings) EXPECT_EQ(w.find("TopSecret"), std::string::npos);
}

TEST(SettingsPath, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(default_settings_path(), fs::path("/tmp/xdg-test/numsieve/numsieve.conf"));
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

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
  EXPECT_EQ(gbk->size(), 27u);
  EXPECT_EQ(gbk->substr(0, 4), "\xb7\xfb\xba\xcf");
  EXPECT_EQ(gbk_to_utf8(*gbk).value(), text);
  EXPECT_EQ(utf8_to_gbk("云算子每日推荐Qmt#2026-Daily!")->size(), 29u);
  EXPECT_EQ(utf8_to_gbk("").value(), std::string());
  EXPECT_FALSE(utf8_to_gbk("\xF0\x9F\x98\x80")) << "an emoji has no GBK form";
  EXPECT_FALSE(gbk_to_utf8("\xb7")) << "a cut-off double byte";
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
  uint16_t port;
  {
    testing::LoopbackHttpServer gone([](const testing::TestRequest&) { return testing::TestResponse{}; });
    port = gone.port();
  }
  EXPECT_EQ(tcp_connect_time("127.0.0.1", port, 500), -1);
  // A name that the resolver refuses without asking anybody.
  EXPECT_EQ(resolve_ipv4("bad name with spaces"), "");
  EXPECT_EQ(ping("bad name with spaces", 500).error().code, ErrorCode::network);
  EXPECT_EQ(resolve_ipv4("127.0.0.1"), "127.0.0.1");
}

}  // namespace
}  // namespace numsieve::online
