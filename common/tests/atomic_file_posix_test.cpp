// The one writer on Linux: modes, the umask, links, read-only folders,
// devices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "common/testing/test_platform.h"
#include "common/tests/temp_folder.h"

namespace numsieve {
namespace {
namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line runs.
void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
// A failed read gives "<missing>", which keeps an absent file apart from an empty one; the umask
// test relies on that when it expects "".
std::string get(const fs::path& p) { return read_file_bytes(p).value_or("<missing>"); }
// Counts the entries of the folder, so a result of 1 after a write means that no temporary stayed
// beside the file.
size_t files_in(const fs::path& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicWrite, ReplacesAndKeepsTheOldMode) {
  TempFolder dir;
  const fs::path file = dir.path() / "table.txt";
  put(file, "old");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(write_file_atomically(file, "new bytes").ok());
  EXPECT_EQ(get(file), "new bytes");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(AtomicWrite, ANewFileFollowsTheUmask) {
  TempFolder dir;
  const fs::path file = dir.path() / "new.txt";
  // The umask belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early. With 027 the usual 0666 of a new file becomes 0640: the group loses
  // write, others lose everything.
  const mode_t old = ::umask(027);
  const auto r = write_file_atomically(file, "");
  ::umask(old);
  ASSERT_TRUE(r.ok());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(get(file), "");
}

TEST(AtomicWrite, RefusesALink) {
  TempFolder dir;
  const fs::path target = dir.path() / "target";
  const fs::path link = dir.path() / "link";
  put(target, "kept");
  fs::create_symlink(target, link);
  EXPECT_FALSE(write_file_atomically(link, "x").ok());
  EXPECT_FALSE(append_to_file(link, "x", "y").ok());
  EXPECT_EQ(get(target), "kept");
  // A rename over the link would keep the target's bytes but turn the link into a plain file, so
  // both are checked.
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST(AtomicWrite, AReadOnlyFolderNamesTheReason) {
  if (test_platform::permissions_do_not_apply())
    GTEST_SKIP() << "root writes into read-only folders";
  TempFolder dir;
  const fs::path file = dir.path() / "scheme.json";
  put(file, "old");
  // Read and search stay, write goes: the old file can still be opened, but no new name can be
  // made beside it. The file's own mode still allows writing, so EACCES shows that the writer
  // needs the folder and does not fall back to overwriting in place.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto r = write_file_atomically(file, "new");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().os_error, EACCES);
  EXPECT_EQ(get(file), "old");
}

TEST(AppendToFile, RefusesADevice) {
  // /dev/full takes the open but fails every write; it is no file to keep.
  const auto r = append_to_file("/dev/full", "x", "y");
  EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace numsieve
