/*
 * Answers Qt's accessibility queries about a BaseSetEditor from the live box, keeping no copy of
 * its text or selection. Two ways of counting meet here: the box uses byte offsets into UTF-8 text
 * with CR LF breaks, the text interface uses UTF-16 units of the converted head. offset_of() goes
 * from the first to the second and byte_of() back, and a caret or selection crosses only through
 * them. The adapter is made by a factory, which has to be installed before Qt asks for the box's
 * interface.
 */
#include "shell/editor/base_set_accessible.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <string>
#include <string_view>

#include "shell/common/text_bridge.h"
#include "shell/editor/base_set_editor.h"
#include "shell/editor/text_buffer.h"

namespace numsieve::shell {
namespace {

class BaseSetEditorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit BaseSetEditorAccessible(BaseSetEditor* box)
      : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // With two base classes the text interface has its own address inside the object, so the cast
    // must be made before the pointer turns into a void*.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    // The hint an empty box shows is what a screen reader says it is for.
    if (t == QAccessible::Description && box()->text().empty() && !box()->hint().isEmpty())
      return box()->hint();
    if (t != QAccessible::Value) return QAccessibleWidget::text(t);
    return spoken();
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    return s;
  }

  // The text interface, in offsets into spoken().
  QString text(int start, int end) const override { return spoken().mid(start, end - start); }
  int characterCount() const override { return int(spoken().size()); }
  int cursorPosition() const override { return offset_of(box()->caret()); }
  void setCursorPosition(int position) override {
    // Anchor and caret both go to this byte, so placing the caret this way also drops the
    // selection.
    const std::size_t at = byte_of(position);
    box()->select(at, at);
  }
  int selectionCount() const override { return box()->caret() != box()->anchor() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || selectionCount() == 0) return;
    *start = offset_of(std::min(box()->caret(), box()->anchor()));
    *end = offset_of(std::max(box()->caret(), box()->anchor()));
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box()->select(box()->caret(), box()->caret());
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) box()->select(byte_of(start), byte_of(end));
  }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int start, int) override { setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  static constexpr std::size_t kSpoken = 64 * 1024;
  BaseSetEditor* box() const { return static_cast<BaseSetEditor*>(widget()); }
  // The bytes of the head: the first kSpoken, cut between characters.
  std::size_t spoken_bytes() const {
    const std::string& all = box()->text();
    return character_start(all, std::min(all.size(), kSpoken));
  }
  QString spoken() const {
    return crlf_to_box(std::string_view(box()->text()).substr(0, spoken_bytes()));
  }
  // A byte past the head counts as the head's end, so a caret deep in a long text is reported at
  // characterCount().
  int offset_of(std::size_t byte) const {
    return int(
        crlf_to_box(std::string_view(box()->text()).substr(0, std::min(byte, spoken_bytes())))
            .size());
  }
  // The byte offset of an offset in UTF-16 units (a CR LF counts as one
  // unit, a character past U+FFFF as two).
  std::size_t byte_of(int offset) const {
    const std::string& all = box()->text();
    const std::size_t limit = spoken_bytes();
    std::size_t byte = 0;
    // Each pass takes one character. In "12\r\n34" offset 3 takes '1', '2' and the CR LF and gives
    // byte 4. An offset between the halves of a surrogate pair ends after the whole character, as
    // its four bytes are taken at once.
    for (int units = 0; units < offset && byte < limit; ++units) {
      if (all[byte] == '\r' && byte + 1 < all.size() && all[byte + 1] == '\n') {
        byte += 2;
        continue;
      }
      const std::size_t n = utf8_length(static_cast<unsigned char>(all[byte]));
      if (n == 4) ++units;  // a surrogate pair
      byte += n;
    }
    return std::min(byte, all.size());
  }
};

QAccessibleInterface* base_set_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(BaseSetEditor::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new BaseSetEditorAccessible(static_cast<BaseSetEditor*>(object));
  // A null result lets Qt go on to its other factories for the object.
  return nullptr;
}

}  // namespace

void install_base_set_accessible() {
  // The static is initialised on the first call only; the comma turns installFactory's void result
  // into a bool to store.
  static const bool installed = (QAccessible::installFactory(base_set_accessible), true);
  (void)installed;
}

}  // namespace numsieve::shell
