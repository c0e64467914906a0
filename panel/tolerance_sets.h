#pragma once
// 容错组: the checked condition groups divided into named sets, each allowing
// a range [min, max] of failed groups. A number survives the conditions when,
// in every set, the count of the groups it fails lies in that set's range;
// a tested group that is in no set must be passed. A set may name a group
// that is not checked: such a group fails no number and so adds nothing to
// the count.
//
// The single 容错 k (PanelState::tolerance) is the special case of one set
// holding every tested group with the range [0, k]; it keeps its own key and
// report lines, and the two are never used together (a panel with sets has
// tolerance 0).
//
// The editing operations below keep a list valid by construction: at most
// kMaxToleranceSets sets, a group in at most one set, 0 <= min <= max <= the
// number of groups in the set (and kMaxTolerance), distinct names that are short, printable text.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panel/catalogue.h"

namespace numsieve::panel {

inline constexpr std::size_t kMaxToleranceSets = 8;
// A set's name is shown in the report's lines: a short word or two.
inline constexpr std::size_t kMaxSetNameCharacters = 16;

inline constexpr std::uint64_t group_bit(GroupId g) { return std::uint64_t{1} << index_of(g); }

struct ToleranceSet {
  std::string name;
  std::uint64_t groups = 0;  // one bit per group (group_bit)
  int min = 0;               // failed groups allowed: min..max
  int max = 0;

  int size() const { return std::popcount(groups); }
  bool holds(GroupId g) const { return (groups & group_bit(g)) != 0; }
  friend bool operator==(const ToleranceSet&, const ToleranceSet&) = default;
};
using ToleranceSets = std::vector<ToleranceSet>;

// Why a name cannot be given to a set.
enum class NameProblem { none, empty, too_long, control_character, taken };

// The problem with naming set `index` of `sets` `name` (`index` may be
// sets.size() for a set about to be added). Names are UTF-8; their length is
// counted in characters.
NameProblem name_problem(const ToleranceSets& sets, std::size_t index, std::string_view name);

// "组N" for the smallest N >= 1 that no set of `sets` is called.
std::string unused_set_name(const ToleranceSets& sets);

// Adds an empty set [0, 0] with an unused name; false when there are already
// kMaxToleranceSets.
bool add_set(ToleranceSets& sets);
// Removes set `index`; its groups become strict. Out of range: nothing.
void remove_set(ToleranceSets& sets, std::size_t index);
// Puts `group` into set `index` (taking it out of any other set), or out of
// every set when `index` is out of range. The ranges of the sets that lost
// a group are taken into their new size.
void assign_group(ToleranceSets& sets, GroupId group, std::size_t index);
// Puts the group into set `index` when it is not there, and takes it out
// when it is (a click on a row's caption).
void toggle_group(ToleranceSets& sets, GroupId group, std::size_t index);
// The lower and upper end of a set's range, taken into 0..size(); moving one
// end past the other moves the other along.
void set_min(ToleranceSet& set, int min);
void set_max(ToleranceSet& set, int max);
// Renames set `index` unless name_problem says otherwise; returns the problem.
NameProblem rename_set(ToleranceSets& sets, std::size_t index, std::string_view name);

// The set holding `group`, or sets.size() when it is strict.
std::size_t set_of(const ToleranceSets& sets, GroupId group);

}  // namespace numsieve::panel
