// Where the settings files are on Windows: the vendor's beside the program,
// the machine's in %ProgramData%, the user's in %APPDATA%.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/app_paths.h"
#include "common/utf8_path.h"
#include "online/settings.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;

TEST(SettingsLayers, TheMachinesFilesThenTheUsers) {
  const SettingsEnvironment env = settings_environment();
  const std::vector<fs::path> layers = settings_layers(env);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0], executable_folder() / "numsieve.conf") << "the installer's file";
  EXPECT_EQ(layers[1].filename(), "numsieve.conf");
  EXPECT_EQ(layers[1].parent_path().filename(), "numsieve");
  EXPECT_EQ(layers[2], default_settings_path());
}

TEST(SettingsPath, IsInTheRoamingApplicationData) {
  EXPECT_EQ(default_settings_path(),
            path_from_utf8(user_environment().roaming_app_data) / "numsieve" / "numsieve.conf");
}

}  // namespace
}  // namespace numsieve::online
