// The update chain against the vendor stand-in that publishes the Windows
// installer (tests/windows/update_chain_test.sh starts it and names its
// client settings in NUMSIEVE_UPDATE_CHAIN_SETTINGS; without them the case
// is skipped): the signed manifest is fetched and accepted, the installer
// downloaded and checked against it, written into a folder of its own, and
// started through the desktop's opener (Windows: the shell's "open" verb).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/environment.h"
#include "common/file_bytes.h"
#include "common/testing/test_platform.h"
#include "common/utf8_path.h"
#include "online/daily_date.h"
#include "online/fetch.h"
#include "online/settings.h"
#include "online/update.h"

namespace numsieve::online {
namespace {

TEST(UpdateChain, DownloadsVerifiesAndStartsTheInstaller) {
  const std::optional<std::string> settings_file =
      environment_value("NUMSIEVE_UPDATE_CHAIN_SETTINGS");
  const std::optional<std::string> published = environment_value("NUMSIEVE_UPDATE_CHAIN_INSTALLER");
  if (!settings_file || !published) GTEST_SKIP() << "no stand-in publishing an installer";
  Settings settings;
  ASSERT_TRUE(settings.load_existing(path_from_utf8(*settings_file)).ok());
  const std::filesystem::path folder = test_platform::make_scratch_folder("numsieve-chain-");
  UpdateSource source;
  source.vendor_host = settings.get(SettingKey::vendor_host);
  source.edition_word = "明策通";
  source.public_key_hex = settings.get(SettingKey::update_public_key);
  source.running_version = "V3.63";
  source.download_folder = folder;
  source.data_folder = folder;
  source.today = local_today();
  ASSERT_EQ(installer_kind_here(), InstallerKind::windows_setup) << "the update is offered";
  source.kind = *installer_kind_here();
  const std::atomic<bool> stop{false};
  const auto installer = fetch_update_installer(source, default_fetcher(), nullptr, stop);
  ASSERT_TRUE(installer.ok()) << installer.error().message;
  EXPECT_EQ(installer->path.filename(), "V364-setup.exe");
  EXPECT_TRUE(test_platform::only_this_user_may_write(installer->path.parent_path()));
  const auto got = read_file_bytes(installer->path);
  const auto sent = read_file_bytes(path_from_utf8(*published));
  ASSERT_TRUE(got.ok() && sent.ok());
  EXPECT_TRUE(*got == *sent) << "the installer arrived as published";
  DesktopInstallerLauncher launcher;
  const auto started = start_verified_installer(*installer, launcher);
  ASSERT_TRUE(started.ok()) << started.error().message;
  EXPECT_EQ(*started, InstallerStart::running) << "a setup program runs on its own";
  std::printf("started %s\n", installer->path.string().c_str());
}

}  // namespace
}  // namespace numsieve::online
