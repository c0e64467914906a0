/*
 * Copies an accessibility tree into a flat list and offers single queries on live objects. Tree's
 * constructor walks down from the root through read(), filling one Control per object from the
 * free functions here, and holds a reference to each object until the Tree is destroyed. Names and
 * states in a Control are therefore as old as the walk, while the free functions ask the object
 * again. Errors are not reported: a failed query shows as an empty or zero value.
 */
#include "tests/screen_reader/tree.h"

namespace numsieve::screen_reader {
namespace {

// Takes over a string that libatspi allocated and frees it; null becomes an empty string.
std::string take(gchar* text) {
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

}  // namespace

std::string role_name(AtspiRole role) { return take(atspi_role_get_name(role)); }

std::string name_of(AtspiAccessible* object) {
  return take(atspi_accessible_get_name(object, nullptr));
}

std::uint64_t states_of(AtspiAccessible* object) {
  std::uint64_t bits = 0;
  AtspiStateSet* set = atspi_accessible_get_state_set(object);
  if (!set) return 0;
  GArray* states = atspi_state_set_get_states(set);
  for (guint i = 0; states && i < states->len; ++i) {
    const auto s = g_array_index(states, AtspiStateType, i);
    // State number s becomes bit s, so state 3 adds 8. Larger numbers are left out because
    // shifting a 64-bit value by 64 or more is undefined.
    if (s < 64) bits |= std::uint64_t{1} << s;
  }
  if (states) g_array_free(states, TRUE);
  g_object_unref(set);
  return bits;
}

// An object without a component interface, or whose extents cannot be read, gives the all-zero
// box.
Box box_of(AtspiAccessible* object) {
  Box b;
  if (AtspiComponent* component = atspi_accessible_get_component_iface(object)) {
    if (AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
      b = {r->x, r->y, r->width, r->height};
      g_free(r);
    }
    g_object_unref(component);
  }
  return b;
}

std::string label_of(AtspiAccessible* object) {
  std::string label;
  GArray* relations = atspi_accessible_get_relation_set(object, nullptr);
  for (guint i = 0; relations && i < relations->len; ++i) {
    AtspiRelation* r = g_array_index(relations, AtspiRelation*, i);
    // The first non-empty label wins, but the loop runs on, because the remaining relations still
    // have to be released; freeing the array does not do that.
    if (label.empty() && atspi_relation_get_relation_type(r) == ATSPI_RELATION_LABELLED_BY &&
        atspi_relation_get_n_targets(r) > 0) {
      AtspiAccessible* target = atspi_relation_get_target(r, 0);
      label = name_of(target);
      g_object_unref(target);
    }
    g_object_unref(r);
  }
  if (relations) g_array_free(relations, TRUE);
  return label;
}

std::string Control::describe() const {
  std::string s = name.empty() ? "unnamed " + role_name : name + " (" + role_name + ")";
  if (!where.empty()) s += " in " + where;
  // A nameless control is told apart by its place, which is asked for now and not taken from the
  // walk.
  if (name.empty()) {
    const Box b = box_of(object);
    s += " at " + std::to_string(b.x) + "," + std::to_string(b.y) + " size " +
         std::to_string(b.width) + "x" + std::to_string(b.height);
  }
  return s;
}

Tree::Tree(AtspiAccessible* root) { read(root, "", 0); }

Tree::~Tree() {
  for (auto& c : controls_) g_object_unref(c.object);
}

void Tree::read(AtspiAccessible* object, const std::string& where, int depth) {
  Control c;
  // The Control needs a reference of its own, as the caller drops its one when read() returns.
  c.object = static_cast<AtspiAccessible*>(g_object_ref(object));
  c.name = name_of(object);
  c.role = atspi_accessible_get_role(object, nullptr);
  c.role_name = role_name(c.role);
  c.states = states_of(object);
  c.where = where;
  // Unnamed objects add nothing to the path: a button inside an unnamed panel inside "Main" gets
  // "Main". This has to be built before c is moved from.
  const std::string inner =
      c.name.empty() ? where : (where.empty() ? c.name : where + " \u203a " + c.name);
  controls_.push_back(std::move(c));
  // The root has depth 0, so objects at depth 41 are still recorded but their children are not
  // read.
  if (depth > 40) return;
  const gint n = atspi_accessible_get_child_count(object, nullptr);
  for (gint i = 0; i < n; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr);
    // A child can vanish between the count and this call.
    if (!child) continue;
    read(child, inner, depth + 1);
    g_object_unref(child);
  }
}

// The pointers lead into controls_, so they must not outlive the Tree.
std::vector<const Control*> Tree::named(const std::string& name) const {
  std::vector<const Control*> out;
  for (const auto& c : controls_)
    if (c.name == name) out.push_back(&c);
  return out;
}

std::vector<std::string> action_names(AtspiAccessible* object) {
  std::vector<std::string> names;
  AtspiAction* action = atspi_accessible_get_action_iface(object);
  if (!action) return names;
  const gint n = atspi_action_get_n_actions(action, nullptr);
  for (gint i = 0; i < n; ++i)
    names.push_back(take(atspi_action_get_action_name(action, i, nullptr)));
  g_object_unref(action);
  return names;
}

bool do_action(AtspiAccessible* object, const std::string& name) {
  AtspiAction* action = atspi_accessible_get_action_iface(object);
  if (!action) return false;
  bool done = false;
  const gint n = atspi_action_get_n_actions(action, nullptr);
  // Tries the actions whose name matches exactly until one succeeds; an action that is found but
  // fails also ends in false.
  for (gint i = 0; i < n && !done; ++i)
    if (take(atspi_action_get_action_name(action, i, nullptr)) == name)
      done = atspi_action_do_action(action, i, nullptr);
  g_object_unref(action);
  return done;
}

// Runs the default main context without blocking until nothing is ready.
void pump_events() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace numsieve::screen_reader
