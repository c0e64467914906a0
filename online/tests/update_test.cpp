// The update check's core: versions, the draw, editions, fetching the new
// installer with its signature, and the check before it is started.
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "loopback_http_server.h"
#include "online/sodium_library.h"
#include "online/update.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void write_bytes(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

struct VersionCase {
  const char* latest;
  const char* current;
  bool available;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << '"' << c.latest << "\" vs \"" << c.current << '"'; }

class UpdateAvailable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(UpdateAvailable, ComparesByteByByte) {
  EXPECT_EQ(update_available(GetParam().latest, GetParam().current), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Online, UpdateAvailable,
                         ::testing::Values(VersionCase{"V3.63", "V3.63", false}, VersionCase{"V3.7", "V3.63", true},
                                           VersionCase{"", "V3.63", false}, VersionCase{"V3.64", "V3.63", true},
                                           VersionCase{"V3.62", "V3.63", false}, VersionCase{"V3.63a", "V3.63", true},
                                           VersionCase{"V3.6", "V3.63", false},
                                           VersionCase{"\xE6\x96\xB0", "V3.63", true}));  // bytes count unsigned

TEST(UpgradeRules, DrawEditionsAndNames) {
  int hits = 0;
  for (int draw = kUpgradeDrawLow; draw <= kUpgradeDrawHigh; ++draw) hits += upgrade_draw_hits(draw) ? 1 : 0;
  EXPECT_EQ(hits, 1) << "one draw in four";
  EXPECT_TRUE(upgrade_draw_hits(8));
  ASSERT_TRUE(installer_for_edition("明策通"));
  EXPECT_EQ(installer_for_edition("明策通")->remote_file, "vkrxhsetup.jpg");
  EXPECT_EQ(installer_for_edition("明策通")->pause_ms, 0);
  ASSERT_TRUE(installer_for_edition("云算子"));
  EXPECT_EQ(installer_for_edition("云算子")->remote_file, "qmtxhsetup.jpg");
  EXPECT_EQ(installer_for_edition("云算子")->pause_ms, 2000);
  EXPECT_FALSE(installer_for_edition("其他"));
  EXPECT_FALSE(installer_for_edition(""));
  EXPECT_EQ(version_tag("V3.64"), "V364");
  EXPECT_EQ(update_installer_name("V3.6.4"), "V364-setup.exe");
  EXPECT_EQ(signature_path("/p/V364-setup.exe"), fs::path("/p/V364-setup.exe.sig"));
}

// ---- signatures -------------------------------------------------------------

struct KeyPair {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
  std::string public_hex() const {
    std::array<char, 2 * crypto_sign_PUBLICKEYBYTES + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), pk.data(), pk.size());
    return hex.data();
  }
  std::string sign(const std::string& data) const {
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.data()), data.size(), sk.data());
    return sig;
  }
};

KeyPair make_keys() {
  EXPECT_GE(sodium_init(), 0);
  KeyPair k;
  crypto_sign_keypair(k.pk.data(), k.sk.data());
  return k;
}

class RecordingLauncher : public InstallerLauncher {
 public:
  bool start(const fs::path& installer) override {
    started.push_back(installer);
    return result;
  }
  std::vector<fs::path> started;
  bool result = true;
};

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "numsieve-up-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

enum class Tamper { none, flipped_byte, appended_byte, no_signature, empty_signature, short_signature,
                    other_file_signature, other_key, no_key, bad_key_text, empty_installer, missing_installer };

struct SignatureCase {
  const char* name;
  Tamper tamper;
  InstallerCheck expected;
};
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class InstallerSignature : public TempFolder, public ::testing::WithParamInterface<SignatureCase> {};

TEST_P(InstallerSignature, OnlyAnInstallerMatchingItsSignatureIsStarted) {
  const KeyPair keys = make_keys();
  const KeyPair other = make_keys();
  std::string installer = testing::make_content(100000, 4);
  std::string signature = keys.sign(installer);
  std::string key = keys.public_hex();
  const fs::path path = dir_ / "V364-setup.exe";
  switch (GetParam().tamper) {
    case Tamper::none: break;
    case Tamper::flipped_byte: installer[5000] = static_cast<char>(installer[5000] ^ 1); break;
    case Tamper::appended_byte: installer += 'x'; break;
    case Tamper::no_signature: break;
    case Tamper::empty_signature: signature.clear(); break;
    case Tamper::short_signature: signature.pop_back(); break;
    case Tamper::other_file_signature: signature = keys.sign("another installer"); break;
    case Tamper::other_key: key = other.public_hex(); break;
    case Tamper::no_key: key.clear(); break;
    case Tamper::bad_key_text: key = std::string(64, 'z'); break;
    case Tamper::empty_installer: installer.clear(); signature = keys.sign(""); break;
    case Tamper::missing_installer: break;
  }
  if (GetParam().tamper != Tamper::missing_installer) write_bytes(path, installer);
  if (GetParam().tamper != Tamper::no_signature) write_bytes(signature_path(path), signature);

  EXPECT_EQ(verify_installer(path, key), GetParam().expected);
  RecordingLauncher launcher;
  const Result<Done> started = start_verified_installer(path, key, launcher);
  if (GetParam().expected == InstallerCheck::ok) {
    EXPECT_TRUE(started.ok());
    EXPECT_EQ(launcher.started, std::vector<fs::path>{path});
  } else {
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().message, installer_check_message(GetParam().expected)) << "the user is told why";
    EXPECT_FALSE(started.error().message.empty());
    EXPECT_TRUE(launcher.started.empty()) << "never started";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Online, InstallerSignature,
    ::testing::Values(SignatureCase{"signed_by_the_vendor", Tamper::none, InstallerCheck::ok},
                      SignatureCase{"one_byte_changed", Tamper::flipped_byte, InstallerCheck::bad_signature},
                      SignatureCase{"one_byte_added", Tamper::appended_byte, InstallerCheck::bad_signature},
                      SignatureCase{"no_signature_file", Tamper::no_signature, InstallerCheck::unsigned_file},
                      SignatureCase{"empty_signature_file", Tamper::empty_signature, InstallerCheck::unsigned_file},
                      SignatureCase{"signature_one_byte_short", Tamper::short_signature, InstallerCheck::bad_signature},
                      SignatureCase{"signature_of_another_file", Tamper::other_file_signature,
                                    InstallerCheck::bad_signature},
                      SignatureCase{"signed_with_another_key", Tamper::other_key, InstallerCheck::bad_signature},
                      SignatureCase{"no_public_key_configured", Tamper::no_key, InstallerCheck::no_key},
                      SignatureCase{"public_key_not_hex", Tamper::bad_key_text, InstallerCheck::no_key},
                      SignatureCase{"empty_installer", Tamper::empty_installer, InstallerCheck::empty},
                      SignatureCase{"missing_installer", Tamper::missing_installer, InstallerCheck::missing}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TempFolder, LauncherFailureIsReported) {
  const KeyPair keys = make_keys();
  const fs::path path = dir_ / "V364-setup.exe";
  write_bytes(path, "installer");
  write_bytes(signature_path(path), keys.sign("installer"));
  RecordingLauncher launcher;
  launcher.result = false;
  const Result<Done> started = start_verified_installer(path, keys.public_hex(), launcher);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().message, kStartFailedText);
}

TEST(SodiumLibrary, OpensOnFirstUseAndVerifies) {
  ASSERT_EQ(sodium_load_error(), "");
  const SodiumFunctions* lib = sodium();
  ASSERT_NE(lib, nullptr);
  ASSERT_NE(lib->hex2bin, nullptr);
  ASSERT_NE(lib->sign_verify_detached, nullptr);
  const KeyPair keys = make_keys();
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  size_t len = 0;
  const std::string hex = keys.public_hex();
  ASSERT_EQ(lib->hex2bin(pk.data(), pk.size(), hex.data(), hex.size(), nullptr, &len, nullptr), 0);
  EXPECT_EQ(pk, keys.pk);
  const std::string sig = keys.sign("installer");
  EXPECT_EQ(lib->sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                      reinterpret_cast<const unsigned char*>("installer"), 9, pk.data()),
            0);
}

TEST(SodiumLibrary, WithoutItNoInstallerPassesTheCheck) {
  const KeyPair keys = make_keys();
  const std::string key = keys.public_hex();
  const std::string installer = testing::make_content(1000, 3);
  EXPECT_EQ(verify_signature(installer, keys.sign(installer), key), InstallerCheck::ok) << "the control";
  EXPECT_EQ(verify_signature(installer, keys.sign(installer), key, nullptr), InstallerCheck::bad_signature);
  EXPECT_EQ(verify_signature(installer, keys.sign(installer), std::string(64, 'z'), nullptr),
            InstallerCheck::bad_signature);
  // What needs no library is still told as it is.
  EXPECT_EQ(verify_signature(installer, "", key, nullptr), InstallerCheck::unsigned_file);
  EXPECT_EQ(verify_signature("", keys.sign(""), key, nullptr), InstallerCheck::empty);
  EXPECT_EQ(verify_signature(installer, keys.sign(installer), "", nullptr), InstallerCheck::no_key);
}

// ---- fetching the new installer ----------------------------------------------

TEST_F(TempFolder, FetchedInstallerAndSignatureVerifyAndReplaceOldFiles) {
  const KeyPair keys = make_keys();
  const std::string vkr = testing::make_content(300000, 8);
  const std::string qmt = testing::make_content(200000, 9);
  LoopbackHttpServer server([&](const TestRequest& rq) {
    if (rq.path == "/qmtsoft/vkrxhsetup.jpg") return TestResponse{200, "OK", {}, vkr};
    if (rq.path == "/qmtsoft/vkrxhsetup.jpg.sig") return TestResponse{200, "OK", {}, keys.sign(vkr)};
    if (rq.path == "/qmtsoft/qmtxhsetup.jpg") return TestResponse{200, "OK", {}, qmt};
    return TestResponse{404, "Not Found", {}, "not here"};  // qmtxhsetup.jpg is published unsigned
  });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  std::atomic<bool> stop{false};
  std::vector<int> pauses;
  auto pause = [&](int ms) { pauses.push_back(ms); };
  write_bytes(dir_ / "V364-setup.exe", "old installer");
  write_bytes(dir_ / "V364-setup.exe.sig", "old signature");

  const auto path = fetch_update_installer(host, "明策通", "V3.64", dir_, default_fetcher(), pause, stop);
  ASSERT_TRUE(path.ok()) << path.error().message;
  EXPECT_EQ(*path, dir_ / "V364-setup.exe");
  EXPECT_TRUE(read_bytes(*path) == vkr);
  EXPECT_TRUE(pauses.empty()) << "明策通 has no pause";
  EXPECT_EQ(verify_installer(*path, keys.public_hex()), InstallerCheck::ok);

  // A 404 for the signature is no signature: the installer is unsigned, not tampered.
  const auto unsigned_path = fetch_update_installer(host, "云算子", "V3.65", dir_, default_fetcher(), pause, stop);
  ASSERT_TRUE(unsigned_path.ok());
  EXPECT_EQ(pauses, std::vector<int>{2000});
  EXPECT_TRUE(read_bytes(*unsigned_path) == qmt);
  EXPECT_EQ(verify_installer(*unsigned_path, keys.public_hex()), InstallerCheck::unsigned_file);

  const auto other = fetch_update_installer(host, "其他", "V3.66", dir_, default_fetcher(), pause, stop);
  EXPECT_EQ(other.error().code, ErrorCode::not_found);
  EXPECT_FALSE(fs::exists(dir_ / "V366-setup.exe")) << "nothing is fetched for an edition without an installer";
  EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(TempFolder, UnreachableServerLeavesAnEmptyInstallerThatIsNeverStarted) {
  uint16_t port;
  {
    LoopbackHttpServer gone([](const TestRequest&) { return TestResponse{}; });
    port = gone.port();
  }
  const KeyPair keys = make_keys();
  write_bytes(dir_ / "V364-setup.exe.sig", keys.sign(""));  // a signature left from before
  std::atomic<bool> stop{false};
  const auto path = fetch_update_installer("127.0.0.1:" + std::to_string(port), "明策通", "V3.64", dir_,
                                           default_fetcher(), nullptr, stop);
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(fs::file_size(*path), 0u);
  EXPECT_FALSE(fs::exists(signature_path(*path))) << "an old signature never stands for new bytes";
  RecordingLauncher launcher;
  EXPECT_EQ(start_verified_installer(*path, keys.public_hex(), launcher).error().message,
            installer_check_message(InstallerCheck::empty));
  EXPECT_TRUE(launcher.started.empty());
}

}  // namespace
}  // namespace numsieve::online
