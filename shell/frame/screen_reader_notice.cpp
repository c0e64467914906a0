/*
 * Turns a line of text into a notification object that appears anew: say() stores the line, and
 * the accessible object made by the factory reads it back as its name whenever asked.
 */
#include "shell/frame/screen_reader_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace numsieve::shell {
namespace {

class NoticeAccessible final : public QAccessibleWidget {
 public:
  explicit NoticeAccessible(ScreenReaderNotice* w)
      : QAccessibleWidget(w, QAccessible::Notification), notice_(w) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? notice_->line() : QString();
  }

 private:
  ScreenReaderNotice* notice_;
};

QAccessibleInterface* factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("numsieve::shell::ScreenReaderNotice"))
    if (auto* w = qobject_cast<ScreenReaderNotice*>(object)) return new NoticeAccessible(w);
  // Null lets Qt go on to its other factories, so other widgets keep their usual accessible
  // objects.
  return nullptr;
}

}  // namespace

ScreenReaderNotice::ScreenReaderNotice(QWidget* parent) : QWidget(parent) {
  // A function-local static, so a second notice does not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("screen_reader_notice"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // One pixel in the frame's corner: "showing" for the bus, nothing to see.
  setGeometry(0, 0, 1, 1);
  hide();
}

void ScreenReaderNotice::say(const QString& line) {
  // An empty line changes nothing: the previous line stays stored and shown.
  if (line.isEmpty()) return;
  line_ = line;
  // Hidden and shown again: the screen reader hears a notification appear.
  hide();
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  show();
  raise();
}

}  // namespace numsieve::shell
