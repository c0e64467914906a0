/*
 * Checks that a write that fails at any of several points leaves the file as it was. Hooks stand
 * in for the system's write, flush and rename, and one table of failures is run against replacing
 * a file, appending to it and creating it by an append. Replacing works on a temporary in the same
 * folder, so the old bytes must survive and the temporary must go; appending works on the file
 * itself, so it has to be cut back. The remaining tests cover a refusing check, a failing fill and
 * the two outcomes of an append.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <random>

#include "common/file_bytes.h"
#include "common/testing/test_platform.h"
#include "common/tests/temp_folder.h"

namespace numsieve {
namespace {
namespace fs = std::filesystem;

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
std::string get(const fs::path& p) { return read_file_bytes(p).value_or("<missing>"); }
size_t files_in(const fs::path& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Failing calls, each standing for a disk that fills or breaks at that point.
ssize_t write_enospc(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
// Writes a few bytes, then the disk is full: a half write really lands.
ssize_t write_some_then_full(int fd, const void* data, size_t size) {
  // Even calls write up to 7 bytes, odd calls fail. The count runs on from test to test, so the
  // pattern holds as long as each writer stops at its first failure: 100000 bytes then take two
  // calls, and the next test starts on a landing write again.
  static thread_local int calls = 0;
  if (calls++ % 2 == 0) return test_platform::write_descriptor(fd, data, size < 7 ? size : 7);
  errno = ENOSPC;
  return -1;
}
int fsync_eio(int) {
  errno = EIO;
  return -1;
}
int rename_erofs(const char*, const char*) {
  errno = EROFS;
  return -1;
}

// One row of the failure table. The hooks stand in the order write, flush, rename, and a null one
// leaves the real call in place.
struct FailureCase {
  const char* name;
  FileWriteHooks hooks;
  int expected_errno;
};
// Lets gtest print a row by its name; otherwise it would dump the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AtomicWriteFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(AtomicWriteFailure, ReplacingLeavesTheOldBytes) {
  TempFolder dir;
  const fs::path file = dir.path() / u8"方案.json";
  put(file, "old bytes\n");
  // Set after put(), so that the old file is complete before anything fails, and in force until
  // the test ends.
  ScopedFileWriteHooks hooks(GetParam().hooks);
  const auto r = write_file_atomically(file, std::string(100000, 'n'));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().os_error, GetParam().expected_errno);
  // The message has to name the file the caller asked for, not the temporary on which the call
  // failed.
  EXPECT_NE(r.error().message.find(file.string()), std::string::npos) << r.error().message;
  EXPECT_EQ(get(file), "old bytes\n");
  EXPECT_EQ(files_in(dir.path()), 1u) << "a temporary was left behind";
}

TEST_P(AtomicWriteFailure, AppendingCutsBackToTheOldLength) {
  TempFolder dir;
  const fs::path file = dir.path() / "report.txt";
  put(file, "first report\r\n");
  ScopedFileWriteHooks hooks(GetParam().hooks);
  // The old file has 14 bytes. In the midway case 7 more land, so 21 must be cut back to 14; when
  // the flush fails, all 100000 are already written and have to go too.
  const auto r = append_to_file(file, std::string(100000, 'a'), "header");
  if (GetParam().hooks.rename) {
    // Appending renames nothing: it goes through.
    ASSERT_TRUE(r.ok());
    return;
  }
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().os_error, GetParam().expected_errno);
  EXPECT_EQ(get(file), "first report\r\n");
}

TEST_P(AtomicWriteFailure, AFileAppendedToForTheFirstTimeIsNotLeft) {
  TempFolder dir;
  const fs::path file = dir.path() / "report.txt";
  ScopedFileWriteHooks hooks(GetParam().hooks);
  const auto r = append_to_file(file, "more", std::string(100000, 'c'));
  // The rename row ends without a check, so this test does not settle whether a first append goes
  // through a rename.
  if (GetParam().hooks.rename) return;
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(fs::exists(file)) << "an empty or half file was left";
}

// The row names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteFailure,
    testing::Values(
        FailureCase{"disk_full_at_first_write", {write_enospc, nullptr, nullptr}, ENOSPC},
        FailureCase{"disk_full_midway", {write_some_then_full, nullptr, nullptr}, ENOSPC},
        FailureCase{"flush_fails", {nullptr, fsync_eio, nullptr}, EIO},
        FailureCase{"rename_refused", {nullptr, nullptr, rename_erofs}, EROFS}),
    [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST(AtomicWrite, ACheckThatRefusesKeepsTheOldFile) {
  TempFolder dir;
  const fs::path file = dir.path() / "daynews.dat";
  put(file, "good old file");
  fs::path seen;
  AtomicWriteOptions options;
  // The check sees the finished temporary before it takes the file's name. Its error must come
  // back unchanged, and the refused temporary must be removed.
  options.check = [&](const fs::path& temp) -> Result<Done> {
    seen = temp;
    EXPECT_EQ(get(temp), "not a daily file");  // written and flushed before the check
    return Error{ErrorCode::input, "does not open"};
  };
  const auto r = write_file_atomically(file, "not a daily file", options);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "does not open");
  // The temporary has to share the file's folder: a rename cannot cross file systems.
  EXPECT_EQ(seen.parent_path(), dir.path());
  EXPECT_EQ(get(file), "good old file");
  EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(ReplaceFileWith, AFillThatFailsKeepsTheOldFile) {
  TempFolder dir;
  const fs::path file = dir.path() / "store.db";
  put(file, "old");
  // Here the caller fills the temporary itself. The half it wrote before failing must vanish with
  // the temporary, and the second call shows that the failure does not block a later success.
  const auto failed = replace_file_with(file, [](const fs::path& temp) -> Result<Done> {
    std::ofstream(temp, std::ios::binary) << "half";
    return Error{ErrorCode::io, "database full"};
  });
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(get(file), "old");
  EXPECT_EQ(files_in(dir.path()), 1u);
  ASSERT_TRUE(replace_file_with(file, [](const fs::path& temp) -> Result<Done> {
                std::ofstream(temp, std::ios::binary) << "whole";
                return Done{};
              }).ok());
  EXPECT_EQ(get(file), "whole");
}

TEST(AppendToFile, CreatesThenAppends) {
  TempFolder dir;
  const fs::path file = dir.path() / "report.txt";
  // The third argument is the whole content for a file that does not exist yet, the second what is
  // added to one that does. So the first call writes "head+body" without a further "body", and the
  // second adds "|more" and ignores "unused".
  auto first = append_to_file(file, "body", "head+body");
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(*first, AppendOutcome::created);
  auto second = append_to_file(file, "|more", "unused");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, AppendOutcome::appended);
  EXPECT_EQ(get(file), "head+body|more");
}

}  // namespace
}  // namespace numsieve
