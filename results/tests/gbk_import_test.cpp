// GBK conversion and base-set import: stop bytes, GBK files, UTF-8 files
// (accepted when they are not GBK), undecodable files, unreadable files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "common/utf8_path.h"
#include "panel_model/panel_model.h"
#include "results/import.h"

namespace {

namespace fs = std::filesystem;
using namespace numsieve;
using namespace numsieve::results;
using numsieve::panel::PanelModel;
using numsieve::panel::RandomSource;

// The sentence mixes two-byte characters with four spaces and the digit 3, which stay one byte
// each: 11 characters of two bytes and 5 single bytes make 27 bytes. Comparing both directions
// against fixed bytes catches a pair of converters that agree with each other but use a wrong
// table.
TEST(Gbk, KnownBytesAndRoundTrip) {
  const std::string text = "符合条件的直选号    共有3注";
  // The literals are joined only after their escapes are read, so the break between \xd3 and \xd0
  // may fall inside one character.
  const std::string bytes =
      "\xb7\xfb\xba\xcf\xcc\xf5\xbc\xfe\xb5\xc4\xd6\xb1\xd1\xa1\xba\xc5\x20\x20\x20\x20\xb9\xb2\xd3"
      "\xd0\x33\xd7\xa2";
  auto enc = utf8_to_gbk(text);
  ASSERT_TRUE(enc.ok());
  EXPECT_EQ(enc.value(), bytes);
  auto dec = gbk_to_utf8(bytes);
  ASSERT_TRUE(dec.ok());
  EXPECT_EQ(dec.value(), text);
}

// Positions count bytes from 0. In "12" followed by the emoji the two digits are bytes 0 and 1, so
// the message names byte 2. For \xB7\x20 it names the lead byte at 0, not the trail byte that does
// not fit.
TEST(Gbk, ErrorsNameTheByte) {
  struct Case {
    const char* name;
    std::string input;
    bool to_gbk;
    // A piece of text the message must contain. The row with invalid UTF-8 looks for words here
    // instead of a position.
    const char* offset;
  };
  const Case cases[] = {
      {"emoji has no GBK form", "12\xF0\x9F\x98\x80", true, "byte 2"},
      {"invalid UTF-8 input", "12\xC0\xAF", true, "not valid UTF-8"},
      {"lone GBK lead byte at the end", "123\xB7", false, "byte 3"},
      {"GBK trail byte out of range", "\xB7\x20", false, "byte 0"},
  };
  for (const auto& c : cases) {
    auto r = c.to_gbk ? utf8_to_gbk(c.input) : gbk_to_utf8(c.input);
    // ASSERT, because the next lines read error(), which has a meaning only after a failure.
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error().code, ErrorCode::encoding) << c.name;
    EXPECT_NE(r.error().message.find(c.offset), std::string::npos)
        << c.name << ": " << r.error().message;
  }
}

TEST(Gbk, Utf8Validity) {
  EXPECT_TRUE(is_valid_utf8("abc 中文，"));
  EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong '/'
  // ED A0 80 would decode to 0xD000 + 0x800 = U+D800, the first surrogate, which UTF-8 may not
  // carry.
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
  // 4 shifted by 18 bits plus 0x10 shifted by 12 gives 0x110000, one past the last code point.
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  // E4 announces a character of three bytes, but only one continuation byte follows it.
  EXPECT_FALSE(is_valid_utf8("\xE4\xB8"));          // cut short
  // B7 is 10110111 in binary, the form of a continuation byte, so it cannot start a character.
  EXPECT_FALSE(is_valid_utf8("\xB7\xFB"));          // GBK bytes
}

struct DecodeCase {
  // Also becomes the suffix of the test name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* name;
  // A std::string built from a plain literal ends at the first zero byte. A row that needs a zero
  // inside passes its length, as in "123 456\0 789" with 7 + 1 + 4 = 12 bytes.
  std::string bytes;
  std::string text;  // expected UTF-8 text
};
// GoogleTest finds this overload by the argument's type and prints the row's name in its output
// instead of dumping the object's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeImport : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeImport, Decodes) {
  auto r = decode_import_bytes(GetParam().bytes);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r.value(), GetParam().text);
}

// Literals are split after a hex escape when a hex digit follows: "\xAC" directly before 456 would
// be read as one long escape. In stop_byte_cuts_a_broken_tail the FF FF after 0x1A is no text in
// either encoding, so the row passes only if the bytes are cut at the stop byte before an
// undecodable tail can cause an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeImport,
    testing::Values(DecodeCase{"ascii", "123 456\r\n789", "123 456\r\n789"},
                    DecodeCase{"gbk_full_width_comma",
                               "123\xA3\xAC"
                               "456 789",
                               "123，456 789"},
                    DecodeCase{"utf8_full_width_comma",
                               "123\xEF\xBC\x8C"
                               "456 789",
                               "123，456 789"},
                    DecodeCase{"utf8_with_byte_order_mark",
                               "\xEF\xBB\xBF"
                               "123\xEF\xBC\x8C"
                               "456",
                               "123，456"},
                    // These bytes are also valid GBK ("锘夸緥濡備竴"): the mark decides.
                    DecodeCase{"utf8_with_byte_order_mark_that_is_also_gbk",
                               "\xEF\xBB\xBF\xE4\xBE\x8B\xE5\xA6\x82\xE4\xB8\x80", "例如一"},
                    DecodeCase{"stops_at_byte_0", std::string("123 456\0 789", 12), "123 456"},
                    DecodeCase{"stops_at_0x1A", "123 456\x1A 789\x00", "123 456"},
                    DecodeCase{"stop_byte_first",
                               "\x1A"
                               "123",
                               ""},
                    DecodeCase{"stop_byte_cuts_a_broken_tail", "123 \xB7\xFB\x1A\xFF\xFF",
                               "123 符"},
                    DecodeCase{"empty", "", ""}),
    [](const testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

// FF neither starts a GBK character nor occurs in UTF-8, so both readings fail, and with no stop
// byte ahead of it nothing hides it.
TEST(DecodeImportErrors, NeitherGbkNorUtf8IsAnError) {
  auto r = decode_import_bytes("123 \xFF\xFF 456");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::encoding);
}

// Gives a test its own directory under the system's temporary one. The directory is named after
// the test alone, without its suite, so tests built on this fixture need distinct names.
class ImportFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Parameterised names hold a '/'.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Left in, the '/' would make a nested directory, and TearDown would remove only the inner
    // one. KeepsTheBoxAndSaysWhy/control_byte becomes KeepsTheBoxAndSaysWhy_control_byte.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / ("numsieve_import_" + name);
    // Clears what an interrupted run may have left behind; a directory that does not exist is no
    // error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const char* name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // Binary mode keeps CR LF and 0x1A as given on platforms that translate text files. The
    // temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
  // A member of the fixture, so it outlives the models the test bodies build on it.
  RandomSource random_{1};
};

// The import as the window applies it: the box takes the file's text, and
// keeps its own when the file cannot be read or decoded.
Result<std::string> import_into(PanelModel& model, const fs::path& path) {
  auto r = import_base_set(path);
  if (r.ok()) model.set_base(r.value());
  return r;
}

// A3 AC is the full-width comma in GBK. It reaches the box as that comma, not turned into a space,
// and the CR LF ahead of the 0x1A stays while the bytes after the mark are dropped.
TEST_F(ImportFileTest, GbkFileReplacesTheBoxUnchanged) {
  PanelModel model(random_);
  const auto p = write("base.txt",
                       "123\xA3\xAC"
                       "456 789\r\n\x1A trailing junk");
  auto r = import_into(model, p);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(model.snapshot().base, "123，456 789\r\n");
}

TEST_F(ImportFileTest, UnreadableFileKeepsTheBoxAndSaysWhy) {
  PanelModel model(random_);
  // The box is filled first, because an untouched empty box could not be told from one the failed
  // import had cleared.
  model.set_base("111 222 ");
  auto r = import_into(model, dir_ / "missing.txt");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::io);
  EXPECT_NE(r.error().message.find("missing.txt"), std::string::npos);
  EXPECT_EQ(model.snapshot().base, "111 222 ");
}

TEST_F(ImportFileTest, UndecodableFileKeepsTheBoxAndSaysWhy) {
  PanelModel model(random_);
  model.set_base("111 222 ");
  auto r = import_into(model, write("bad.txt", "123 \xFF\xFE 456"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::encoding);
  // decode_import_bytes is given only bytes and cannot know the file's name, so the import itself
  // has to put the path into the message.
  EXPECT_NE(r.error().message.find("bad.txt"), std::string::npos);
  EXPECT_EQ(model.snapshot().base, "111 222 ");
}

struct RefusedCase {
  const char* name;
  std::string bytes;
  // Counts bytes from 1, while the English text counts from 0: the 0x01 after "123 456" is 第 8 个字节
  // here and byte 7 there.
  std::string reason;   // what the window says (Chinese)
  std::string english;  // what the command line says after the path
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// ImportFileTest is not parameterised itself. The second base adds GetParam(), so a test has both
// the row and the temporary directory.
class ImportRefusesNonText : public ImportFileTest,
                             public testing::WithParamInterface<RefusedCase> {};

TEST_P(ImportRefusesNonText, KeepsTheBoxAndSaysWhy) {
  PanelModel model(random_);
  model.set_base("111 222 ");
  auto r = import_into(model, write("not_text.txt", GetParam().bytes));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::encoding);
  // Only the end is compared, because the message begins with the temporary directory, which
  // differs between machines. The Chinese reason holds no path and is compared whole.
  EXPECT_TRUE(r.error().message.ends_with("not_text.txt: " + GetParam().english))
      << r.error().message;
  EXPECT_EQ(r.error().chinese(), GetParam().reason);
  EXPECT_EQ(model.snapshot().base, "111 222 ");
}

// Positions refer to the bytes of the file, not to decoded characters: in
// control_byte_after_gbk_text two characters of two bytes, a space and 123 fill bytes 0 to 7, so
// 0x02 is byte 8. The search for a digit sees only the text before the stop byte, so "abc\x1A 123"
// counts as having none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusesNonText,
    testing::Values(
        RefusedCase{"control_byte",
                    "123 456\x01"
                    "789",
                    "第 8 个字节是控制字符 0x01", "a control character (0x01) at byte 7"},
        RefusedCase{"escape_sequence", "\x1B[31m123\x1B[0m", "第 1 个字节是控制字符 0x1B",
                    "a control character (0x1B) at byte 0"},
        RefusedCase{"delete_byte", "123\x7F", "第 4 个字节是控制字符 0x7F",
                    "a control character (0x7F) at byte 3"},
        RefusedCase{"form_feed", "123\f456", "第 4 个字节是控制字符 0x0C",
                    "a control character (0x0C) at byte 3"},
        RefusedCase{"control_byte_after_gbk_text", "\xB4\xF3\xB5\xD7 123\x02",
                    "第 9 个字节是控制字符 0x02", "a control character (0x02) at byte 8"},
        RefusedCase{"no_digit", "大底 abc\r\n", "文件里没有任何数字", "no digit in the file"},
        RefusedCase{"only_whitespace", " \t\r\n", "文件里没有任何数字", "no digit in the file"},
        RefusedCase{"empty", "", "文件里没有任何数字", "no digit in the file"},
        RefusedCase{"digits_only_after_the_end_mark", "abc\x1A 123", "文件里没有任何数字",
                    "no digit in the file"},
        RefusedCase{"neither_gbk_nor_utf8", "123 \xFF\xFF",
                    "既不是 GBK 也不是 UTF-8 文本（第 5 个字节（0xFF）不是 GBK 文字）",
                    "neither GBK nor UTF-8 text: byte 4 (0xFF): not a character of GBK"}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

struct AcceptedCase {
  const char* name;
  std::string bytes;
  std::string text;
};
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

class ImportAcceptsText : public ImportFileTest,
                          public testing::WithParamInterface<AcceptedCase> {};

TEST_P(ImportAcceptsText, ReplacesTheBox) {
  PanelModel model(random_);
  // Starting from other text shows that a successful import replaces the box and does not append
  // to it.
  model.set_base("111 222 ");
  auto r = import_into(model, write("base.txt", GetParam().bytes));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(model.snapshot().base, GetParam().text);
}

// Control bytes are refused only ahead of the stop byte: 0x01, 0x02 and 0x7F after 0x1A do no
// harm, and tabs and line breaks are allowed. Full-width digits satisfy the rule that a file needs
// a digit, and they reach the box still full-width.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportAcceptsText,
    testing::Values(
        AcceptedCase{"tabs_and_line_breaks", "123\t456\r\n789\n", "123\t456\r\n789\n"},
        AcceptedCase{"control_bytes_after_the_end_mark", "123\x1A\x01\x02\x7F", "123"},
        AcceptedCase{"control_bytes_after_a_zero_byte", std::string("456\0\x01\x02", 6), "456"},
        AcceptedCase{"full_width_digits_only_utf8", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93",
                     "１２３"},
        AcceptedCase{"full_width_digits_only_gbk", "\xA3\xB1\xA3\xB2\xA3\xB3", "１２３"}),
    [](const testing::TestParamInfo<AcceptedCase>& i) { return std::string(i.param.name); });

// Files of other kinds, kept in the tree as they are: the box stays as it was.
TEST(ImportFixtures, BinaryFilesAreRefused) {
  RandomSource random{1};
  for (const char* name : {"program.elf", "picture.png"}) {
    PanelModel model(random);
    model.set_base("111 222 ");
    auto r = import_into(model, fs::path(NUMSIEVE_RESULTS_FIXTURES) / name);
    ASSERT_FALSE(r.ok()) << name;
    // The code tells a refusal from a wrong fixture path: a file that cannot be found would fail
    // too, but with ErrorCode::io, as missing.txt does.
    EXPECT_EQ(r.error().code, ErrorCode::encoding) << name;
    EXPECT_EQ(model.snapshot().base, "111 222 ") << name;
  }
}

// On POSIX systems a plain open of a FIFO for reading blocks until someone opens it for writing.
// Nobody does here, so an import that opened it that way would hang the test instead of failing
// it.
TEST_F(ImportFileTest, FifoIsRefusedWithoutWaitingForAWriter) {
  PanelModel model(random_);
  model.set_base("111 222 ");
  const test_platform::NamedPipe pipe(dir_ / "fifo.txt");
  ASSERT_TRUE(pipe.ok());
  auto r = import_into(model, path_from_utf8(pipe.name()));
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message.find("is not a regular file"), std::string::npos)
      << r.error().message;
  EXPECT_EQ(model.snapshot().base, "111 222 ");
}

// The content is 8 × 100,000 = 800,000 bytes, so a reader that stopped after one modest buffer
// would return less. read_import_file is called directly, which compares the bytes without the
// decoding step.
TEST_F(ImportFileTest, ReadsLargeFilesWhole) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "123 456 ";
  auto r = read_import_file(write("big.txt", big));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), big);
}

}  // namespace
