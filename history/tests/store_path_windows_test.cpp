// Where the history store lives by default on Windows: the roaming
// application data folder, unless NUMSIEVE_HISTORY_DB names a file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/app_paths.h"
#include "common/testing/test_platform.h"
#include "common/utf8_path.h"
#include "history/history_store.h"

namespace numsieve::history {
namespace {

TEST(StorePath, IsInTheApplicationDataFolder) {
  test_platform::set_environment("NUMSIEVE_HISTORY_DB", std::nullopt);
  const auto path = default_store_path();
  EXPECT_TRUE(path.is_absolute()) << path.string();
  EXPECT_EQ(path, path_from_utf8(user_environment().roaming_app_data) / "numsieve" / "history.db");
}

TEST(StorePath, TheVariableNamesAnotherFile) {
  test_platform::set_environment("NUMSIEVE_HISTORY_DB", "D:\\开奖\\记录.db");
  const auto path = default_store_path();
  test_platform::set_environment("NUMSIEVE_HISTORY_DB", std::nullopt);
  EXPECT_EQ(utf8_of(path), "D:\\开奖\\记录.db");
}

}  // namespace
}  // namespace numsieve::history
