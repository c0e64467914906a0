#include "shell/common/button_changes.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QRadioButton>
#include <memory>
#include <utility>

namespace numsieve::shell {

void forward_changes(QAbstractButton* button, std::function<void(bool)> handler) {
  // A click toggles first and then says clicked: the toggle forwards, the
  // click that follows at once does not again.
  auto toggled_now = std::make_shared<bool>(false);
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  QObject::connect(button, &QAbstractButton::toggled, button,
                   [button, handler, toggled_now, radio](bool on) {
                     if (radio && !on) return;
                     *toggled_now = true;
                     // A toggle with no click after it (an assistive technology's action)
                     // leaves no mark for a later click.
                     QMetaObject::invokeMethod(
                         button, [toggled_now] { *toggled_now = false; }, Qt::QueuedConnection);
                     handler(on);
                   });
  QObject::connect(button, &QAbstractButton::clicked, button, [handler, toggled_now](bool on) {
    if (std::exchange(*toggled_now, false)) return;
    handler(on);
  });
}

}  // namespace numsieve::shell
