#include "common/app_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace numsieve {
namespace {
namespace fs = std::filesystem;

struct UserDirCase {
  const char* name;
  const char* text;
  const char* key;
  const char* expected;  // nullptr: not set
};
void PrintTo(const UserDirCase& c, std::ostream* os) { *os << c.name; }

class XdgUserDir : public testing::TestWithParam<UserDirCase> {};

TEST_P(XdgUserDir, ReadsTheEntry) {
  const auto& c = GetParam();
  const auto got = xdg_user_dir(c.text, c.key, "/home/u");
  if (c.expected == nullptr) {
    EXPECT_FALSE(got.has_value()) << got->string();
  } else {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, fs::path(c.expected));
  }
}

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

// A scratch folder standing in for prefixes, build trees and home folders.
class Folders : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("numsieve-app-paths-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_ / "ro", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  fs::path make(const fs::path& rel) {
    fs::create_directories(root_ / rel);
    return root_ / rel;
  }
  void write(const fs::path& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  UserEnvironment env() const { return {(root_ / "home").string(), "", "", ""}; }
  fs::path root_;
};

TEST_F(Folders, LayoutFollowsWhereTheProgramSits) {
  EXPECT_EQ(detect_layout(make("build/shell")), FolderLayout::program_folder) << "build tree";
  EXPECT_EQ(detect_layout(make("portable")), FolderLayout::program_folder) << "writable folder";
  EXPECT_EQ(detect_layout(make("loose/bin")), FolderLayout::program_folder)
      << "a bin folder without the shipped files beside it";
  make("prefix/share/numsieve");
  EXPECT_EQ(detect_layout(make("prefix/bin")), FolderLayout::installed)
      << "installed into a prefix the user can write to";
}

TEST_F(Folders, ReadOnlyFolderCountsAsInstalled) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const fs::path ro = make("ro");
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(detect_layout(ro), FolderLayout::installed);
}

TEST_F(Folders, ProgramFolderLayoutKeepsEverythingBesideTheProgram) {
  const fs::path dir = make("build/shell");
  const AppFolders f = app_folders(dir, FolderLayout::program_folder, env());
  EXPECT_EQ(f.layout, FolderLayout::program_folder);
  for (const fs::path& p : {f.program_folder, f.resource_folder, f.data_folder, f.cache_folder,
                            f.download_folder, f.documents_folder})
    EXPECT_EQ(p, dir);
  EXPECT_EQ(f.manual_folder, dir / "manual") << "the build copies the manual beside the program";
}

TEST_F(Folders, InstalledLayoutUsesTheUsersFolders) {
  make("home/Documents");
  const AppFolders f = app_folders(root_ / "usr/bin", FolderLayout::installed, env());
  EXPECT_EQ(f.program_folder, root_ / "usr/bin");
  EXPECT_EQ(f.resource_folder, root_ / "usr/share/numsieve");
  EXPECT_EQ(f.manual_folder, root_ / "usr/share/doc/numsieve/manual");
  EXPECT_EQ(f.data_folder, root_ / "home/.local/share/numsieve");
  EXPECT_EQ(f.cache_folder, root_ / "home/.cache/numsieve");
  EXPECT_EQ(f.download_folder, root_ / "home/Downloads");
  EXPECT_EQ(f.documents_folder, root_ / "home/Documents");
}

TEST_F(Folders, InstalledLayoutHonoursXdgVariablesAndUserDirs) {
  make("docs-here");
  write("cfg/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\nXDG_DOCUMENTS_DIR=\"" +
                                  (root_ / "docs-here").string() + "\"\n");
  UserEnvironment e = env();
  e.xdg_data_home = (root_ / "data").string();
  e.xdg_config_home = (root_ / "cfg").string();
  e.xdg_cache_home = (root_ / "cache").string();
  const AppFolders f = app_folders(root_ / "usr/bin", FolderLayout::installed, e);
  EXPECT_EQ(f.data_folder, root_ / "data/numsieve");
  EXPECT_EQ(f.cache_folder, root_ / "cache/numsieve");
  EXPECT_EQ(f.download_folder, root_ / "home/下载");
  EXPECT_EQ(f.documents_folder, root_ / "docs-here");
}

TEST_F(Folders, InstalledLayoutIgnoresRelativeXdgAndFallsBackToHome) {
  write("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");  // does not exist
  UserEnvironment e = env();
  e.xdg_data_home = "relative/data";
  e.xdg_config_home = "relative/cfg";
  e.xdg_cache_home = "relative/cache";
  const AppFolders f = app_folders(root_ / "usr/bin", FolderLayout::installed, e);
  EXPECT_EQ(f.data_folder, root_ / "home/.local/share/numsieve");
  EXPECT_EQ(f.cache_folder, root_ / "home/.cache/numsieve");
  EXPECT_EQ(f.documents_folder, root_ / "home") << "the dialog needs a folder that exists";
}

TEST_F(Folders, InstalledWithoutHomeStaysBesideTheProgram) {
  const AppFolders f = app_folders(root_ / "usr/bin", FolderLayout::installed, UserEnvironment{});
  EXPECT_EQ(f.resource_folder, root_ / "usr/share/numsieve");
  EXPECT_EQ(f.manual_folder, root_ / "usr/share/doc/numsieve/manual")
      << "shipped files do not depend on the user";
  EXPECT_EQ(f.data_folder, root_ / "usr/bin");
  EXPECT_EQ(f.cache_folder, root_ / "usr/bin");
  EXPECT_EQ(f.download_folder, root_ / "usr/bin");
}

TEST_F(Folders, EnsureFolderMakesParentsAndReportsAFileInTheWay) {
  EXPECT_TRUE(ensure_folder(root_ / "a/b/c").ok());
  EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));
  EXPECT_TRUE(ensure_folder(root_ / "a/b/c").ok()) << "an existing folder is fine";
  write("blocker", "x");
  const auto r = ensure_folder(root_ / "blocker/sub");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::io);
  EXPECT_NE(r.error().message.find("blocker"), std::string::npos);
}

TEST(ExecutableFolder, IsTheFolderOfThisTest) {
  const fs::path dir = executable_folder();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(dir / "common_tests"));
}

}  // namespace
}  // namespace numsieve
