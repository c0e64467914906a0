// The 大底 box's text: the line index stays right through any edit and its
// undo, steps and boundaries fall between whole characters, and long lines
// break between numbers, never inside a character.

#include <QTest>
#include <random>
#include <string>
#include <vector>

#include "shell/editor/text_buffer.h"

using numsieve::shell::character_start;
using numsieve::shell::TextBuffer;

namespace {

// Line starts and the longest line, worked out afresh.
struct Lines {
  std::vector<std::size_t> starts{0};
  std::size_t longest = 0;
};

// Each line feed in the text must follow a carriage return. The line length is taken as i - 1 -
// from, which would wrap around for a bare line feed at the start of a line. For "12\r\n3" the
// line feed is at 3, so the first line has 3 - 1 - 0 = 2 bytes and the next starts at 4.
Lines count_lines(const std::string& text) {
  Lines l;
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    l.longest = std::max(l.longest, i - 1 - from);
    from = i + 1;
    l.starts.push_back(from);
  }
  // The last line has no line break after it, so it runs to the end of the text; an empty text
  // still counts as one line of length 0.
  l.longest = std::max(l.longest, text.size() - from);
  return l;
}

// Why the buffer's index differs from the text, or "" when it agrees.
std::string index_fault(const TextBuffer& b) {
  const Lines want = count_lines(b.text());
  if (b.line_count() != want.starts.size()) return "line count";
  for (std::size_t i = 0; i < want.starts.size(); ++i) {
    if (b.line_start(i) != want.starts[i]) return "start of line " + std::to_string(i);
    const std::size_t end = i + 1 < want.starts.size() ? want.starts[i + 1] - 2 : b.size();
    if (b.line_end(i) != end) return "end of line " + std::to_string(i);
  }
  // The buffer may report more than the true longest line but never less, so an upper bound passes
  // here.
  if (b.longest_line() < want.longest) return "longest line";
  // Every seventh position is tried, which samples the lookup instead of covering each byte. A
  // position on the CR or LF belongs to the line that the pair ends.
  for (std::size_t pos = 0; pos <= b.size(); pos += 7) {
    std::size_t line = 0;
    while (line + 1 < want.starts.size() && want.starts[line + 1] <= pos) ++line;
    if (b.line_of(pos) != line) return "line of " + std::to_string(pos);
  }
  return {};
}

// A character boundary of `b` near `pos`.
std::size_t boundary(const TextBuffer& b, std::size_t pos) {
  std::size_t at = 0;
  while (at < b.size() && b.next(at) <= pos) at = b.next(at);
  return at;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without it, which then runs once per row.
class TextBufferTest : public QObject {
  Q_OBJECT
 private slots:
  void random_edits_keep_the_index_and_undo_all_the_way();
  void steps_cover_whole_characters_data();
  void steps_cover_whole_characters();
  void boundaries_fall_between_characters_data();
  void boundaries_fall_between_characters();
  void long_lines_break_between_characters_data();
  void long_lines_break_between_characters();
  void typing_is_one_step_until_something_else();
  void typing_is_taken_back_a_word_at_a_time();
  void whole_replacement_swaps_without_losing_either_text();
  void history_stays_within_its_bounds();
};

void TextBufferTest::random_edits_keep_the_index_and_undo_all_the_way() {
  // The fixed seed gives the same edits on every run, so a failure can be repeated.
  std::mt19937 random(20261216);
  // CR LF appears only as a whole pair in these pieces; together with edits made at boundaries,
  // this keeps the pairing that count_lines relies on.
  const std::vector<std::string> pieces = {"",           "1",  "23",       "\r\n",
                                           "456\r\n789", "中", "\r\n\r\n", "0 1,2"};
  TextBuffer b;
  b.reset("100 200\r\n300\r\n\r\n中文 400");
  std::vector<std::string> history{b.text()};
  for (int i = 0; i < 400; ++i) {
    const std::size_t from = boundary(b, random() % (b.size() + 1));
    // `from` is itself a boundary and the target is 0 to 11 bytes further on, so `to` is never
    // below `from` and the length cannot wrap around.
    const std::size_t to = boundary(b, from + random() % 12);
    const std::string& with = pieces[random() % pieces.size()];
    if (to == from && with.empty()) continue;
    // About one edit in four is marked as typed, so steps that may join are mixed with steps that
    // stand alone.
    b.replace(from, to - from, with, random() % 4 == 0);
    const std::string fault = index_fault(b);
    QVERIFY2(fault.empty(), fault.c_str());
    history.push_back(b.text());
  }
  const std::string last = b.text();
  // Typed steps may have joined, so undo goes back through a subset of the
  // texts seen, ending at the first one.
  while (b.can_undo()) {
    QVERIFY(b.undo().has_value());
    QVERIFY(std::find(history.begin(), history.end(), b.text()) != history.end());
    QVERIFY(index_fault(b).empty());
  }
  // Getting back to the first text requires that the steps made above fit within the history's
  // bounds; otherwise the oldest would be gone.
  QCOMPARE(b.text(), history.front());
  while (b.can_redo()) QVERIFY(b.redo().has_value());
  QCOMPARE(b.text(), last);
  QVERIFY(index_fault(b).empty());
}

void TextBufferTest::steps_cover_whole_characters_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("pos");
  QTest::addColumn<int>("next");
  QTest::addColumn<int>("previous");
  QTest::newRow("ascii") << QByteArray("123") << 1 << 2 << 0;
  QTest::newRow("over CR LF") << QByteArray("1\r\n2") << 1 << 3 << 0;
  QTest::newRow("back over CR LF") << QByteArray("1\r\n2") << 3 << 4 << 1;
  QTest::newRow("three-byte character") << QByteArray("1中2") << 1 << 4 << 0;
  QTest::newRow("back over it") << QByteArray("1中2") << 4 << 5 << 1;
  // The literal is split because a hex escape takes in every hex digit that follows it: the 5
  // would otherwise become part of \x80.
  QTest::newRow("four-byte character") << QByteArray(
                                              "\xF0\x9F\x98\x80"
                                              "5")
                                       << 0 << 4 << 0;
  QTest::newRow("end stays") << QByteArray("12") << 2 << 2 << 1;
}

void TextBufferTest::steps_cover_whole_characters() {
  QFETCH(QByteArray, text);
  QFETCH(int, pos);
  QFETCH(int, next);
  QFETCH(int, previous);
  TextBuffer b;
  b.reset(text.toStdString());
  QCOMPARE(b.next(static_cast<std::size_t>(pos)), static_cast<std::size_t>(next));
  QCOMPARE(b.previous(static_cast<std::size_t>(pos)), static_cast<std::size_t>(previous));
}

void TextBufferTest::boundaries_fall_between_characters_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("pos");
  QTest::addColumn<int>("character");  // character_start: UTF-8 only
  QTest::addColumn<int>("boundary");   // TextBuffer::boundary_at: CR LF too
  QTest::newRow("ascii") << QByteArray("123") << 2 << 2 << 2;
  QTest::newRow("start of the text") << QByteArray("中文") << 0 << 0 << 0;
  QTest::newRow("inside the first character") << QByteArray("中文") << 2 << 0 << 0;
  QTest::newRow("inside the last character") << QByteArray("中文") << 5 << 3 << 3;
  QTest::newRow("end of the text") << QByteArray("中文") << 6 << 6 << 6;
  QTest::newRow("past the end") << QByteArray("中文") << 40 << 6 << 6;
  QTest::newRow("inside a four-byte character at the end")
      << QByteArray("1\xF0\x9F\x98\x80") << 4 << 1 << 1;
  QTest::newRow("full-width digit") << QByteArray("１２") << 4 << 3 << 3;
  // The one row where the two results differ: position 3 is the LF, a character of its own in
  // UTF-8, while the buffer moves back to 2, before the CR.
  QTest::newRow("between CR and LF") << QByteArray("12\r\n3") << 3 << 3 << 2;
  QTest::newRow("after a final CR LF") << QByteArray("12\r\n") << 4 << 4 << 4;
}

void TextBufferTest::boundaries_fall_between_characters() {
  QFETCH(QByteArray, text);
  QFETCH(int, pos);
  QFETCH(int, character);
  QFETCH(int, boundary);
  const auto at = static_cast<std::size_t>(pos);
  QCOMPARE(character_start(text.toStdString(), at), static_cast<std::size_t>(character));
  TextBuffer b;
  b.reset(text.toStdString());
  QCOMPARE(b.boundary_at(at), static_cast<std::size_t>(boundary));
}

void TextBufferTest::long_lines_break_between_characters_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("limit");
  QTest::addColumn<QByteArray>("broken");
  // The limit counts bytes. "123 456 " fills all 8, and the space at byte 7 is replaced by the
  // line break, not kept beside it.
  QTest::newRow("ascii: at the last space")
      << QByteArray("123 456 789 012") << 8 << QByteArray("123 456\r\n789 012");
  QTest::newRow("ascii: a separator keeps its place")
      << QByteArray("123,456,789") << 8 << QByteArray("123,456,\r\n789");
  QTest::newRow("a line of exactly the limit stays")
      << QByteArray("123 4567") << 8 << QByteArray("123 4567");
  QTest::newRow("one byte more breaks")
      << QByteArray("123 45678") << 8 << QByteArray("123\r\n45678");
  QTest::newRow("each line counts for itself")
      << QByteArray("123 4567\r\n123 4567") << 8 << QByteArray("123 4567\r\n123 4567");
  QTest::newRow("Chinese: after the character")
      << QByteArray("123中456789") << 8 << QByteArray("123中\r\n456789");
  // The character covers bytes 7 to 9, so the limit of 8 falls inside it. The break comes after
  // it, which leaves a first line of 10 bytes: a line can exceed the limit.
  QTest::newRow("Chinese: the limit inside a character")
      << QByteArray("1234567中89") << 8 << QByteArray("1234567中\r\n89");
  QTest::newRow("full-width space: kept, the break after it")
      << QByteArray("123　456　789") << 8 << QByteArray("123　\r\n456　\r\n789");
  // Three bytes each, so the limit falls inside the third character and every line gets 9 bytes.
  // The final three also exceed 8, but no break follows them because nothing is left to move down.
  QTest::newRow("full-width digits are characters, not digits")
      << QByteArray("１２３４５６７８９") << 8 << QByteArray("１２３\r\n４５６\r\n７８９");
  // Each line is 9 bytes, and its only place to break is after the comma, where the line ends
  // anyway.
  QTest::newRow("no empty line after the last character")
      << QByteArray("12345678,\r\n12345678,") << 8 << QByteArray("12345678,\r\n12345678,");
  QTest::newRow("a run of digits is left whole")
      << QByteArray("1234567890123") << 8 << QByteArray("1234567890123");
  QTest::newRow("a long run, then the first blank after it")
      << QByteArray("1234567890123 456 78") << 8 << QByteArray("1234567890123\r\n456 78");
}

void TextBufferTest::long_lines_break_between_characters() {
  QFETCH(QByteArray, text);
  QFETCH(int, limit);
  QFETCH(QByteArray, broken);
  const std::string out =
      TextBuffer::break_long_lines(text.toStdString(), static_cast<std::size_t>(limit));
  QCOMPARE(QByteArray::fromStdString(out), broken);
}

void TextBufferTest::typing_is_one_step_until_something_else() {
  TextBuffer b;
  b.reset("0");
  for (const char* key : {"1", "2", "3"}) b.replace(b.size(), 0, key, true);
  b.replace(b.size(), 0, " 456");  // a paste: a step of its own
  // Typing straight after the paste does not join it, so the three calls to undo below remove "7",
  // then " 456", then "123".
  b.replace(b.size(), 0, "7", true);
  QCOMPARE(b.text(), std::string("0123 4567"));
  // The value returned is the position just after the text put back. Undoing the "7" puts nothing
  // back at 8, giving 8; the redo below restores "123" at 1, giving 4.
  QCOMPARE(b.undo(), std::optional<std::size_t>(8));
  QCOMPARE(b.undo(), std::optional<std::size_t>(4));
  QCOMPARE(b.text(), std::string("0123"));
  QCOMPARE(b.undo(), std::optional<std::size_t>(1));
  QCOMPARE(b.text(), std::string("0"));
  QVERIFY(!b.can_undo());
  QCOMPARE(b.redo(), std::optional<std::size_t>(4));
  QCOMPARE(b.text(), std::string("0123"));
  b.replace(0, 1, "9");  // a new edit drops what could be done again
  QVERIFY(!b.can_redo());
}

void TextBufferTest::typing_is_taken_back_a_word_at_a_time() {
  TextBuffer b;
  b.reset("");
  // CR and LF arrive as two separate keystrokes, yet both must end up in the same step as "789".
  for (const char ch : std::string("123 456 789\r\n12"))
    b.replace(b.size(), 0, std::string(1, ch), true);
  // Each word with the blank or line break typed after it is one step.
  for (const char* before : {"123 456 789\r\n", "123 456 ", "123 ", ""}) {
    QVERIFY(b.undo().has_value());
    QCOMPARE(b.text(), std::string(before));
  }
  QVERIFY(!b.can_undo());
}

void TextBufferTest::whole_replacement_swaps_without_losing_either_text() {
  TextBuffer b;
  b.reset("111");
  b.replace(3, 0, " 222", true);
  b.replace(0, 0, "000 ");      // a paste
  b.replace_all("333\r\n444");  // an import
  QCOMPARE(b.line_count(), std::size_t{2});
  // The whole old text is put back, so the position is its length, 11.
  QCOMPARE(b.undo(), std::optional<std::size_t>(11));
  QCOMPARE(b.text(), std::string("000 111 222"));
  QCOMPARE(b.line_count(), std::size_t{1});
  // The paste and the typing before the import can be taken back too.
  QVERIFY(b.undo().has_value());
  QCOMPARE(b.text(), std::string("111 222"));
  QVERIFY(b.undo().has_value());
  QCOMPARE(b.text(), std::string("111"));
  QVERIFY(!b.can_undo());
  for (const char* after : {"111 222", "000 111 222", "333\r\n444"}) {
    QVERIFY(b.redo().has_value());
    QCOMPARE(b.text(), std::string(after));
  }
  // Undoing once more after the redo shows that the swap can go back and forth, with neither text
  // used up.
  QVERIFY(b.undo().has_value());
  QCOMPARE(b.text(), std::string("000 111 222"));
}

void TextBufferTest::history_stays_within_its_bounds() {
  // Steps: the oldest go past kUndoSteps.
  TextBuffer b;
  b.reset("");
  // None of these edits is marked as typed, so they do not join and each counts as one step.
  for (std::size_t i = 0; i < TextBuffer::kUndoSteps + 50; ++i) b.replace(b.size(), 0, "1 ");
  // The loop tests whether a position came back, not its value, so an undo that returns position 0
  // still counts.
  std::size_t steps = 0;
  while (b.undo()) ++steps;
  QCOMPARE(steps, TextBuffer::kUndoSteps);
  std::string first_steps;
  for (int i = 0; i < 50; ++i) first_steps += "1 ";
  // The 50 oldest steps can no longer be undone, so their text, 100 bytes, stays in the buffer.
  QCOMPARE(b.text(), first_steps);
  // Bytes: whole replacements of large texts keep at most kUndoBytes, and
  // always the newest one.
  TextBuffer big;
  const std::size_t size = 16u * 1024u * 1024u;
  big.reset(std::string(size, 'a'));
  for (char c : std::string("bcdefg")) big.replace_all(std::string(size, c));
  std::size_t undone = 0;
  while (big.undo()) ++undone;
  // Six replacements are made, so this can hold only while kUndoBytes has room for at least one
  // and at most six texts of this size.
  QCOMPARE(undone, TextBuffer::kUndoBytes / size);
  // The letters run from a to g, one per text, so each undo goes back one letter: after two, the
  // text would be all 'e'.
  QCOMPARE(big.text(), std::string(size, char('g' - undone)));
}

// Supplies a main() that creates no application object, so these tests run without an event loop.
// The .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TextBufferTest)
#include "text_buffer_test.moc"
