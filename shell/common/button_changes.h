#pragma once
// Radios and check boxes whose changes go to the panel model, however the
// user makes them: a click, the keyboard, or an assistive technology's
// "toggle" action, which flips the box without clicking it.

#include <functional>

class QAbstractButton;

namespace numsieve::shell {

// Calls `handler` with the box's new state when the user changes it. A click
// on a radio that is already on calls it too (its handler runs again, as on
// any click); a radio that gives way to another does not. Changes made while
// the box's signals are blocked (showing the model's state) are not
// forwarded.
void forward_changes(QAbstractButton* button, std::function<void(bool)> handler);

}  // namespace numsieve::shell
