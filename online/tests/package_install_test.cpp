// The program's update on a Linux desktop: which installer this system takes,
// the command a verified installer is handed over with, what its end means,
// the launcher running real programs (stand-ins for pkexec, apt-get and
// xdg-open in a folder of the test's own), and the reminder once per version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/storage_problem.h"
#include "loopback_http_server.h"
#include "online/package_install.h"
#include "online/product_download.h"
#include "online/sodium_library.h"
#include "online/update.h"
#include "online/update_manifest.h"
#include "online/update_problem.h"
#include "online/update_reminder.h"
#include "signed_publisher.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;

// A missing or unopenable file reads as an empty string, with no error. A comparison with ""
// therefore passes for an absent file too, which is why other tests ask fs::exists or ran() when
// the difference matters.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is a temporary, so it is flushed and closed when this statement ends, and a read
// right after sees the whole content. An existing file is truncated first. The folder must already
// be there, because an ofstream creates files but not folders.
void write_bytes(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary) << data;
}

// Gives a test a folder of its own, so files left by one test cannot change the result of another
// or collide with a parallel run.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "numsieve-pkg-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer it is given and returns that same
    // buffer. The template is therefore a local, writable string, and its text is copied into dir_
    // before it goes out of scope.
    dir_ = ::mkdtemp(tmpl.data());
  }
  // Removal needs write permission on the folders inside, so a test that takes this permission
  // away has to restore it before it ends.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A finder over a fixed set of programs ("" for none of that name).
ProgramFinder finder(std::map<std::string, std::string> programs) {
  // The map is captured by value, so the finder stays usable after the temporary it was built from
  // is gone. The name is turned into a std::string for the lookup because this map's find takes
  // its own key type.
  return [programs](std::string_view name) -> std::optional<fs::path> {
    const auto it = programs.find(std::string(name));
    if (it == programs.end()) return std::nullopt;
    return fs::path(it->second);
  };
}

// Null stands for a start that succeeded as well as for an error that carries no UpdateProblem.
// One ASSERT_NE against nullptr thus covers both before the fields are read.
const UpdateProblem* problem_of(const Result<InstallerStart>& r) {
  return r.ok() ? nullptr : r.error().problem_as<UpdateProblem>();
}

// ---- which installer, named how ---------------------------------------------

TEST(UpdateOnLinux, ADebianSystemTakesTheEditionsPackage) {
  // The expected file names below are built from the architecture of the machine running the test,
  // so the same test holds on each machine the project builds for.
  const std::string arch(deb_architecture());
  ASSERT_FALSE(arch.empty()) << "the machines the project builds for have a Debian name";
  // The presence of dpkg alone decides here. The finder knows neither pkexec nor apt-get, as those
  // matter later, when the install command is put together.
  EXPECT_EQ(installer_kind_here(finder({{"dpkg", "/usr/bin/dpkg"}})),
            InstallerKind::debian_package);
  EXPECT_EQ(installer_kind_here(finder({{"rpm", "/usr/bin/rpm"}})), std::nullopt)
      << "no dpkg: nothing here installs the update, and none is offered";
  // An empty finder must be answered with no installer instead of being called, since calling an
  // empty std::function throws.
  EXPECT_EQ(installer_kind_here(nullptr), std::nullopt);
  // ASSERT stops the test when the optional is empty, because the next lines read through it.
  ASSERT_TRUE(installer_for_edition("明策通", InstallerKind::debian_package));
  EXPECT_EQ(installer_for_edition("明策通", InstallerKind::debian_package)->remote_file,
            "vkrxh_" + arch + ".deb");
  EXPECT_EQ(installer_for_edition("云算子", InstallerKind::debian_package)->remote_file,
            "qmtxh_" + arch + ".deb");
  EXPECT_EQ(installer_for_edition("云算子", InstallerKind::debian_package)->pause_ms, 2000);
  EXPECT_FALSE(installer_for_edition("其他", InstallerKind::debian_package));
  // The local name is the version without its dot, then "-setup" and the ending of the kind: V3.64
  // becomes V364-setup.deb or V364-setup.exe.
  EXPECT_EQ(update_installer_name("V3.64", InstallerKind::debian_package), "V364-setup.deb");
  EXPECT_EQ(update_installer_name("V3.64", InstallerKind::windows_setup), "V364-setup.exe");
  // The version becomes part of a file name, so text that is not a version gives an empty name.
  // Otherwise "../x" could lead out of the download folder.
  EXPECT_EQ(update_installer_name("../x", InstallerKind::debian_package), "");
  // The way back from name to kind goes by the ending of the file, so update_installer_name and
  // installer_kind_of have to agree on those endings.
  EXPECT_EQ(installer_kind_of("/d/V364-setup.deb"), InstallerKind::debian_package);
  EXPECT_EQ(installer_kind_of("/d/V364-setup.exe"), InstallerKind::windows_setup);
}

// The sentences are compared whole, line breaks included, so a change of wording has to be made
// here as well.
TEST(UpdateOnLinux, TheOffersWordsSayNothingStopsWorking) {
  EXPECT_EQ(start_upgrade_text("V3.64"),
            "本软件的新版 V3.64 已经发布。不升级也能照常使用本软件的全部功能，只是用不上新版的"
            "改进。\r\n是否现在下载并安装新版？");
  EXPECT_EQ(showcase_upgrade_text("V3.64"),
            "本软件的新版 V3.64 已经发布，可以在《产品展区》下载并安装。\r\n不升级也能照常使用本"
            "软件的全部功能，只是用不上新版的改进。是否现在去《产品展区》？");
  EXPECT_EQ(installed_text("V3.64"),
            "新版软件 V3.64 已经安装好了，重新启动本软件以后用的就是新版。");
  // 524288 of 1048576 bytes is half: 0.50MB of 1.00MB, 50%.
  EXPECT_EQ(update_progress_text(524288, 1048576), "新版安装程序：已下载 0.50MB，共 1.00MB（50%）");
  // A length of 0 has to give 0% without dividing by it.
  EXPECT_EQ(update_progress_text(0, 0), "新版安装程序：已下载 0.00MB，共 0.00MB（0%）");
  // A megabyte is 1048576 bytes here, so 1572864 bytes are 1.50.
  EXPECT_EQ(megabytes_text(1572864), "1.50");
}

// ---- the command and what its end means -------------------------------------

struct CommandRow {
  // Also becomes the suffix of the generated test's name, which is why it is written with letters,
  // digits and underscores alone.
  const char* name;
  const char* installer;
  // What the finder will know, as name and absolute path. A program left out of the map counts as
  // not installed.
  std::map<std::string, std::string> programs;
  InstallRoad road;
  // Program first, then one element for each argument. It is empty when there is no road.
  std::vector<std::string> argv;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in a failure in
// place of the raw bytes of the struct.
void PrintTo(const CommandRow& r, std::ostream* os) { *os << r.name; }
class InstallCommandFor : public ::testing::TestWithParam<CommandRow> {};

// The vectors are compared element by element, so a path split at a space, or two arguments joined
// into one, fails even though the text would look the same when printed on one line.
TEST_P(InstallCommandFor, IsOneArgumentPerWordWithAbsolutePrograms) {
  const InstallCommand c = install_command(GetParam().installer, finder(GetParam().programs));
  EXPECT_EQ(c.road, GetParam().road);
  EXPECT_EQ(c.argv, GetParam().argv);
}

// A desktop with the three programs present. Rows that test a missing program spell out a smaller
// map of their own.
const std::map<std::string, std::string> kAll = {{"pkexec", "/usr/bin/pkexec"},
                                                 {"apt-get", "/usr/bin/apt-get"},
                                                 {"xdg-open", "/usr/bin/xdg-open"}};
// The rows fix the order of choice for a .deb: pkexec and apt-get together come first, and if
// either is absent xdg-open takes the file. With none of them the road is none and argv stays
// empty. A .exe goes to xdg-open even though pkexec and apt-get are there.
INSTANTIATE_TEST_SUITE_P(
    Linux, InstallCommandFor,
    ::testing::Values(
        CommandRow{"package_to_apt_get_through_pkexec",
                   "/home/玩家/下载/numsieve-update-a1b2c3/V364-setup.deb",
                   kAll,
                   InstallRoad::package_installer,
                   {"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", "--no-remove",
                    "/home/玩家/下载/numsieve-update-a1b2c3/V364-setup.deb"}},
        CommandRow{"a_path_of_shell_words_stays_one_argument",
                   "/tmp/a b;$(touch x)/V364-setup.deb",
                   kAll,
                   InstallRoad::package_installer,
                   {"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", "--no-remove",
                    "/tmp/a b;$(touch x)/V364-setup.deb"}},
        CommandRow{"no_pkexec_the_desktops_software_installer",
                   "/d/V364-setup.deb",
                   {{"apt-get", "/usr/bin/apt-get"}, {"xdg-open", "/usr/bin/xdg-open"}},
                   InstallRoad::desktop_opener,
                   {"/usr/bin/xdg-open", "/d/V364-setup.deb"}},
        CommandRow{"no_apt_get_the_desktops_software_installer",
                   "/d/V364-setup.deb",
                   {{"pkexec", "/usr/bin/pkexec"}, {"xdg-open", "/usr/local/bin/xdg-open"}},
                   InstallRoad::desktop_opener,
                   {"/usr/local/bin/xdg-open", "/d/V364-setup.deb"}},
        CommandRow{"nothing_to_install_with", "/d/V364-setup.deb", {}, InstallRoad::none, {}},
        CommandRow{"a_setup_program_goes_to_the_opener",
                   "/d/V364-setup.exe",
                   kAll,
                   InstallRoad::desktop_opener,
                   {"/usr/bin/xdg-open", "/d/V364-setup.exe"}}),
    [](const auto& row) { return std::string(row.param.name); });

// One way a program can end, with what it has to be told as. A row either names an outcome or
// describes a refusal through the fields after it.
struct JudgeRow {
  const char* name;
  InstallRoad road;
  // Filled in the order start error, whether the program exited by itself, and its exit status.
  // {0, true, 126} started and exited with 126, {0, false, 0} was ended by a signal, and {ENOENT,
  // true, 0} was not started at all.
  ProgramRun run;
  std::optional<InstallerStart> outcome;  // nullopt: refused with `fault`
  UpdateFault fault;
  // The bare name of the program that is held responsible, without its folder, or "" when there
  // was none to run.
  const char* program;
  // -1 stands for an end by a signal, where no exit status exists.
  int exit_status;
  const char* english;
};
void PrintTo(const JudgeRow& r, std::ostream* os) { *os << r.name; }
class InstallEnd : public ::testing::TestWithParam<JudgeRow> {};

// No process runs here: the end of the program is given as data, so endings that are hard to bring
// about, such as a signal, can be covered too.
TEST_P(InstallEnd, IsToldByHowTheProgramEnded) {
  const JudgeRow& row = GetParam();
  InstallCommand command;
  command.road = row.road;
  // The command has the shape install_command builds for this road. For the road none, argv is
  // left empty.
  if (row.road == InstallRoad::package_installer)
    command.argv = {"/usr/bin/pkexec", "/usr/bin/apt-get", "install",
                    "--yes",           "--no-remove",      "/d/V364-setup.deb"};
  if (row.road == InstallRoad::desktop_opener)
    command.argv = {"/usr/bin/xdg-open", "/d/V364-setup.deb"};
  const Result<InstallerStart> got = judge_install(command, "/d/V364-setup.deb", row.run);
  // Rows that expect success stop here, so their fault, program and message columns are
  // placeholders that are not compared.
  if (row.outcome) {
    ASSERT_TRUE(got.ok()) << got.error().message;
    EXPECT_EQ(*got, *row.outcome);
    return;
  }
  const UpdateProblem* p = problem_of(got);
  // The fields are read through p from here on, so a missing problem has to end the test now.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fault, row.fault);
  EXPECT_EQ(p->program, row.program);
  EXPECT_EQ(p->exit_status, row.exit_status);
  // The same for each refused row, as the path handed in ends in .deb throughout.
  EXPECT_EQ(p->kind, InstallerKind::debian_package);
  EXPECT_EQ(got.error().message, row.english);
  // Whatever went wrong, the player is told where the verified package is
  // and the command that installs it by hand.
  EXPECT_NE(got.error().chinese().find("保存在“/d/V364-setup.deb”；可以在终端中运行“sudo apt "
                                       "install '/d/V364-setup.deb'”安装它。"),
            std::string::npos)
      << got.error().chinese();
  EXPECT_EQ(chinese_advice(*p), "") << "its own words say what to do";
}

// With the package road both programs share one exit status, because pkexec passes on the status
// of what it ran. 126 and 127 are pkexec's own, for a dismissed and a failed authorisation, while
// 100 is laid to apt-get. A status of 0 means installed on the package road but merely running on
// the opener's, since xdg-open returns once the file is handed over.
INSTANTIATE_TEST_SUITE_P(
    Linux, InstallEnd,
    ::testing::Values(
        JudgeRow{"installed",
                 InstallRoad::package_installer,
                 {0, true, 0},
                 InstallerStart::installed,
                 {},
                 "",
                 0,
                 ""},
        JudgeRow{"handed_to_the_desktop",
                 InstallRoad::desktop_opener,
                 {0, true, 0},
                 InstallerStart::running,
                 {},
                 "",
                 0,
                 ""},
        JudgeRow{"password_box_closed",
                 InstallRoad::package_installer,
                 {0, true, 126},
                 std::nullopt,
                 UpdateFault::install_cancelled,
                 "pkexec",
                 126,
                 "the administrator's password was not given; /d/V364-setup.deb is not "
                 "installed"},
        JudgeRow{"not_authorised",
                 InstallRoad::package_installer,
                 {0, true, 127},
                 std::nullopt,
                 UpdateFault::not_authorised,
                 "pkexec",
                 127,
                 "pkexec was not authorised; /d/V364-setup.deb is not installed"},
        JudgeRow{"apt_get_failed",
                 InstallRoad::package_installer,
                 {0, true, 100},
                 std::nullopt,
                 UpdateFault::install_failed,
                 "apt-get",
                 100,
                 "apt-get ended with exit status 100; /d/V364-setup.deb is not installed"},
        JudgeRow{"apt_get_killed",
                 InstallRoad::package_installer,
                 {0, false, 0},
                 std::nullopt,
                 UpdateFault::install_failed,
                 "apt-get",
                 -1,
                 "apt-get was stopped by a signal; /d/V364-setup.deb is not installed"},
        JudgeRow{"pkexec_not_startable",
                 InstallRoad::package_installer,
                 {ENOENT, true, 0},
                 std::nullopt,
                 UpdateFault::start_failed,
                 "pkexec",
                 0,
                 "cannot start /d/V364-setup.deb with pkexec: No such file or directory"},
        JudgeRow{"opener_found_no_program",
                 InstallRoad::desktop_opener,
                 {0, true, 3},
                 std::nullopt,
                 UpdateFault::start_failed,
                 "xdg-open",
                 3,
                 "cannot start /d/V364-setup.deb with xdg-open: exit status 3"},
        JudgeRow{"nothing_to_install_with",
                 InstallRoad::none,
                 {0, true, 0},
                 std::nullopt,
                 UpdateFault::no_install_program,
                 "",
                 0,
                 "no program to install /d/V364-setup.deb with (pkexec and apt-get, or "
                 "xdg-open)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Fixes the order of the parts in one whole message: that the start failed, which program did not
// open the file and its status, then where the package lies and the command to type.
TEST(UpdateOnLinux, AFailedStartSaysWhyThenHowByHand) {
  const Result<InstallerStart> got =
      judge_install({InstallRoad::desktop_opener, {"/usr/bin/xdg-open", "/d/V364-setup.deb"}},
                    "/d/V364-setup.deb", {0, true, 3});
  EXPECT_EQ(
      got.error().chinese(),
      "新版安装程序无法启动。“xdg-open”没有打开它（退出状态 3）。新版安装程序已通过验证，保存在"
      "“/d/V364-setup.deb”；可以在终端中运行“sudo apt install '/d/V364-setup.deb'”安装它。");
  // The command is meant to be pasted into a terminal, so an apostrophe in the path has to survive
  // the single quotes around it. The quote is closed, an escaped apostrophe is added and the quote
  // is opened again: it's becomes 'it'\''s'. A default command and run are enough, as this part
  // does not depend on the reason.
  const Result<InstallerStart> quoted = judge_install({}, "/d/it's/V364-setup.deb", ProgramRun{});
  EXPECT_NE(quoted.error().chinese().find("“sudo apt install '/d/it'\\''s/V364-setup.deb'”"),
            std::string::npos)
      << quoted.error().chinese();
}

// ---- the launcher running real programs -------------------------------------

// Stand-ins for the system's programs: each writes its arguments, one a
// line, to "<name>.args" beside it, reads what it is given on its standard
// input into "<name>.stdin", and ends with the status in "<name>.status"
// (0 when there is none). The fake pkexec runs its arguments, as pkexec does
// once authorised, unless its status says otherwise.
class FakePrograms : public Scratch {
 protected:
  // The base has to run first, since bin_ and installer_ are built on the dir_ it makes.
  void SetUp() override {
    Scratch::SetUp();
    bin_ = dir_ / "bin";
    fs::create_directories(bin_);
    installer_ = dir_ / "numsieve-update-x1y2z3" / "V364-setup.deb";
    fs::create_directories(installer_.parent_path());
    // Begins like a real package, which is an ar archive, followed by filler. The fakes receive
    // only the path and do not open the file.
    write_bytes(installer_, "!<arch>\n...");
  }
  // With runs_its_arguments the script replaces itself by the command it was given, so that
  // command's exit status becomes the script's own. A status file with another value than 0
  // prevents this and ends the script at once.
  void fake(const std::string& name, bool runs_its_arguments = false) {
    const fs::path p = bin_ / name;
    // Written into the script as an absolute path, so its records land beside it whatever folder
    // it is started in.
    const std::string b = bin_.string() + "/" + name;
    // The temporary stream is closed at the end of this statement. That matters, because Linux
    // refuses to execute a file that is still open for writing. In the script, cat returns when
    // standard input ends, so a launcher that left the input open would hang here.
    std::ofstream(p) << "#!/bin/sh\n"
                     << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << b << ".args'\n"
                     << "cat > '" << b << ".stdin'\n"
                     << "status=0; [ -f '" << b << ".status' ] && status=$(cat '" << b
                     << ".status')\n"
                     << (runs_its_arguments ? "[ \"$status\" = 0 ] && exec \"$@\"\n" : "")
                     << "exit \"$status\"\n";
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started.
    fs::permissions(p, fs::perms::owner_all);
  }
  // The script reads this file on each run, so a status stays in force for later launches in the
  // same test until it is overwritten.
  void ends_with(const std::string& name, int status) {
    std::ofstream(bin_ / (name + ".status")) << status;
  }
  // Holds the arguments of the latest run, since the script truncates the file each time.
  std::string args(const std::string& name) const { return read_bytes(bin_ / (name + ".args")); }
  // True once the program has run at any point of the test. The record is not cleared between two
  // launches.
  bool ran(const std::string& name) const { return fs::exists(bin_ / (name + ".args")); }
  // Looks for programs in the test's own folder only, so the machine's real pkexec, apt-get and
  // xdg-open cannot be reached from these tests.
  Result<InstallerStart> launch() {
    // A local copy lets the lambda hold the path by value, without keeping a pointer to the
    // fixture.
    const fs::path bin = bin_;
    DesktopInstallerLauncher launcher([bin](std::string_view name) -> std::optional<fs::path> {
      const fs::path p = bin / std::string(name);
      // Existence is enough for this finder. A file that cannot be executed is still found, and
      // the launcher has to cope with it when it tries the start.
      if (fs::exists(p)) return p;
      return std::nullopt;
    });
    return launcher.start(installer_);
  }
  fs::path bin_, installer_;
};

TEST_F(FakePrograms, TheVerifiedPackageGoesToAptGetAsTheAdministrator) {
  fake("pkexec", true);
  fake("apt-get");
  fake("xdg-open");
  const Result<InstallerStart> got = launch();
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(*got, InstallerStart::installed);
  // pkexec is given apt-get by its absolute path, followed by apt-get's arguments. The record of
  // apt-get below lacks that path, because a script's own name is not among its "$@".
  EXPECT_EQ(args("pkexec"), (bin_ / "apt-get").string() + "\ninstall\n--yes\n--no-remove\n" +
                                installer_.string() + "\n");
  EXPECT_EQ(args("apt-get"), "install\n--yes\n--no-remove\n" + installer_.string() + "\n");
  EXPECT_EQ(read_bytes(bin_ / "apt-get.stdin"), "") << "nothing to answer a question with";
  EXPECT_FALSE(ran("xdg-open"));
}

TEST_F(FakePrograms, HowTheInstallationEndedIsTold) {
  fake("pkexec", true);
  fake("apt-get");
  // The fake pkexec still has status 0, so it hands over to apt-get, and the 100 comes back
  // through it.
  ends_with("apt-get", 100);
  Result<InstallerStart> got = launch();
  ASSERT_NE(problem_of(got), nullptr);
  EXPECT_EQ(problem_of(got)->fault, UpdateFault::install_failed);
  EXPECT_EQ(problem_of(got)->exit_status, 100);
  // Now pkexec ends before running anything. The status file of apt-get still says 100, so a
  // result of 126 shows that the second launch did not get that far.
  ends_with("pkexec", 126);
  got = launch();
  ASSERT_NE(problem_of(got), nullptr);
  EXPECT_EQ(problem_of(got)->fault, UpdateFault::install_cancelled);
  EXPECT_EQ(problem_of(got)->path, installer_.string());
}

TEST_F(FakePrograms, WithoutPkexecTheDesktopsOpenerTakesIt) {
  // pkexec is deliberately not made. apt-get alone could not install without the administrator's
  // rights, so it must stay unused although it is there.
  fake("apt-get");
  fake("xdg-open");
  Result<InstallerStart> got = launch();
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(*got, InstallerStart::running);
  EXPECT_EQ(args("xdg-open"), installer_.string() + "\n");
  EXPECT_FALSE(ran("apt-get"));
  ends_with("xdg-open", 3);
  got = launch();
  ASSERT_NE(problem_of(got), nullptr);
  EXPECT_EQ(problem_of(got)->fault, UpdateFault::start_failed);
  EXPECT_EQ(problem_of(got)->program, "xdg-open");
  EXPECT_EQ(problem_of(got)->exit_status, 3);
}

TEST_F(FakePrograms, NothingToInstallWithOrAProgramThatDoesNotRun) {
  // The folder of programs is still empty at this point.
  Result<InstallerStart> got = launch();
  ASSERT_NE(problem_of(got), nullptr);
  EXPECT_EQ(problem_of(got)->fault, UpdateFault::no_install_program);
  EXPECT_EQ(got.error().code, ErrorCode::not_found);
  // Found, but not a program: told as a start that failed, with the reason.
  write_bytes(bin_ / "xdg-open", "not a program");
  // The file is found but has no execute permission, so the system answers the start with EACCES.
  // This holds for root too, as root also needs at least one execute bit.
  fs::permissions(bin_ / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
  got = launch();
  ASSERT_NE(problem_of(got), nullptr);
  EXPECT_EQ(problem_of(got)->fault, UpdateFault::start_failed);
  EXPECT_EQ(problem_of(got)->os_error, EACCES);
}

// A path made of shell words reaches the program as it is, and nothing of
// it is run.
TEST_F(FakePrograms, NoShellReadsThePath) {
  // The folder name has a space, a semicolon and both forms of command substitution, so a shell
  // that read it unquoted would split it and run touch.
  const fs::path odd = dir_ / "a b;$(touch pwned)`touch pwned2`" / "V364-setup.deb";
  fs::create_directories(odd.parent_path());
  write_bytes(odd, "!<arch>\n");
  // launch() takes its path from installer_, so this is enough to send the odd path through the
  // real launcher.
  installer_ = odd;
  fake("pkexec", true);
  fake("apt-get");
  ASSERT_TRUE(launch().ok());
  EXPECT_EQ(args("apt-get"), "install\n--yes\n--no-remove\n" + odd.string() + "\n");
  // touch with a relative name writes into the working folder of whoever runs it, so the traces
  // are looked for in several likely folders.
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists(bin_ / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned2"));
}

TEST_F(Scratch, ProgramsAreFoundInAbsoluteFoldersOfPathOnly) {
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  write_bytes(bin / "tool", "#!/bin/sh\n");
  fs::permissions(bin / "tool", fs::perms::owner_all);
  write_bytes(bin / "plain", "not executable");
  // getenv is asked first because building a std::string from a null pointer is undefined.
  const std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", ("relative:" + bin.string()).c_str(), 1);
  // Only EXPECT is used until PATH is put back: an ASSERT would leave the function early, and
  // later tests in this process would inherit the changed PATH.
  EXPECT_EQ(find_program_on_path("tool"), bin / "tool");
  EXPECT_EQ(find_program_on_path("plain"), std::nullopt);
  // A name with a slash is a path and not a program's name, so it must not be joined to a folder
  // of PATH, even though bin/tool does exist below dir_.
  EXPECT_EQ(find_program_on_path("bin/tool"), std::nullopt);
  EXPECT_EQ(find_program_on_path(""), std::nullopt);
  ::setenv("PATH", ("relative:" + dir_.string()).c_str(), 1);
  // PATH now names the parent, so "bin" matches a folder. Folders carry execute permission as
  // well, so that permission alone cannot tell a program.
  EXPECT_EQ(find_program_on_path("bin"), std::nullopt) << "a folder is no program";
  ::setenv("PATH", old.c_str(), 1);
}

// ---- the package through the signed chain -----------------------------------

TEST_F(Scratch, ThePackageIsFetchedAgainstItsManifestAndNamedAsOne) {
  testing::SignedPublisher vendor;
  const std::string deb = testing::make_content(5000, 21);
  const std::string remote = "vkrxh_" + std::string(deb_architecture()) + ".deb";
  vendor.publish("明策通", "V3.64", remote, deb);
  // The setup program's manifest, signed by the same vendor, served under
  // the package's name is refused.
  vendor.publish("明策通", "V3.64", "vkrxhsetup.jpg", deb);
  // Switches the server's answers. It is changed between the two fetches, not while one is
  // running.
  bool serve_other = false;
  testing::LoopbackHttpServer server([&](const testing::TestRequest& rq) {
    testing::TestRequest asked = rq;
    // ".deb." with the second dot matches the manifest and its signature but not the package. On
    // an amd64 machine the path /qmtsoft/vkrxh_amd64.deb.manifest is looked up as
    // /qmtsoft/vkrxhsetup.jpg.manifest.
    if (serve_other && rq.path.find(".deb.") != std::string::npos)
      asked.path = "/qmtsoft/vkrxhsetup.jpg" + rq.path.substr(rq.path.find(".deb") + 4);
    // side_file gives null for a path that is neither manifest nor signature. The package's own
    // path is tried next, and the rest is a 404.
    if (const std::string* side = vendor.side_file(asked))
      return testing::TestResponse{200, "OK", {}, *side};
    if (rq.path == "/qmtsoft/" + remote) return testing::TestResponse{200, "OK", {}, deb};
    return testing::TestResponse{404, "Not Found", {}, ""};
  });
  UpdateSource source;
  source.vendor_host = "127.0.0.1:" + std::to_string(server.port());
  source.edition_word = "明策通";
  source.kind = InstallerKind::debian_package;
  source.public_key_hex = vendor.public_hex();
  // Older than the published V3.64, so there is an update to fetch.
  source.running_version = "V3.63";
  source.download_folder = dir_;
  source.data_folder = dir_;
  // The day is handed in and not taken from the clock, so the test gives the same result whenever
  // it runs.
  source.today = Date{2026, 1, 21};
  std::vector<std::pair<int64_t, int64_t>> told;
  source.installer_fetcher = default_resumable_fetcher(
      [&told](int64_t held, int64_t length) { told.emplace_back(held, length); });
  // Stays false, so both fetches run to their own end.
  std::atomic<bool> stop{false};
  const Result<VerifiedInstaller> got =
      fetch_update_installer(source, default_fetcher(), nullptr, stop);
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(got->path.filename(), "V364-setup.deb");
  EXPECT_EQ(got->version, "V3.64");
  // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
  EXPECT_TRUE(read_bytes(got->path) == deb);
  // The progress starts from what is held and ends with the whole.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), (std::pair<int64_t, int64_t>{0, 5000}));
  EXPECT_EQ(told.back(), (std::pair<int64_t, int64_t>{5000, 5000}));

  // The other manifest is validly signed and announces the same version and the same bytes, so
  // neither signature nor digest can tell it apart. The file name inside it is the difference,
  // hence wrong_file.
  serve_other = true;
  const Result<VerifiedInstaller> refused =
      fetch_update_installer(source, default_fetcher(), nullptr, stop);
  ASSERT_FALSE(refused.ok());
  ASSERT_NE(refused.error().problem_as<UpdateProblem>(), nullptr);
  EXPECT_EQ(refused.error().problem_as<UpdateProblem>()->check, ManifestCheck::wrong_file);
}

// ---- the reminder, once per version -----------------------------------------

struct RemindRow {
  const char* name;
  const char* latest;
  // The version last reminded of, or "" when there has been no reminder yet.
  const char* reminded;
  bool remind;
};
void PrintTo(const RemindRow& r, std::ostream* os) { *os << r.name; }
class Reminder : public ::testing::TestWithParam<RemindRow> {};
// The running version is V3.63 in each row.
TEST_P(Reminder, OnceForEachNewVersion) {
  EXPECT_EQ(should_remind(GetParam().latest, "V3.63", GetParam().reminded), GetParam().remind);
}
// A reminder is due when the latest version is newer than the running one and also newer than the
// one last reminded of. Having been reminded of V3.65 keeps V3.64 quiet, so a server that goes
// back a version does not ask again.
INSTANTIATE_TEST_SUITE_P(Online, Reminder,
                         ::testing::Values(RemindRow{"never_reminded", "V3.64", "", true},
                                           RemindRow{"reminded_of_it", "V3.64", "V3.64", false},
                                           RemindRow{"a_newer_one_since", "V3.65", "V3.64", true},
                                           RemindRow{"reminded_of_a_newer_one", "V3.64", "V3.65",
                                                     false},
                                           RemindRow{"no_update", "V3.63", "", false},
                                           RemindRow{"no_version", "", "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Scratch, TheReminderIsKeptInTheDataFolder) {
  const fs::path folder = dir_ / "data";  // made when first written
  // Reading before the folder exists is an ordinary first start and gives "", not an error.
  EXPECT_EQ(reminded_version(folder), "");
  ASSERT_TRUE(remember_reminded(folder, "V3.64").ok());
  // The line end belongs to the record: it shows that the line was written to its end.
  EXPECT_EQ(read_bytes(folder / kRemindedFileName), "V3.64\n");
  EXPECT_EQ(reminded_version(folder), "V3.64");
  ASSERT_TRUE(remember_reminded(folder, "V3.65").ok());
  EXPECT_EQ(reminded_version(folder), "V3.65");
  // A damaged record is no reminder: the player is reminded again.
  for (const char* damaged : {"V3.65", "../x\n", "V3.64\nV3.65\n", ""}) {
    // Each sample breaks the form in its own way: no line end, not a version, two lines, and
    // nothing at all.
    write_bytes(folder / kRemindedFileName, damaged);
    EXPECT_EQ(reminded_version(folder), "") << damaged;
  }
  // Written atomically: a record that cannot be replaced keeps the old one.
  write_bytes(folder / kRemindedFileName, "V3.64\n");
  // The permission is taken from the folder and not from the file, because replacing a file by
  // renaming a new one over it needs write access to the folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(folder.c_str(), W_OK) != 0) {  // root writes anywhere
    EXPECT_FALSE(remember_reminded(folder, "V3.70").ok());
    EXPECT_EQ(read_bytes(folder / kRemindedFileName), "V3.64\n");
  }
  // Without this, TearDown could not delete the record inside the folder.
  fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace numsieve::online
