// Libraries opened on first use: a missing library or function is a clear
// message naming it, never a crash; a present one gives working functions.
#include <gtest/gtest.h>

#include <cstring>

#include "common/run_time_library.h"
#include "common/sqlcipher_library.h"
#include "common/testing/test_platform.h"

namespace numsieve {
namespace {

TEST(RunTimeLibrary, MissingLibraryOrFunctionIsNamedInTheMessage) {
  RunTimeLibrary absent("libnumsieve-absent.so.9");
  // Starts as a non-null value that is never called, so the test can tell that bind() itself
  // writes null when the library is absent.
  int (*f)() = reinterpret_cast<int (*)()>(1);
  absent.bind("anything", f);
  EXPECT_EQ(f, nullptr);
  EXPECT_NE(absent.error().find("无法载入 libnumsieve-absent.so.9"), std::string::npos)
      << absent.error();

  const char* system = test_platform::system_library();
  RunTimeLibrary libc(system);
  EXPECT_TRUE(libc.error().empty()) << libc.error();
  // Taking the type from strlen's own declaration keeps the pointer's signature right; the name to
  // look up comes from the platform helper.
  decltype(&::strlen) length = nullptr;
  libc.bind(test_platform::system_library_strlen(), length);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("numsieve"), 8u);
  libc.bind("numsieve_no_such_function", f);
  EXPECT_EQ(f, nullptr);
  // The error was empty after loading, so the whole text comes from the missing function and is
  // compared exactly.
  EXPECT_EQ(libc.error(), std::string(system) + " 版本不符：缺少 numsieve_no_such_function");
}

TEST(SqlCipherLibrary, OpensOnFirstUseAndWorks) {
  // An empty string means success. The test stops here otherwise, because everything below calls
  // through the loaded functions.
  ASSERT_EQ(load_sqlcipher(), "");
  const SqlCipherFunctions& sql = sqlcipher();
  sqlite3* db = nullptr;
  ASSERT_EQ(sql.open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sql.prepare_v2(db, "SELECT 6 * 7", -1, &st, nullptr), SQLITE_OK);
  // A column can be read only while the statement stands on a row.
  ASSERT_EQ(sql.step(st), SQLITE_ROW);
  EXPECT_EQ(sql.column_int(st, 0), 42);
  // The statement goes first: sqlite3_close refuses a connection that still has one open.
  sql.finalize(st);
  sql.close(db);
}

}  // namespace
}  // namespace numsieve
