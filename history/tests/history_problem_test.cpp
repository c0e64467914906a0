// Why history/ refused something, as the window and the command line say
// it: every kind worded in both languages, the Chinese naming the file where
// the English does and holding no word of the English line; and the English
// lines of real refusals as the command line prints them.
#include <gtest/gtest.h>

#include <regex>

#include "history/draw_text.h"
#include "history/history_problem.h"
#include "history/prize_check_text.h"
#include "history/published_draws.h"
#include "history/store_problem.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

// Latin words left in a Chinese text once the parts quoted from outside
// (“PATH”) and the literal names the words use are taken out: the encodings,
// the HOME variable, the library's file name.
std::string latin_words(std::string text) {
  // Each pass removes one quoted part and searches again from the start, since the erase shifts
  // what follows. An opening quote without a closing one ends the loop, so the text after it stays
  // and its Latin words still count.
  for (auto open = text.find("“"); open != std::string::npos; open = text.find("“")) {
    const auto close = text.find("”", open);
    if (close == std::string::npos) break;
    // The quotes are multi-byte in UTF-8, so the length runs to the end of the closing quote.
    // Erasing only up to close would leave that quote behind in the text.
    text.erase(open, close + std::string_view("”").size() - open);
  }
  // Only these literals are excused, so a new untranslated name in the Chinese wording makes the
  // tests fail until it is added here. The library pattern takes a whole name such as
  // libsqlcipher.so.0, version digits included.
  static const std::regex names(R"(\b(UTF|GBK|HOME)\b|lib\w+\.so[.\d]*)");
  text = std::regex_replace(text, names, "");
  // Two letters are the minimum, so the lone D of 福彩3D does not count as an English word.
  static const std::regex word(R"([A-Za-z]{2,})");
  std::string found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it)
    found += it->str() + " ";
  // The result is empty when nothing Latin is left. Otherwise it lists the words, each followed by
  // a space, so a failed comparison with "" shows which ones slipped through.
  return found;
}

const std::string kPath = "/home/player/.local/share/numsieve/history.db";
// This detail is itself Chinese, and its one Latin name is among those latin_words takes out. The
// test below therefore exempts library_missing from the check that the English line yields Latin
// words.
const std::string kLoader =
    "无法载入 libsqlcipher.so.0（系统里没有这个库，或者它无法使用），请安装它后重试";

// Only the direction varies. The offset counts from zero, while the Chinese wording counts bytes
// from one, as the recorded refusals further down show (byte 12 is 第 13 个字节).
EncodingProblem an_encoding_problem(bool to_gbk) {
  EncodingProblem e;
  e.fault = EncodingFault::not_a_character;
  e.to_gbk = to_gbk;
  e.offset = 13;
  e.byte = 0x81;
  return e;
}

TEST(StoreProblem, EveryFaultHasWordsInBothLanguages) {
  // The casts below rely on the enumerators running without gaps from 0 to storage. A fault added
  // after storage would go untested until this bound is moved; the same holds for the other kLast
  // constants.
  constexpr int kLast = static_cast<int>(StoreFault::storage);
  for (int f = 0; f <= kLast; ++f)
    for (const StorageAction action :
         {StorageAction::open, StorageAction::read, StorageAction::write}) {
      StoreProblem p;
      p.fault = static_cast<StoreFault>(f);
      p.path = kPath;
      // For no_folder the loop's action is overridden and the storage path becomes the parent
      // folder, because that failure is about creating the directory and not about the database
      // file. Its three rounds are therefore identical.
      p.storage.action = p.fault == StoreFault::no_folder ? StorageAction::create_folder : action;
      p.storage.path =
          p.fault == StoreFault::no_folder ? "/home/player/.local/share/numsieve" : kPath;
      p.storage.os_error = ENOSPC;
      p.storage.english_reason = "disk I/O error (No space left on device)";
      p.detail = p.fault == StoreFault::library_missing ? kLoader : "file is not a database";
      p.version = 7;
      const std::string en = english(p), zh = chinese(p);
      EXPECT_FALSE(en.empty()) << f;
      EXPECT_FALSE(zh.empty()) << f;
      EXPECT_EQ(latin_words(zh), "") << f << ": " << zh;
      // (The check does see the English words.)
      if (p.fault != StoreFault::library_missing) {
        EXPECT_NE(latin_words(en), "") << en;
      }
      EXPECT_TRUE(zh.ends_with("。")) << zh;
      // The file the English line names is named in the Chinese too.
      for (const std::string& named : {p.path, p.storage.path})
        if (en.find(named + ":") != std::string::npos) {
          // The condition looks for the path followed by a colon, so an English line that mentions
          // the path in another form asks nothing of the Chinese. For no_folder the two paths
          // differ, and each is checked separately.
          EXPECT_NE(zh.find("“" + named + "”"), std::string::npos) << f << ": " << zh;
        }
      // The note is built for every fault, not only for those that leave a store readable, so its
      // wording must stay free of English whatever problem it is given.
      const std::string note = read_only_note(p);
      EXPECT_EQ(latin_words(note), "") << note;
    }
}

// What a file holds that the program never writes, and which value of a
// stored draw is out of range: every one in both languages.
TEST(StoreProblem, EverySchemaMismatchAndRowValueHasWords) {
  constexpr int kLastMismatch = static_cast<int>(SchemaMismatch::other_definition);
  constexpr int kLastObject = static_cast<int>(SchemaObject::index);
  for (int m = 0; m <= kLastMismatch; ++m)
    for (int o = 0; o <= kLastObject; ++o) {
      StoreProblem p{StoreFault::unexpected_schema, kPath};
      // Both names are Latin, so the Chinese passes the latin_words check only if it puts
      // whichever of them it shows inside “ ”.
      p.schema = {static_cast<SchemaMismatch>(m), static_cast<SchemaObject>(o), "draws_3d", "note"};
      const std::string en = english(p), zh = chinese(p);
      EXPECT_TRUE(en.starts_with(kPath + ": not a history database of this program (")) << en;
      EXPECT_NE(en.find("\"draws_3d\""), std::string::npos) << en;
      EXPECT_NE(zh.find("“draws_3d”"), std::string::npos) << zh;
      EXPECT_EQ(latin_words(zh), "") << zh;
      // A file with the wrong contents counts as bad input, in contrast to the io code that a
      // failed write gets in the read-only test below.
      EXPECT_EQ(store_error(p).code, ErrorCode::input);
    }
  constexpr int kLastColumn = static_cast<int>(RowColumn::test_number);
  for (int c = 0; c <= kLastColumn; ++c)
    for (const Lottery lottery : {Lottery::fc3d, Lottery::pl3}) {
      StoreProblem p{StoreFault::bad_row, kPath};
      // The same value serves each column, since only the wording is under test here and no store
      // checks the row.
      p.row = {lottery, "2026001", static_cast<RowColumn>(c), "5000"};
      const std::string en = english(p), zh = chinese(p);
      // The two languages name the lottery differently: English uses the key, such as 3d, and
      // Chinese the display name, such as 福彩3D.
      EXPECT_NE(en.find(" of " + std::string(lottery_key(lottery)) + " is out of range"),
                std::string::npos)
          << en;
      EXPECT_NE(zh.find(std::string(lottery_name(lottery))), std::string::npos) << zh;
      EXPECT_NE(zh.find("“" + kPath + "”"), std::string::npos) << zh;
      EXPECT_EQ(latin_words(zh), "") << zh;
      EXPECT_EQ(store_error(p).code, ErrorCode::input);
    }
  // Control bytes and bytes beyond ASCII are shown as \x with two capital hex digits, so a stored
  // value cannot send escape sequences to a terminal or break the one-line message. The three
  // bytes of one UTF-8 character are escaped one by one.
  EXPECT_EQ(shown_value(std::string("a\x1b[2J\n\xE7\xA6\x8F", 9)), "a\\x1B[2J\\x0A\\xE7\\xA6\\x8F");
  // A long value is cut after 40 characters and marked with dots: 50 sevens become 40 sevens and
  // "...".
  EXPECT_EQ(shown_value(std::string(50, '7')), std::string(40, '7') + "...");
}

TEST(ListDrawProblem, EveryFaultHasWordsInBothLanguages) {
  constexpr int kLast = static_cast<int>(ListDrawFault::far_issue);
  for (int f = 0; f <= kLast; ++f) {
    const ListDrawProblem p{
        static_cast<ListDrawFault>(f), {2027120, "2027-05-01", 123}, "2027-01-04", 2026051, 3};
    const std::string en = english(p), zh = chinese(p);
    EXPECT_TRUE(en.starts_with("issue 2027120: ")) << en;
    EXPECT_TRUE(zh.starts_with("第 2027120 期")) << zh;
    EXPECT_EQ(latin_words(zh), "") << zh;
  }
}

TEST(StoreProblem, TheReadOnlyNoteNamesTheStoreAndTheReason) {
  StoreProblem p;
  p.fault = StoreFault::storage;
  p.path = kPath;
  // No english_reason is set here, so the English words after the path have to come from the error
  // number: EROFS gives "Read-only file system".
  p.storage = {StorageAction::write, StorageFault::system, kPath, EROFS};
  EXPECT_EQ(english(p), "cannot write " + kPath + ": Read-only file system");
  EXPECT_EQ(read_only_note(p),
            "开奖记录“" + kPath + "”只能读取，不能写入：磁盘是只读的。可以回测，但不能导入开奖。");
  const Error e = store_error(p);
  // The error keeps the system's error number beside the code, so callers can tell a read-only
  // disk from other io failures without parsing the text.
  EXPECT_EQ(e.code, ErrorCode::io);
  EXPECT_EQ(e.os_error, EROFS);
  EXPECT_EQ(e.chinese(), "无法写入文件“" + kPath + "”：磁盘是只读的。");
}

TEST(LineProblem, EveryFaultHasWordsInBothLanguages) {
  constexpr int kLast = static_cast<int>(LineFault::bad_test_number);
  for (int f = 0; f <= kLast; ++f) {
    const LineProblem p{static_cast<LineFault>(f), "2026-13-01", 4};
    EXPECT_FALSE(english(p).empty()) << f;
    EXPECT_EQ(latin_words(chinese(p)), "") << f << ": " << chinese(p);
    // The wrapped error must give the same Chinese as the bare problem, so a line reads alike
    // whichever of the two a caller holds.
    EXPECT_EQ(line_error(p).chinese(), chinese(p));
    EXPECT_EQ(line_error(p).code, ErrorCode::input);
  }
}

TEST(HistoryProblem, EveryFaultHasWordsInBothLanguages) {
  constexpr int kLast = static_cast<int>(HistoryFault::lottery_not_anchor);
  constexpr int kLastSaved = static_cast<int>(SavedText::ledger_table);
  for (int f = 0; f <= kLast; ++f)
    for (int saved = 0; saved <= kLastSaved; ++saved)
      for (const Lottery lottery : {Lottery::fc3d, Lottery::pl3})
        for (const std::string& path : {std::string(), kPath}) {
          HistoryProblem p;
          p.fault = static_cast<HistoryFault>(f);
          p.path = path;
          // Only not_gbk fails while converting to GBK; for the other faults the encoding problem
          // describes text being read.
          p.encoding = an_encoding_problem(p.fault == HistoryFault::not_gbk);
          p.lottery = lottery;
          p.issue = 2026009;
          p.newest = 2026003;
          p.saved = static_cast<SavedText>(saved);
          const std::string en = english(p), zh = chinese(p);
          EXPECT_FALSE(en.empty()) << f;
          EXPECT_EQ(latin_words(zh), "") << f << ": " << zh;
          EXPECT_TRUE(zh.ends_with("。")) << zh;
          // The three excluded faults may begin with the store's path in English while the Chinese
          // speaks of the lottery or issue instead, as the IssueNotStored case below shows.
          if (!path.empty() && en.starts_with(path + ": ") &&
              p.fault != HistoryFault::no_draws_stored &&
              p.fault != HistoryFault::issue_not_stored &&
              p.fault != HistoryFault::no_draws_before) {
            EXPECT_NE(zh.find("“" + path + "”"), std::string::npos) << f << ": " << zh;
          }
        }
}

// The English lines of real refusals, as numsieve-cli prints them, with the
// Chinese the window shows.
struct RefusalCase {
  std::string name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. A case
  // that is not refused returns an empty string, which makes the test fail at its first assertion.
  Result<std::string> (*refuse)(const testing::TempFolder& dir);  // the error's words
  HistoryFault fault;
  ErrorCode code;
  std::string english;  // "DIR" stands for the fixture's folder
  std::string chinese;
};
// GoogleTest picks this up to print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, SayWhyInBothLanguages) {
  const RefusalCase& c = GetParam();
  testing::TempFolder dir;
  const auto refused = c.refuse(dir);
  ASSERT_FALSE(refused.ok());
  const Error& e = refused.error();
  // The typed problem is checked for null before use: an error of another kind, such as a
  // StoreProblem from opening the store, stops the test here and shows its message.
  const HistoryProblem* p = e.problem_as<HistoryProblem>();
  ASSERT_NE(p, nullptr) << e.message;
  EXPECT_EQ(p->fault, c.fault);
  EXPECT_EQ(e.code, c.code);
  // The temporary folder's path is known only at run time, so DIR in the expected text is replaced
  // before the comparison.
  EXPECT_EQ(e.message, testing::with_dir(c.english, dir.path()));
  EXPECT_EQ(e.chinese(), testing::with_dir(c.chinese, dir.path()));
}

// Three draws in a store of the fixture's folder.
Result<std::string> chosen(const testing::TempFolder& dir, Lottery lottery, DrawChoice choice) {
  auto store = HistoryStore::open(dir.path() / "h.db");
  if (!store) return store.error();
  const std::vector<Draw> d = {{2026001, "", 1}, {2026002, "", 2}, {2026003, "", 3}};
  // The draws go in under fc3d whatever lottery is asked for, so asking for pl3 meets a store that
  // has draws but none of that lottery.
  if (auto merged = (*store)->merge(Lottery::fc3d, d); !merged) return merged.error();
  auto draws = chosen_draws(**store, lottery, choice);
  if (!draws) return draws.error();
  return std::string();
}

Result<std::string> file_error(const testing::TempFolder& dir) {
  // The first line is 12 bytes long with its line break, so the bad byte 0x81 sits at offset 12.
  // It cannot start a UTF-8 character, and 0xFF cannot follow it in GBK, so both readings fail.
  auto parsed = read_draw_file(dir.file("junk.txt", "2026001 123\n\x81\xFF\xFE\n").string());
  if (!parsed) return parsed.error();
  return std::string();
}

Result<std::string> list_error(const testing::TempFolder& dir, std::string_view bytes) {
  auto merged = merge_published_list(dir.path() / "h.db", Lottery::fc3d, bytes);
  if (!merged) return merged.error();
  return std::string();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"IssueNotStored",
                    [](const testing::TempFolder& d) {
                      // The stored issues end at 2026003, so 2026009 is missing although the
                      // lottery has draws; the message can then name the newest one.
                      return chosen(d, Lottery::fc3d, {2026009, 1});
                    },
                    HistoryFault::issue_not_stored, ErrorCode::not_found,
                    "DIR/h.db: issue 2026009 of 3d is not stored (newest stored: 2026003)",
                    "开奖记录里没有福彩3D第 2026009 期。"},
        RefusalCase{"NoDrawsOfTheLottery",
                    [](const testing::TempFolder& d) {
                      return chosen(d, Lottery::pl3, {0, 1});
                    },
                    HistoryFault::no_draws_stored, ErrorCode::not_found,
                    "DIR/h.db: no draws of pl3 stored (numsieve-cli history import FILE --lottery "
                    "pl3)",
                    "还没有排列3的开奖记录，请先在“历史回测”页“导入开奖”。"},
        RefusalCase{"FileOfNoText", file_error, HistoryFault::not_text, ErrorCode::encoding,
                    "DIR/junk.txt: 既不是 UTF-8 也不是 GBK 文本（byte 12 (0x81): not a character "
                    "of GBK）",
                    "文件“DIR/junk.txt”既不是 UTF-8 也不是 GBK 文本（第 13 个字节（0x81）不是 GBK "
                    "文字）。"},
        RefusalCase{"ListOfNoText",
                    [](const testing::TempFolder& d) { return list_error(d, "\x81\xFF"); },
                    HistoryFault::list_not_text, ErrorCode::encoding,
                    "the published list is not text: 既不是 UTF-8 也不是 GBK 文本（byte 0 (0x81): "
                    "not a character of GBK）",
                    "发布的开奖列表既不是 UTF-8 也不是 GBK 文本（第 1 个字节（0x81）不是 GBK "
                    "文字）。"},
        RefusalCase{"ListWithoutDraws",
                    [](const testing::TempFolder& d) { return list_error(d, "期号 号码\n坏行\n"); },
                    HistoryFault::list_without_draws, ErrorCode::input,
                    "the published list holds no readable draw",
                    "发布的开奖列表里没有一期能读出的开奖。"},
        RefusalCase{
            "TableGbkCannotHold",
            [](const testing::TempFolder&) {
              // The date holds a four-byte UTF-8 character that GBK lacks. The draw goes straight
              // to the check, since a store would refuse such a date. The expected offset 316 is
              // where the date lands in the table, so rewording the text before it changes that
              // number.
              const std::vector<Draw> draws = {{2026001, "\xF0\x9F\x98\x80", 123}};
              const PrizeCheck c = check_numbers(read_check_list("123"), draws);
              return prize_check_file(c, Lottery::fc3d, DrawChoice{0, 1});
            },
            HistoryFault::not_gbk, ErrorCode::encoding,
            "the table cannot be saved as GBK: byte 316 (0xF0): not a character GBK can "
            "hold",
            "对奖表格无法存成 GBK 文字：文字中有 GBK 无法表示的字符（第 317 个字节（0xF0））。"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
