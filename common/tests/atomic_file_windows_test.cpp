// The one writer on Windows: a replaced file keeps its attributes, a device
// name is no file, links are refused, a file another program holds open is
// replaced as it is on Linux.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "common/tests/temp_folder.h"

namespace numsieve {
namespace {
namespace fs = std::filesystem;

// The stream closes at the end of the statement; a handle left open here could make Windows refuse
// the replacement that follows.
void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
std::string get(const fs::path& p) { return read_file_bytes(p).value_or("<missing>"); }

TEST(AtomicWrite, ReplacesAndKeepsTheAttributes) {
  TempFolder dir;
  const fs::path file = dir.path() / u8"表格.txt";
  put(file, "old");
  // Hidden serves as the mark to look for: a plain rename would bring the temporary's attributes
  // along and lose it.
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(write_file_atomically(file, "new bytes").ok());
  EXPECT_EQ(get(file), "new bytes");
  EXPECT_TRUE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, MakesANewFile) {
  TempFolder dir;
  // With no old file there is nothing to take attributes from, so this goes the other way through
  // the writer. The Chinese name must survive as well.
  const fs::path file = dir.path() / u8"新方案.numsieve";
  ASSERT_TRUE(write_file_atomically(file, "{}").ok());
  EXPECT_EQ(get(file), "{}");
}

TEST(AtomicWrite, ReplacesAFileOpenForReading) {
  TempFolder dir;
  const fs::path file = dir.path() / "daynews.dat";
  put(file, "old");
  // A reader that lets others write and delete, as the program's own reads do.
  const HANDLE reader = ::CreateFileW(file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // The reader's handle stays open across the replacement, which Windows permits because the
  // reader shares delete access. It is closed before the ASSERT, since a failing one returns at
  // once and would leave the handle open and the folder hard to remove.
  const auto r = write_file_atomically(file, "new");
  ::CloseHandle(reader);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(get(file), "new");
}

TEST(AtomicWrite, RefusesADeviceName) {
  // Windows reserves these names, so opening one reaches the device and a write could seem to
  // succeed with no file made. Both writers must refuse; the wording is checked for the append.
  for (const char* device : {"NUL", "CON"}) {
    EXPECT_FALSE(write_file_atomically(device, "x").ok()) << device;
    const auto r = append_to_file(device, "x", "y");
    ASSERT_FALSE(r.ok()) << device;
    EXPECT_NE(r.error().message.find("not a regular file"), std::string::npos) << r.error().message;
  }
}

TEST(AtomicWrite, RefusesAFolder) {
  TempFolder dir;
  fs::create_directories(dir.path() / "sub");
  // The folder must still be a folder afterwards, not replaced by a file of that name.
  EXPECT_FALSE(write_file_atomically(dir.path() / "sub", "x").ok());
  EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
}

TEST(AtomicWrite, RefusesALink) {
  TempFolder dir;
  const fs::path target = dir.path() / "target";
  const fs::path link = dir.path() / "link";
  put(target, "kept");
  std::error_code ec;
  // Making a link can need a privilege on Windows. The error_code form turns that refusal into a
  // skipped test, where the throwing form would fail it.
  fs::create_symlink(target, link, ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  EXPECT_FALSE(write_file_atomically(link, "x").ok());
  EXPECT_FALSE(append_to_file(link, "x", "y").ok());
  EXPECT_EQ(get(target), "kept");
}

}  // namespace
}  // namespace numsieve
