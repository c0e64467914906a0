// Where the settings files are on Linux: the XDG configuration folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/test_platform.h"
#include "online/settings.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;

// Checks the order in which settings files are layered, and where the user's own file lies. Each
// row pairs a colon-separated folder list with the layers it must yield; the list goes through
// settings_layers with "user" as the user's file, and whole vectors are compared, so order and
// number both count. Folders come out in reverse, because a later layer overrides an earlier one,
// and the user's file closes the list.
struct LayersCase {
  const char* name;
  const char* xdg_config_dirs;
  std::vector<const char*> files;  // first to last; the user's file is "user"
};
void PrintTo(const LayersCase& c, std::ostream* os) { *os << c.name; }
class SettingsLayers : public ::testing::TestWithParam<LayersCase> {};
TEST_P(SettingsLayers, SystemFilesFirstThenTheUsers) {
  std::vector<fs::path> expected;
  for (const char* f : GetParam().files) expected.emplace_back(f);
  EXPECT_EQ(settings_layers({GetParam().xdg_config_dirs, "user", {}}), expected);
}
// /etc/xdg leads only when the list does not name it; "/opt/a:/etc/xdg/:/opt/b" leaves it in the
// middle. For a repeated folder the first mention counts: "/opt/a:/opt/b:/opt/a/" reduces to a, b
// and reverses to b, a.
INSTANTIATE_TEST_SUITE_P(
    Online, SettingsLayers,
    ::testing::Values(
        LayersCase{"unset_is_etc_xdg", "", {"/etc/xdg/numsieve/numsieve.conf", "user"}},
        LayersCase{"first_named_wins_so_comes_last",
                   "/opt/a:/opt/b",
                   {"/etc/xdg/numsieve/numsieve.conf", "/opt/b/numsieve/numsieve.conf",
                    "/opt/a/numsieve/numsieve.conf", "user"}},
        LayersCase{"etc_xdg_named_keeps_its_place",
                   "/opt/a:/etc/xdg/:/opt/b",
                   {"/opt/b/numsieve/numsieve.conf", "/etc/xdg/numsieve/numsieve.conf",
                    "/opt/a/numsieve/numsieve.conf", "user"}},
        LayersCase{"relative_and_empty_entries_ignored",
                   "rel/dir::/opt/a",
                   {"/etc/xdg/numsieve/numsieve.conf", "/opt/a/numsieve/numsieve.conf", "user"}},
        LayersCase{"a_folder_named_twice_is_read_once",
                   "/opt/a:/opt/b:/opt/a/",
                   {"/etc/xdg/numsieve/numsieve.conf", "/opt/b/numsieve/numsieve.conf",
                    "/opt/a/numsieve/numsieve.conf", "user"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsPath, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may go stale once the environment is changed.
  const std::string saved = old ? old : "";
  numsieve::test_platform::set_environment("XDG_CONFIG_HOME", "/tmp/xdg-test");
  EXPECT_EQ(default_settings_path(), fs::path("/tmp/xdg-test/numsieve/numsieve.conf"));
  // nullopt keeps a variable that was unset distinct from one that was set but empty.
  numsieve::test_platform::set_environment("XDG_CONFIG_HOME",
                                           old ? std::optional<std::string>(saved) : std::nullopt);
}

}  // namespace
}  // namespace numsieve::online
