// Where the files live on Windows: installed beside the installer's
// uninstaller, the known folders of the user.
#include <gtest/gtest.h>

#include "common/app_paths.h"
#include "common/tests/folders_fixture.h"
#include "common/utf8_path.h"

namespace numsieve {
namespace {

// Hangs each folder off the test's scratch root, so the results can be compared with exact paths
// and no real profile comes in. It just names paths and creates none: a test that needs one on
// disk must make() it. Documents and downloads have Chinese names, so a path that loses its UTF-8
// on the way fails the comparison.
UserEnvironment known_folders(const fs::path& root) {
  UserEnvironment e;
  e.home = utf8_of(root / "profile");
  e.roaming_app_data = utf8_of(root / "profile/AppData/Roaming");
  e.local_app_data = utf8_of(root / "profile/AppData/Local");
  e.documents = utf8_of(root / u8"profile/文档");
  e.downloads = utf8_of(root / u8"profile/下载");
  return e;
}

TEST_F(Folders, InstalledBesideTheUninstallerElseBesideTheProgram) {
  EXPECT_EQ(detect_layout(make("build/app")), FolderLayout::program_folder) << "build tree";
  const fs::path installed = make("Program Files/numsieve");
  // make() leaves an empty folder, like build/app above, so this file has to be there before
  // detect_layout looks.
  write("Program Files/numsieve/uninstall.exe", "MZ");
  EXPECT_EQ(detect_layout(installed), FolderLayout::installed);
}

TEST_F(Folders, InstalledLayoutUsesTheKnownFolders) {
  // Documents is made because app_folders takes it when it exists on disk. The data, cache and
  // download folders are expected below although nothing here creates them.
  make(u8"profile/文档");
  const fs::path program = make("Program Files/numsieve");
  const AppFolders f = app_folders(program, FolderLayout::installed, known_folders(root_));
  EXPECT_EQ(f.resource_folder, program) << "the installer puts shipped files beside the program";
  EXPECT_EQ(f.manual_folder, program / "manual");
  EXPECT_EQ(f.data_folder, root_ / "profile/AppData/Roaming/numsieve");
  EXPECT_EQ(f.cache_folder, root_ / "profile/AppData/Local/numsieve");
  EXPECT_EQ(f.download_folder, root_ / u8"profile/下载");
  EXPECT_EQ(f.documents_folder, root_ / u8"profile/文档");
}

TEST_F(Folders, MissingDocumentsFolderFallsBackToTheProfile) {
  // No make() call comes first, so the documents path is named but absent from the disk, and the
  // answer becomes the home folder.
  const AppFolders f =
      app_folders(root_ / "Program Files/numsieve", FolderLayout::installed, known_folders(root_));
  EXPECT_EQ(f.documents_folder, root_ / "profile") << "the dialog needs a folder that exists";
}

TEST_F(Folders, InstalledWithoutApplicationDataStaysBesideTheProgram) {
  const fs::path program = root_ / "Program Files/numsieve";
  // Each string of a default UserEnvironment is empty, the home folder too, so the fallback to the
  // profile has nothing to offer and documents also end at the program folder.
  const AppFolders f = app_folders(program, FolderLayout::installed, UserEnvironment{});
  for (const fs::path& p :
       {f.resource_folder, f.data_folder, f.cache_folder, f.download_folder, f.documents_folder})
    EXPECT_EQ(p, program);
  EXPECT_EQ(f.manual_folder, program / "manual") << "shipped files do not depend on the user";
}

TEST(UserEnvironment, NamesTheKnownFolders) {
  // Asks the real system, whose answers differ by machine, so the paths are tested for being
  // absolute and not for their value. An empty answer fails as well, since an empty path is not
  // absolute.
  const UserEnvironment e = user_environment();
  for (const std::string* folder : {&e.home, &e.roaming_app_data, &e.local_app_data, &e.documents})
    EXPECT_TRUE(path_from_utf8(*folder).is_absolute()) << *folder;
}

}  // namespace
}  // namespace numsieve
