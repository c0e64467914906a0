// The update check's core: versions, the draw, editions, the signed manifest,
// fetching the new installer against it, and starting what was verified.
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "common/storage_problem.h"
#include "common/testing/test_platform.h"
#include "loopback_http_server.h"
#include "online/resume_record.h"
#include "online/sodium_library.h"
#include "online/update.h"
#include "online/update_manifest.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

// A file that cannot be opened reads as an empty string, with no failure reported. The update
// tests use this: comparing the seen-versions file before and after also works when it does not
// exist at either time.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement, and a read on the next line sees the new bytes.
void write_bytes(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary) << data;
}

struct VersionCase {
  const char* latest;
  const char* current;
  bool available;
};
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << '"' << c.latest << "\" vs \"" << c.current << '"';
}

class UpdateAvailable : public ::testing::TestWithParam<VersionCase> {};

// The first differing byte decides. \"V3.7\" beats \"V3.63\" because '7' is above '6' in the third
// place after the V, although 63 is the larger number. Where one text begins the other, the longer
// is newer: \"V3.63a\" is an update to \"V3.63\", and \"V3.6\" is not.
TEST_P(UpdateAvailable, ComparesByteByByte) {
  EXPECT_EQ(update_available(GetParam().latest, GetParam().current), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(
    Online, UpdateAvailable,
    ::testing::Values(VersionCase{"V3.63", "V3.63", false}, VersionCase{"V3.7", "V3.63", true},
                      VersionCase{"", "V3.63", false}, VersionCase{"V3.64", "V3.63", true},
                      VersionCase{"V3.62", "V3.63", false}, VersionCase{"V3.63a", "V3.63", true},
                      VersionCase{"V3.6", "V3.63", false},
                      VersionCase{"V\xE6\x96\xB0", "V3.63", false},  // not a version: no update
                      VersionCase{"v3.0", "V3.63", true}));          // bytes count unsigned

TEST(UpgradeRules, DrawEditionsAndNames) {
  int hits = 0;
  // Both ends of the range are drawn, so the sum counts the hits over every possible draw. Exactly
  // one is allowed, and 8 is checked by itself below.
  for (int draw = kUpgradeDrawLow; draw <= kUpgradeDrawHigh; ++draw)
    hits += upgrade_draw_hits(draw) ? 1 : 0;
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
}

struct TagCase {
  const char* name;
  const char* latest;
  const char* tag;  // "" when it is not a version
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }
class VersionTag : public ::testing::TestWithParam<TagCase> {};
TEST_P(VersionTag, OnlyVersionCharactersReachAFileName) {
  EXPECT_EQ(version_tag(GetParam().latest), GetParam().tag);
  // The installer's name follows from the tag: \"V3.64\" gives \"V364\" and so \"V364-setup.exe\".
  // An empty tag has to give an empty name, not a bare \"-setup.exe\".
  EXPECT_EQ(update_installer_name(GetParam().latest),
            *GetParam().tag ? GetParam().tag + std::string("-setup.exe") : "");
  // Two conditions must hold for an update: the text is a version, and it sorts after the running
  // one. \"games/autostart\" sorts after \"V3.63\" but has no tag, so it is no update. \"V3.6.4\"
  // has a tag but is no update either, since its second '.' sorts before the '3' of \"V3.63\".
  EXPECT_EQ(update_available(GetParam().latest, "V3.63"),
            *GetParam().tag != 0 && std::string(GetParam().latest) > "V3.63");
}
INSTANTIATE_TEST_SUITE_P(
    Online, VersionTag,
    ::testing::Values(TagCase{"plain", "V3.64", "V364"}, TagCase{"dots_only_go", "V3.6.4", "V364"},
                      TagCase{"lower_case", "v4.0", "v40"},
                      TagCase{"path_in_the_tag", "games/autostart", ""},
                      TagCase{"dot_dot_path", "../../x1", ""}, TagCase{"blank", "V3 64", ""},
                      TagCase{"no_digit", "Vnext", ""}, TagCase{"chinese", "V3.64版", ""},
                      TagCase{"empty", "", ""}, TagCase{"newline", "V3.64\n", ""},
                      TagCase{"too_long", "V1234567890123456789012345678901234", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- signatures -------------------------------------------------------------

struct KeyPair {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
  std::string public_hex() const {
    // Two digits for each key byte and one place for the closing NUL that sodium_bin2hex writes.
    // For the 32-byte Ed25519 key that is 65 characters, of which the returned string holds 64.
    std::array<char, 2 * crypto_sign_PUBLICKEYBYTES + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), pk.data(), pk.size());
    return hex.data();
  }
  std::string sign(const std::string& data) const {
    // The signature is raw bytes and may contain NULs, so it is kept in a string of the exact size
    // and must not pass through a C string. An Ed25519 signature has a fixed length of 64 bytes,
    // which is why the length output can be null.
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                         sk.data());
    return sig;
  }
};

KeyPair make_keys() {
  // sodium_init gives 0 the first time, 1 when the library is already set up and -1 on failure, so
  // repeated calls pass. The check is an EXPECT because an ASSERT cannot be used in a function
  // that returns a value.
  EXPECT_GE(sodium_init(), 0);
  KeyPair k;
  crypto_sign_keypair(k.pk.data(), k.sk.data());
  return k;
}

// Records what it was handed; fails as a launcher whose start failed when
// `result` is false.
class RecordingLauncher : public InstallerLauncher {
 public:
  Result<InstallerStart> start(const fs::path& installer) override {
    // Recorded before the result is chosen, so `started` lists attempts, including those that then
    // fail. An empty list therefore proves that the launcher was not reached at all.
    started.push_back(installer);
    if (result) return InstallerStart::running;
    UpdateProblem p;
    p.fault = UpdateFault::start_failed;
    p.path = installer.string();
    p.kind = installer_kind_of(installer);
    return update_error(std::move(p));
  }
  std::vector<fs::path> started;
  bool result = true;
};

// Gives each test a scratch folder of its own and deletes it with everything in it afterwards. The
// update tests use this one folder both for downloads and for the data kept between runs, so two
// attempts within one test share partial files and seen versions, while two tests share nothing.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-up-"); }
  void TearDown() override { fs::remove_all(dir_); }
  // Private update folders made in dir_.
  std::vector<fs::path> update_folders() const {
    std::vector<fs::path> found;
    // Looks at direct children only. Searching backwards from position 0 can match nowhere but at
    // the start of the name, so this is a prefix test.
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("numsieve-update-", 0) == 0) found.push_back(e.path());
    return found;
  }
  fs::path dir_;
};

// A fixed day keeps the expiry checks independent of the clock. The manifests below run until
// 2026-02-28, and the expired row uses 2026-01-20, one day before this.
constexpr Date kToday{2026, 1, 21};

// Builds a manifest that fits `installer` and the first edition, so that a test can spoil one
// thing and know which check must answer. Length and digest are taken from the bytes passed in;
// changing the served bytes afterwards makes them disagree with the manifest.
UpdateManifest manifest_for(const std::string& installer, const std::string& version = "V3.64") {
  UpdateManifest m;
  m.edition = "明策通";
  m.version = version;
  m.file = "vkrxhsetup.jpg";
  m.length = static_cast<int64_t>(installer.size());
  m.sha256_hex = sha256_hex(installer, sodium());
  m.expires = Date{2026, 2, 28};
  return m;
}

// ---- the program's update against a hostile server --------------------------

// What the server publishes (all signed with the vendor's key unless said).
enum class Serve {
  honest,
  installer_byte_changed,  // the manifest is right, the installer is not
  installer_longer,        // more bytes than announced
  installer_shorter,
  same_version_as_running,  // a signed manifest of V3.63
  older_than_seen,          // V3.65 after V3.70 was seen
  same_as_seen,             // V3.64 again: a repeated download
  another_edition,          // the 云算子 installer's manifest
  another_file,
  expired,
  manifest_missing,
  signature_missing,
  signature_too_long,
  signed_by_another_key,
  manifest_edited_after_signing,
  signed_garbage,
  path_in_version,  // a signed manifest whose version is "games/autostart"
  installer_missing,
  no_key_configured,
};

struct UpdateRow {
  const char* name;
  Serve serve;
  const char* told;  // nullptr: accepted and started
};
void PrintTo(const UpdateRow& r, std::ostream* os) { *os << r.name; }

// TempFolder already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in Test a second time.
class HostileUpdateServer : public TempFolder, public ::testing::WithParamInterface<UpdateRow> {};

// Each row spoils one step of an otherwise good update, then runs the real fetch against a
// loopback server. The order of the preparation matters: fields of the manifest are changed first,
// then its text, then it is signed, and what is altered after that no longer fits the signature. A
// refused row must leave the folder without an installer and the seen versions as they were; an
// accepted row goes on to the launcher.
TEST_P(HostileUpdateServer, OnlyTheVerifiedBytesAreWrittenAndStarted) {
  const UpdateRow& row = GetParam();
  const KeyPair keys = make_keys();
  const KeyPair other = make_keys();
  const std::string installer = testing::make_content(300000, 8);
  std::string served = installer;
  UpdateManifest m = manifest_for(installer);
  switch (row.serve) {
    // Flipping one bit keeps the length at 300000, so the length check passes and the digest has
    // to catch it.
    case Serve::installer_byte_changed: served[1234] = static_cast<char>(served[1234] ^ 1); break;
    // 300001 bytes against 300000 announced fails as a download, whereas the 299999 of the next
    // row arrive and are refused for their length. The two rows therefore expect different
    // messages.
    case Serve::installer_longer: served += "x"; break;
    case Serve::installer_shorter: served.pop_back(); break;
    case Serve::same_version_as_running: m.version = "V3.63"; break;
    case Serve::older_than_seen: m.version = "V3.65"; break;
    case Serve::another_edition: m.edition = "云算子"; break;
    case Serve::another_file: m.file = "qmtxhsetup.jpg"; break;
    case Serve::expired: m.expires = Date{2026, 1, 20}; break;
    // The remaining rows leave the manifest's fields and the installer alone; they change the
    // text, the signature, the key, the seen versions or the server's answers further down.
    default: break;
  }
  std::string manifest_text = format_manifest(m);
  // Replaced before signing, so the signature is good and the text itself has to be refused. The
  // same holds for the path put in place of the version just below.
  if (row.serve == Serve::signed_garbage) manifest_text = "version=V9.99\n";
  if (row.serve == Serve::path_in_version) {
    manifest_text = format_manifest(m);
    // The path is put into the finished text, so the version field given to format_manifest stays
    // an ordinary one.
    manifest_text.replace(manifest_text.find("V3.64"), 5, "games/autostart");
  }
  // Signs the text as it stands here. The edit to \"V3.99\" below comes after, which leaves a
  // signature over the old text and must be told as a bad signature.
  std::string signature =
      (row.serve == Serve::signed_by_another_key ? other : keys).sign(manifest_text);
  if (row.serve == Serve::signature_too_long) signature += "x";
  if (row.serve == Serve::manifest_edited_after_signing)
    manifest_text.replace(manifest_text.find("V3.64"), 5, "V3.99");
  // The offered V3.65 is newer than the running V3.63, so that check lets it through. Only the
  // remembered V3.70 makes it a step back.
  if (row.serve == Serve::older_than_seen)
    write_bytes(dir_ / kSeenVersionsFileName, "明策通=V3.70\n");
  if (row.serve == Serve::same_as_seen) write_bytes(dir_ / kSeenVersionsFileName, "明策通=V3.64\n");
  const std::string before_seen = read_bytes(dir_ / kSeenVersionsFileName);

  // The handler refers to the local strings, which must stay unchanged while requests are
  // answered. The server is declared after them and so is destroyed before them.
  LoopbackHttpServer server([&](const TestRequest& rq) {
    // Paths are compared whole, because the installer's path is the beginning of the manifest's,
    // and that of the signature's. A missing file is answered with an HTML page under status 404,
    // so a body arrives that must not be taken for a manifest, a signature or an installer.
    const bool missing =
        (rq.path == "/qmtsoft/vkrxhsetup.jpg.manifest" && row.serve == Serve::manifest_missing) ||
        (rq.path == "/qmtsoft/vkrxhsetup.jpg.manifest.sig" &&
         row.serve == Serve::signature_missing) ||
        (rq.path == "/qmtsoft/vkrxhsetup.jpg" && row.serve == Serve::installer_missing);
    if (missing) return TestResponse{404, "Not Found", {}, "<html>系统找不到指定的文件。</html>"};
    if (rq.path == "/qmtsoft/vkrxhsetup.jpg.manifest")
      return TestResponse{200, "OK", {}, manifest_text};
    if (rq.path == "/qmtsoft/vkrxhsetup.jpg.manifest.sig")
      return TestResponse{200, "OK", {}, signature};
    if (rq.path == "/qmtsoft/vkrxhsetup.jpg") return TestResponse{200, "OK", {}, served};
    return TestResponse{404, "Not Found", {}, ""};
  });
  UpdateSource source;
  source.vendor_host = "127.0.0.1:" + std::to_string(server.port());
  source.edition_word = "明策通";
  source.public_key_hex = row.serve == Serve::no_key_configured ? "" : keys.public_hex();
  source.running_version = "V3.63";
  source.download_folder = dir_;
  source.data_folder = dir_;
  source.today = kToday;
  std::atomic<bool> stop{false};
  std::vector<int> pauses;
  const Result<VerifiedInstaller> got = fetch_update_installer(
      source, default_fetcher(), [&](int ms) { pauses.push_back(ms); }, stop);

  if (row.told) {
    ASSERT_FALSE(got.ok());
    // The window says why in Chinese; the English words are the log's.
    ASSERT_NE(got.error().problem_as<UpdateProblem>(), nullptr) << got.error().message;
    EXPECT_EQ(got.error().chinese(), row.told);
    EXPECT_EQ(got.error().message, english(*got.error().problem_as<UpdateProblem>()));
    EXPECT_TRUE(update_folders().empty()) << "nothing is written unless every check passed";
    // A refused manifest must not be remembered. If it were, an offer with a high version could
    // make later genuine ones look like a rollback.
    EXPECT_EQ(read_bytes(dir_ / kSeenVersionsFileName), before_seen);
    return;
  }
  ASSERT_TRUE(got.ok()) << got.error().message;
  // Has to stop the test on failure, since front() of an empty vector is undefined.
  ASSERT_EQ(update_folders().size(), 1u);
  const fs::path folder = update_folders().front();
  EXPECT_EQ(got->path, folder / "V364-setup.exe");
  EXPECT_TRUE(numsieve::test_platform::only_this_user_may_write(folder)) << "a private folder";
  EXPECT_TRUE(read_bytes(got->path) == installer);
  // The accepted version is remembered in the `edition=version` form. In the repeat row the file
  // already held this line, and the comparison of the whole file shows that it was not added a
  // second time.
  EXPECT_EQ(read_bytes(dir_ / kSeenVersionsFileName), "明策通=V3.64\n");
  RecordingLauncher launcher;
  ASSERT_TRUE(start_verified_installer(*got, launcher).ok());
  // Comparing the whole list shows that the launcher was called exactly once, and with the
  // verified file's path.
  EXPECT_EQ(launcher.started, std::vector<fs::path>{got->path});
}

// Takes the expected text from the program's own table of messages, so a row names the check that
// must refuse and does not copy its Chinese wording. A null text marks a row that must succeed.
#define TOLD(check) manifest_check_message(ManifestCheck::check)
const char* const kDownloadFailed = kDownloadFailedText;
INSTANTIATE_TEST_SUITE_P(
    Online, HostileUpdateServer,
    ::testing::Values(
        UpdateRow{"signed_newer_and_matching", Serve::honest, nullptr},
        UpdateRow{"same_version_as_seen_is_a_repeat", Serve::same_as_seen, nullptr},
        UpdateRow{"installer_one_byte_changed", Serve::installer_byte_changed, TOLD(wrong_digest)},
        UpdateRow{"installer_longer_than_announced", Serve::installer_longer, kDownloadFailed},
        UpdateRow{"installer_shorter_than_announced", Serve::installer_shorter, TOLD(wrong_length)},
        UpdateRow{"signed_old_version_as_new", Serve::same_version_as_running, TOLD(not_newer)},
        UpdateRow{"rollback_behind_a_version_seen", Serve::older_than_seen, TOLD(rollback)},
        UpdateRow{"another_editions_installer", Serve::another_edition, TOLD(wrong_edition)},
        UpdateRow{"another_file", Serve::another_file, TOLD(wrong_file)},
        UpdateRow{"expired_manifest", Serve::expired, TOLD(expired)},
        UpdateRow{"manifest_404", Serve::manifest_missing, TOLD(no_manifest)},
        UpdateRow{"signature_404_is_unsigned_not_tampered", Serve::signature_missing,
                  TOLD(unsigned_manifest)},
        // 65 bytes: told as a signature of the wrong length, not as none at all.
        UpdateRow{"signature_of_65_bytes_is_of_the_wrong_length", Serve::signature_too_long,
                  TOLD(signature_wrong_length)},
        UpdateRow{"signed_by_another_key", Serve::signed_by_another_key, TOLD(bad_signature)},
        UpdateRow{"manifest_edited_after_signing", Serve::manifest_edited_after_signing,
                  TOLD(bad_signature)},
        UpdateRow{"signed_text_that_is_no_manifest", Serve::signed_garbage, TOLD(malformed)},
        UpdateRow{"path_as_version", Serve::path_in_version, TOLD(malformed)},
        UpdateRow{"installer_404", Serve::installer_missing, kDownloadFailed},
        UpdateRow{"no_public_key", Serve::no_key_configured, TOLD(no_key)}),
    [](const auto& row) { return std::string(row.param.name); });
#undef TOLD

// Goes through the time between verification and start: the file grows, then disappears, then is
// whole again while the launcher fails. The same VerifiedInstaller is used throughout, so the
// digest recorded at verification is what each start is measured against.
TEST_F(TempFolder, InstallerChangedAfterTheCheckIsNotStarted) {
  const std::string installer = testing::make_content(1000, 5);
  const fs::path path = dir_ / "V364-setup.exe";
  write_bytes(path, installer);
  const VerifiedInstaller verified{path, sha256_hex(installer, sodium())};
  RecordingLauncher launcher;
  // Success, or an error of another kind, becomes `refused`. None of the checks below expects that
  // value, so neither case can pass by mistake.
  const auto fault = [](const Result<InstallerStart>& r) {
    const UpdateProblem* p = r.ok() ? nullptr : r.error().problem_as<UpdateProblem>();
    return p ? p->fault : UpdateFault::refused;
  };
  write_bytes(path, installer + "x");
  Result<InstallerStart> started = start_verified_installer(verified, launcher);
  EXPECT_EQ(fault(started), UpdateFault::installer_changed);
  EXPECT_EQ(started.error().chinese(), kInstallerChangedText);
  EXPECT_EQ(started.error().message, path.string() + " has changed since it was verified");
  fs::remove(path);
  started = start_verified_installer(verified, launcher);
  // A file that has gone is told in the same way as one whose bytes differ.
  EXPECT_EQ(fault(started), UpdateFault::installer_changed);
  EXPECT_EQ(started.error().chinese(), kInstallerChangedText);
  EXPECT_TRUE(launcher.started.empty());
  // The original 1000 bytes match the digest again, so this time the launcher is reached and its
  // own failure is what comes back.
  write_bytes(path, installer);
  launcher.result = false;
  started = start_verified_installer(verified, launcher);
  EXPECT_EQ(fault(started), UpdateFault::start_failed);
  // What failed, then where the verified installer is and how to run it.
  EXPECT_EQ(started.error().chinese(), std::string(kStartFailedText) +
                                           "新版安装程序已通过验证，保存在“" + path.string() +
                                           "”；可以在文件管理器中双击它，按提示安装。");
}

TEST_F(TempFolder, EditionWithoutInstallerFetchesNothing) {
  UpdateSource source;
  source.edition_word = "其他";
  source.download_folder = dir_;
  std::atomic<bool> stop{false};
  int fetches = 0;
  // The fetcher counts its calls and would succeed with an empty body. The count staying at 0
  // shows that the edition is looked up before anything is asked of the network.
  const auto got = fetch_update_installer(
      source,
      [&](const std::string&, int64_t, const std::atomic<bool>&) -> Result<std::string> {
        return ++fetches, std::string();
      },
      nullptr, stop);
  EXPECT_EQ(got.error().code, ErrorCode::not_found);
  EXPECT_EQ(got.error().message, "no installer for this edition");
  ASSERT_NE(got.error().problem_as<UpdateProblem>(), nullptr);
  EXPECT_EQ(got.error().problem_as<UpdateProblem>()->fault, UpdateFault::no_installer);
  EXPECT_EQ(fetches, 0);
}

TEST_F(TempFolder, PauseOfTheEditionAndSeenVersionsPerEdition) {
  // Before anything is remembered there is no file, and the answer is an empty string, not an
  // error.
  EXPECT_EQ(highest_seen_version(dir_, "明策通"), "");
  ASSERT_TRUE(remember_seen_version(dir_, "明策通", "V3.64"));
  ASSERT_TRUE(remember_seen_version(dir_, "云算子", "V3.70"));
  ASSERT_TRUE(remember_seen_version(dir_, "明策通", "V3.60"));  // lower: kept as it was
  EXPECT_EQ(highest_seen_version(dir_, "明策通"), "V3.64");
  EXPECT_EQ(highest_seen_version(dir_, "云算子"), "V3.70");
  // Overwrites the file, so the versions remembered above are gone. \"../x\" is not a version and
  // its line is passed over; the second line of the same edition still counts and gives \"V3.1\".
  write_bytes(dir_ / kSeenVersionsFileName,
              "明策通=../x\n明策通=V3.1\n");  // a damaged line is skipped
  EXPECT_EQ(highest_seen_version(dir_, "明策通"), "V3.1");
}

struct ManifestTextRow {
  const char* name;
  const char* text;
  bool valid;
};
void PrintTo(const ManifestTextRow& r, std::ostream* os) { *os << r.name; }
class ManifestText : public ::testing::TestWithParam<ManifestTextRow> {};
// A text that is accepted must come out of format_manifest byte for byte as it went in. This keeps
// the parser from tolerating a variant, such as other spacing, that the writer would not produce.
TEST_P(ManifestText, ReadsExactlyTheWrittenForm) {
  const auto m = parse_manifest(GetParam().text);
  EXPECT_EQ(m.has_value(), GetParam().valid);
  if (m) {
    EXPECT_EQ(format_manifest(*m), GetParam().text);
  }
}
// 64 lower-case hex digits, the length of a SHA-256. It is a macro because it has to join the
// string literals on either side of it.
#define SHA "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
// The first row is the accepted form: seven lines in a fixed order, each ended by a newline. Every
// other row departs from it in one point, so a wrong result names the rule that slipped. The
// length 2147483648 is 2^31, one more than a signed 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Online, ManifestText,
    ::testing::Values(
        ManifestTextRow{
            "whole",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-28\n",
            true},
        ManifestTextRow{
            "no_last_newline",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-28",
            false},
        ManifestTextRow{
            "extra_line",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-28\nx=y\n",
            false},
        ManifestTextRow{
            "other_format_version",
            "numsieve-manifest "
            "2\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-28\n",
            false},
        ManifestTextRow{
            "file_with_path",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=../vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-28\n",
            false},
        ManifestTextRow{
            "zero_length",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=0\nsha256=" SHA
            "\nexpires=2026-02-28\n",
            false},
        ManifestTextRow{
            "length_past_2_gib",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=2147483648\nsha256=" SHA
            "\nexpires=2026-02-28\n",
            false},
        ManifestTextRow{"upper_case_digest",
                        "numsieve-manifest "
                        "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=5\nsha256="
                        "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef\nexpires="
                        "2026-02-28\n",
                        false},
        ManifestTextRow{
            "impossible_date",
            "numsieve-manifest "
            "1\nedition=明策通\nversion=V3.64\nfile=vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-30\n",
            false},
        ManifestTextRow{
            "lines_swapped",
            "numsieve-manifest "
            "1\nversion=V3.64\nedition=明策通\nfile=vkrxhsetup.jpg\nlength=5\nsha256=" SHA
            "\nexpires=2026-02-28\n",
            false}),
    [](const auto& row) { return std::string(row.param.name); });
#undef SHA

// Checks the function table that sodium() hands out against the library as the test calls it
// directly. Keys and signature come from the direct calls, and the table's functions have to read
// and accept them. The pointers are asserted first because the lines below call through them.
TEST(SodiumLibrary, OpensOnFirstUseAndVerifies) {
  ASSERT_EQ(sodium_load_error(), "");
  const SodiumFunctions* lib = sodium();
  ASSERT_NE(lib, nullptr);
  ASSERT_NE(lib->hex2bin, nullptr);
  ASSERT_NE(lib->sign_verify_detached, nullptr);
  ASSERT_NE(lib->hash_sha256, nullptr);
  const KeyPair keys = make_keys();
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  size_t len = 0;
  const std::string hex = keys.public_hex();
  // With no characters to ignore and no end pointer, the call gives 0 only when the entire text
  // was read as hex. The 64 digits fill the 32 bytes of `pk`.
  ASSERT_EQ(lib->hex2bin(pk.data(), pk.size(), hex.data(), hex.size(), nullptr, &len, nullptr), 0);
  EXPECT_EQ(pk, keys.pk);
  const std::string sig = keys.sign("installer");
  // 9 is the length of \"installer\" without its closing NUL, the same bytes that sign() was
  // given. A result of 0 means the signature is good.
  EXPECT_EQ(
      lib->sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                reinterpret_cast<const unsigned char*>("installer"), 9, pk.data()),
      0);
  // The published test vector of SHA-256("abc").
  EXPECT_EQ(sha256_hex("abc", lib),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A null function table stands for a library that could not be opened. A check that cannot be
// carried out must count as failed: a good signature is then told as bad and a matching installer
// as having the wrong digest. Each is first checked with the library present, which shows that the
// inputs themselves are in order.
TEST(SodiumLibrary, WithoutItNothingPassesTheCheck) {
  const KeyPair keys = make_keys();
  const std::string installer = testing::make_content(1000, 3);
  const UpdateManifest m = manifest_for(installer);
  const std::string text = format_manifest(m);
  ManifestExpectation expected{"明策通", "vkrxhsetup.jpg", "V3.63", "", kToday};
  EXPECT_EQ(check_manifest(text, keys.sign(text), keys.public_hex(), expected), ManifestCheck::ok)
      << "the control";
  EXPECT_EQ(check_manifest_using(nullptr, text, keys.sign(text), keys.public_hex(), expected),
            ManifestCheck::bad_signature);
  EXPECT_EQ(check_installer_bytes(installer, m), ManifestCheck::ok) << "the control";
  EXPECT_EQ(check_installer_bytes(installer, m, nullptr), ManifestCheck::wrong_digest);
  // What needs no library is still told as it is.
  EXPECT_EQ(check_manifest_using(nullptr, text, "", keys.public_hex(), expected),
            ManifestCheck::unsigned_manifest);
  EXPECT_EQ(check_manifest_using(nullptr, "", "", keys.public_hex(), expected),
            ManifestCheck::no_manifest);
  EXPECT_EQ(check_manifest_using(nullptr, text, keys.sign(text), "", expected),
            ManifestCheck::no_key);
}

}  // namespace
}  // namespace numsieve::online

namespace numsieve::online {
namespace {

// ---- the program's update over a slow, a stalled and a hostile road ---------

class ResumedUpdate : public TempFolder {
 protected:
  // The vendor's manifest and signature of `installer`; the installer's own
  // answers are `answer`'s.
  void serve(std::function<TestResponse(const TestRequest&)> answer) {
    // The manifest describes the full `installer_`, whatever `answer` then sends, so a transfer
    // that is cut or joined wrongly fails the length or digest check. Must run before attempt(),
    // which needs the server's port.
    manifest_ = format_manifest(manifest_for(installer_));
    signature_ = keys_.sign(manifest_);
    // `answer` is captured by copy, as the parameter ends with this call while the server goes on.
    // Any path other than the manifest's and the signature's is passed to it.
    server_ = std::make_unique<LoopbackHttpServer>([this, answer](const TestRequest& rq) {
      if (rq.path == "/qmtsoft/vkrxhsetup.jpg.manifest")
        return TestResponse{200, "OK", {}, manifest_};
      if (rq.path == "/qmtsoft/vkrxhsetup.jpg.manifest.sig")
        return TestResponse{200, "OK", {}, signature_};
      return answer(rq);
    });
  }
  // Runs one whole update: the manifest and signature through the default fetcher, the installer
  // through the resumable one. Each call makes a new source but uses the same folder, so a second
  // call finds the partial file and record that the first one left.
  Result<VerifiedInstaller> attempt(long stall_seconds) {
    UpdateSource source;
    source.vendor_host = "127.0.0.1:" + std::to_string(server_->port());
    source.edition_word = "明策通";
    source.public_key_hex = keys_.public_hex();
    source.running_version = "V3.63";
    source.download_folder = dir_;
    source.data_folder = dir_;
    source.today = kToday;
    // Outlives no local by reference: the limit is copied in, and `stop` is the one passed to each
    // call, so its address is good for as long as the fetch runs.
    source.installer_fetcher = [stall_seconds](const std::string& url, const fs::path& partial,
                                               int64_t length, const std::atomic<bool>& stop) {
      ResumableFetchOptions options;
      options.stall_seconds = stall_seconds;
      options.stop = &stop;
      return fetch_resumable(url, partial, length, options);
    };
    std::atomic<bool> stop{false};
    return fetch_update_installer(source, default_fetcher(), nullptr, stop);
  }
  std::vector<TestRequest> installer_requests() const {
    std::vector<TestRequest> out;
    for (const auto& r : server_->requests())
      if (r.path == "/qmtsoft/vkrxhsetup.jpg") out.push_back(r);
    return out;
  }
  // The path is made from the folder and the remote file name, with no version in it. Partials of
  // two versions therefore meet at the same place, and the resume record has to tell them apart.
  fs::path partial() const { return partial_installer_path(dir_, "vkrxhsetup.jpg"); }

  KeyPair keys_ = make_keys();
  std::string installer_ = testing::make_content(100000, 51);
  std::string manifest_, signature_;
  // Declared last and so destroyed first, while the strings its handler reads still exist.
  std::unique_ptr<LoopbackHttpServer> server_;
};

// No total limit: a server that sends slowly but steadily for longer than
// the stall limit gets the installer through.
TEST_F(ResumedUpdate, ASlowButSteadyServerIsWaitedFor) {
  serve([this](const TestRequest&) {
    TestResponse r{200, "OK", {}, installer_};
    // 100000 bytes go out in five pieces with four gaps. Each gap of 300 ms is well below the
    // limit of one second, so only a limit on the total time could end this transfer.
    r.trickle_bytes = 20000;
    r.trickle_ms = 300;  // 1.2 s in all, longer than the stall limit of 1 s
    return r;
  });
  const Result<VerifiedInstaller> got = attempt(1);
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_TRUE(read_bytes(got->path) == installer_);
  EXPECT_FALSE(fs::exists(partial())) << "the partial goes once its bytes are verified";
}

// A stall ends the attempt and keeps what arrived; the next one asks for
// the rest only (Range and If-Range), and the whole is verified.
TEST_F(ResumedUpdate, AStalledTransferKeepsItsBytesAndTheNextAttemptGoesOn) {
  // Switched by the test between the attempts while the server's handler reads it, hence atomic.
  std::atomic<bool> stalls{true};
  serve([this, &stalls](const TestRequest& rq) {
    const std::string if_range = rq.header("If-Range");
    TestRequest asked = rq;
    // Acts as a server does with If-Range: when the tag is not the current one, the Range is
    // dropped with the other headers and the whole file is sent.
    if (!if_range.empty() && if_range != "\"i1\"") asked.headers.clear();
    TestResponse r = testing::serve_file_range(installer_, asked);
    r.headers.emplace_back("ETag", "\"i1\"");
    if (stalls) r.stall_after = 40000;
    return r;
  });
  const Result<VerifiedInstaller> first = attempt(1);
  ASSERT_FALSE(first.ok());
  const UpdateProblem* p = first.error().problem_as<UpdateProblem>();
  ASSERT_NE(p, nullptr) << first.error().message;
  EXPECT_EQ(p->fault, UpdateFault::download_failed);
  // The outer problem says that the download failed, and the inner one why. Both are checked,
  // since the user's text comes from the outer one and would look the same for a cause other than
  // the stall.
  ASSERT_NE(p->inner.problem_as<TransferProblem>(), nullptr) << p->inner.message;
  EXPECT_EQ(p->inner.problem_as<TransferProblem>()->fault, TransferFault::timed_out);
  EXPECT_EQ(first.error().chinese(), kDownloadFailedText);
  EXPECT_TRUE(read_bytes(partial()) == installer_.substr(0, 40000)) << "what arrived is kept";
  // The record keeps the server's tag and the full length of 100000, not the 40000 that arrived.
  // The next attempt needs the tag to ask whether the file is still the same.
  EXPECT_EQ(read_resume_record(partial()), (ResumeRecord{"\"i1\"", 100000}));
  EXPECT_TRUE(update_folders().empty()) << "nothing unverified is written where it is started";

  stalls = false;
  const Result<VerifiedInstaller> second = attempt(1);
  ASSERT_TRUE(second.ok()) << second.error().message;
  EXPECT_TRUE(read_bytes(second->path) == installer_);
  const auto asked = installer_requests();
  // The manifest and signature are fetched again by the second attempt, but installer_requests()
  // leaves them out, so two means one request for each attempt.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].header("Range"), "");
  // Offsets count from 0, so with bytes 0 to 39999 on disk the first one wanted is 40000, and
  // 60000 remain.
  EXPECT_EQ(asked[1].header("Range"), "bytes=40000-");
  EXPECT_EQ(asked[1].header("If-Range"), "\"i1\"");
  EXPECT_FALSE(fs::exists(partial()));
  EXPECT_FALSE(read_resume_record(partial()));
}

// A partial of another version (its record names another file) is not
// joined to this one: the server's whole answer replaces it.
TEST_F(ResumedUpdate, APartialOfAnotherVersionIsBegunAgain) {
  write_bytes(partial(), testing::make_content(40000, 99));
  // The recorded length equals that of the new installer, so it cannot give the difference away.
  // The tag alone does: \"old\" does not match the server's \"i2\".
  ASSERT_TRUE(write_resume_record(partial(), {"\"old\"", 100000}).ok());
  serve([this](const TestRequest& rq) {
    TestRequest asked = rq;
    if (rq.header("If-Range") != "\"i2\"") asked.headers.clear();  // changed: the whole file
    TestResponse r = testing::serve_file_range(installer_, asked);
    r.headers.emplace_back("ETag", "\"i2\"");
    return r;
  });
  const Result<VerifiedInstaller> got = attempt(30);
  ASSERT_TRUE(got.ok()) << got.error().message;
  // If the 40000 old bytes had been kept in front, the digest would not match and the attempt
  // would have failed.
  EXPECT_TRUE(read_bytes(got->path) == installer_);
  // The client still offers the old tag and leaves the decision to the server, which answers with
  // the whole file.
  EXPECT_EQ(installer_requests().at(0).header("If-Range"), "\"old\"");
}

// A link at the partial's name is not written through.
TEST_F(ResumedUpdate, ALinkAtThePartialsNameIsRefused) {
  const fs::path victim = dir_ / "victim";
  const std::string victims_bytes = testing::make_content(8000, 52);
  write_bytes(victim, victims_bytes);
  std::error_code ec;
  // The overload with an error code does not throw. On Windows, making a link can need a right
  // that the user lacks, and the test is then skipped.
  fs::create_symlink(victim, partial(), ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  // The server offers a good installer, so the link is the one thing that can make this attempt
  // fail.
  serve([this](const TestRequest&) { return TestResponse{200, "OK", {}, installer_}; });
  const Result<VerifiedInstaller> got = attempt(30);
  ASSERT_FALSE(got.ok());
  ASSERT_NE(got.error().problem_as<UpdateProblem>(), nullptr);
  const StorageProblem* why =
      got.error().problem_as<UpdateProblem>()->inner.problem_as<StorageProblem>();
  ASSERT_NE(why, nullptr);
  EXPECT_EQ(why->fault, StorageFault::symbolic_link);
  EXPECT_TRUE(read_bytes(victim) == victims_bytes);
  // The link is left in place as well: refusing it means neither following it nor replacing it.
  EXPECT_TRUE(fs::is_symlink(partial()));
  EXPECT_TRUE(installer_requests().empty()) << "nothing of the installer was asked for";
}

}  // namespace
}  // namespace numsieve::online
