// The program's update on Windows: every system takes the vendor's setup
// program, named and fetched as one, and the launcher starts it through the
// shell (the whole chain against the stand-in: update_chain_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/testing/test_platform.h"
#include "online/package_install.h"
#include "online/update.h"
#include "online/update_problem.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;

TEST(UpdateOnWindows, EverySystemTakesTheSetupProgram) {
  // Whatever programs there are: dpkg says nothing here.
  const ProgramFinder with_dpkg = [](std::string_view) { return fs::path("C:/bin/dpkg.exe"); };
  const ProgramFinder with_nothing = [](std::string_view) { return std::nullopt; };
  for (const ProgramFinder& find : {with_dpkg, with_nothing})
    EXPECT_EQ(installer_kind_here(find), InstallerKind::windows_setup);
  const auto edition = installer_for_edition("明策通", *installer_kind_here());
  ASSERT_TRUE(edition);
  EXPECT_EQ(edition->remote_file, "vkrxhsetup.jpg");
  EXPECT_EQ(update_installer_name("V3.64", *installer_kind_here()), "V364-setup.exe");
}

TEST(UpdateOnWindows, ASetupProgramThatCannotBeStartedIsToldByItsPath) {
  const fs::path folder = test_platform::make_scratch_folder("numsieve-offer-");
  ASSERT_FALSE(folder.empty());
  const fs::path missing = folder / "V364-setup.exe";
  DesktopInstallerLauncher launcher;
  const Result<InstallerStart> started = launcher.start(missing);
  ASSERT_FALSE(started.ok());
  const auto* p = started.error().problem_as<UpdateProblem>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fault, UpdateFault::start_failed);
  EXPECT_EQ(p->kind, InstallerKind::windows_setup);
  EXPECT_EQ(started.error().message, "cannot start " + missing.string());
  EXPECT_NE(started.error().chinese().find(missing.string()), std::string::npos)
      << started.error().chinese();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace numsieve::online
