// The 大底 box through the real main window: whole replacements that Ctrl+Z
// takes back, full-width input folded on every way in, the size cap, and
// runs and imports over a large base set that leave the window answering.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "engine/inputs.h"
#include "engine/run.h"
#include "panel/catalogue.h"
#include "results/report.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/editor/full_width.h"
#include "shell/frame/toolbar.h"
#include "shell/results/result_page.h"
#include "shell/results/selection_session.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::click_condition;
using numsieve::shell::testing::Harness;

namespace {

// Gives back the full path, or an empty string when the file can't be opened. The QFile closes as
// it leaves scope, so the bytes are flushed before the caller hands the path to an import.
QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  return path;
}

// Each UTF-16 unit goes as its own press and release with key code 0, so the box has to take the
// character from the event's text and not from a key. That lets full-width digits and "\n" through
// the same path. sendEvent returns after the box has handled the event, so a check may follow at
// once.
void type_text(QWidget* box, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

// Goes through the key handler, unlike a call to box->undo(), so the tests that use it also cover
// the Ctrl+Z binding.
void undo(BaseSetEditor* box) { QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); }

std::string model_base(MainWindow& w) { return w.model().state().base.str(); }

// A base set of about `bytes` bytes: the thousand numbers over and over.
std::string large_base(std::size_t bytes) {
  std::string s;
  s.reserve(bytes + 8);
  // 7 shares no factor with 1000, so v visits all thousand values before it returns to 0: 0, 7,
  // ... 994, then 1001 % 1000 = 1. One round is 4000 bytes. The size is tested before each
  // four-byte number, so the result is the first multiple of 4 at or above `bytes`: 5 gives "000
  // 007 ", 8 bytes, with a blank at the end.
  for (int v = 0; s.size() < bytes; v = (v + 7) % 1000) {
    s += char('0' + v / 100);
    s += char('0' + v / 10 % 10);
    s += char('0' + v % 10);
    s += ' ';
  }
  return s;
}

// CR LF back to the space it replaced.
std::string without_line_breaks(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only the pair counts: a lone CR or LF is copied as it is and so shows up in the comparison.
    // "123\r\n456" becomes "123 456", one byte shorter for each break.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

using Action = std::function<void(Harness&, const QTemporaryDir&)>;
using Keys = std::function<void(BaseSetEditor*)>;
using Enter = std::function<void(Harness&, const QTemporaryDir&, const QString&)>;

// Picks the method by a real click on its radio button, the way a player reaches the page that
// holds the box.
void show_base_page(MainWindow& w) {
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
}

}  // namespace

// addColumn and QFETCH carry only types known to the meta-type system, which these std::function
// types are not by themselves. The macro specialises a template of the global namespace, so it has
// to stand outside the unnamed one. The three signatures must stay different: two aliases of one
// type would define the same specialisation twice.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Enter)
Q_DECLARE_METATYPE(Keys)

class BaseSetEditorTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs these private slots in the order declared; a slot ending in _data only supplies
  // rows to the slot of the same name, which then runs once a row. Each test builds its own
  // Harness, so no window state passes from one to the next. The clipboard belongs to the whole
  // process, so a test that pastes first fills it itself.
  void whole_replacement_is_undone_by_ctrl_z_data();
  void whole_replacement_is_undone_by_ctrl_z();
  void screen_readers_read_the_text_caret_and_selection();
  void replacements_and_edits_before_them_undo_in_turn();
  void full_width_input_enters_as_ascii_data();
  void full_width_input_enters_as_ascii();
  void utf8_fold_agrees_with_the_box_data();
  void utf8_fold_agrees_with_the_box();
  void long_lines_break_between_numbers_data();
  void long_lines_break_between_numbers();
  void paste_past_the_cap_is_left_out();
  void import_past_the_cap_is_refused();
  void large_run_leaves_the_window_answering();
  void large_import_leaves_the_window_answering();
  void keys_edit_the_text_data();
  void keys_edit_the_text();
  void context_menu_reads_chinese_and_edits();
  void double_click_selects_a_number();
  void many_lines_edit_and_reach_the_model();
  void long_line_shows_the_horizontal_bar();
  void input_method_text_enters_when_committed();
  void a_line_of_megabytes_is_laid_out_in_cells();
  void assistive_technology_reads_the_text();
  void first_keep_aside_asks_before_replacing_typed_text_data();
  void first_keep_aside_asks_before_replacing_typed_text();
};

// Each row is another way for the whole text to be replaced from outside the box, with the text
// expected afterwards. The action runs on the page with "111 222" already typed.
void BaseSetEditorTest::whole_replacement_is_undone_by_ctrl_z_data() {
  QTest::addColumn<Action>("action");
  QTest::addColumn<QString>("replaced_by");
  QTest::newRow("import") << Action([](Harness& h, const QTemporaryDir& dir) {
    h.script->paths[FileKind::text_open] = {write_file(dir, QStringLiteral("b.txt"), "345 678")};
    QTest::mouseClick(h.window->input_pages()->import_button(), Qt::LeftButton);
  }) << QStringLiteral("345 678");
  // The first 暂存 after a run with no result empties the box.
  QTest::newRow("keep-aside of an empty result") << Action([](Harness& h, const QTemporaryDir&) {
    // The two conditions exclude each other: one asks for a 1 in the first place, the other drops
    // numbers with a 1.
    click_condition(*h.window, panel::tag_of_caption("百位", "1"));
    click_condition(*h.window, panel::tag_of_caption("废码", "1"));  // nothing passes
    h.window->toolbar()->run_action()->trigger();
    // A failing QCOMPARE returns from this lambda only. The failure is recorded, but the test
    // function goes on to its own comparisons.
    QCOMPARE(h.window->result_pages()->report_text(), std::string(results::kEmptyReport));
    // The answer has to be queued before the trigger, since the question is put while the action
    // runs.
    h.script->yes_no_answers.push_back(true);  // 是: the typed text may go
    h.window->toolbar()->keep_aside_action()->trigger();
  }) << QString();
  QTest::newRow("keep-aside of a result") << Action([](Harness& h, const QTemporaryDir&) {
    // The test has opened the base set page, which makes base_set the chosen method. Going back to
    // positional lets the three checked digits alone decide the result.
    QTest::mouseClick(h.window->method_bar()->method_radio(panel::Method::positional),
                      Qt::LeftButton);
    for (const char* group : {"百位", "十位", "个位"})  // 444 only
      click_condition(*h.window, panel::tag_of_caption(group, "4"));
    h.window->toolbar()->run_action()->trigger();
    h.script->yes_no_answers.push_back(true);  // 是: the typed text may go
    h.window->toolbar()->keep_aside_action()->trigger();
  }) << QStringLiteral("444 ");
  // No widget takes part here: the text goes into the model, and the box must follow it and still
  // record an undo step.
  QTest::newRow("state loaded into the model")
      << Action([](Harness& h, const QTemporaryDir&) { h.window->model().set_base("901 902"); })
      << QStringLiteral("901 902");
}

void BaseSetEditorTest::whole_replacement_is_undone_by_ctrl_z() {
  QFETCH(Action, action);
  QFETCH(QString, replaced_by);
  Harness h;
  MainWindow& w = *h.window;
  QTemporaryDir dir;
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  // Selecting everything first makes the typed text replace whatever the box holds, so the later
  // comparisons start from exactly "111 222".
  box->select_all();
  type_text(box, QStringLiteral("111 222"));
  QCOMPARE(model_base(w), std::string("111 222"));

  action(h, dir);
  QCOMPARE(box->plain_text(), replaced_by);
  // No row has a line break in its text, so the box's LF form and the model's CR LF form are the
  // same bytes here.
  QCOMPARE(model_base(w), to_utf8(replaced_by));

  box->setFocus();
  undo(box);
  QCOMPARE(box->plain_text(), QStringLiteral("111 222"));
  QCOMPARE(model_base(w), std::string("111 222"));  // the run reads it again
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
  QCOMPARE(box->plain_text(), replaced_by);
}

void BaseSetEditorTest::screen_readers_read_the_text_caret_and_selection() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  // set_plain_text keeps the full-width digits as they are, unlike typing or pasting. The test
  // needs them, because characters and bytes then differ both at the line break and in the digits.
  box->set_plain_text(QStringLiteral("123 456\n７８９ 012"));
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
  QCOMPARE(a->text(QAccessible::Name), QStringLiteral("大底"));
  QAccessibleTextInterface* t = a->textInterface();
  QVERIFY2(t, "the box offers no text interface");
  // 7 characters, 1 for the break, 3 full-width digits, a blank and 3 digits make 15. In bytes the
  // same text is 7 + 2 + 9 + 1 + 3 = 22.
  QCOMPARE(t->characterCount(), 15);  // the line break is one character
  QCOMPARE(t->text(0, t->characterCount()), box->plain_text());
  QCOMPARE(t->text(8, 11), QStringLiteral("７８９"));
  // Caret and selection both ways, in characters, across the line break and
  // the full-width digits (three bytes each).
  t->setCursorPosition(11);
  QCOMPARE(t->cursorPosition(), 11);
  QCOMPARE(box->caret(),
           std::size_t(7 + 2 + 9));  // bytes: the line, CR LF, three full-width digits
  // Character 9 lies just after the first full-width digit, which is byte 7 + 2 + 3 = 12. Reading
  // 4 and 9 back shows that the conversion works in both directions.
  t->setSelection(0, 4, 9);
  int start = 0, end = 0;
  t->selection(0, &start, &end);
  QCOMPARE(start, 4);
  QCOMPARE(end, 9);
  QCOMPARE(t->selectionCount(), 1);
  t->removeSelection(0);
  QCOMPARE(t->selectionCount(), 0);
}

void BaseSetEditorTest::replacements_and_edits_before_them_undo_in_turn() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  w.model().set_base("100 200");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
  // Four typed characters make two undo steps, the blank and then "300", because the digits of one
  // number are joined into a single step. The set_base that follows must be a step of its own and
  // not join them.
  type_text(box, QStringLiteral(" 300"));  // typing after a replacement
  w.model().set_base("400");
  // Back through the second replacement, the typed word, the blank, and the
  // first replacement, as in any editor.
  for (const char* before : {"100 200 300", "100 200 ", "100 200"}) {
    undo(box);
    QCOMPARE(box->plain_text(), QString::fromUtf8(before));
    QCOMPARE(model_base(w), std::string(before));
  }
  // The fourth undo takes back the first set_base. The redo after it must bring back only that
  // step, not the typing or the second replacement.
  undo(box);
  QVERIFY(box->plain_text().isEmpty());                                      // as the window opened
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
  QCOMPARE(box->plain_text(), QStringLiteral("100 200"));
}

// Every row hands the same text to the box by a different road. Typing, the input method, paste
// and drop go through the box's own event or edit code, while the two imports start from a file
// and differ only in its encoding.
void BaseSetEditorTest::full_width_input_enters_as_ascii_data() {
  QTest::addColumn<Enter>("enter");
  QTest::newRow("typed") << Enter([](Harness& h, const QTemporaryDir&, const QString& text) {
    type_text(h.window->input_pages()->base_box(), text);
  });
  QTest::newRow("input method") << Enter([](Harness& h, const QTemporaryDir&, const QString& text) {
    QInputMethodEvent e;
    // A commit without any composing text before it, as some input methods send for digits and
    // punctuation.
    e.setCommitString(text);
    QApplication::sendEvent(h.window->input_pages()->base_box(), &e);
  });
  QTest::newRow("pasted") << Enter([](Harness& h, const QTemporaryDir&, const QString& text) {
    QApplication::clipboard()->setText(text);
    h.window->input_pages()->base_box()->paste();
  });
  QTest::newRow("dropped") << Enter([](Harness& h, const QTemporaryDir&, const QString& text) {
    BaseSetEditor* box = h.window->input_pages()->base_box();
    QMimeData data;
    data.setText(text);
    const QPointF at(box->viewport()->rect().center());
    // Qt passes a drop on only to a widget that has accepted the drag, so the enter event must
    // come first. Where the drop lands doesn't matter here: the box was cleared, so the only
    // position is 0.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
  });
  QTest::newRow("imported GBK") << Enter(
      [](Harness& h, const QTemporaryDir& dir, const QString& text) {
        QByteArray gbk;
        for (QChar c : text) {  // the program writes GBK: Ａ３ 全角 is A3 A1.. / A3 B0..
          const char16_t u = c.unicode();
          // The three branches cover just what the test text needs. １ is U+FF11, 0x10 past U+FF01,
          // and gives A3 B1; ， is U+FF0C and gives A3 AC; the ideographic space is A1 A1. The last
          // branch holds for ASCII only, where a GBK byte equals the character.
          if (u == 0x3000)
            gbk += "\xA1\xA1";
          else if (u >= 0xFF01 && u <= 0xFF5E)
            gbk += char(0xA3), gbk += char(0xA1 + (u - 0xFF01));
          else
            gbk += char(u);
        }
        h.script->paths[FileKind::text_open] = {write_file(dir, QStringLiteral("fw.txt"), gbk)};
        QTest::mouseClick(h.window->input_pages()->import_button(), Qt::LeftButton);
      });
  QTest::newRow("imported UTF-8") << Enter(
      [](Harness& h, const QTemporaryDir& dir, const QString& text) {
        // The three leading bytes are the UTF-8 byte order mark. It must not reach the box, or the
        // comparison with "123 456,789" would fail on an extra character.
        h.script->paths[FileKind::text_open] = {
            write_file(dir, QStringLiteral("fw8.txt"), "\xEF\xBB\xBF" + text.toUtf8())};
        QTest::mouseClick(h.window->input_pages()->import_button(), Qt::LeftButton);
      });
}

void BaseSetEditorTest::full_width_input_enters_as_ascii() {
  QFETCH(Enter, enter);
  Harness h;
  MainWindow& w = *h.window;
  QTemporaryDir dir;
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  box->setFocus();
  // An empty box makes the entered text the whole text, whichever way it comes in.
  box->clear();
  enter(h, dir, QStringLiteral("１２３　４５６，789"));
  QCOMPARE(box->plain_text(), QStringLiteral("123 456,789"));
  QCOMPARE(model_base(w), std::string("123 456,789"));
  w.toolbar()->run_action()->trigger();
  // QTRY_VERIFY keeps the event loop turning until the run has ended; the list is read only after
  // that. Three separate numbers in it show that the folded blank and comma work as separators.
  QTRY_VERIFY(!w.session().running());
  QCOMPARE(w.session().result_list(), (std::vector<std::string>{"123", "456", "789"}));
}

void BaseSetEditorTest::utf8_fold_agrees_with_the_box_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("folded");
  QTest::newRow("digits and separators")
      << QStringLiteral("１２３　４５６，789") << QStringLiteral("123 456,789");
  // These are U+FF01 and U+FF5E, in UTF-8 EF BC 81 and EF BD 9E, the two ends of the folded range.
  // The "left alone" row holds U+FF00 and U+FF5F, one step outside each end, so a bound that is
  // off by one fails in one of the two rows.
  QTest::newRow("first and last of the block") << QStringLiteral("！～") << QStringLiteral("!~");
  // The second byte changes from BC to BD between U+FF3F and U+FF40, and this row has characters
  // from both sides. ｀ is EF BD 80 and folds to 0x80 - 0x80 + 0x60 = 0x60; Ｚ is EF BC BA and folds
  // to 0xBA - 0x81 + 0x21 = 0x5A.
  QTest::newRow("letters, grave accent, braces")
      << QStringLiteral("ａＺ｀｛｝") << QStringLiteral("aZ`{}");
  // Neighbours of the folded ranges, and CJK punctuation with no ASCII form.
  QTest::newRow("left alone") << QStringLiteral("、。（例如）\uFF00\uFF5F\u3001中文")
                              << QStringLiteral("、。(例如)\uFF00\uFF5F\u3001中文");
  QTest::newRow("ascii and line breaks")
      << QStringLiteral("123\n456\t789") << QStringLiteral("123\n456\t789");
}

void BaseSetEditorTest::utf8_fold_agrees_with_the_box() {
  QFETCH(QString, text);
  QFETCH(QString, folded);
  // The QString and the std::string overloads are separate code for one mapping. Checking both
  // against the same expected text keeps typed and imported text alike; a change to one range
  // needs the same change in the other.
  QCOMPARE(fold_full_width(text), folded);
  QCOMPARE(to_q(fold_full_width(to_utf8(text))), folded);
}

void BaseSetEditorTest::long_lines_break_between_numbers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qsizetype>("longest");  // longest line after; 0: text unchanged
  // The rows are sized from the limit itself, so they stay meaningful if kLineBytes changes. A
  // bound of n + 1 leaves room for one character beyond the limit.
  const qsizetype n = TextBuffer::kLineBytes;
  QTest::newRow("short lines stay") << QStringLiteral("123 456\n789") << qsizetype(0);
  QTest::newRow("spaces") << QString::fromStdString(large_base(std::size_t(5 * n))) << n + 1;
  QString commas;
  while (commas.size() < 5 * n) commas += QStringLiteral("123，045,");
  QTest::newRow("separators without spaces") << commas << n + 1;
  // There is no separator to break at, and a break inside the run would change the numbers read,
  // so the text must come back unchanged although it is three times the limit.
  QTest::newRow("one run of digits stays whole") << QString(3 * n, u'7') << qsizetype(0);
  // The run of digits is left whole; the break comes at the first space
  // after it.
  QTest::newRow("digit run then spaces")
      << QString(3 * n + 1, u'1') + QStringLiteral(" 234 567 ").repeated(n) << 4 * n + 1;
  // large_base(n - 10) is at most n - 7 bytes, so each of the four lines is under the limit while
  // the whole text is well over it. The length has to be counted from the last line break, not
  // from the start of the text.
  QTest::newRow("line breaks of its own")
      << QString(QString::fromStdString(large_base(std::size_t(n - 10))) + u'\n').repeated(4)
      << qsizetype(0);
}

void BaseSetEditorTest::long_lines_break_between_numbers() {
  QFETCH(QString, text);
  QFETCH(qsizetype, longest);
  // break_long_lines gets the CR LF form, as the box keeps it. Without this step the rows that
  // contain "\n" would differ from the output for a reason that has nothing to do with long lines.
  const std::string in = box_to_crlf(text);
  const std::string out = TextBuffer::break_long_lines(in);
  // Holds both ways: a row with 0 must come back byte for byte, and any other row must really have
  // been changed.
  QCOMPARE(out != in, longest != 0);
  // The numbers stay: the run reads the same base set from both.
  QCOMPARE(engine::parse_base_set(out, false, false),
           engine::parse_base_set(to_utf8(text), false, false));
  // The length is in UTF-16 units while the limit is in bytes. They agree for ASCII; a full-width
  // comma is one unit but three bytes, so for the row with commas this is the looser bound.
  if (longest != 0)
    for (const QString& line : to_q(out).split(QStringLiteral("\r\n")))
      QVERIFY2(line.size() <= longest, qPrintable(QString::number(line.size())));
}

void BaseSetEditorTest::paste_past_the_cap_is_left_out() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  box->select_all();
  type_text(box, QStringLiteral("111 222"));
  // 4 bytes under the cap, with 7 bytes already in the box.
  QApplication::clipboard()->setText(QString::fromStdString(large_base(panel::kBaseTextMax - 4)));
  box->setFocus();
  // With the caret at the end and nothing selected, the paste frees no room: 7 + (cap - 4) is 3
  // bytes too many. It must be left out whole, not cut to fit.
  box->move_to_end();
  box->paste();
  QCOMPARE(h.script->warned.size(), std::size_t{1});
  QVERIFY(h.script->warned.front().contains(QStringLiteral("16 MB")));
  QCOMPARE(box->plain_text(), QStringLiteral("111 222"));
  QCOMPARE(model_base(w), std::string("111 222"));

  // Under the cap it goes in (its long line broken: CR LF for some spaces).
  const std::string fits = large_base(panel::kBaseTextMax - 64 * 1024);
  // The 64 KB left free are for the line breaks: each one puts two bytes in place of one blank, so
  // the stored text is longer than the pasted one by the number of breaks. The checks below want
  // it longer than `fits` yet still within the cap.
  QApplication::clipboard()->setText(QString::fromStdString(fits));
  box->select_all();
  box->paste();
  // A large text reaches the model only after a pause, so the pending change is pushed through
  // before model_base is read.
  w.input_pages()->flush_base();
  // Still the one warning from the first paste: the second went in without a message.
  QCOMPARE(h.script->warned.size(), std::size_t{1});
  QVERIFY(model_base(w).size() > fits.size());
  QVERIFY(model_base(w).size() <= panel::kBaseTextMax);
  QCOMPARE(without_line_breaks(model_base(w)), fits);
}

void BaseSetEditorTest::import_past_the_cap_is_refused() {
  Harness h;
  MainWindow& w = *h.window;
  QTemporaryDir dir;
  BaseSetEditor* box = w.input_pages()->base_box();
  box->select_all();
  type_text(box, QStringLiteral("111 222"));
  const QByteArray big = QByteArray::fromStdString(large_base(panel::kBaseTextMax + 1));
  // GBK that is under the cap as a file but over it as the box's UTF-8 text.
  QByteArray grows;
  // Seven GBK bytes, "１２３ ", become ten in UTF-8, so three quarters of the cap grows to about 1.07
  // times the cap. Folded to ASCII it would be only about 3/7 of the cap, so the refusal expected
  // here depends on the size being judged before the fold.
  while (static_cast<std::size_t>(grows.size()) < panel::kBaseTextMax * 3 / 4)
    grows += "\xA3\xB1\xA3\xB2\xA3\xB3 ";
  for (const QByteArray& bytes : {big, grows}) {
    h.script->paths[FileKind::text_open] = {write_file(dir, QStringLiteral("big.txt"), bytes)};
    // Cleared on each pass, so that a count of one means this file was refused with exactly one
    // message.
    h.script->warned.clear();
    QTest::mouseClick(w.input_pages()->import_button(), Qt::LeftButton);
    // The refusal may come from work that outlasts the click, so the messages are read only once
    // the session is idle.
    QTRY_VERIFY(!w.session().running());
    QCOMPARE(h.script->warned.size(), std::size_t{1});
    QVERIFY2(h.script->warned.front().contains(QStringLiteral("文件太大，大底最多放 16 MB 的文字")),
             qPrintable(h.script->warned.front()));
    QCOMPARE(box->plain_text(), QStringLiteral("111 222"));
  }
}

void BaseSetEditorTest::large_run_leaves_the_window_answering() {
  Harness h;
  MainWindow& w = *h.window;
  const int hundreds_1 = panel::tag_of_caption("百位", "1");
  show_base_page(w);
  // Twice the inline limit, so the run doesn't finish inside trigger(). The checks for running()
  // and the busy display right after it rely on that.
  w.model().set_base(large_base(2 * SelectionSession::kInlineBytes));
  // Taken before the run starts, so the expected list further down is worked out from the state
  // the run was started with. The snapshot shares the base text, which keeps it cheap for a large
  // set.
  const panel::PanelState pressed = w.model().snapshot();
  QVERIFY(pressed.base.same_text(w.model().state().base));  // shared, not copied

  w.toolbar()->run_action()->trigger();
  QVERIFY(w.session().running());
  QVERIFY(w.result_pages()->busy_shown());
  // A click while the run works is dropped, not applied to it or after it.
  click_condition(w, hundreds_1);
  QVERIFY(!w.model().state().is_checked(hundreds_1));
  w.toolbar()->run_action()->trigger();  // no second run
  QTRY_VERIFY(!w.session().running());
  QVERIFY(!w.result_pages()->busy_shown());
  panel::RandomSource unused(1);
  const std::vector<std::string> expected = engine::run_selection(pressed, unused).result_list;
  // The base set repeats all of 000 to 999 many times; duplicates collapse, which leaves exactly a
  // thousand.
  QCOMPARE(expected.size(), std::size_t{1000});
  QCOMPARE(w.session().result_list(), expected);
  QCOMPARE(w.result_pages()->report_text(), results::show_report(pressed, expected));
  click_condition(w, hundreds_1);  // input is back
  QVERIFY(w.model().state().is_checked(hundreds_1));
}

void BaseSetEditorTest::large_import_leaves_the_window_answering() {
  Harness h;
  MainWindow& w = *h.window;
  const int hundreds_1 = panel::tag_of_caption("百位", "1");
  QTemporaryDir dir;
  const std::string numbers = large_base(2 * SelectionSession::kInlineBytes);
  // The full-width digits stand at the very end, after the large ASCII part, so the fold has to
  // reach the last bytes of the file. The mark at the front must be gone from the result.
  const std::string file = "\xEF\xBB\xBF" + numbers + "１２３";  // UTF-8 with its mark
  h.script->paths[FileKind::text_open] = {
      write_file(dir, QStringLiteral("large.txt"), QByteArray::fromStdString(file))};
  QTest::mouseClick(w.input_pages()->import_button(), Qt::LeftButton);
  QVERIFY(w.session().running());
  QVERIFY(w.result_pages()->busy_shown());
  click_condition(w, hundreds_1);
  QVERIFY(!w.model().state().is_checked(hundreds_1));
  QTRY_VERIFY(!w.session().running());
  QVERIFY(!w.result_pages()->busy_shown());
  QVERIFY(h.script->warned.empty());
  const std::string expected = numbers + "123";
  // The long line comes in broken at spaces: the same numbers.
  QVERIFY(model_base(w).find("\r\n") != std::string::npos);
  QCOMPARE(without_line_breaks(model_base(w)), expected);
  // In plain_text() a break is a single LF, in place of the single blank it replaced. The length
  // therefore equals that of the unbroken text, however many breaks were put in.
  QCOMPARE(w.input_pages()->base_box()->plain_text().size(), qsizetype(expected.size()));
  w.input_pages()->base_box()->setFocus();
  // One undo has to empty the box: the import with its fold and its line breaks is a single step.
  undo(w.input_pages()->base_box());
  QVERIFY(w.input_pages()->base_box()->plain_text().isEmpty());
}

void BaseSetEditorTest::keys_edit_the_text_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<Keys>("keys");
  QTest::addColumn<QByteArray>("after");
  // The rows run after this function has returned, so they capture `key` by copy; a capture by
  // reference would dangle.
  const auto key = [](BaseSetEditor* b, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(b, k, m);
  };
  // The caret stands at the start of the second line, and one Backspace must take both CR and LF.
  // Leaving either behind would break the CR LF form of the text.
  QTest::newRow("backspace joins lines") << QByteArray("123\r\n456") << Keys([=](BaseSetEditor* b) {
    key(b, Qt::Key_Down);
    key(b, Qt::Key_Home);
    key(b, Qt::Key_Backspace);
  }) << QByteArray("123456");
  // 中 is three bytes in UTF-8, and the caret counts bytes. One Delete has to remove all three, or
  // the text would stop being valid UTF-8.
  QTest::newRow("delete takes a whole wide character")
      << QByteArray("1中2") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_Right);
           key(b, Qt::Key_Delete);
         })
      << QByteArray("12");
  // Shift+End stops before the CR LF, so the typed digit replaces only "123 456" and the line
  // break stays.
  QTest::newRow("shift+end selects, typing replaces")
      << QByteArray("123 456\r\n789") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_End, Qt::ShiftModifier);
           type_text(b, QStringLiteral("7"));
         })
      << QByteArray("7\r\n789");
  QTest::newRow("enter breaks the line with CR LF")
      << QByteArray("12") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_Right);
           key(b, Qt::Key_Return);
         })
      << QByteArray("1\r\n2");
  // The caret goes from after "12" through the empty line, where it can only stand at the left
  // edge, to after "45". The wanted x has to survive the first Down; otherwise the 0 would land in
  // front of 456.
  QTest::newRow("down keeps the column over a short line")
      << QByteArray("123\r\n\r\n456") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_Right);
           key(b, Qt::Key_Right);
           key(b, Qt::Key_Down);
           key(b, Qt::Key_Down);
           type_text(b, QStringLiteral("0"));
         })
      << QByteArray("123\r\n\r\n4506");
  QTest::newRow("select all and delete")
      << QByteArray("1\r\n2\r\n3") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_A, Qt::ControlModifier);
           key(b, Qt::Key_Delete);
         })
      << QByteArray("");
  // The cut leaves " 222" with the caret at 0, so Ctrl+End is needed before the paste puts 111
  // behind it.
  QTest::newRow("cut and paste move a number")
      << QByteArray("111 222") << Keys([=](BaseSetEditor* b) {
           for (int i = 0; i < 3; ++i) key(b, Qt::Key_Right, Qt::ShiftModifier);
           key(b, Qt::Key_X, Qt::ControlModifier);
           key(b, Qt::Key_End, Qt::ControlModifier);
           key(b, Qt::Key_V, Qt::ControlModifier);
         })
      << QByteArray(" 222111");
  // Ctrl+Right lands at the start of the next number, past the separator: 0, then 4, then 8. The
  // comma separates just as the blank does, so the 0 goes in front of 789.
  QTest::newRow("ctrl+right moves by number")
      << QByteArray("123 456,789") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_Right, Qt::ControlModifier);
           key(b, Qt::Key_Right, Qt::ControlModifier);
           type_text(b, QStringLiteral("0"));
         })
      << QByteArray("123 456,0789");
  // From the end at 11 the caret goes back to 8 and then to 4, the starts of 789 and 456.
  QTest::newRow("ctrl+left moves back by number")
      << QByteArray("123 456,789") << Keys([=](BaseSetEditor* b) {
           key(b, Qt::Key_End, Qt::ControlModifier);
           key(b, Qt::Key_Left, Qt::ControlModifier);
           key(b, Qt::Key_Left, Qt::ControlModifier);
           type_text(b, QStringLiteral("0"));
         })
      << QByteArray("123 0456,789");
}

void BaseSetEditorTest::keys_edit_the_text() {
  QFETCH(QByteArray, text);
  QFETCH(Keys, keys);
  QFETCH(QByteArray, after);
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  w.model().set_base(text.toStdString());
  BaseSetEditor* box = w.input_pages()->base_box();
  box->setFocus();
  // The rows count their key presses from the very start of the text, so the caret is set there
  // after set_base.
  QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
  keys(box);
  // Compared as raw bytes, so a lone LF or a split character shows. The second comparison checks
  // that the edit reached the model as well.
  QCOMPARE(QByteArray::fromStdString(box->text()), after);
  QCOMPARE(QByteArray::fromStdString(model_base(w)), after);
}

void BaseSetEditorTest::context_menu_reads_chinese_and_edits() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  // clear() also drops the history, so the undo further down can take back only the paste.
  box->clear();
  QApplication::clipboard()->setText(QStringLiteral("１２３　４５６"));
  // Opens a fresh menu on each call and returns the entry with the given text, or null when there
  // is no menu or its entries or their order differ. Callers test the pointer first. It depends on
  // the event returning while the menu is still open, so the box must not wait in the menu's own
  // event loop.
  const auto menu_action = [box](const QString& text) -> QAction* {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                        box->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box->viewport(), &e);
    QMenu* menu = nullptr;
    // Menus from earlier calls may still be children of the box; only the visible one belongs to
    // this event.
    for (QMenu* m : box->findChildren<QMenu*>())
      if (m->isVisible()) menu = m;
    if (!menu) return nullptr;
    QStringList texts;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) texts << a->text();
    if (texts != QStringList({QStringLiteral("撤销(&U)"), QStringLiteral("重做(&R)"),
                              QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                              QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                              QStringLiteral("全选(&A)")}))
      return nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    return nullptr;
  };
  QAction* paste = menu_action(QStringLiteral("粘贴(&P)"));
  QVERIFY(paste && paste->isEnabled());
  paste->trigger();
  QCOMPARE(box->plain_text(), QStringLiteral("123 456"));
  QCOMPARE(model_base(w), std::string("123 456"));
  QAction* undo_action = menu_action(QStringLiteral("撤销(&U)"));
  QVERIFY(undo_action && undo_action->isEnabled());
  undo_action->trigger();
  // The paste and its fold are one step, so a single undo leaves nothing.
  QCOMPARE(model_base(w), std::string());
  QAction* cut_action = menu_action(QStringLiteral("剪切(&T)"));
  QVERIFY(cut_action && !cut_action->isEnabled());  // nothing selected
}

void BaseSetEditorTest::double_click_selects_a_number() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  w.model().set_base("123 456,789");
  BaseSetEditor* box = w.input_pages()->base_box();
  const QFontMetrics fm(box->font());
  // The text starts 4 pixels from the left and 2 from the top of the viewport. This point is just
  // after the 5 of 456 and half way down the first line, well inside the number.
  const QPoint inside_456(4 + fm.horizontalAdvance(QStringLiteral("123 45")),
                          2 + fm.lineSpacing() / 2);
  QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, inside_456);
  QTest::keyClick(box, Qt::Key_Delete);
  // Only the digits were selected: the blank and the comma on either side stay.
  QCOMPARE(model_base(w), std::string("123 ,789"));
  // A click puts the caret where it lands.
  QTest::mouseClick(
      box->viewport(), Qt::LeftButton, Qt::NoModifier,
      QPoint(4 + fm.horizontalAdvance(QStringLiteral("1")), 2 + fm.lineSpacing() / 2));
  // The click landed between the 1 and the 2, so the caret was at offset 1 and "123" becomes
  // "1023". It also has to drop any earlier selection, or the typing would replace it.
  type_text(box, QStringLiteral("0"));
  QCOMPARE(model_base(w), std::string("1023 ,789"));
}

void BaseSetEditorTest::many_lines_edit_and_reach_the_model() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  std::string lines;
  // Three digits from 100 to 999 and a CR LF make five bytes a line. The text ends with a break,
  // so there is one more, empty line for the caret to reach with Ctrl+End.
  for (int i = 0; i < 100000; ++i) lines += std::to_string(100 + i % 900) + "\r\n";
  w.model().set_base(lines);
  BaseSetEditor* box = w.input_pages()->base_box();
  // The bar counts in lines, not pixels: about 100001 lines less those in view.
  QVERIFY(box->verticalScrollBar()->maximum() > 99000);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
  type_text(box, QStringLiteral("321"));
  QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(box->verticalScrollBar()->value(), 0);
  QTest::keyClick(box, Qt::Key_Delete);  // the 1 of the first 100
  // Typing into a text this large reaches the model after a pause, or at once
  // when an action needs it.
  w.input_pages()->flush_base();
  QCOMPARE(model_base(w), lines.substr(1) + "321");
  // Two undos are enough because the Delete is one step and the three typed digits together are
  // another.
  undo(box);
  undo(box);
  w.input_pages()->flush_base();
  QCOMPARE(model_base(w), lines);
}

void BaseSetEditorTest::long_line_shows_the_horizontal_bar() {
  Harness h;
  MainWindow& w = *h.window;
  // isVisible() is true for a child only once its window is shown, so the check on the bar needs
  // this.
  w.show();
  show_base_page(w);
  BaseSetEditor* box = w.input_pages()->base_box();
  // The hint with its Chinese fits: no bar for it.
  QVERIFY(model_base(w).empty());
  QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
  box->setFocus();
  box->clear();
  const QString line =
      QStringLiteral("111 222 333 444 555 666 777 888 999 000 121 232 343 454 565 676 787 898");
  type_text(box, line);
  // The bar may appear only after a pending layout, so the check waits with the event loop
  // running.
  QTRY_VERIFY(box->horizontalScrollBar()->isVisible());
  QVERIFY(box->horizontalScrollBar()->value() > 0);  // the caret at the end is in view
  QTest::keyClick(box, Qt::Key_Home);
  QCOMPARE(box->horizontalScrollBar()->value(), 0);
}

void BaseSetEditorTest::input_method_text_enters_when_committed() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  w.model().set_base("100 ");
  BaseSetEditor* box = w.input_pages()->base_box();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
  // Kept as the reference for the caret's place before composing. The caret rectangle matters to
  // the input method, which puts its candidate window beside it.
  const int caret_x = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
  QInputMethodEvent composing(QStringLiteral("yi"), {});
  QApplication::sendEvent(box, &composing);
  QCOMPARE(model_base(w), std::string("100 "));  // not text yet
  // The composing text is drawn at the caret and pushes it to the right, though the model and the
  // text are unchanged.
  QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() > caret_x);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("２００"));
  QApplication::sendEvent(box, &commit);
  QCOMPARE(model_base(w), std::string("100 200"));
  // Seven characters, so the caret is behind the committed text. The full-width digits count once
  // they are folded, as one byte and one character each.
  QCOMPARE(box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 7);
}

void BaseSetEditorTest::a_line_of_megabytes_is_laid_out_in_cells() {
  // A run of digits with no separator is never broken; a line this long is
  // drawn a digit's width a character, only where it is in view.
  Harness h;
  MainWindow& w = *h.window;
  w.show();
  show_base_page(w);
  // Far past kMeasuredLineBytes, which is 4096, so the line is placed by cells and not by
  // measuring its text.
  const std::string run(2 * 1024 * 1024, '1');
  w.model().set_base(run + " 222\r\n333");
  BaseSetEditor* box = w.input_pages()->base_box();
  QCOMPARE(box->text(), run + " 222\r\n333");
  // The same digit width as one cell, kept as a fraction: a rounded width would drift along a line
  // of two million characters.
  const qreal cell = QFontMetricsF(box->font()).horizontalAdvance(QLatin1Char('0'));
  const int middle = 2 + QFontMetrics(box->font()).lineSpacing() / 2;
  // The point is 7 cells from the left margin of 4, so the caret goes between the seventh and
  // eighth digits. The blank typed there shows in the model at offset 7.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(4 + qRound(7 * cell), middle));
  type_text(box, QStringLiteral(" "));
  w.input_pages()->flush_base();
  QCOMPARE(model_base(w), run.substr(0, 7) + " " + run.substr(7) + " 222\r\n333");
  QTest::keyClick(box, Qt::Key_End);
  // The line now has 2 * 1024 * 1024 + 5 characters, or 2097157 cells. The bound of two million
  // leaves some 97000 cells for the width of the viewport.
  QTRY_VERIFY(box->horizontalScrollBar()->value() >
              2 * 1000 * 1000 * cell);  // the end of the run in view
  type_text(box, QStringLiteral(","));
  QTest::keyClick(box, Qt::Key_Down);
  type_text(box, QStringLiteral("3"));
  w.input_pages()->flush_base();
  QCOMPARE(model_base(w), run.substr(0, 7) + " " + run.substr(7) + " 222,\r\n3333");
  QVERIFY(!box->grab().isNull());  // drawn in view only
}

void BaseSetEditorTest::assistive_technology_reads_the_text() {
  Harness h;
  MainWindow& w = *h.window;
  show_base_page(w);
  w.model().set_base("123 456\r\n789");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.input_pages()->base_box());
  QVERIFY(a);
  QCOMPARE(a->role(), QAccessible::EditableText);
  // Assistive tools get the LF form, while the model keeps CR LF.
  QCOMPARE(a->text(QAccessible::Value), QStringLiteral("123 456\n789"));
  QVERIFY(a->state().editable);
}

// The first 暂存 of a window starts the box afresh: an empty box (its hint
// showing) is filled at once; text the player typed goes only after 是.
void BaseSetEditorTest::first_keep_aside_asks_before_replacing_typed_text_data() {
  // `answers` are the replies queued for the question, `asked` is how often it must have been put,
  // and `after` is the base text left in the model.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QList<bool>>("answers");
  QTest::addColumn<int>("asked");
  QTest::addColumn<QString>("after");
  QTest::newRow("empty box: no question")
      << QString() << QList<bool>{} << 0 << QStringLiteral("444 ");
  // Blanks and line breaks hold no numbers, so they count as an empty box and are replaced without
  // asking.
  QTest::newRow("only blanks: no question")
      << QStringLiteral("  \n ") << QList<bool>{} << 0 << QStringLiteral("444 ");
  QTest::newRow("typed, 是 replaces")
      << QStringLiteral("111 222") << QList<bool>{true} << 1 << QStringLiteral("444 ");
  QTest::newRow("typed, 否 keeps it")
      << QStringLiteral("111 222") << QList<bool>{false} << 1 << QStringLiteral("111 222");
}

void BaseSetEditorTest::first_keep_aside_asks_before_replacing_typed_text() {
  QFETCH(QString, typed);
  QFETCH(QList<bool>, answers);
  QFETCH(int, asked);
  QFETCH(QString, after);
  Harness h;
  MainWindow& w = *h.window;
  // Queued before the action that asks; an empty list goes with the rows in which no question may
  // come.
  for (bool a : answers) h.script->yes_no_answers.push_back(a);
  for (const char* group : {"百位", "十位", "个位"})  // 444 only
    click_condition(w, panel::tag_of_caption(group, "4"));
  show_base_page(w);
  if (!typed.isEmpty()) type_text(w.input_pages()->base_box(), typed);
  // Typing needed the base set page; the run must use the positional conditions, which leave 444.
  // The typed text is then only what the keep-aside would overwrite.
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::positional), Qt::LeftButton);
  w.toolbar()->run_action()->trigger();
  w.toolbar()->keep_aside_action()->trigger();
  QCOMPARE(int(h.script->yes_no_asked.size()), asked);
  QCOMPARE(to_q(model_base(w)), after);
  // A refusal must not count as the first keep-aside, so the flag becomes true only in the rows
  // where the box was replaced.
  QCOMPARE(w.model().kept_aside_once(), after == QStringLiteral("444 "));
}

// Supplies main() with the QApplication that the widgets and the clipboard need. The test class
// has Q_OBJECT inside a .cpp file, so its moc output is included below, after the class is
// complete.
QTEST_MAIN(BaseSetEditorTest)
#include "base_set_editor_test.moc"
