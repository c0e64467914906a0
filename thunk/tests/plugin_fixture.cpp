#include "plugin_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "scratch.h"

void PluginTest::SetUp() {
  HostTest::SetUp();
  saved_cwd_ = cwd();
  // A Windows folder whose TWAIN folder fits the library's 144-byte buffer
  // however deep the build folder is.
  windows_dir_ = short_scratch() + "/windows";
  ::mkdir(windows_dir_.c_str(), 0755);
  ::mkdir((windows_dir_ + "/TWAIN").c_str(), 0755);
  ::setenv("XLBR_WINDOWS_DIR", windows_dir_.c_str(), 1);
}

void PluginTest::TearDown() {
  EXPECT_EQ(::chdir(saved_cwd_.c_str()), 0);
  ::unsetenv("XLBR_WINDOWS_DIR");
  HostTest::TearDown();
}

std::string PluginTest::cwd() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}
