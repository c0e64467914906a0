/*
 * Holds the state of a condition panel and turns user actions into changes of it. A handler opens
 * an Action and edits state_ through small setters that record Change bits in pending_; the
 * observer hears the collected bits when the outermost Action closes. Condition clicks first save
 * the marks that undo restores. Button colours live in store_ and follow the include boxes, while
 * the input page and the enabled rows derive from the method and the switches. take_state rebuilds
 * these derived parts when a whole state or an undo step is put in place.
 */
#include "panel_model/panel_model.h"

#include <algorithm>
#include <array>
#include <utility>

namespace numsieve::panel {
namespace {

// Tag 1001 maps to index 1. A tag below 1000 would wrap to a huge index, so callers check
// is_select_all_tag first.
std::size_t sa_index(int select_all_tag) { return static_cast<std::size_t>(select_all_tag - 1000); }

bool is_select_all_tag(int tag) { return select_all_by_tag(tag) != nullptr; }

ButtonColours colours_for(bool included) {
  return included ? ButtonColours::standard : ButtonColours::exclusion;
}

}  // namespace

// ---------------------------------------------------------------------------
// Change collection: every public operation opens an Action; the outermost
// one delivers the collected bits, so a click that runs several handlers
// reaches the observer once.

class PanelModel::Action {
 public:
  explicit Action(PanelModel& m) : m_(m) { ++m_.action_depth_; }
  ~Action() {
    // A nested Action leaves its bits in pending_ for the outermost one, so handlers can call each
    // other freely.
    if (--m_.action_depth_ > 0) return;
    // The bits are emptied before the observer runs. If it calls back into the model, that call is
    // a new outermost Action with its own bits and its own delivery. The observer must not throw,
    // because it runs inside a destructor.
    std::uint32_t bits = std::exchange(m_.pending_, 0);
    if (bits != 0 && m_.observer_) m_.observer_(bits);
  }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  PanelModel& m_;
};

// This only records. Bits noted outside an Action wait in pending_ until the next outermost one
// ends.
void PanelModel::notify(std::uint32_t changes) { pending_ |= changes; }

// ---------------------------------------------------------------------------
// Construction

PanelModel::PanelModel(RandomSource& random) : random_(random) {
  store_.set_listener([this](int) { notify(kButtons); });
}

PanelModel::PanelModel(RandomSource& random, const PanelState& state)
    : random_(random), state_(state) {
  // take_state keeps the base text already in state_, so the initialiser above is what brings that
  // text in.
  take_state(state);
  // Deriving the page records bits with no Action open; dropping them keeps the first user action
  // from reporting them as its own.
  pending_ = 0;
  store_.set_listener([this](int) { notify(kButtons); });
}

// `state` must not be state_ itself: the checked flags are cleared before they are read back from
// the argument. take_marks passes a copy for this reason.
void PanelModel::take_state(const PanelState& state) {
  const std::string base = state_.base;
  state_ = state;
  state_.base = base;  // the callers set the 大底 box themselves
  // Only tags with a button can be checked.
  state_.checked.reset();
  for (const ConditionGroup& g : condition_groups())
    for (int t = g.first; t <= g.last; ++t)
      if (state.is_checked(t)) state_.checked.set(static_cast<std::size_t>(t));
  // The values may come from outside the editing functions, so the limits are applied again here:
  // the tolerance is clamped and surplus sets are cut from the end.
  state_.tolerance = std::clamp(state.tolerance, 0, kMaxTolerance);
  if (state_.tolerance_sets.size() > kMaxToleranceSets)
    state_.tolerance_sets.resize(kMaxToleranceSets);
  // Sets replace the single tolerance, so when a state carries both, the sets win.
  if (!state_.tolerance_sets.empty()) state_.tolerance = 0;

  for (IncludeBox box : kIncludeBoxes) include_mode(box);

  // Page and enabled rows as the handlers leave them; their other effects
  // (unchecking 胆码, uniform position rows) are not replayed: the state is
  // taken as it was saved.
  show_method_page();
  // The order decides the result: the method sets page and rows, exclusion overrides both, and
  // random pick then overrides the page alone.
  banker_rows_enabled_ = state_.method != Method::banker_drag;
  if (state_.exclude) {
    input_page_ = InputPage::exclusion;
    banker_rows_enabled_ = true;
  }
  if (state_.random_pick) input_page_ = InputPage::pick_count;
}

void PanelModel::open_state(const PanelState& state) {
  Action a(*this);
  condition_undo_.clear();
  condition_redo_.clear();
  // The base text goes first and separately because take_state leaves it alone. kBaseReplaced is
  // raised here only if the text differs, whereas the bits below are sent in any case.
  set_base(state.base);
  take_state(state);
  notify(kButtons | kSelectAlls | kRadios | kSwitches | kTexts | kInputPage | kEnabled |
         kTolerance | kHistory);
}

void PanelModel::set_history(DrawAnchor anchor, PastDraws past) {
  Action a(*this);
  if (state_.anchor == anchor && state_.past.same_draws(past)) return;
  state_.anchor = std::move(anchor);
  state_.past = std::move(past);
  notify(kHistory);
}

bool PanelModel::apply_conditions(std::span<const int> check, std::span<const int> uncheck) {
  Action a(*this);
  const auto marks = state_.checked;
  std::vector<int> changed;
  const auto take = [&](int tag, bool on) {
    if (!has_button(tag) || !is_clickable(tag) || is_checked(tag) == on) return;
    // The undo step is saved just before the first real change, so a call in which no tag changes
    // adds no step and keeps the redo list.
    if (changed.empty()) remember_conditions();
    set_checked(tag, on);
    changed.push_back(tag);
  };
  for (int t : check) take(t, true);
  // Unchecking runs second, so a tag in both lists ends unchecked. If it was unchecked before the
  // call, the final comparison does not count it as a change.
  for (int t : uncheck) take(t, false);
  // The select-alls are refreshed after all flags are set, so each is computed from the final
  // marks.
  for (int t : changed)
    if (!group(GroupId::consecutive).contains(t)) condition_click(t);
  return state_.checked != marks;
}

void PanelModel::set_tolerance(int k) {
  Action a(*this);
  // Clamping comes before the comparison, so asking for more than the limit while already at the
  // limit is no change.
  k = std::clamp(k, 0, kMaxTolerance);
  if (state_.tolerance == k || !state_.tolerance_sets.empty()) return;
  state_.tolerance = k;
  notify(kTolerance);
}

// Applies `edit` to the sets, heard when it changed them.
template <typename Edit>
void PanelModel::edit_tolerance_sets(Edit edit) {
  Action a(*this);
  // Most of these edits do not report whether they did anything, so a copy is compared afterwards.
  // Setting max to 5 on a two-group set already at [0, 2] leaves it equal and raises no bit.
  const ToleranceSets before = state_.tolerance_sets;
  edit(state_.tolerance_sets);
  if (state_.tolerance_sets != before) notify(kTolerance);
}

bool PanelModel::add_tolerance_set() {
  Action a(*this);
  if (!add_set(state_.tolerance_sets)) return false;
  // This matters for the first set; after that set_tolerance refuses changes while sets exist, so
  // the value stays 0.
  state_.tolerance = 0;
  notify(kTolerance);
  return true;
}

void PanelModel::remove_tolerance_set(std::size_t index) {
  // Removing the last set leaves the tolerance at 0; the value from before the sets is not brought
  // back.
  edit_tolerance_sets([&](ToleranceSets& s) { remove_set(s, index); });
}

void PanelModel::assign_tolerance_group(GroupId group, std::size_t index) {
  edit_tolerance_sets([&](ToleranceSets& s) { assign_group(s, group, index); });
}

void PanelModel::toggle_tolerance_group(GroupId group, std::size_t index) {
  edit_tolerance_sets([&](ToleranceSets& s) { toggle_group(s, group, index); });
}

NameProblem PanelModel::rename_tolerance_set(std::size_t index, std::string_view name) {
  NameProblem p = NameProblem::none;
  edit_tolerance_sets([&](ToleranceSets& s) { p = rename_set(s, index, name); });
  return p;
}

void PanelModel::set_tolerance_min(std::size_t index, int min) {
  edit_tolerance_sets([&](ToleranceSets& s) {
    // set_min takes a set, not an index, so the range check has to be made here.
    if (index < s.size()) set_min(s[index], min);
  });
}

void PanelModel::set_tolerance_max(std::size_t index, int max) {
  edit_tolerance_sets([&](ToleranceSets& s) {
    if (index < s.size()) set_max(s[index], max);
  });
}

void PanelModel::set_observer(std::function<void(std::uint32_t)> observer) {
  observer_ = std::move(observer);
}

// ---------------------------------------------------------------------------
// Reading

ColourPair PanelModel::button_colours(int tag) const {
  const ConditionButton* b = store_.button(tag);
  if (!b) return {kUncheckedBackground, kUncheckedText};
  return b->current_colours(is_checked(tag));
}

bool PanelModel::is_select_all_checked(int tag) const {
  // The tag check must stay on the left: it keeps sa_index from being used on a tag that has no
  // slot.
  return is_select_all_tag(tag) && state_.select_all.test(sa_index(tag));
}

ButtonColours PanelModel::select_all_colours(int tag) const {
  return tag == kPairSelectAll ? pair_select_all_colours_ : ButtonColours::standard;
}

bool PanelModel::gold_panel_enabled() const { return state_.gold; }

bool PanelModel::is_clickable(int tag) const {
  const ConditionGroup* g = nullptr;
  // A select-all is clickable exactly when the group of its first button is, so both share the
  // rules below.
  if (const SelectAll* sa = select_all_by_tag(tag))
    g = group_of_tag(sa->first);
  else
    g = group_of_tag(tag);
  if (!g) return false;
  if (g->place == Place::gold_panel) return state_.gold;
  if (g->id == GroupId::dead || g->id == GroupId::banker) return banker_rows_enabled_;
  return true;
}

// ---------------------------------------------------------------------------
// Small state changes that record what they change

void PanelModel::set_input_page(InputPage page) {
  // This setter and those below return early on an unchanged value, which keeps an action without
  // effect silent. They open no Action, so their callers must have one open for the bits to be
  // delivered at once.
  if (input_page_ == page) return;
  input_page_ = page;
  notify(kInputPage);
}

void PanelModel::set_banker_rows_enabled(bool on) {
  if (banker_rows_enabled_ == on) return;
  banker_rows_enabled_ = on;
  notify(kEnabled);
}

void PanelModel::set_select_all(int select_all_tag, bool on) {
  if (!is_select_all_tag(select_all_tag)) return;
  if (state_.select_all.test(sa_index(select_all_tag)) == on) return;
  state_.select_all.set(sa_index(select_all_tag), on);
  notify(kSelectAlls);
}

void PanelModel::set_checked(int tag, bool on) {
  // has_button comes first so that an unknown tag never reaches the flag set. The select-all is
  // not updated here; callers that need it in step do that themselves.
  if (!has_button(tag) || state_.is_checked(tag) == on) return;
  state_.checked.set(static_cast<std::size_t>(tag), on);
  notify(kButtons);
}

void PanelModel::set_text(std::string& box, std::string s) {
  if (box == s) return;
  box = std::move(s);
  notify(kTexts);
}

void PanelModel::set_text(SharedText& box, std::string s, std::uint32_t changes) {
  // The bits are a parameter because the same box is filled in two ways: set_base adds
  // kBaseReplaced, edit_base does not.
  if (box == std::string_view(s)) return;
  box = std::move(s);
  notify(changes);
}

// ---------------------------------------------------------------------------
// Shared operations

void PanelModel::condition_click(int tag) {
  Action a(*this);
  int sa = select_all_for_tag(tag);
  if (sa == 0) return;  // 废码, 胆码, 组三单码, 组三特征, 连号 groups
  const ConditionGroup* g = group_of_tag(tag);
  // The flag must already have been toggled, since the refresh counts the marks as they are now.
  refresh_select_all(sa, g->first, g->last);
}

void PanelModel::refresh_select_all(int select_all_tag, int first, int last) {
  Action a(*this);
  auto count_checked = [this](int from, int to) {
    int n = 0;
    for (int t = from; t <= to; ++t) n += is_checked(t) ? 1 : 0;
    return n;
  };
  bool all = false;
  if (select_all_tag == kPairSelectAll) {
    // 二码 and 组三对码 share one select-all: it shows checked only when all 55 are.
    const ConditionGroup& pair = group(GroupId::pair);
    const ConditionGroup& trio = group(GroupId::trio_pair);
    all = count_checked(pair.first, pair.last) + count_checked(trio.first, trio.last) ==
          pair.count() + trio.count();
  } else {
    // With nine of ten buttons checked this is false. The test for last >= first keeps an empty
    // range from counting as complete through 0 == 0.
    all = last >= first && count_checked(first, last) == last - first + 1;
  }
  // Only the select-all's own flag changes, so unchecking one button clears it without unchecking
  // the rest of the row.
  set_select_all(select_all_tag, all);
}

void PanelModel::apply_select_all(int select_all_tag, int first, int count) {
  Action a(*this);
  // The select-all must have been toggled before this call, because its new value is what the
  // buttons receive. With first 20 and count 10, tags 20 to 29 are set.
  bool on = is_select_all_checked(select_all_tag);
  for (int t = first; t < first + count; ++t) set_checked(t, on);
}

void PanelModel::include_mode(IncludeBox box) {
  Action a(*this);
  // An unticked include box gives its row the exclusion colours, a ticked one the standard
  // colours.
  const ButtonColours s = colours_for(state_.is_included(box));
  const ConditionGroup& g = group_of_include_box(box);
  set_check_colours(g.first, g.last, s);
  // The shared select-all follows the 二码 box only.
  if (box == IncludeBox::pair) set_check_colours(kPairSelectAll, kPairSelectAll, s);
}

void PanelModel::set_check_colours(int first, int last, ButtonColours colours) {
  Action a(*this);
  store_.set_check_colours(first, last, colours);
  // The select-all's colours are kept in a member of the model and reported as kSelectAlls;
  // changes to the buttons' colours come through the store's listener as kButtons.
  if (first <= kPairSelectAll && kPairSelectAll <= last && pair_select_all_colours_ != colours) {
    pair_select_all_colours_ = colours;
    notify(kSelectAlls);
  }
}

void PanelModel::show_method_page() {
  switch (state_.method) {
    case Method::positional: set_input_page(kInputHidden); break;
    case Method::free_digits: set_input_page(InputPage::digits); break;
    case Method::banker_drag: set_input_page(InputPage::banker_drag); break;
    case Method::base_set: set_input_page(InputPage::base_set); break;
  }
}

void PanelModel::make_position_rows_uniform() {
  // Each row ends all checked or all unchecked: either way it restricts
  // nothing. The select-alls stay as they are.
  for (GroupId id : {GroupId::hundreds, GroupId::tens, GroupId::units}) {
    const ConditionGroup& g = group(id);
    // refresh_select_all turns the flag on only for a full row, so a row left partly checked by
    // clicks has it off and ends with every button unchecked.
    const bool on = is_select_all_checked(g.select_all);
    for (int t = g.first; t <= g.last; ++t) set_checked(t, on);
  }
}

void PanelModel::run_method_handler() {
  show_method_page();
  switch (state_.method) {
    case Method::positional:
    case Method::base_set: set_banker_rows_enabled(true); break;
    case Method::free_digits:
      make_position_rows_uniform();
      set_banker_rows_enabled(true);
      break;
    case Method::banker_drag:
      make_position_rows_uniform();
      // The 胆码 row gives way to the 胆码 box of page 1; 废码 keeps its
      // checked values, which still take part in the run.
      for (int t = group(GroupId::banker).first; t <= group(GroupId::banker).last; ++t)
        set_checked(t, false);
      // Disabling affects clicks only: set_checked does not consult is_clickable, so code can
      // still change these rows.
      set_banker_rows_enabled(false);
      break;
  }
}

// ---------------------------------------------------------------------------
// User actions

PanelModel::ConditionMarks PanelModel::current_marks() const {
  return {state_.checked, state_.select_all, state_.include};
}

void PanelModel::remember_conditions() {
  condition_undo_.push_back(current_marks());
  // The 201st step pushes out the oldest, leaving 200.
  if (condition_undo_.size() > kConditionUndoSteps) condition_undo_.pop_front();
  // The undone steps led on from marks that are about to change, so they can no longer be redone.
  condition_redo_.clear();
}

void PanelModel::take_marks(const ConditionMarks& marks) {
  // Starting from a full copy keeps texts, method and switches as they are now; only the three
  // condition fields are replaced. Going through take_state also brings the colours back in line
  // with the include boxes.
  PanelState before = state_;
  before.checked = marks.checked;
  before.select_all = marks.select_all;
  before.include = marks.include;
  take_state(before);
  // take_state writes these fields directly, without the setters that record bits, so they are
  // reported here.
  notify(kButtons | kSelectAlls | kSwitches);
}

bool PanelModel::undo_condition_click() {
  if (condition_undo_.empty()) return false;
  Action a(*this);
  // The current marks must be saved before take_marks overwrites them, or redo would have nothing
  // to return to.
  condition_redo_.push_back(current_marks());
  const ConditionMarks before = std::move(condition_undo_.back());
  condition_undo_.pop_back();
  take_marks(before);
  return true;
}

bool PanelModel::redo_condition_click() {
  if (condition_redo_.empty()) return false;
  Action a(*this);
  // This pushes directly instead of calling remember_conditions, which would clear the redo list
  // being walked. The limit still holds, because undo and redo only move steps between the two
  // lists.
  condition_undo_.push_back(current_marks());
  const ConditionMarks after = std::move(condition_redo_.back());
  condition_redo_.pop_back();
  take_marks(after);
  return true;
}

void PanelModel::press_condition(int tag) {
  Action a(*this);
  // This check comes before remember_conditions, so an ignored press neither adds an undo step nor
  // forgets what was undone.
  if (!is_clickable(tag)) return;
  remember_conditions();
  set_checked(tag, !is_checked(tag));
  if (group(GroupId::consecutive).contains(tag)) return;  // 连号 buttons only toggle
  condition_click(tag);
}

void PanelModel::click_select_all(int select_all_tag) {
  Action a(*this);
  const SelectAll* sa = select_all_by_tag(select_all_tag);
  if (!sa || !is_clickable(select_all_tag)) return;
  remember_conditions();
  // The flag is toggled first because apply_select_all copies it to the buttons. No refresh
  // follows, as the select-all already has its new value.
  set_select_all(select_all_tag, !is_select_all_checked(select_all_tag));
  apply_select_all(select_all_tag, sa->first, sa->count);
}

void PanelModel::click_include_box(IncludeBox box) {
  Action a(*this);
  remember_conditions();
  auto i = static_cast<std::size_t>(box);
  state_.include[i] = !state_.include[i];
  notify(kSwitches);
  // The box must be toggled before this, since include_mode picks the colours from its new value.
  include_mode(box);
}

void PanelModel::choose_type(NumberType t) {
  Action a(*this);
  if (state_.type == t) return;
  state_.type = t;
  notify(kRadios);
}

void PanelModel::choose_method(Method m) {
  Action a(*this);
  if (state_.method != m) {
    state_.method = m;
    notify(kRadios);
  }
  // This runs even when the method is unchanged, so clicking the selected radio brings its page
  // back.
  run_method_handler();
}

void PanelModel::set_exclude(bool on) {
  Action a(*this);
  if (state_.exclude == on) return;
  state_.exclude = on;
  notify(kSwitches);
  if (on) {
    set_input_page(InputPage::exclusion);
    set_banker_rows_enabled(true);
  } else {
    show_method_page();
  }
}

void PanelModel::set_random_pick(bool on) {
  Action a(*this);
  if (state_.random_pick == on) return;
  state_.random_pick = on;
  notify(kSwitches);
  // Unchecked hides the tab whatever the method; a method click shows its
  // page again.
  set_input_page(on ? InputPage::pick_count : kInputHidden);
}

void PanelModel::set_gold(bool on) {
  Action a(*this);
  if (state_.gold == on) return;
  state_.gold = on;
  // kEnabled goes along because is_clickable and gold_panel_enabled read this same flag.
  notify(kSwitches | kEnabled);
}

void PanelModel::choose_classification(Classification c) {
  Action a(*this);
  if (state_.classification == c) return;
  state_.classification = c;
  notify(kRadios);
}

void PanelModel::choose_position(int index) {
  Action a(*this);
  // The size is cast to int so that -1 stays valid; compared as unsigned it would become the
  // largest value and be rejected.
  if (index < -1 || index >= static_cast<int>(kPositionEntries.size())) return;
  if (state_.position == index) return;
  state_.position = index;
  notify(kRadios);
}

void PanelModel::set_intersect(bool on) {
  Action a(*this);
  if (state_.intersect == on) return;
  state_.intersect = on;
  notify(kSwitches);
}

void PanelModel::set_to_straight(bool on) {
  Action a(*this);
  if (state_.to_straight == on) return;
  state_.to_straight = on;
  notify(kSwitches);
}

void PanelModel::press_digits_box() {
  Action a(*this);
  // Going through set_text means that pressing an already empty box reports nothing.
  set_text(state_.digits, {});
}

void PanelModel::reset_panel() {
  Action a(*this);
  condition_undo_.clear();
  condition_redo_.clear();
  random_.seed_from_clock();
  for (const ConditionGroup& g : condition_groups())
    for (int t = g.first; t <= g.last; ++t) set_checked(t, false);
  // set_checked does not touch the select-alls, so they are cleared in a pass of their own.
  for (const SelectAll& sa : select_alls()) set_select_all(sa.tag, false);
  // The comparison needs the old values, so it comes before the assignments; the radios, include
  // boxes and tolerance below follow the same order.
  if (state_.random_pick || state_.exclude) notify(kSwitches);
  state_.random_pick = false;
  state_.exclude = false;
  // This bit is raised unconditionally, so a reset reaches the observer even when the panel was
  // already in its initial state.
  notify(kResultCleared);  // the result page owns that text; it empties it on this bit
  for (std::string& box : state_.compound) set_text(box, {});
  set_text(state_.single, {});
  set_text(state_.pick_count, {});
  set_text(state_.banker, {});
  set_text(state_.drag, {});
  set_text(state_.digits, {});
  // The switches were cleared directly rather than through set_exclude(false), which would have
  // shown the method's page; the tab ends hidden instead.
  set_input_page(kInputHidden);
  // Only the radios: the 定位 handler does not run, so the 胆码/废码 rows
  // stay enabled or disabled as they were.
  if (state_.method != Method::positional || state_.type != NumberType::direct) notify(kRadios);
  state_.method = Method::positional;
  state_.type = NumberType::direct;
  if (state_.include != std::array<bool, 3>{}) notify(kSwitches);
  state_.include = {};
  for (IncludeBox box : kIncludeBoxes) {
    const ConditionGroup& g = group_of_include_box(box);
    // These are the colours include_mode gives an unticked box, so they match the include flags
    // just cleared.
    set_check_colours(g.first, g.last, ButtonColours::exclusion);
  }
  set_check_colours(kPairSelectAll, kPairSelectAll, ButtonColours::exclusion);
  choose_classification(Classification::regular);
  // 容错 back to 0: a panel that is "reset" lets no number fail a condition.
  if (state_.tolerance != 0 || !state_.tolerance_sets.empty()) notify(kTolerance);
  state_.tolerance = 0;
  state_.tolerance_sets.clear();
  // Kept: 启用金选 and the 金选 panel, 取 交 集, 组选转直, 位置, the 大底 box,
  // the enabled state of the 胆码/废码 rows.
}

// ---------------------------------------------------------------------------
// Box texts

void PanelModel::set_digits(std::string s) {
  // set_text opens no Action, so each box setter opens one; otherwise the bit would wait for the
  // next action.
  Action a(*this);
  set_text(state_.digits, std::move(s));
}
void PanelModel::set_banker(std::string s) {
  Action a(*this);
  set_text(state_.banker, std::move(s));
}
void PanelModel::set_drag(std::string s) {
  Action a(*this);
  set_text(state_.drag, std::move(s));
}
void PanelModel::set_base(std::string s) {
  Action a(*this);
  set_text(state_.base, std::move(s), kTexts | kBaseReplaced);
}
void PanelModel::edit_base(std::string s) {
  Action a(*this);
  set_text(state_.base, std::move(s), kTexts);
}
void PanelModel::set_pick_count(std::string s) {
  Action a(*this);
  set_text(state_.pick_count, std::move(s));
}
void PanelModel::set_compound(int index, std::string s) {
  Action a(*this);
  // The index is checked while still signed, before the cast could turn a negative one into a huge
  // position.
  if (index < 0 || index >= static_cast<int>(state_.compound.size())) return;
  set_text(state_.compound[static_cast<std::size_t>(index)], std::move(s));
}
void PanelModel::set_digit_boxes(const DigitBoxes& boxes) {
  Action a(*this);
  // Each box is compared on its own, and the single Action merges the changes into one kTexts
  // report.
  set_text(state_.digits, boxes.digits);
  set_text(state_.banker, boxes.banker);
  set_text(state_.drag, boxes.drag);
  for (std::size_t i = 0; i < state_.compound.size(); ++i)
    set_text(state_.compound[i], boxes.compound[i]);
}
void PanelModel::set_single(std::string s) {
  Action a(*this);
  set_text(state_.single, std::move(s));
}

void PanelModel::mark_kept_aside() {
  Action a(*this);
  // The flag is never cleared, not even by reset_panel, so kKeptAside is reported at most once per
  // model. It lives outside state_, so a snapshot does not carry it.
  if (kept_aside_once_) return;
  kept_aside_once_ = true;
  notify(kKeptAside);
}

}  // namespace numsieve::panel
