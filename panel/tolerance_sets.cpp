/*
 * Edits a list of condition-group sets in place so that ranges, membership and names stay
 * consistent. Moving a group goes through assign_group, which refits the range of a set that loses
 * one; the range setters share the same upper limit. Generated names come from unused_set_name,
 * and requested ones must pass name_problem before rename_set stores them.
 */
#include "panel/tolerance_sets.h"

#include <algorithm>

namespace numsieve::panel {
namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t characters(std::string_view s) {
  // Continuation bytes have the top bits 10, so "组1" is four bytes but counts as two characters.
  return std::size_t(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A set's bounds go up to its size, and never past kMaxTolerance (which a
// scheme file takes).
int top(const ToleranceSet& set) { return std::min(set.size(), kMaxTolerance); }

void fit_range(ToleranceSet& set) {
  // The upper end goes first because the lower is then clamped to it: [2, 2] in a set left with
  // one group becomes [1, 1].
  set.max = std::clamp(set.max, 0, top(set));
  set.min = std::clamp(set.min, 0, set.max);
}

}  // namespace

NameProblem name_problem(const ToleranceSets& sets, std::size_t index, std::string_view name) {
  if (name.empty()) return NameProblem::empty;
  if (characters(name) > kMaxSetNameCharacters) return NameProblem::too_long;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return NameProblem::control_character;
  // Set `index` is skipped so that a set may be given the name it already has.
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (i != index && sets[i].name == name) return NameProblem::taken;
  return NameProblem::none;
}

std::string unused_set_name(const ToleranceSets& sets) {
  // This ends by n = sets.size() + 1 at the latest, since each set can occupy one candidate.
  for (std::size_t n = 1;; ++n) {
    std::string name = "组" + std::to_string(n);
    if (std::none_of(sets.begin(), sets.end(),
                     [&](const ToleranceSet& s) { return s.name == name; }))
      return name;
  }
}

bool add_set(ToleranceSets& sets) {
  if (sets.size() >= kMaxToleranceSets) return false;
  ToleranceSet set;
  set.name = unused_set_name(sets);
  sets.push_back(std::move(set));
  return true;
}

void remove_set(ToleranceSets& sets, std::size_t index) {
  if (index < sets.size()) sets.erase(sets.begin() + std::ptrdiff_t(index));
}

void assign_group(ToleranceSets& sets, GroupId group, std::size_t index) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (i == index) continue;
    if (sets[i].holds(group)) {
      sets[i].groups &= ~group_bit(group);
      fit_range(sets[i]);
    }
  }
  // A gained group can only raise the size, so the range still fits and needs no refit.
  if (index < sets.size()) sets[index].groups |= group_bit(group);
}

void toggle_group(ToleranceSets& sets, GroupId group, std::size_t index) {
  if (index >= sets.size()) return;
  // sets.size() is out of range on purpose: assign_group then removes the group everywhere and
  // adds it nowhere.
  assign_group(sets, group, sets[index].holds(group) ? sets.size() : index);
}

void set_min(ToleranceSet& set, int min) {
  set.min = std::clamp(min, 0, top(set));
  set.max = std::max(set.max, set.min);
}

void set_max(ToleranceSet& set, int max) {
  set.max = std::clamp(max, 0, top(set));
  set.min = std::min(set.min, set.max);
}

NameProblem rename_set(ToleranceSets& sets, std::size_t index, std::string_view name) {
  if (index >= sets.size()) return NameProblem::none;
  const NameProblem p = name_problem(sets, index, name);
  if (p == NameProblem::none) sets[index].name = std::string(name);
  return p;
}

std::size_t set_of(const ToleranceSets& sets, GroupId group) {
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (sets[i].holds(group)) return i;
  return sets.size();
}

}  // namespace numsieve::panel
