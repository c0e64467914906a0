// The stand-in platform: selectors, argument images and the Win32 stand-ins.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../platform/frame16.h"
#include "../platform/selectors.h"
#include "../platform/win32.h"
#include "scratch.h"

namespace {

// The same buffer is mapped twice to show that mappings are not shared. The counts are compared
// with the starting value, so selectors already in use do not matter.
TEST(Selectors, MapFlatMemoryAndReleaseIt) {
  static uint8_t buf[256];
  const auto in_use = k32::selectors_in_use();
  k32::FarPtr16 p = k32::SMapLS(k32::flat_of(buf));
  EXPECT_EQ(p.offset(), 0);
  // Bits 0 and 1 hold the privilege level 3 and bit 2 chooses the LDT, so 3 + 4 gives 7.
  EXPECT_EQ(p.selector() & 7, 7) << "an LDT selector with RPL 3";
  EXPECT_EQ(k32::MapSL(k32::FarPtr16::make(p.selector(), 0x80)), k32::flat_of(buf + 0x80));
  k32::FarPtr16 q = k32::SMapLS(k32::flat_of(buf));
  EXPECT_NE(q.selector(), p.selector()) << "each mapping gets its own selector";
  EXPECT_EQ(k32::selectors_in_use(), in_use + 2);
  k32::SUnMapLS(p);
  k32::SUnMapLS(q);
  EXPECT_EQ(k32::selectors_in_use(), in_use);
  // p still holds the old number; what has gone is the mapping behind it, so the lookup gives 0
  // instead of the buffer.
  EXPECT_EQ(k32::MapSL(p), 0u) << "a released selector maps to nothing";
}

// A raw value of 7 is selector 0 with offset 7, and it comes through both conversions unchanged. A
// nonzero selector such as 0x1234 has to be mapped, otherwise the result is 0.
TEST(Selectors, NullAndSmallValuesPassThrough) {
  EXPECT_EQ(k32::SMapLS(0).raw, 0u);
  EXPECT_EQ(k32::SMapLS(7).raw, 7u);  // an integer resource id
  EXPECT_EQ(k32::MapSL(k32::FarPtr16{7}), 7u);
  EXPECT_EQ(k32::MapSL(k32::FarPtr16{0}), 0u);
  EXPECT_EQ(k32::MapSL(k32::FarPtr16::make(0x1234, 0)), 0u) << "a selector never handed out";
}

TEST(Selectors, FixesAreCountedUntilReleased) {
  static uint8_t buf[16];
  k32::FarPtr16 p = k32::SMapLS(k32::flat_of(buf));
  EXPECT_EQ(k32::MapSLFix(p), k32::flat_of(buf));
  // Fixing null gives 0 and is not counted, so two calls leave one fix outstanding.
  EXPECT_EQ(k32::MapSLFix(k32::FarPtr16{0}), 0u);
  EXPECT_EQ(k32::fixes_outstanding(), 1u);
  k32::FarPtr16 fixed[] = {p, k32::FarPtr16{0}};
  // The array holds the null entry as well. The count must fall from 1 to 0, so null is skipped on
  // release just as it was when fixing.
  k32::UnMapSLFixArray(2, fixed);
  EXPECT_EQ(k32::fixes_outstanding(), 0u);
  k32::SUnMapLS(p);
}

// Pushes move down in memory, so the image read upwards from sp() starts with the last argument.
// The far pointer comes first as offset 10 00 and selector 07 01, then the word BB AA, then the
// dword 44 33 22 11: 4 + 2 + 4 = 10 bytes.
TEST(Frame16, FirstArgumentSitsHighestAndWordsTakeTwoBytes) {
  k32::Frame16 f;
  f.push_dword(0x11223344);  // first declared
  f.push_word(0xAABB);
  f.push_far(k32::FarPtr16::make(0x0107, 0x0010));  // last declared
  ASSERT_EQ(f.size(), 10);
  const std::vector<uint8_t> image(f.sp(), f.sp() + f.size());
  EXPECT_EQ(image,
            (std::vector<uint8_t>{0x10, 0x00, 0x07, 0x01, 0xBB, 0xAA, 0x44, 0x33, 0x22, 0x11}));
  // The reader hands arguments back in declared order, so it starts at the high end of the image
  // and works down towards sp().
  k32::Frame16Reader r(f.sp(), f.size());
  EXPECT_EQ(r.dword(), 0x11223344u);
  EXPECT_EQ(r.word(), 0xAABB);
  EXPECT_EQ(r.far(), k32::FarPtr16::make(0x0107, 0x0010));
  EXPECT_EQ(r.left(), 0);
  EXPECT_TRUE(r.ok());
  // Using up exactly ten bytes is no error. One word more is, and ok() then turns false.
  r.word();
  EXPECT_FALSE(r.ok()) << "reading past the image";
}

TEST(Frame16, RefusesMoreThanItsCapacity) {
  k32::Frame16 f;
  // Eight dwords make 32 bytes and are still accepted; the word after them would make 34.
  for (int i = 0; i < 8; ++i) f.push_dword(1);
  EXPECT_TRUE(f.ok());
  f.push_word(1);
  EXPECT_FALSE(f.ok());
}

TEST(Win32, ShortPathOfAnExistingFileIsTheFileItself) {
  const std::string path = short_scratch() + "/short.dll";
  std::ofstream(path) << "x";
  char out[260];
  EXPECT_EQ(k32::GetShortPathNameA(path.c_str(), out, sizeof out), path.size());
  EXPECT_EQ(std::string(out), path);
  char tiny[4] = "abc";
  EXPECT_EQ(k32::GetShortPathNameA(path.c_str(), tiny, sizeof tiny), path.size() + 1);
  EXPECT_STREQ(tiny, "abc") << "a small buffer is left alone";
  std::remove(path.c_str());
}

TEST(Win32, ShortPathOfAMissingFileFailsWithFileNotFound) {
  char out[260];
  k32::SetLastError(0);
  EXPECT_EQ(k32::GetShortPathNameA("/no/such/file.dll", out, sizeof out), 0u);
  EXPECT_EQ(k32::GetLastError(), 2u);
  // A null path fails in the same way, with 0 as the result.
  EXPECT_EQ(k32::GetShortPathNameA(nullptr, out, sizeof out), 0u);
}

// Folders with and without 8.3 aliases: LONGFO~1 is a link to the long
// folder, LONGFO~2 a link to another folder.
struct AliasCase {
  const char* name;
  const char* setting;  // with {L} for the long folder and {R} for the root
  const char* path;     // below the root
  const char* expected;
};
void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.name; }

class ShortPathAliases : public ::testing::TestWithParam<AliasCase> {
 protected:
  void SetUp() override {
    ::mkdir(root.c_str(), 0755);
    for (const char* d : {"/Long Folder Name", "/Long Folder Name 2", "/OTHER"})
      ::mkdir((root + d).c_str(), 0755);
    ::symlink((root + "/Long Folder Name").c_str(), (root + "/LONGFO~1").c_str());
    ::symlink((root + "/OTHER").c_str(), (root + "/LONGFO~2").c_str());
    std::ofstream(root + "/Long Folder Name/Plug-in.dll") << "x";
    std::ofstream(root + "/Long Folder Name 2/Plug-in.dll") << "x";
  }
  void TearDown() override { ::unsetenv("XLBR_SHORT_NAMES"); }
  std::string expand(std::string text) const {
    for (auto [key, value] :
         {std::pair{"{L}", root + "/Long Folder Name"}, std::pair{"{R}", root}}) {
      for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, 3, value);
    }
    return text;
  }
  const std::string root = short_scratch() + "/aliases";
};

TEST_P(ShortPathAliases, ReplaceTheFolderTheyCover) {
  const AliasCase c = GetParam();
  ::setenv("XLBR_SHORT_NAMES", expand(c.setting).c_str(), 1);
  const std::string path = root + c.path, expected = root + c.expected;
  char out[260];
  EXPECT_EQ(k32::GetShortPathNameA(path.c_str(), out, sizeof out), expected.size());
  EXPECT_EQ(std::string(out), expected);
  // This buffer has room for the characters of the expected path but not for its terminator. With
  // LONGFO~1 the size reported is 8 less than the long path would need, which shows that it is
  // worked out after the alias is applied.
  std::vector<char> tight(expected.size());
  EXPECT_EQ(k32::GetShortPathNameA(path.c_str(), tight.data(), static_cast<uint32_t>(tight.size())),
            expected.size() + 1)
      << "the size needed counts the short form's terminator";
}

// Entries are separated by semicolons and pair a long folder with its alias. The sibling case
// shows that a match has to end at a folder boundary, not just share a beginning. In the malformed
// case an empty long name, an entry without an equals sign, an empty alias and an empty entry are
// passed over, and the valid last entry still applies.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortPathAliases,
    ::testing::Values(
        AliasCase{"file_in_aliased_folder", "{L}={R}/LONGFO~1", "/Long Folder Name/Plug-in.dll",
                  "/LONGFO~1/Plug-in.dll"},
        AliasCase{"aliased_folder_itself", "{L}={R}/LONGFO~1", "/Long Folder Name", "/LONGFO~1"},
        AliasCase{"sibling_with_the_same_beginning", "{L}={R}/LONGFO~1",
                  "/Long Folder Name 2/Plug-in.dll", "/Long Folder Name 2/Plug-in.dll"},
        AliasCase{"alias_naming_another_folder_ignored", "{L}={R}/LONGFO~2",
                  "/Long Folder Name/Plug-in.dll", "/Long Folder Name/Plug-in.dll"},
        AliasCase{"alias_that_does_not_exist_ignored", "{L}={R}/LONGFO~9",
                  "/Long Folder Name/Plug-in.dll", "/Long Folder Name/Plug-in.dll"},
        AliasCase{"malformed_entries_skipped", "=x;nothing;{L}=;;{L}={R}/LONGFO~1",
                  "/Long Folder Name/Plug-in.dll", "/LONGFO~1/Plug-in.dll"},
        AliasCase{"no_setting", "", "/Long Folder Name/Plug-in.dll",
                  "/Long Folder Name/Plug-in.dll"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Win32, WindowsDirectoryComesFromItsSetting) {
  ::setenv("XLBR_WINDOWS_DIR", "/opt/win", 1);
  char buf[144];
  EXPECT_EQ(k32::GetWindowsDirectoryA(buf, sizeof buf), 8u);
  EXPECT_STREQ(buf, "/opt/win");
  // The path has 8 characters, so an 8-byte buffer is one short and the size needed, 9, comes
  // back.
  EXPECT_EQ(k32::GetWindowsDirectoryA(buf, 8), 9u) << "no room for the terminator";
  ::unsetenv("XLBR_WINDOWS_DIR");
  EXPECT_GT(k32::GetWindowsDirectoryA(buf, sizeof buf), 0u) << "a default when unset";
}

TEST(Win32, ChdirAcceptsBackslashes) {
  char saved[PATH_MAX];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  const std::string dir = short_scratch() + "/bs";
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/TWAIN").c_str(), 0755);
  EXPECT_EQ(k32::_chdir((dir + "\\TWAIN").c_str()), 0);
  char now[PATH_MAX];
  ASSERT_NE(::getcwd(now, sizeof now), nullptr);
  EXPECT_EQ(std::string(now), dir + "/TWAIN");
  EXPECT_EQ(k32::_chdir("/no/such\\dir"), -1);
  ASSERT_EQ(::chdir(saved), 0);
}

}  // namespace
