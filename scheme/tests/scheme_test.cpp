// The scheme loader: every field lands in the PanelState exactly as listed,
// and every kind of bad input gives one error naming the culprit.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "common/gbk.h"
#include "scheme/message.h"
#include "scheme/scheme.h"

namespace {

using namespace numsieve;
using panel::Classification;
using panel::IncludeBox;
using panel::Method;
using panel::NumberType;
using panel::PanelState;
using scheme::load_scheme_text;

// Fixes the defaults that every missing key falls back to. The save tests lean on the same values,
// since a panel equal to them is written as an empty object.
TEST(Scheme, EmptyObjectIsTheInitialPanel) {
  auto r = load_scheme_text("{}");
  // Has to stop the test on failure, because value() below is meaningful only when the load
  // succeeded.
  ASSERT_TRUE(r.ok()) << r.error().message;
  const PanelState& s = r.value();
  EXPECT_TRUE(s.checked.none());
  EXPECT_TRUE(s.select_all.none());
  EXPECT_EQ(s.type, NumberType::direct);
  EXPECT_EQ(s.method, Method::positional);
  // One check over the disjunction: it fails as soon as any of the five switches starts out on.
  EXPECT_FALSE(s.exclude || s.random_pick || s.gold || s.intersect || s.to_straight);
  // 0 is a position of its own here; "none" is -1 and has to be asked for in the file.
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.classification, Classification::regular);
  EXPECT_EQ(s.compound, (std::array<std::string, 4>{}));
  EXPECT_TRUE(s.digits.empty() && s.banker.empty() && s.drag.empty() && s.base.empty() &&
              s.pick_count.empty() && s.single.empty());
}

// Sets nearly every key at once to something other than its default, so a key that is read into
// the wrong field, or dropped, shows up in one of the checks below.
TEST(Scheme, EveryFieldIsTakenAsListed) {
  auto r = load_scheme_text(R"({
    "type": "组三组选", "method": "胆拖", "exclude": true, "random_pick": true, "gold": true,
    "include": ["组三对码", "组三单码"],
    "checked": {"百位": ["0", "9"], "大中小": ["大中小"], "除三余": ["210"], "二码": ["89"],
                "组三高低形态": ["高低低"], "任意位和": ["18"], "连号": ["三连"]},
    "select_all": ["个位", "二码", "任意位和"],
    "digits": "9 8 7", "banker": "1", "drag": "23", "position": -1, "base": "123，456",
    "intersect": true, "to_straight": true, "pick_count": "12",
    "compound": ["1234", "567"], "single": "111\n222", "classification": "奇偶比"
  })");
  ASSERT_TRUE(r.ok()) << r.error().message;
  const PanelState& s = r.value();
  EXPECT_EQ(s.type, NumberType::group3_group);
  EXPECT_EQ(s.method, Method::banker_drag);
  EXPECT_TRUE(s.exclude && s.random_pick && s.gold && s.intersect && s.to_straight);
  // 二码 is the row missing from "include", so its box has to stay off while the two listed ones go
  // on. This catches a loader that fills boxes in order of appearance instead of by row name.
  EXPECT_FALSE(s.is_included(IncludeBox::pair));
  EXPECT_TRUE(s.is_included(IncludeBox::trio_pair) && s.is_included(IncludeBox::trio_single));
  // 百位 "0" is tag 10, "9" tag 9; 大中小 "大中小" tag 127; 除三余 "210" tag 100;
  // 二码 "89" tag 221; 组三高低形态 "高低低" tag 312; 任意位和 "18" tag 530; 三连 224.
  for (int tag : {9, 10, 127, 100, 221, 312, 530, 224}) EXPECT_TRUE(s.checked.test(tag)) << tag;
  // The tags tested above prove that the eight listed buttons are on; the count proves that no
  // other button came with them, for instance through the select-alls.
  EXPECT_EQ(s.checked.count(), 8u);
  // Nothing derived: the select-alls are checked although their groups are not full.
  for (int tag : {1003, 1017, 1038}) EXPECT_TRUE(s.is_select_all_checked(tag)) << tag;
  // Same reasoning as for the buttons: three listed, three set, none added because a group happens
  // to be full.
  EXPECT_EQ(s.select_all.count(), 3u);
  // The blanks stay in the text. The loader stores what a box holds and leaves its interpretation
  // to later steps, as it also does with the full-width comma in "base".
  EXPECT_EQ(s.digits, "9 8 7");
  EXPECT_EQ(s.banker, "1");
  EXPECT_EQ(s.drag, "23");
  EXPECT_EQ(s.position, -1);
  EXPECT_EQ(s.base, "123，456");
  EXPECT_EQ(s.pick_count, "12");
  // Two entries fill the boxes from the front and the remaining two stay blank; a short list is
  // not an error, while five entries are.
  EXPECT_EQ(s.compound, (std::array<std::string, 4>{"1234", "567", "", ""}));
  EXPECT_EQ(s.single, "111\n222");
  EXPECT_EQ(s.classification, Classification::parity_ratio);
}

// Plain pointers are enough because every case is built from string literals, which live as long
// as the program and hold no zero bytes.
struct BadCase {
  const char* name;
  const char* json;
  const char* message;  // must occur in the error message
};
// Prints the case by its name in failure output instead of by the values of its three pointers.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SchemeErrors : public testing::TestWithParam<BadCase> {};

TEST_P(SchemeErrors, NameTheCulprit) {
  auto r = load_scheme_text(GetParam().json);
  // Stops here when the load unexpectedly succeeds, since there would be no error to look at in
  // the next lines.
  ASSERT_FALSE(r.ok());
  // Bad content is reported as an input error, unlike a file that cannot be read, which has the
  // code io.
  EXPECT_EQ(r.error().code, numsieve::ErrorCode::input);
  // Looks for a part of the message only, so a case may leave out whatever surrounds the piece it
  // is about.
  EXPECT_NE(r.error().message.find(GetParam().message), std::string::npos) << r.error().message;
}

// Values are matched exactly: "直选" is not taken for 直选号, nor "定 位" for the same word without the
// blank. Captions are looked up inside their own group, so "12", a button of 二码, is unknown under
// 和尾. Boxes are counted from 0, so 5678 is reported at [1]. In the syntax case the t of "tru"
// stands in column 11 and the line break that spoils the literal in column 14. The number
// 18446744073709551615 is 2^64 - 1: narrowed to a signed integer it would turn into -1, a valid
// position, so the range has to be checked before any conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeErrors,
    testing::Values(
        BadCase{"not_an_object", R"(["百位"])", "expected a JSON object, got an array"},
        BadCase{"syntax", "{\n  \"gold\": tru\n}",
                "invalid JSON at line 2, column 14: syntax error while parsing value - invalid "
                "literal"},
        BadCase{"unknown_key", R"({"typ": "直选号"})", "unknown key \"typ\""},
        BadCase{"type_wrong_type", R"({"type": 1})", "\"type\": expected a string, got an integer"},
        BadCase{"type_unknown_value", R"({"type": "直选"})", "\"type\": unknown value \"直选\""},
        BadCase{"method_unknown_value", R"({"method": "定 位"})",
                "\"method\": unknown value \"定 位\""},
        BadCase{"classification_unknown", R"({"classification": "质合比"})",
                "\"classification\": unknown value \"质合比\""},
        BadCase{"classification_radio_caption", R"({"classification": "常 规"})",
                "\"classification\": unknown value \"常 规\""},
        BadCase{"bool_as_string", R"({"exclude": "yes"})",
                "\"exclude\": expected true or false, got a string"},
        BadCase{"bool_as_null", R"({"gold": null})", "\"gold\": expected true or false, got null"},
        BadCase{"string_as_number", R"({"digits": 123})",
                "\"digits\": expected a string, got an integer"},
        BadCase{"include_not_array", R"({"include": "二码"})", "\"include\": expected an array"},
        BadCase{"include_unknown_row", R"({"include": ["三码"]})",
                "\"include\": unknown row \"三码\""},
        BadCase{"checked_not_object", R"({"checked": ["百位"]})",
                "\"checked\": expected an object"},
        BadCase{"checked_unknown_group", R"({"checked": {"百百": ["1"]}})",
                "\"checked\": unknown group \"百百\""},
        BadCase{"checked_unknown_caption", R"({"checked": {"百位": ["10"]}})",
                "\"checked\".\"百位\": unknown caption \"10\""},
        BadCase{"checked_caption_of_another_group", R"({"checked": {"和尾": ["12"]}})",
                "\"checked\".\"和尾\": unknown caption \"12\""},
        BadCase{"checked_caption_as_number", R"({"checked": {"百位": [1]}})",
                "\"checked\".\"百位\": expected captions as strings, got an integer"},
        BadCase{"checked_captions_not_array", R"({"checked": {"百位": "1"}})",
                "\"checked\".\"百位\": expected an array of captions, got a string"},
        BadCase{"select_all_unknown_group", R"({"select_all": ["全部"]})",
                "\"select_all\": unknown group \"全部\""},
        BadCase{"select_all_group_without_one", R"({"select_all": ["连号"]})",
                "\"select_all\": group \"连号\" has no select-all button"},
        BadCase{"select_all_trio_pair_row", R"({"select_all": ["组三对码"]})",
                "\"select_all\": group \"组三对码\" has no select-all button"},
        BadCase{"position_too_high", R"({"position": 4})", "\"position\": 4 is out of range -1..3"},
        BadCase{"position_too_low", R"({"position": -2})",
                "\"position\": -2 is out of range -1..3"},
        BadCase{"position_huge", R"({"position": 18446744073709551615})", "is out of range -1..3"},
        BadCase{"position_fraction", R"({"position": 1.5})",
                "\"position\": expected an integer -1..3, got a number"},
        BadCase{"position_string", R"({"position": "1"})",
                "\"position\": expected an integer -1..3, got a string"},
        BadCase{"compound_five_boxes", R"({"compound": ["1", "2", "3", "4", "5"]})",
                "\"compound\": at most 4 boxes, got 5"},
        BadCase{"compound_entry_wrong_type", R"({"compound": ["1234", 5678]})",
                "\"compound\"[1]: expected a string, got an integer"},
        BadCase{"tolerance_negative", R"({"tolerance": -1})",
                "\"tolerance\": -1 is out of range 0..41"},
        BadCase{"tolerance_too_high", R"({"tolerance": 42})",
                "\"tolerance\": 42 is out of range 0..41"},
        BadCase{"tolerance_huge", R"({"tolerance": 18446744073709551615})",
                "is out of range 0..41"},
        BadCase{"tolerance_string", R"({"tolerance": "1"})",
                "\"tolerance\": expected an integer 0..41, got a string"},
        BadCase{"tolerance_fraction", R"({"tolerance": 0.5})",
                "\"tolerance\": expected an integer 0..41, got a number"},
        BadCase{"anchor_not_an_object", R"({"anchor": "3d"})",
                "\"anchor\": expected an object with lottery and issue, got a string"},
        BadCase{"anchor_unknown_lottery", R"({"anchor": {"lottery": "ssq", "issue": 1}})",
                "\"anchor\".\"lottery\": unknown value \"ssq\" (one of \"3d\", \"pl3\")"},
        BadCase{"anchor_issue_zero", R"({"anchor": {"lottery": "3d", "issue": 0}})",
                "\"anchor\".\"issue\": 0 is out of range 1..9999999999"},
        BadCase{"anchor_issue_as_text", R"({"anchor": {"lottery": "3d", "issue": "2026100"}})",
                "\"anchor\".\"issue\": expected an integer 1..9999999999, got a string"},
        BadCase{"anchor_issue_huge",
                R"({"anchor": {"lottery": "3d", "issue": 18446744073709551615}})",
                "is out of range 1..9999999999"},
        BadCase{"anchor_without_issue", R"({"anchor": {"lottery": "pl3"}})",
                "\"anchor\": no \"issue\""},
        BadCase{"anchor_without_lottery", R"({"anchor": {"issue": 5}})",
                "\"anchor\": no \"lottery\""},
        BadCase{"anchor_unknown_member", R"({"anchor": {"lottery": "3d", "issue": 5, "date": 1}})",
                "\"anchor\": unknown member \"date\" (lottery, issue)"}),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// What an error message may be, whatever the scheme held: one printable line
// of bounded length.
void expect_one_printable_line(const std::string& message) {
  // The limit is in bytes, not characters, and holds for the whole line, however long the key,
  // value or token quoted in it was.
  EXPECT_LE(message.size(), scheme::kMaxErrorLineBytes);
  // Fails when a message was cut in the middle of a multi-byte character or carries over a broken
  // byte from the scheme.
  EXPECT_TRUE(is_valid_utf8(message)) << message;
  // The cast matters where char is signed: bytes of Chinese characters are 0x80 and above, would
  // turn negative, and would be counted as control bytes below 0x20. Line breaks fall under the
  // same limit, which is what keeps the message to one line.
  for (char c : message)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        << "control byte in: " << message;
}

// Holds std::string where BadCase has pointers, because these texts may contain zero bytes, which
// would end a C string early, and some are built at run time with a length of megabytes.
struct HostileCase {
  const char* name;
  std::string text;
  std::string message;  // must occur in the error message
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileSchemes : public testing::TestWithParam<HostileCase> {};

// Adds the shape of the message to the checks on its content, so a case has to name its culprit
// and still fit the limits for one line.
TEST_P(HostileSchemes, RefusedWithOnePrintableLine) {
  auto r = load_scheme_text(GetParam().text);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, numsieve::ErrorCode::input);
  EXPECT_NE(r.error().message.find(GetParam().message), std::string::npos) << r.error().message;
  // Not fatal and placed last, so a message with the wrong wording is still checked for its form.
  expect_one_printable_line(r.error().message);
}

// Texts with a zero byte pass their length, or the string would end at the zero. Its offset counts
// from 0: nine bytes up to the opening quote of the value, nine for 组选号, then quote and brace,
// which puts the zero at byte 20 of 25. Columns count from 1, so in {"\xFF the bad byte is column
// 3. An overlong key is cut to kMaxQuotedBytes with the three dots included. Escapes in a key are
// decoded by the parser first and escaped again for the message, which is why a line break appears
// as \n.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSchemes,
    testing::Values(
        HostileCase{"number_too_large", R"({"position": 1e400})",
                    "invalid JSON: number overflow parsing '1e400'"},
        HostileCase{"number_too_large_under_unknown_key", R"({"k":[1,2,1E+999]})",
                    "number overflow"},
        HostileCase{"negative_number_too_large", R"({"checked": {"百位": [-1e309]}})",
                    "number overflow"},
        HostileCase{"zero_byte_after_the_object", std::string("{\"type\":\"组选号\"}\0junk", 25),
                    "invalid JSON: a zero byte at byte 20"},
        HostileCase{"zero_byte_alone_after_the_object", std::string("{}\0", 3),
                    "a zero byte at byte 2"},
        HostileCase{"zero_byte_before_the_object", std::string("\0{}", 3), "a zero byte at byte 0"},
        HostileCase{"duplicate_key", R"({"gold": true, "gold": false})",
                    "invalid JSON: the key \"gold\" occurs twice in one object"},
        HostileCase{"duplicate_group",
                    R"({"checked": {"百位": ["1"], "十位": ["2"], "百位": ["3"]}})",
                    "the key \"百位\" occurs twice"},
        HostileCase{"newline_in_key", R"({"a\nb": 1})", "unknown key \"a\\nb\""},
        HostileCase{"control_characters_in_value", R"({"type": "\u0000\u001b[2J"})",
                    "\"type\": unknown value \"\\x00\\x1B[2J\""},
        HostileCase{"raw_newline_in_string", "{\"a\n\": 1}", "invalid JSON at line 1, column 4"},
        HostileCase{"broken_utf8_in_key", "{\"\xFF\": 1}", "invalid JSON at line 1, column 3"},
        HostileCase{"long_unknown_key", "{\"" + std::string(1 << 20, 'k') + "\": 1}",
                    "unknown key \"" + std::string(scheme::kMaxQuotedBytes - 3, 'k') + "...\""},
        // The parser quotes the whole unfinished string as its last token.
        HostileCase{"long_bad_token", "{\"gold\": \"" + std::string(3 << 20, 'a'),
                    "missing closing quote"},
        HostileCase{"long_caption",
                    R"({"checked": {"百位": [")" + std::string(100000, '9') + "\"]}}",
                    "unknown caption \"999"},
        // The parser stops at the first byte of a Chinese character: the
        // line quotes the whole character, never half of it.
        HostileCase{"chinese_where_a_key_belongs", "{\n \"checked\": {开始: 1}}",
                    "last read: '\"checked\": {开'"},
        HostileCase{"chinese_where_a_value_belongs", "{\"type\": 组选号}",
                    "last read: '\"type\": 组'"},
        HostileCase{"broken_character_stays_escaped", "{\"a\": \"开\xE5\"}", "'\"开\\xE5\"'"},
        // 选择注数 holds digits: a text that would read as no number at all is
        // named, not run as an empty pick.
        HostileCase{"negative_pick_count", R"({"random_pick": true, "pick_count": "-5"})",
                    "\"pick_count\": \"-5\" is not a count"},
        HostileCase{"word_pick_count", R"({"pick_count": "五"})",
                    "\"pick_count\": \"五\" is not a count"},
        HostileCase{"space_before_pick_count", R"({"pick_count": " 5"})",
                    "\"pick_count\": \" 5\" is not a count"},
        HostileCase{"number_pick_count", R"({"pick_count": 5})",
                    "\"pick_count\": expected a string of digits"}),
    [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

// The refusal of repeated keys concerns one object at a time and keys alone: 百位 is a key in
// "checked" and a plain string in "select_all", and the caption "1" may stand under two groups.
TEST(Scheme, EqualKeysInDifferentObjectsAreFine) {
  auto r =
      load_scheme_text(R"({"checked": {"百位": ["1"], "十位": ["1"]}, "select_all": ["百位"]})");
  ASSERT_TRUE(r.ok()) << r.error().message;
  // Two buttons, one per group. The select-all of 百位 adds none of the other buttons in its group.
  EXPECT_EQ(r.value().checked.count(), 2u);
}

// The text is a std::string because a case holds a zero byte. The limit applies to the result
// after escaping, not to the text that goes in.
struct PrintableCase {
  const char* name;
  std::string text;
  std::size_t max_bytes;
  std::string expected;
};
void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

class Printable : public testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, EscapesAndCuts) {
  // Compared in full, unlike the loader's messages, since the exact place of the cut is what
  // matters here.
  EXPECT_EQ(scheme::printable_excerpt(GetParam().text, GetParam().max_bytes), GetParam().expected);
}

// The dots count towards the limit. "abcdefg" has 7 bytes for a limit of 6, so three letters and
// three dots remain; "abcdef" fits and gets no dots. With a limit of 7, "ab百位" has room for four
// bytes of text, but 百 needs three after "ab", so it is left out whole. "ab\ncd" is 5 bytes raw
// and 6 once escaped, so a limit of 5 cuts it. The bytes ED A0 80 would encode a surrogate, which
// UTF-8 does not allow, so they are escaped one by one. The literal with \xE4 is split to keep the
// digits 12 out of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Printable,
    testing::Values(PrintableCase{"plain_text_unchanged", "unknown key \"百位\"", 100,
                                  "unknown key \"百位\""},
                    PrintableCase{"line_breaks_and_tab", "a\nb\r\tc", 100, "a\\nb\\r\\tc"},
                    PrintableCase{"zero_escape_and_delete", std::string("a\0b\x1B\x7F", 5), 100,
                                  "a\\x00b\\x1B\\x7F"},
                    PrintableCase{"broken_utf8",
                                  "\xE4"
                                  "12\xFF\xC0\xAF",
                                  100, "\\xE412\\xFF\\xC0\\xAF"},
                    PrintableCase{"surrogate_is_not_text", "\xED\xA0\x80", 100, "\\xED\\xA0\\x80"},
                    PrintableCase{"fits_exactly", "abcdef", 6, "abcdef"},
                    PrintableCase{"one_byte_over", "abcdefg", 6, "abc..."},
                    PrintableCase{"cut_at_a_character_boundary", "ab百位", 7, "ab..."},
                    PrintableCase{"escape_not_split", "ab\ncd", 5, "ab..."},
                    PrintableCase{"empty", "", 3, ""}),
    [](const testing::TestParamInfo<PrintableCase>& i) { return std::string(i.param.name); });

// A file that cannot be opened is told apart from one with bad content by its code, and its path
// has to be in the message, as there is no key or line to point at.
TEST(Scheme, UnreadableFileNamesThePath) {
  auto r = scheme::load_scheme_file("/nonexistent/dir/scheme.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, numsieve::ErrorCode::io);
  EXPECT_NE(r.error().message.find("/nonexistent/dir/scheme.json"), std::string::npos);
}

}  // namespace
