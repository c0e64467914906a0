/*
 * Records the name of each notification as it starts to show, and lets a test wait for one. Events
 * are handled while pump_events runs, so wait_for pumps between its looks at lines_. A caller
 * notes lines().size() before acting and passes it as `after`, so an equal earlier line does not
 * match.
 */
#include "tests/screen_reader/announcements.h"

#include <algorithm>
#include <thread>

#include "tests/screen_reader/tree.h"

namespace numsieve::screen_reader {

AnnouncementWatch::AnnouncementWatch() {
  listener_ = atspi_event_listener_new(&AnnouncementWatch::on_event, this, nullptr);
  atspi_event_listener_register(listener_, "object:state-changed:showing", nullptr);
}

AnnouncementWatch::~AnnouncementWatch() {
  atspi_event_listener_deregister(listener_, "object:state-changed:showing", nullptr);
  g_object_unref(listener_);
}

void AnnouncementWatch::on_event(AtspiEvent* event, void* self) {
  auto* watch = static_cast<AnnouncementWatch*>(self);
  // The line as it is when the notification shows (a later one replaces it).
  if (event->detail1 == 1 && event->source &&
      atspi_accessible_get_role(event->source, nullptr) == ATSPI_ROLE_NOTIFICATION) {
    // Makes name_of read the current text, not one cached earlier.
    atspi_accessible_clear_cache(event->source);
    watch->lines_.push_back(name_of(event->source));
  }
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

bool AnnouncementWatch::wait_for(const std::string& line, std::size_t after,
                                 std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pump_events();
    // The size check keeps begin() + after inside the vector.
    if (lines_.size() > after &&
        std::find(lines_.begin() + long(after), lines_.end(), line) != lines_.end())
      return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace numsieve::screen_reader
