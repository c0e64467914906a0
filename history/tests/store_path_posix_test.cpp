// Where the history store lives by default on Linux: the XDG data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/testing/test_platform.h"
#include "history/history_store.h"

namespace numsieve::history {
namespace {

// Checks which file default_store_path chooses from three environment variables. Each case sets or
// unsets all three, since a value left over from the surroundings could decide the result. The
// environment belongs to the whole process, so the path is taken first and compared only after the
// variables are reset.
struct PathCase {
  std::string name;
  const char* override_db;
  const char* xdg;
  const char* home;
  std::string expected;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
class StorePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePath, FollowsTheEnvironment) {
  const auto& c = GetParam();
  auto set = [](const char* name, const char* v) {
    test_platform::set_environment(name, v ? std::optional<std::string>(v) : std::nullopt);
  };
  // Copied into a string because the pointer from getenv may not survive the changes to HOME
  // below.
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  set("NUMSIEVE_HISTORY_DB", c.override_db);
  set("XDG_DATA_HOME", c.xdg);
  set("HOME", c.home);
  const std::string got = default_store_path().string();
  set("NUMSIEVE_HISTORY_DB", nullptr);
  set("XDG_DATA_HOME", nullptr);
  set("HOME", saved_home.c_str());
  EXPECT_EQ(got, c.expected);
}

// The override is used as it stands, then an absolute XDG_DATA_HOME, then .local/share under HOME;
// with none set, the path is empty.
INSTANTIATE_TEST_SUITE_P(
    Env, StorePath,
    ::testing::Values(PathCase{"Override", "/tmp/x.db", "/data", "/home/u", "/tmp/x.db"},
                      PathCase{"Xdg", nullptr, "/data", "/home/u", "/data/numsieve/history.db"},
                      PathCase{"RelativeXdgIgnored", nullptr, "rel", "/home/u",
                               "/home/u/.local/share/numsieve/history.db"},
                      PathCase{"Home", nullptr, nullptr, "/home/u",
                               "/home/u/.local/share/numsieve/history.db"},
                      PathCase{"Nothing", nullptr, nullptr, nullptr, ""}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
