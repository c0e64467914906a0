// Files handed to the program, told by their content: a scheme opens, a
// text of numbers is offered for 大底 (a saved report with the numbers it
// lists), anything else is refused with the reason that fits it; and the
// same file kinds at every road in the core (多方案合并's sources, 对奖's
// list).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "common/utf8_path.h"
#include "results/saved_file.h"
#include "scheme/given_file.h"
#include "scheme/merge.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

// One row for examine_given_bytes: what the file holds and the kind it must be told as.
struct BytesCase {
  const char* name;
  // A std::string rather than a C string, because a row may hold zero bytes, at which a C string
  // would end.
  std::string bytes;
  GivenKind kind;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BytesCase. A failure then shows the row's name instead of a dump of raw bytes.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class GivenBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(GivenBytes, AreToldApart) {
  EXPECT_EQ(examine_given_bytes(GetParam().bytes).kind, GetParam().kind);
}

// A byte order mark and blanks before the brace still leave a scheme. The JSON array holds 123 and
// 456, yet it counts as a broken scheme and not as a list. "12 34 5" has five digits but no three
// together, so digits are not joined across blanks. The picture's length of 16 is given because
// its zero bytes would cut a plain literal short: 8 bytes up to the second newline, 4 up to the
// carriage return, 4 letters. Row names become test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenBytes,
    testing::Values(
        BytesCase{"empty_panel_as_saved", "{}\n", GivenKind::scheme},
        BytesCase{"scheme_after_bom_and_blanks", "\xEF\xBB\xBF \r\n\t{\"type\": \"组选号\"}",
                  GivenKind::scheme},
        BytesCase{"scheme_with_unknown_key", "{\"colour\": 1}", GivenKind::broken_scheme},
        BytesCase{"json_array", "[\"123\", \"456\"]", GivenKind::broken_scheme},
        BytesCase{"broken_json", "{\"type\": ", GivenKind::broken_scheme},
        BytesCase{"numbers_in_gbk", "123 456\r\n\xBA\xCD\xD6\xB5 789", GivenKind::numbers},
        BytesCase{"numbers_in_utf8", "１２３，456", GivenKind::numbers},
        BytesCase{"words_without_digits", "hello", GivenKind::no_numbers},
        BytesCase{"digits_but_no_number", "12 34 5", GivenKind::no_numbers},
        BytesCase{"empty_file", "", GivenKind::no_numbers},
        BytesCase{"a_control_byte", "123\x01 456", GivenKind::not_text},
        BytesCase{"a_picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
                  GivenKind::no_numbers}),
    [](const testing::TestParamInfo<BytesCase>& row) { return std::string(row.param.name); });

// A round trip: save_scheme writes the panel and the classifier must hand the same panel back in
// given.state, so the caller need not parse the file again. The kind is asserted first because the
// state means something only for a scheme.
TEST(GivenBytes, SchemeKeepsThePanelItLists) {
  panel::PanelState state;
  state.type = panel::NumberType::group;
  state.base = "123 456";
  const GivenFile given = examine_given_bytes(save_scheme(state));
  ASSERT_EQ(given.kind, GivenKind::scheme);
  EXPECT_EQ(given.state.type, panel::NumberType::group);
  EXPECT_EQ(given.state.base, "123 456");
}

// The JSON is complete, so its size is the only ground for refusal. With 10 bytes before the
// digits and 2 after them, it is 12 bytes over kMaxSchemeFileBytes.
TEST(GivenBytes, OversizedJsonIsTooLargeNotBroken) {
  std::string big = "{\"base\": \"";
  big.append(kMaxSchemeFileBytes, '1');
  big += "\"}";
  EXPECT_EQ(examine_given_bytes(big).kind, GivenKind::too_large);
}

// Gives each test an empty folder of its own process and removes it afterwards; the process id
// keeps test programs running at the same time out of each other's files.
class GivenFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("numsieve-given-" + std::to_string(test_platform::process_id()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps line ends as given on every platform. The stream is a temporary, closed at
  // the end of its statement, so the bytes are written out before the path is returned.
  std::filesystem::path write(const char* name, const std::string& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(GivenFiles, ReadFromDisk) {
  EXPECT_EQ(examine_given_file(write("a.numsieve", "{}\n")).kind, GivenKind::scheme);
  EXPECT_EQ(examine_given_file(write("b.txt", "123 456")).kind, GivenKind::numbers);
  // A path that leads nowhere is an io error, kept apart from a folder or a device, which exist
  // but are no regular files.
  const GivenFile missing = examine_given_file(dir_ / "missing.numsieve");
  EXPECT_EQ(missing.kind, GivenKind::unreadable);
  EXPECT_EQ(missing.error.code, ErrorCode::io);
  EXPECT_EQ(examine_given_file(dir_).kind, GivenKind::not_a_file);
  EXPECT_EQ(examine_given_file(test_platform::device_name()).kind, GivenKind::not_a_file);
}

TEST_F(GivenFiles, LargerThanAnyBaseSetIsNotRead) {
  const auto path = write("huge.txt", "");
  // Growing an empty file sets its size without writing the contents, one byte past the limit.
  std::filesystem::resize_file(path, panel::kBaseTextMax + 1);
  EXPECT_EQ(examine_given_file(path).kind, GivenKind::too_large);
}

// A saved file as 保存 writes it: the header, the time and the report, GBK.
std::string saved(std::string_view report) {
  // The fixed time gives the same bytes on every run. The conversion's result is used unchecked,
  // so a report passed in must have a GBK form.
  return *utf8_to_gbk(results::creating_layout(report, "2026-01-05 20:30:45"));
}

const std::string kSelection = "和值：1 \r\n符合条件的直选号    共有3注\r\n001 010 100 ";
// The eight-digit file names must yield no numbers, and 001 and 555, repeated in the details at
// the end, must count once. The expected list follows the agreement groups, 010 100 before 001
// 555, and is not sorted.
const std::string kMerge =
    "多方案合并：2个方案，保留被1～2个方案选中的号码\r\n"
    "方案1：20260105.json    共有3注\r\n"
    "方案2：20260106.json    共有2注\r\n"
    "符合条件的号码    共有4注\r\n"
    "2 个方案都选中：010 100 \r\n"
    "1 个方案选中：001 555 \r\n"
    "\r\n未选明细：\r\n"
    "001 未选：20260106.json\r\n"
    "555 未选：20260105.json\r\n";

// One file of each kind, handed to each road of the core: what the
// classifier calls it, what 多方案合并 takes from it (a scheme's numbers come
// from its run, later) and what 对奖 checks. "!" starts an error's text, in
// which "{}" is the path.
struct FileCase {
  // Also part of the row's folder name, so it must suit a path as well as a test name.
  const char* name;
  const char* file;
  // The text "<folder>" is a marker: the test then makes a folder at the path instead of a file.
  std::string bytes;
  GivenKind kind;
  std::string merged;   // the list source's numbers, "scheme", or "!" + error
  std::string checked;  // 对奖's numbers or "!" + error
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Pads to three digits: 1 becomes "001" and 10 becomes "010". The value must lie in 0..999, since
// with a longer text the unsigned 3 - t.size() would wrap round.
std::string engine_text(int v) {
  std::string t = std::to_string(v);
  return std::string(3 - t.size(), '0') + t;
}

// Turns 1, 10, 100 into "001 010 100", the form the table is written in; an empty list gives an
// empty text.
std::string joined(const std::vector<int>& numbers) {
  std::string out;
  for (int v : numbers) out += (out.empty() ? "" : " ") + engine_text(v);
  return out;
}

// An error's expected text: "{}" stands for the file's path.
std::string with_path(std::string text, const std::filesystem::path& path) {
  // Replaces the first "{}" only, and returns a text without one unchanged. The caller has already
  // cut off the leading "!".
  const auto at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, path.string());
  return text;
}

// The row's name joins the process id in the folder name, so each row has a folder to itself.
class EveryRoad : public testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("numsieve-roads-" + std::to_string(test_platform::process_id()) + "-" + GetParam().name);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_P(EveryRoad, TakesTheFileForWhatItIs) {
  const FileCase& c = GetParam();
  // File names in the table are UTF-8 and some are Chinese; a path built straight from the char
  // text would be read in the system's code page on Windows.
  const std::filesystem::path path = dir_ / path_from_utf8(c.file);
  if (c.bytes != "<folder>") std::ofstream(path, std::ios::binary) << c.bytes;
  if (c.bytes == "<folder>") std::filesystem::create_directory(path);

  EXPECT_EQ(examine_given_file(path).kind, c.kind);

  const auto source = load_source(path);
  if (c.merged.starts_with('!')) {
    ASSERT_FALSE(source.ok());
    EXPECT_EQ(source.error().message, with_path(c.merged.substr(1), path));
  } else if (c.merged == "scheme") {
    ASSERT_TRUE(source.ok()) << source.error().message;
    EXPECT_EQ(source->kind, MergeSource::Kind::scheme);
    // The source is named by the file name with its ending, without the folder.
    EXPECT_EQ(source->name, c.file);
  } else {
    ASSERT_TRUE(source.ok()) << source.error().message;
    EXPECT_EQ(source->kind, MergeSource::Kind::list);
    std::string numbers;
    // Joined in the order the source holds them, so the comparison checks the order as well as the
    // numbers.
    for (const std::string& n : source->numbers) numbers += (numbers.empty() ? "" : " ") + n;
    EXPECT_EQ(numbers, c.merged);
  }

  const auto listed = listed_numbers_of_file(path, 7);
  // Checked apart from the merge's answer, since the two can differ: a scheme that selects nothing
  // loads as a merge source but is refused here.
  if (c.checked.starts_with('!')) {
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().message, with_path(c.checked.substr(1), path));
  } else {
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(joined(listed->numbers), c.checked);
  }
}

// Digit sum 1 selects exactly three straight numbers: 001, 010 and 100.
const std::string kSumOne = R"({"checked": {"和值": ["1"]}})";

// The first three rows give one scheme three endings and expect one outcome, so the ending decides
// nothing. Sum 1 with span 9 selects nothing, as a span of 9 needs a 0 and a 9 and so a sum of at
// least 9. A number listed twice counts once, and of two reports in one file only the last is
// taken: 123, without the first one's three. Byte offsets in errors count from 0, so the 0x03
// after "MZ" is at byte 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryRoad,
    testing::Values(
        FileCase{"scheme_saved_as_numsieve", "和值1.numsieve", kSumOne, GivenKind::scheme, "scheme",
                 "001 010 100"},
        FileCase{"scheme_saved_as_json", "和值1.json", kSumOne, GivenKind::scheme, "scheme",
                 "001 010 100"},
        FileCase{"scheme_named_as_a_list", "和值1.txt", kSumOne, GivenKind::scheme, "scheme",
                 "001 010 100"},
        FileCase{"scheme_selecting_nothing", "none.numsieve",
                 R"({"checked": {"和值": ["1"], "跨度": ["9"]}})", GivenKind::scheme, "scheme",
                 "!{}: the scheme selects no number"},
        FileCase{"broken_scheme", "bad.numsieve", R"({"checked": {"和值": ["99"]}})",
                 GivenKind::broken_scheme, "!{}: \"checked\".\"和值\": unknown caption \"99\"",
                 "!{}: \"checked\".\"和值\": unknown caption \"99\""},
        FileCase{"list_of_numbers", "list.txt", "123 456\r\n123 789", GivenKind::numbers,
                 "123 456 789", "123 456 789"},
        FileCase{"full_width_list", "全角.txt", "１２３，４５６", GivenKind::numbers, "123 456",
                 "123 456"},
        FileCase{"saved_report", "20260105.txt", saved(kSelection), GivenKind::numbers,
                 "001 010 100", "001 010 100"},
        FileCase{"saved_file_of_two_reports", "two.txt",
                 saved(kSelection) + *utf8_to_gbk(results::appending_layout(
                                         "符合条件的组选号    共有1注\r\n\r\n和值6的有1注\r\n123 ",
                                         "2026-01-06 08:00:00")),
                 GivenKind::numbers, "123", "123"},
        FileCase{"saved_merge_report", "merged.txt", saved(kMerge), GivenKind::numbers,
                 "010 100 001 555", "010 100 001 555"},
        FileCase{
            "saved_merge_keeping_nothing", "empty-merge.txt",
            saved("多方案合并：2个方案，保留被2个方案选中的号码\r\n方案1：a.json    共有1注\r\n"
                  "方案2：b.json    共有1注\r\n符合条件的号码    共有0注\r\n"
                  "没有号码被这么多方案同时选中。\r\n"),
            GivenKind::no_numbers, "!{}: no number of three digits in the file",
            "!{}: no number of three digits in the file"},
        FileCase{"list_without_a_number", "short.txt", "12 34\r\n5", GivenKind::no_numbers,
                 "!{}: no number of three digits in the file",
                 "!{}: no number of three digits in the file"},
        FileCase{"a_program", "a.exe", std::string("MZ\x03\x90\0", 5), GivenKind::not_text,
                 "!{}: a control character (0x03) at byte 2",
                 "!{}: a control character (0x03) at byte 2"},
        FileCase{"a_folder", "folder.txt", "<folder>", GivenKind::not_a_file,
                 "!{} is not a regular file", "!{} is not a regular file"}),
    [](const testing::TestParamInfo<FileCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::scheme
