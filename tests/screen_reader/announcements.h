#pragma once
// What the program says to a screen reader without moving the focus: the
// lines of its notifications (objects of the role "notification" that show),
// in the order they came, from the moment the watch exists.

#include <atspi/atspi.h>

#include <chrono>
#include <string>
#include <vector>

namespace numsieve::screen_reader {

class AnnouncementWatch {
 public:
  AnnouncementWatch();
  ~AnnouncementWatch();
  AnnouncementWatch(const AnnouncementWatch&) = delete;
  AnnouncementWatch& operator=(const AnnouncementWatch&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Waits until a line equal to `line` comes after the first `after` lines.
  bool wait_for(const std::string& line, std::size_t after, std::chrono::milliseconds timeout);

 private:
  static void on_event(AtspiEvent* event, void* self);
  AtspiEventListener* listener_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace numsieve::screen_reader
