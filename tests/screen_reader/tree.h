#pragma once
// A program's accessibility tree as a screen reader reads it over the
// accessibility bus (libatspi): each object's name, role, states and place
// on the screen, with where it sits in the window, for messages that name
// the control.

#include <atspi/atspi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace numsieve::screen_reader {

// Where an object is on the screen.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};
Box box_of(AtspiAccessible* object);

struct Control {
  AtspiAccessible* object = nullptr;  // a reference the Tree holds
  std::string name;
  AtspiRole role = ATSPI_ROLE_INVALID;
  std::string role_name;  // "push button", "check box", ...
  std::uint64_t states = 0;
  std::string where;  // the names of its ancestors, from the window down

  bool has(AtspiStateType s) const { return (states >> s) & 1u; }
  // "和值 10 (check box)" or "unnamed text in 结果页面 at 514,183 size 750x820".
  std::string describe() const;
};

// Everything below `root` (itself included), depth first in the order of the
// children: the order a screen reader's review goes through them.
class Tree {
 public:
  explicit Tree(AtspiAccessible* root);
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  const std::vector<Control>& controls() const { return controls_; }
  // Every control named `name`.
  std::vector<const Control*> named(const std::string& name) const;

 private:
  void read(AtspiAccessible* object, const std::string& where, int depth);
  std::vector<Control> controls_;
};

// The object's own values, read fresh.
std::string name_of(AtspiAccessible* object);
std::uint64_t states_of(AtspiAccessible* object);
std::string role_name(AtspiRole role);
// The name of the control that labels `object` (a label whose buddy it is),
// or empty.
std::string label_of(AtspiAccessible* object);

// Presses the object's action named `action` ("Press", "Toggle", ...); false
// when it has none of that name.
bool do_action(AtspiAccessible* object, const std::string& action);
std::vector<std::string> action_names(AtspiAccessible* object);

// Lets libatspi deliver what came in over the bus (events).
void pump_events();

}  // namespace numsieve::screen_reader
