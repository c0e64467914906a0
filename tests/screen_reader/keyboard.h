#pragma once
// The keyboard as a player's: keys pressed through the X server (the
// accessibility registry sends them with XTest, as a screen reader's own key
// commands do), and where the focus goes, from the focus events the program
// sends over the accessibility bus.

#include <atspi/atspi.h>

#include <chrono>
#include <string>

namespace numsieve::screen_reader {

// X keysyms of the keys the checks press.
inline constexpr long kTabKey = 0xff09;

// Presses and releases the key `keysym`; false when the registry refuses.
bool press_key(long keysym);
// Types `text` (ASCII) key by key.
bool type_text(const std::string& text);

// Listens to focus events from the moment it exists.
class FocusWatch {
 public:
  FocusWatch();
  ~FocusWatch();
  FocusWatch(const FocusWatch&) = delete;
  FocusWatch& operator=(const FocusWatch&) = delete;

  // The number of times the focus moved so far.
  int moves() const { return moves_; }
  // Waits until the focus has moved more than `moves` times; the control
  // that has it then (a reference the watch holds), or nullptr on time-out.
  AtspiAccessible* wait_for_move_after(int moves, std::chrono::milliseconds timeout);

 private:
  static void on_event(AtspiEvent* event, void* self);
  AtspiEventListener* listener_ = nullptr;
  AtspiAccessible* focused_ = nullptr;
  int moves_ = 0;
};

}  // namespace numsieve::screen_reader
