// GBK conversions hold to the same characters on every platform (iconv on
// Linux, code page 936 on Windows): the cases where the two tables differ by
// themselves are named here.
#include "common/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace numsieve {
namespace {

// An empty message marks a row that must convert, and then gbk is compared; otherwise the exact
// error text is compared and gbk is ignored.
struct ToGbkCase {
  const char* name;
  std::string utf8;
  std::string gbk;      // when it converts
  std::string message;  // when it does not
};

class ToGbk : public testing::TestWithParam<ToGbkCase> {};

TEST_P(ToGbk, ConvertsOrNamesTheByte) {
  const auto& c = GetParam();
  const auto r = utf8_to_gbk(c.utf8);
  if (c.message.empty()) {
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, c.gbk);
  } else {
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, c.message);
  }
}

// Offsets in the messages count bytes of the input from 0: in "ab\xEE\x80\x80" the refused
// character starts after two letters, hence byte 2. Text that is not UTF-8 is refused as a whole,
// with no byte named. The language tag is dropped without an error, so "a", tag, "b" gives "ab".
// Its literal is split before the "b" because a hex escape would otherwise take that letter as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToGbk,
    testing::Values(ToGbkCase{"chinese", "和值 10", "\xBA\xCD\xD6\xB5 10", ""},
                    ToGbkCase{"euro_sign", "\xE2\x82\xAC", "\x80", ""},
                    ToGbkCase{"private_use_refused", "ab\xEE\x80\x80", "",
                              "byte 2 (0xEE): not a character GBK can hold"},
                    ToGbkCase{"emoji_refused", "\xF0\x9F\x98\x80", "",
                              "byte 0 (0xF0): not a character GBK can hold"},
                    ToGbkCase{"language_tag_left_out",
                              "a\xF3\xA0\x80\x81"
                              "b",
                              "ab", ""},
                    ToGbkCase{"not_utf8", "\xC0\xAF", "", "the text is not valid UTF-8"}),
    [](const testing::TestParamInfo<ToGbkCase>& row) { return std::string(row.param.name); });

// The same rule in the other direction: an empty message means that utf8 is the expected result.
struct FromGbkCase {
  const char* name;
  std::string gbk;
  std::string utf8;
  std::string message;
};

class FromGbk : public testing::TestWithParam<FromGbkCase> {};

TEST_P(FromGbk, ConvertsOrNamesTheByte) {
  const auto& c = GetParam();
  const auto r = gbk_to_utf8(c.gbk);
  if (c.message.empty()) {
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, c.utf8);
  } else {
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, c.message);
  }
}

// The byte named is the one where the bad character starts, not the one that spoils it: in
// "A\x81\x20" the 0x20 cannot follow 0x81, yet byte 1 is reported. A lead byte at the very end
// gets its own message: after the complete pair B0 A1, the lone 0x81 is byte 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromGbk,
    testing::Values(
        FromGbkCase{"chinese", "\xBA\xCD\xD6\xB5", "和值", ""},
        FromGbkCase{"euro_byte", "\x80", "\xE2\x82\xAC", ""},
        FromGbkCase{"user_defined_area_refused", "1\xAA\xA1", "",
                    "byte 1 (0xAA): not a character of GBK"},
        FromGbkCase{"byte_ff_refused", "\xB0\xA1\xFF", "", "byte 2 (0xFF): not a character of GBK"},
        FromGbkCase{"bad_trail_byte", "A\x81\x20", "", "byte 1 (0x81): not a character of GBK"},
        FromGbkCase{"ends_inside", "\xB0\xA1\x81", "",
                    "byte 2 (0x81): the text ends inside a GBK character"}),
    [](const testing::TestParamInfo<FromGbkCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve
