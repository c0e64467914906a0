/*
 * Sends keys through the accessibility registry and tracks where the focus lands. The event
 * callback updates a count and the held control, and the waiting loop pumps events so that it can
 * run. A caller therefore reads the count before pressing a key, then waits for a higher one.
 */
#include "tests/screen_reader/keyboard.h"

#include <thread>

#include "tests/screen_reader/tree.h"

namespace numsieve::screen_reader {

bool press_key(long keysym) {
  return atspi_generate_keyboard_event(keysym, nullptr, ATSPI_KEY_SYM, nullptr);
}

// Stops at the first refused key; those before it stay typed.
bool type_text(const std::string& text) {
  for (const char c : text)
    if (!press_key(static_cast<unsigned char>(c))) return false;  // Latin-1 keysyms
  return true;
}

FocusWatch::FocusWatch() {
  listener_ = atspi_event_listener_new(&FocusWatch::on_event, this, nullptr);
  atspi_event_listener_register(listener_, "object:state-changed:focused", nullptr);
}

FocusWatch::~FocusWatch() {
  atspi_event_listener_deregister(listener_, "object:state-changed:focused", nullptr);
  g_object_unref(listener_);
  if (focused_) g_object_unref(focused_);
}

void FocusWatch::on_event(AtspiEvent* event, void* self) {
  auto* watch = static_cast<FocusWatch*>(self);
  // Losing the focus sends detail1 0, so a move between two controls counts once.
  if (event->detail1 == 1 && event->source) {
    if (watch->focused_) g_object_unref(watch->focused_);
    watch->focused_ = static_cast<AtspiAccessible*>(g_object_ref(event->source));
    ++watch->moves_;
  }
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

// The returned control is borrowed: the next focus gain releases it.
AtspiAccessible* FocusWatch::wait_for_move_after(int moves, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pump_events();
    if (moves_ > moves) return focused_;
    if (std::chrono::steady_clock::now() >= until) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace numsieve::screen_reader
