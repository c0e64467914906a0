/*
 * Checks how one entry is read out of the text of user-dirs.dirs, and how the program's folders
 * are laid out, made and found. The entry cases are rows of a table run through a single
 * parameterised test on plain strings, with no file involved. The tests on the Folders fixture
 * work on real folders below root_. No test relies on another having run.
 */
#include "common/app_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/tests/folders_fixture.h"

namespace numsieve {
namespace {
namespace fs = std::filesystem;

// One row: the file's whole text, the variable to look up and the path it should give. The name
// becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct UserDirCase {
  const char* name;
  const char* text;
  const char* key;
  const char* expected;  // nullptr: not set
};
// GoogleTest finds this by the argument's type and prints the row's name on a failure; otherwise
// it would dump the bytes of the struct.
void PrintTo(const UserDirCase& c, std::ostream* os) { *os << c.name; }

class XdgUserDir : public testing::TestWithParam<UserDirCase> {};

TEST_P(XdgUserDir, ReadsTheEntry) {
  const auto& c = GetParam();
  // "/home/u" is what $HOME stands for in every row, and also the folder that the home_absolute
  // row must be recognised as.
  const auto got = xdg_user_dir(c.text, c.key, "/home/u");
  if (c.expected == nullptr) {
    // The streamed text is evaluated only when the check fails, and got holds a value then.
    EXPECT_FALSE(got.has_value()) << got->string();
  } else {
    // ASSERT ends the test here when there is no value, so the next line never dereferences an
    // empty optional.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, fs::path(c.expected));
  }
}

// Rows with a path show what is tidied up: a trailing slash goes, $HOME/x/../dl becomes
// /home/u/dl, and the later of two entries counts. In escaped_quote the file holds a\"b, which is
// read as a"b. Rows with nullptr must give no value at all, so a caller can tell "not set" from a
// path.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgUserDir,
    testing::Values(
        UserDirCase{"home_relative", "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n", "XDG_DOWNLOAD_DIR",
                    "/home/u/下载"},
        UserDirCase{"absolute", "XDG_DOCUMENTS_DIR=\"/data/文档/\"\n", "XDG_DOCUMENTS_DIR",
                    "/data/文档"},
        UserDirCase{"among_others_with_comments",
                    "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n",
                    "XDG_DOCUMENTS_DIR", "/home/u/Docs"},
        UserDirCase{"crlf_and_spaces", "  XDG_DOWNLOAD_DIR = \"$HOME/dl\"\r\n", "XDG_DOWNLOAD_DIR",
                    "/home/u/dl"},
        UserDirCase{"escaped_quote", "XDG_DOWNLOAD_DIR=\"$HOME/a\\\"b\"\n", "XDG_DOWNLOAD_DIR",
                    "/home/u/a\"b"},
        UserDirCase{"last_line_wins",
                    "XDG_DOWNLOAD_DIR=\"$HOME/one\"\nXDG_DOWNLOAD_DIR=\"$HOME/two\"\n",
                    "XDG_DOWNLOAD_DIR", "/home/u/two"},
        UserDirCase{"dot_dot_is_normalised", "XDG_DOWNLOAD_DIR=\"$HOME/x/../dl\"",
                    "XDG_DOWNLOAD_DIR", "/home/u/dl"},
        // The home folder itself is how xdg-user-dirs marks a disabled folder.
        UserDirCase{"home_itself", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "XDG_DOWNLOAD_DIR", nullptr},
        UserDirCase{"home_bare", "XDG_DOWNLOAD_DIR=\"$HOME\"\n", "XDG_DOWNLOAD_DIR", nullptr},
        UserDirCase{"home_absolute", "XDG_DOWNLOAD_DIR=\"/home/u\"\n", "XDG_DOWNLOAD_DIR", nullptr},
        UserDirCase{"relative_path", "XDG_DOWNLOAD_DIR=\"Downloads\"\n", "XDG_DOWNLOAD_DIR",
                    nullptr},
        UserDirCase{"other_variable", "XDG_DOWNLOAD_DIR=\"$OTHER/dl\"\n", "XDG_DOWNLOAD_DIR",
                    nullptr},
        UserDirCase{"unquoted", "XDG_DOWNLOAD_DIR=$HOME/dl\n", "XDG_DOWNLOAD_DIR", nullptr},
        UserDirCase{"commented_out", "#XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", "XDG_DOWNLOAD_DIR",
                    nullptr},
        UserDirCase{"longer_key_not_taken", "XDG_DOWNLOAD_DIR_OLD=\"$HOME/dl\"\n",
                    "XDG_DOWNLOAD_DIR", nullptr},
        UserDirCase{"empty_file", "", "XDG_DOWNLOAD_DIR", nullptr}),
    [](const testing::TestParamInfo<UserDirCase>& row) { return std::string(row.param.name); });

TEST_F(Folders, ProgramFolderLayoutKeepsEverythingBesideTheProgram) {
  const fs::path dir = make("build/shell");
  const AppFolders f = app_folders(dir, FolderLayout::program_folder, env());
  EXPECT_EQ(f.layout, FolderLayout::program_folder);
  // The manual is left out of this loop because it alone gets a subfolder of its own.
  for (const fs::path& p : {f.program_folder, f.resource_folder, f.data_folder, f.cache_folder,
                            f.download_folder, f.documents_folder})
    EXPECT_EQ(p, dir);
  EXPECT_EQ(f.manual_folder, dir / "manual") << "the build copies the manual beside the program";
}

TEST_F(Folders, EnsureFolderMakesParentsAndReportsAFileInTheWay) {
  // None of the three levels is made by this test beforehand, so one call has to create them all.
  EXPECT_TRUE(ensure_folder(root_ / "a/b/c").ok());
  EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));
  EXPECT_TRUE(ensure_folder(root_ / "a/b/c").ok()) << "an existing folder is fine";
  // A regular file takes the place of a parent folder, so blocker/sub cannot be made. The error
  // must be io and its message must contain the name that was in the way.
  write("blocker", "x");
  const auto r = ensure_folder(root_ / "blocker/sub");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::io);
  EXPECT_NE(r.error().message.find("blocker"), std::string::npos);
}

TEST(ExecutableFolder, IsTheFolderOfThisTest) {
  const fs::path dir = executable_folder();
  ASSERT_FALSE(dir.empty());
  // The folder is recognised by the test program itself, so the check holds only while that
  // program is called common_tests, or common_tests.exe on Windows.
  EXPECT_TRUE(fs::exists(dir / "common_tests") || fs::exists(dir / "common_tests.exe"));
}

}  // namespace
}  // namespace numsieve
