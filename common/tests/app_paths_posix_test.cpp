// Where the files live on Linux: the installed layout in a prefix, the XDG
// folders and user-dirs.dirs.
#include <gtest/gtest.h>

#include "common/app_paths.h"
#include "common/testing/test_platform.h"
#include "common/tests/folders_fixture.h"

namespace numsieve {
namespace {

// Goes through the signs of an installed program one at a time. A folder called bin is not enough:
// loose/bin still counts as program_folder.
TEST_F(Folders, LayoutFollowsWhereTheProgramSits) {
  EXPECT_EQ(detect_layout(make("build/shell")), FolderLayout::program_folder) << "build tree";
  EXPECT_EQ(detect_layout(make("portable")), FolderLayout::program_folder) << "writable folder";
  EXPECT_EQ(detect_layout(make("loose/bin")), FolderLayout::program_folder)
      << "a bin folder without the shipped files beside it";
  // Must be made before the next call. prefix/bin counts as installed because share/numsieve lies
  // beside it, although the prefix is writable.
  make("prefix/share/numsieve");
  EXPECT_EQ(detect_layout(make("prefix/bin")), FolderLayout::installed)
      << "installed into a prefix the user can write to";
}

TEST_F(Folders, ReadOnlyFolderCountsAsInstalled) {
  // For root the folder would stay writable despite its mode, and the expected answer could not
  // come about.
  if (test_platform::permissions_do_not_apply())
    GTEST_SKIP() << "root writes into read-only folders";
  const fs::path ro = make("ro");
  // Read and execute stay, so the folder can still be listed and entered. It is not called bin and
  // has nothing beside it, which leaves the missing write permission as the reason for installed.
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(detect_layout(ro), FolderLayout::installed);
}

TEST_F(Folders, InstalledLayoutUsesTheUsersFolders) {
  // The documents folder has to exist to be chosen. home/Downloads is expected below although this
  // test does not make it.
  make("home/Documents");
  // The shipped files are looked for from the parent of the program's folder: usr/bin leads to
  // usr/share/numsieve. The data and cache folders come from the home folder instead.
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
  // One entry starts at $HOME and the other is an absolute path, so both forms go through
  // app_folders. The file lies in cfg, which is found only through xdg_config_home set below.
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
  // Relative values count as not set, so data and cache are expected in the same places under home
  // as when the variables are missing.
  e.xdg_data_home = "relative/data";
  e.xdg_config_home = "relative/cfg";
  e.xdg_cache_home = "relative/cache";
  const AppFolders f = app_folders(root_ / "usr/bin", FolderLayout::installed, e);
  EXPECT_EQ(f.data_folder, root_ / "home/.local/share/numsieve");
  EXPECT_EQ(f.cache_folder, root_ / "home/.cache/numsieve");
  EXPECT_EQ(f.documents_folder, root_ / "home") << "the dialog needs a folder that exists";
}

TEST_F(Folders, InstalledWithoutHomeStaysBesideTheProgram) {
  // An empty UserEnvironment names no home folder. Data, cache and downloads then fall back to the
  // program's own folder, while the resource and manual folders are still worked out from usr/bin.
  const AppFolders f = app_folders(root_ / "usr/bin", FolderLayout::installed, UserEnvironment{});
  EXPECT_EQ(f.resource_folder, root_ / "usr/share/numsieve");
  EXPECT_EQ(f.manual_folder, root_ / "usr/share/doc/numsieve/manual")
      << "shipped files do not depend on the user";
  EXPECT_EQ(f.data_folder, root_ / "usr/bin");
  EXPECT_EQ(f.cache_folder, root_ / "usr/bin");
  EXPECT_EQ(f.download_folder, root_ / "usr/bin");
}

}  // namespace
}  // namespace numsieve
