#include "shell/editor/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace numsieve::shell {
namespace {

// Characters that end a number in a base set, besides line breaks.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }
// Bytes of a multi-byte character equal none of these ASCII characters, so the word scans can go
// byte by byte without stopping inside one.
bool in_word(char c) { return !is_separator(c) && c != '\r' && c != '\n'; }

}  // namespace

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t character_start(std::string_view text, std::size_t pos) {
  pos = std::min(pos, text.size());
  while (pos > 0 && pos < text.size() && is_utf8_continuation(text[pos])) --pos;
  return pos;
}

// The table is never empty: an empty text is one line starting at 0.
TextBuffer::TextBuffer() : starts_{0} {}

std::size_t TextBuffer::line_end(std::size_t line) const {
  if (line + 1 < starts_.size()) return starts_[line + 1] - 2;  // before CR LF
  return text_.size();
}

// The view points into text_, so it must not be used after the next edit.
std::string_view TextBuffer::line_text(std::size_t line) const {
  return std::string_view(text_).substr(starts_[line], line_end(line) - starts_[line]);
}

std::size_t TextBuffer::line_of(std::size_t pos) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::size_t TextBuffer::next(std::size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  ++pos;
  while (pos < text_.size() && is_utf8_continuation(text_[pos])) ++pos;
  return pos;
}

std::size_t TextBuffer::previous(std::size_t pos) const {
  if (pos == 0) return 0;
  pos = std::min(pos, text_.size());
  if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  --pos;
  while (pos > 0 && is_utf8_continuation(text_[pos])) --pos;
  return pos;
}

std::size_t TextBuffer::boundary_at(std::size_t pos) const {
  pos = character_start(text_, pos);
  if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n')
    --pos;  // a line break is one character
  return pos;
}

std::string TextBuffer::break_long_lines(std::string text, std::size_t limit) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  std::size_t line_start = 0;  // in `text`
  std::size_t copied = 0;      // text[0, copied) is in `out`
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      line_start = i + 1;
      continue;
    }
    if (text[i] == '\r' || i - line_start < limit) continue;
    // The line is too long at i: find the last non-digit after line_start.
    std::size_t at = i;
    while (at > line_start && is_digit(text[at])) --at;
    if (at == line_start && is_digit(text[at])) {  // one run of digits: left whole
      line_start = i;
      continue;
    }
    // Never inside a UTF-8 sequence: the break follows the whole character,
    // also when the limit falls inside it (at == i).
    while (at + 1 < text.size() && is_utf8_continuation(text[at + 1])) ++at;
    // The character ends the line anyway: no empty line after it.
    if (at + 1 == text.size() || text[at + 1] == '\r') {
      i = at;
      continue;
    }
    if (out.empty()) out.reserve(text.size() + 2 * (text.size() / limit) + 2);
    // A space or tab becomes the break; another separator keeps its place
    // and the break follows it.
    const bool blank = text[at] == ' ' || text[at] == '\t';
    out.append(text, copied, (blank ? at : at + 1) - copied);
    out += "\r\n";
    copied = at + 1;
    line_start = at + 1;
    i = at;  // the bytes of the character the break follows are copied
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

// Looks both ways from pos, so a caret right behind a word still finds it: "12 34" at 2 gives {0,
// 2}. Between two blanks the range is empty.
std::pair<std::size_t, std::size_t> TextBuffer::word_at(std::size_t pos) const {
  const auto inside = [this](std::size_t i) { return in_word(text_[i]); };
  std::size_t first = std::min(pos, text_.size());
  std::size_t last = first;
  while (first > 0 && inside(first - 1)) --first;
  while (last < text_.size() && inside(last)) ++last;
  return {first, last};
}

// Leaves the current word first, then skips separators and line breaks: "12, 34" from 0 gives 4.
std::size_t TextBuffer::next_word(std::size_t pos) const {
  std::size_t p = std::min(pos, text_.size());
  while (p < text_.size() && in_word(text_[p])) ++p;
  while (p < text_.size() && !in_word(text_[p])) ++p;
  return p;
}

// The reverse order of next_word: from inside a word it stops at that word's own start.
std::size_t TextBuffer::previous_word(std::size_t pos) const {
  std::size_t p = std::min(pos, text_.size());
  while (p > 0 && !in_word(text_[p - 1])) --p;
  while (p > 0 && in_word(text_[p - 1])) --p;
  return p;
}

void TextBuffer::apply(std::size_t pos, std::size_t length, std::string_view with) {
  const std::size_t line = line_of(pos);
  // Line starts inside the removed bytes go; those after it move.
  const auto first_gone = starts_.begin() + static_cast<std::ptrdiff_t>(line) + 1;
  // A start equal to pos + length goes too, as its '\n' is the last byte removed. Removing [1, 3)
  // from "1\r\n2\r\n3" turns starts 0, 3, 6 into 0, 4: the 3 goes and the 6 moves by -2.
  const auto first_kept = std::upper_bound(first_gone, starts_.end(), pos + length);
  const auto shift = static_cast<std::ptrdiff_t>(with.size()) - static_cast<std::ptrdiff_t>(length);
  for (auto it = first_kept; it != starts_.end(); ++it)
    *it = static_cast<Offset>(static_cast<std::ptrdiff_t>(*it) + shift);
  std::vector<Offset> added;
  for (std::size_t i = with.find('\n'); i != std::string_view::npos; i = with.find('\n', i + 1))
    added.push_back(static_cast<Offset>(pos + i + 1));
  // erase makes the older iterators invalid, so the insertion uses the one it returns; the new
  // starts go in there in order and the table stays sorted.
  const auto at = starts_.erase(first_gone, first_kept);
  starts_.insert(at, added.begin(), added.end());
  text_.replace(pos, length, with);
  // The lines the edit touched may now be the longest.
  const std::size_t last = line_of(pos + with.size());
  for (std::size_t l = line; l <= last; ++l)
    longest_ = std::max(longest_, line_end(l) - starts_[l]);
}

void TextBuffer::index_all() {
  starts_.clear();
  starts_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
  starts_.push_back(0);
  longest_ = 0;
  const std::size_t n = text_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (text_[i] != '\n') continue;
    longest_ = std::max(longest_, i - 1 - starts_.back());  // before CR LF
    starts_.push_back(static_cast<Offset>(i + 1));
  }
  longest_ = std::max(longest_, n - starts_.back());
}

void TextBuffer::replace(std::size_t pos, std::size_t length, std::string_view with, bool typed) {
  // Comes before redo_.clear(), so an edit that changes nothing keeps the redo steps.
  if (length == 0 && with.empty()) return;
  // Redo steps hold positions in the text as it was, which this edit is about to change.
  redo_.clear();
  Step* last = undo_.empty() ? nullptr : &undo_.back();
  // A new word starts where a character of a word follows a blank or a
  // separator.
  const bool starts_word =
      pos > 0 && !in_word(text_[pos - 1]) && !with.empty() && in_word(with.front());
  // Joins only a pure insertion that starts exactly where the last typed one ended. After "12"
  // typed at 0, a "3" at 2 makes that step 3 bytes long.
  if (typed && length == 0 && last && last->typed && last->removed_length == 0 &&
      last->pos + last->inserted_length == pos && !starts_word) {
    last->inserted_length += with.size();
  } else {
    // The removed bytes are copied here because apply overwrites them next.
    undo_.push_back({pos, length, with.size(), text_.substr(pos, length), {}, typed});
  }
  apply(pos, length, with);
  trim_history();
}

// Counts the steps to drop first, then their bytes, and erases them in one go. Five steps of 16
// MiB hold 80 MiB, so one goes; the 64 MiB left are within the bound.
void TextBuffer::trim_history() {
  std::size_t drop = undo_.size() > kUndoSteps ? undo_.size() - kUndoSteps : 0;
  std::size_t held = 0;
  for (const Step& s : redo_) held += s.inserted.size();
  for (const Step& s : undo_) held += s.removed.size();
  for (std::size_t i = 0; i < drop; ++i) held -= undo_[i].removed.size();
  while (held > kUndoBytes && drop + 1 < undo_.size()) held -= undo_[drop++].removed.size();
  if (drop > 0) undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TextBuffer::replace_moved(std::size_t pos, std::size_t length, std::string with, bool typed) {
  if (pos == 0 && length == text_.size() && !typed) {
    // The whole text: the new one moves in, the old one into the step.
    redo_.clear();
    // Read before the move, which leaves the size of `with` unspecified.
    const std::size_t n = with.size();
    undo_.push_back({0, length, n, std::exchange(text_, std::move(with)), {}, false});
    index_all();
    trim_history();
    return;
  }
  replace(pos, length, std::string_view(with), typed);
}

void TextBuffer::replace_all(std::string text) { replace_moved(0, text_.size(), std::move(text)); }

void TextBuffer::reset(std::string text) {
  undo_.clear();
  redo_.clear();
  text_ = std::move(text);
  index_all();
}

void TextBuffer::swap_in(std::size_t pos, std::size_t out_length, std::string& in,
                         std::string& out) {
  if (pos == 0 && out_length == text_.size()) {  // the whole text: moved, not copied
    out = std::exchange(text_, std::move(in));
    index_all();
  } else {
    // Copied out before apply overwrites these bytes.
    out = text_.substr(pos, out_length);
    apply(pos, out_length, in);
  }
  in = std::string();
}

std::optional<std::size_t> TextBuffer::undo() {
  if (undo_.empty()) return std::nullopt;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  swap_in(step.pos, step.inserted_length, step.removed, step.inserted);
  redo_.push_back(std::move(step));
  // The caret goes behind the text put back: undoing a removal of 3 bytes at 5 gives 8.
  return redo_.back().pos + redo_.back().removed_length;
}

std::optional<std::size_t> TextBuffer::redo() {
  if (redo_.empty()) return std::nullopt;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  // The inverse of undo: the inserted text, which undo stored in the step, replaces the removed
  // bytes again.
  swap_in(step.pos, step.removed_length, step.inserted, step.removed);
  undo_.push_back(std::move(step));
  return undo_.back().pos + undo_.back().inserted_length;
}

}  // namespace numsieve::shell
