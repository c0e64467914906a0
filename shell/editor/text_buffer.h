#pragma once
// The text of a plain-text box built for megabytes: UTF-8 with CR LF line
// breaks (the form the model keeps), an index of where every line starts,
// and the undo history. An edit costs a move of the bytes after it and of
// the line index, never a rebuild; nothing here knows about widgets.
//
// Positions are byte offsets. Callers keep them on character boundaries: a
// UTF-8 sequence and a CR LF pair are one character each.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numsieve::shell {

// Character boundaries in any UTF-8 text the box holds or shows (its whole
// text, a line of it, the head a screen reader is offered).
//
// True for the bytes that continue a UTF-8 sequence (10xxxxxx).
inline bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// The bytes of the character that starts with `lead` (1 to 4); a stray
// continuation byte counts as a character of its own.
std::size_t utf8_length(unsigned char lead);
// The character boundary at or before `pos` (clamped to the text's size):
// never inside a UTF-8 sequence.
std::size_t character_start(std::string_view text, std::size_t pos);

class TextBuffer {
 public:
  TextBuffer();

  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }

  std::size_t line_count() const { return starts_.size(); }
  std::size_t line_start(std::size_t line) const { return starts_[line]; }
  // Where the line's text ends, before its CR LF.
  std::size_t line_end(std::size_t line) const;
  std::string_view line_text(std::size_t line) const;
  std::size_t line_of(std::size_t pos) const;
  // The longest line in bytes (may stay high after that line shrank).
  std::size_t longest_line() const { return longest_; }

  // The character boundary after / before `pos`.
  std::size_t next(std::size_t pos) const;
  std::size_t previous(std::size_t pos) const;
  // The character boundary at or before `pos` (clamped to the text): never
  // inside a UTF-8 sequence nor between the CR and the LF of a line break.
  std::size_t boundary_at(std::size_t pos) const;
  // The run of characters other than blanks, separators and line breaks
  // around `pos` (a number, when the text is a base set).
  std::pair<std::size_t, std::size_t> word_at(std::size_t pos) const;
  // The start of the next / this or the previous such run (Ctrl+arrows).
  std::size_t next_word(std::size_t pos) const;
  std::size_t previous_word(std::size_t pos) const;

  // A base set pasted as one line of megabytes is hard to read and to move
  // about in. Lines longer than `limit` bytes are broken: at a space or tab
  // near the limit (it becomes the line break), else after another
  // character that is not a digit, never inside a UTF-8 sequence. A run of
  // digits is never cut, so the numbers the text holds stay the same. Takes
  // and gives CR LF text.
  static constexpr std::size_t kLineBytes = 1000;
  static std::string break_long_lines(std::string text, std::size_t limit = kLineBytes);

  // How much history is kept: at most kUndoSteps steps, and the texts they
  // hold (what undo or redo would put back) at most kUndoBytes together. Past
  // either, the oldest steps go first; the newest step always stays, so even
  // replacing the largest text the box takes can be undone.
  static constexpr std::size_t kUndoSteps = 1000;
  static constexpr std::size_t kUndoBytes = 64u * 1024u * 1024u;

  // Replaces [pos, pos + length) with `with` as one undo step. A typed
  // insertion right after the previous typed one joins its step while it
  // stays in one word: typing after a blank or separator starts a new step,
  // so undo takes typing back a word at a time.
  void replace(std::size_t pos, std::size_t length, std::string_view with, bool typed = false);
  // The same, taking `with` over: replacing the whole text moves it in
  // without a copy.
  void replace_moved(std::size_t pos, std::size_t length, std::string with, bool typed = false);
  // The whole text, as one undo step (an import or a keep-aside); the steps
  // before it stay, within the bounds above.
  void replace_all(std::string text);
  // The whole text, with no history.
  void reset(std::string text);

  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  // Take back / do again the last step; the caret position after it.
  std::optional<std::size_t> undo();
  std::optional<std::size_t> redo();

 private:
  // One edit: at `pos`, removed_length bytes gave way to inserted_length
  // bytes. Only the text that is not in the buffer is kept: `removed` while
  // the step can be undone, `inserted` while it can be done again.
  struct Step {
    std::size_t pos;
    std::size_t removed_length;
    std::size_t inserted_length;
    std::string removed;
    std::string inserted;
    bool typed;
  };
  void apply(std::size_t pos, std::size_t length, std::string_view with);
  void index_all();
  // Drops the oldest steps past the bounds.
  void trim_history();
  // Undo and redo: `in` takes the place of the `out_length` bytes at `pos`,
  // which go into `out`; `in` is left empty.
  void swap_in(std::size_t pos, std::size_t out_length, std::string& in, std::string& out);

  std::string text_;
  // Where each line starts; starts_[0] == 0. Four bytes an entry: the box's
  // texts stay far below 4 GB (it takes at most panel::kBaseTextMax).
  using Offset = std::uint32_t;
  std::vector<Offset> starts_;
  std::size_t longest_ = 0;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
};

}  // namespace numsieve::shell
