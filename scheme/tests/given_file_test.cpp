// Files handed to the program: a scheme opens, a text of numbers is offered
// for 大底, anything else is refused with the reason that fits it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scheme/given_file.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

// Checks which GivenKind an input is sorted into, first for bytes in memory and then for paths on
// disk. The table compares kinds alone; the single tests add the loaded panel, the size limits and
// the error code. The disk tests work in a scratch directory that the fixture creates before each
// test and deletes after it.
struct BytesCase {
  const char* name;
  std::string bytes;
  GivenKind kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure, not a
// dump of the struct.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class GivenBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(GivenBytes, AreToldApart) {
  EXPECT_EQ(examine_given_bytes(GetParam().bytes).kind, GetParam().kind);
}

// A leading { or [ makes unloadable input a broken scheme even when it holds digits, as json_array
// does. The picture passes its length, 16, because a plain literal would end at the first zero
// byte, after 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenBytes,
    testing::Values(
        BytesCase{"empty_panel_as_saved", "{}\n", GivenKind::scheme},
        BytesCase{"scheme_after_bom_and_blanks", "\xEF\xBB\xBF \r\n\t{\"type\": \"组选号\"}",
                  GivenKind::scheme},
        BytesCase{"scheme_with_unknown_key", "{\"colour\": 1}", GivenKind::broken_scheme},
        BytesCase{"json_array", "[\"123\", \"456\"]", GivenKind::broken_scheme},
        BytesCase{"broken_json", "{\"type\": ", GivenKind::broken_scheme},
        BytesCase{"numbers_in_gbk", "123 456\r\n\xBA\xCD\xD6\xB5 789", GivenKind::base_set},
        BytesCase{"numbers_in_utf8", "１２３，456", GivenKind::base_set},
        BytesCase{"words_without_digits", "hello", GivenKind::not_text},
        BytesCase{"empty_file", "", GivenKind::not_text},
        BytesCase{"a_picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
                  GivenKind::not_text}),
    [](const testing::TestParamInfo<BytesCase>& row) { return std::string(row.param.name); });

TEST(GivenBytes, SchemeKeepsThePanelItLists) {
  panel::PanelState state;
  state.type = panel::NumberType::group;
  state.base = "123 456";
  const GivenFile given = examine_given_bytes(save_scheme(state));
  ASSERT_EQ(given.kind, GivenKind::scheme);
  EXPECT_EQ(given.state.type, panel::NumberType::group);
  EXPECT_EQ(given.state.base, "123 456");
}

TEST(GivenBytes, OversizedJsonIsTooLargeNotBroken) {
  // Well-formed JSON, so only its size can refuse it: 10 + kMaxSchemeFileBytes + 2 bytes, 12 over
  // the limit.
  std::string big = "{\"base\": \"";
  big.append(kMaxSchemeFileBytes, '1');
  big += "\"}";
  EXPECT_EQ(examine_given_bytes(big).kind, GivenKind::too_large);
}

class GivenFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running in parallel out of each other's directory.
    dir_ =
        std::filesystem::temp_directory_path() / ("numsieve-given-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path write(const char* name, const std::string& bytes) {
    const auto path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(GivenFiles, ReadFromDisk) {
  EXPECT_EQ(examine_given_file(write("a.numsieve", "{}\n")).kind, GivenKind::scheme);
  EXPECT_EQ(examine_given_file(write("b.txt", "123 456")).kind, GivenKind::base_set);
  const GivenFile missing = examine_given_file(dir_ / "missing.numsieve");
  EXPECT_EQ(missing.kind, GivenKind::unreadable);
  EXPECT_EQ(missing.error.code, ErrorCode::io);
  EXPECT_EQ(examine_given_file(dir_).kind, GivenKind::not_a_file);
  // This device never reaches end of file, so reading it whole would not finish.
  EXPECT_EQ(examine_given_file("/dev/zero").kind, GivenKind::not_a_file);
}

TEST_F(GivenFiles, LargerThanAnyBaseSetIsNotRead) {
  const auto path = write("huge.txt", "");
  // Grows the empty file to one byte past the limit without building that much text in memory.
  std::filesystem::resize_file(path, panel::kBaseTextMax + 1);
  EXPECT_EQ(examine_given_file(path).kind, GivenKind::too_large);
}

}  // namespace
}  // namespace numsieve::scheme
