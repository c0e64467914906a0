// Which commands may bring a history store into being: history import
// creates one (and its folder); every command that only reads refuses a
// path where there is none, names it, and leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "common/testing/test_platform.h"
#include "history/history_store.h"

namespace {

namespace fs = std::filesystem;

// Runs the same table of commands twice: against store paths where nothing exists, which must be
// refused without leaving a trace, and against a store that history import has just made, which
// must work. The StoreUse fixture supplies a private folder with small input files, and its run()
// puts the folder's path into the arguments. Two further tests cover the opposite case, import
// creating a store, and the default path taken from the environment.
struct Printed {
  int status = -1;
  std::string out, err;
};

class StoreUse : public testing::Test {
 protected:
  StoreUse() {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("numsieve-cli-store-" + std::to_string(numsieve::test_platform::process_id()) + "-" +
           std::to_string(counter++));
    fs::create_directories(dir);
    // The inputs are valid, so when a command is refused the store is the only possible cause.
    // draws.txt holds issue 2026001, the one the history_delete row removes.
    std::ofstream(dir / "s.json") << "{}";
    std::ofstream(dir / "list.txt") << "123 456\n";
    std::ofstream(dir / "draws.txt") << "2026001 123\n";
  }
  ~StoreUse() override { fs::remove_all(dir); }

  // `args` with "@dir" standing for the test's folder at the start of a word.
  Printed run(const std::vector<std::string>& args) {
    // All words are expanded before any view is taken: growing the vector could move the strings
    // and leave earlier views dangling. "@dir/s.json" becomes the folder's path plus "/s.json", as
    // substr(4) drops the four characters of "@dir".
    std::vector<std::string> expanded;
    for (const std::string& a : args)
      expanded.push_back(a.starts_with("@dir") ? dir.string() + a.substr(4) : a);
    const std::vector<std::string_view> views(expanded.begin(), expanded.end());
    Printed p;
    p.status = numsieve::cli::run_command_line(views, p.out, p.err);
    return p;
  }

  fs::path dir;
};

struct ReadingCommand {
  const char* name;
  std::vector<std::string> args;  // before "--db PATH"
};
void PrintTo(const ReadingCommand& c, std::ostream* os) { *os << c.name; }

// The parameter interface is added beside StoreUse, which also serves the plain tests below.
class ReadingCommands : public StoreUse, public testing::WithParamInterface<ReadingCommand> {};

TEST_P(ReadingCommands, RefuseAStoreThatDoesNotExistAndCreateNothing) {
  // Three ways to be missing: no file in a folder that exists, no folder either, and a path that
  // runs through a regular file, s.json, where no folder could be made.
  for (const fs::path& missing :
       {dir / "mistyped.db", dir / "no-folder" / "history.db", dir / "s.json" / "history.db"}) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--db", missing.string()});
    const Printed p = run(args);
    EXPECT_EQ(p.status, 2) << missing;
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err, "numsieve-cli: " + missing.string() +
                         ": no such history database (numsieve-cli history import FILE "
                         "--lottery 3d|pl3 creates it)\n");
    EXPECT_FALSE(fs::exists(missing));
  }
  EXPECT_FALSE(fs::exists(dir / "no-folder")) << "the folder was made";

  // A link to nothing is no store either: SQLite would create its target.
  std::error_code no_links;
  // The error_code form reports failure without throwing, so a system that refuses links ends the
  // test quietly after the checks above have counted.
  fs::create_symlink(dir / "target.db", dir / "link.db", no_links);
  if (no_links) return;  // a system without symbolic links here
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--db", (dir / "link.db").string()});
  EXPECT_EQ(run(args).status, 2);
  // The link itself exists, so the check has to look at its target.
  EXPECT_FALSE(fs::exists(dir / "target.db"));
}

TEST_P(ReadingCommands, ReadAStoreThatExists) {
  const fs::path db = dir / "h.db";
  // The import is asserted, not just expected: without a store the rest would only repeat the
  // refusal.
  ASSERT_EQ(
      run({"history", "import", "@dir/draws.txt", "--lottery", "3d", "--db", db.string()}).status,
      0);
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--db", db.string()});
  const Printed p = run(args);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  EXPECT_FALSE(p.out.empty());
}

// history delete changes a store but still may not create one, so it stands among the readers. The
// pl3 row lists a lottery with no draws in the store, and that too must succeed and print
// something.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReadingCommands,
    testing::Values(ReadingCommand{"history_list", {"history", "list"}},
                    ReadingCommand{"history_list_of_one_lottery",
                                   {"history", "list", "--lottery", "pl3"}},
                    ReadingCommand{"backtest", {"backtest", "@dir/s.json", "--lottery", "3d"}},
                    ReadingCommand{"check", {"check", "@dir/list.txt", "--lottery", "3d"}},
                    ReadingCommand{"trend", {"trend", "--lottery", "3d"}},
                    ReadingCommand{"history_delete",
                                   {"history", "delete", "--lottery", "3d", "--issue", "2026001"}}),
    [](const testing::TestParamInfo<ReadingCommand>& i) { return std::string(i.param.name); });

TEST_F(StoreUse, ImportCreatesTheStoreAndItsFolder) {
  // Two levels of folder are missing, so creating just the last one would not be enough.
  const fs::path db = dir / "new" / "folder" / "history.db";
  const Printed p =
      run({"history", "import", "@dir/draws.txt", "--lottery", "3d", "--db", db.string()});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out, "福彩3D：读入 1 期，新增 1 期，已有 0 期，冲突 0 期，无法读取 0 行\n");
  EXPECT_TRUE(fs::is_regular_file(db));
}

TEST_F(StoreUse, TheDefaultStoreIsRefusedAsAnyOther) {
  const fs::path db = dir / "default.db";
  const char* before = std::getenv("NUMSIEVE_HISTORY_DB");
  // The value is copied because changing the variable may invalidate the pointer getenv returned;
  // afterwards "before" only tells whether the variable was set.
  const std::string kept = before != nullptr ? before : "";
  numsieve::test_platform::set_environment("NUMSIEVE_HISTORY_DB", db.string());
  const Printed p = run({"trend", "--lottery", "3d"});
  // Restored before the checks, so other tests in this process see the environment as it was. A
  // variable that was unset is removed again, not left empty.
  numsieve::test_platform::set_environment(
      "NUMSIEVE_HISTORY_DB", before != nullptr ? std::optional<std::string>(kept) : std::nullopt);
  EXPECT_EQ(p.status, 2);
  EXPECT_TRUE(p.err.starts_with("numsieve-cli: " + db.string() + ": no such history database"))
      << p.err;
  EXPECT_FALSE(fs::exists(db));
}

}  // namespace
