#pragma once
// SharedText: an immutable text that copies share. A panel snapshot taken
// for a run or a report copies the state many times; the 大底 text can be
// megabytes, so the copies hold one text between them instead of copying it.
// Assigning a new text replaces the shared one; nothing ever changes a text
// another copy is reading, so a snapshot handed to another thread stays as it
// was taken.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace numsieve::panel {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string s) : text_(std::make_shared<const std::string>(std::move(s))) {}

  SharedText& operator=(std::string s) {
    text_ = std::make_shared<const std::string>(std::move(s));
    return *this;
  }

  const std::string& str() const { return text_ ? *text_ : empty_text(); }
  operator const std::string&() const { return str(); }  // NOLINT: reads like the text
  operator std::string_view() const { return str(); }    // NOLINT
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }
  // True when both copies hold the very same text object (no comparison of
  // the characters): a cheap "nothing was replaced since" check.
  bool same_text(const SharedText& other) const { return text_ == other.text_; }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.text_ == b.text_ || a.str() == b.str();
  }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& os, const SharedText& t) { return os << t.str(); }

 private:
  static const std::string& empty_text() {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const std::string> text_;
};

}  // namespace numsieve::panel
