#pragma once
// PanelModel: every control state of the condition panel and the handlers that
// change it. Windows forward user actions to the handlers below and repaint
// from the model when it reports a change; the selection run and the report
// read an immutable snapshot(). Nothing here computes a result.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "panel/condition_store.h"
#include "panel/panel_state.h"
#include "panel/random_source.h"

namespace numsieve::panel {

// What changed, as a bit set, so that a window can repaint only that part.
enum Change : std::uint32_t {
  kButtons = 1u << 0,  // condition buttons' checked state or colours
  kSelectAlls = 1u << 1,
  kRadios = 1u << 2,     // type, method, classification, 位置
  kSwitches = 1u << 3,   // 排 除, 条件随机, 启用金选, 包含, 取 交 集, 组选转直
  kTexts = 1u << 4,      // any input box text
  kInputPage = 1u << 5,  // which page of the input tab shows, or hidden
  kEnabled = 1u << 6,    // 胆码/废码 rows, 金选 panel
  kResultCleared = 1u << 7,  // reset emptied the result text
  kKeptAside = 1u << 8,
  // The 大底 text was replaced as a whole (import, keep-aside, a loaded
  // state), not typed: the box keeps the text it had for Ctrl+Z. Comes with
  // kTexts.
  kBaseReplaced = 1u << 9,
  kTolerance = 1u << 10,  // 容错
  kHistory = 1u << 11,    // the draws the history conditions read, or their anchor
};

// The pages of the input tab, in the order the tab holds them.
enum class InputPage {
  hidden = -1,  // the tab is not shown
  digits,       // 不定位: the digit sequence
  banker_drag,  // 胆拖: 胆码, 拖码 and 位置
  base_set,     // 大底: the base set, 导入大底, 取 交 集, 组选转直
  pick_count,   // 条件随机: 选择注数
  exclusion,    // 排 除: the four 复式排除 boxes and the 单式排除 box
};
inline constexpr InputPage kInputHidden = InputPage::hidden;
inline constexpr std::array<InputPage, 5> kInputPages = {InputPage::digits, InputPage::banker_drag,
                                                         InputPage::base_set, InputPage::pick_count,
                                                         InputPage::exclusion};

// The hints the window shows in two empty boxes (UTF-8): grey text drawn
// in the box, never part of its text, so an example never counts as digits
// or numbers.
inline constexpr std::string_view kDigitsHintText = "格式如：0245689";
inline constexpr std::string_view kBaseHintText =
    "例如：  123  235  262  687  （只能用空格分开）\n也可以把号码直接粘贴在这里";

// Maximum lengths (in characters) of the boxes that have one; the widgets
// enforce them together with "digits only". The other boxes are unlimited.
inline constexpr int kDigitsBoxMax = 10;    // page 0
inline constexpr int kBankerBoxMax = 3;     // page 1, 胆码
inline constexpr int kDragBoxMax = 9;       // page 1, 拖码
inline constexpr int kPickCountBoxMax = 3;  // page 3
inline constexpr int kCompoundBoxMax = 7;   // page 4, each 复式排除 box

class PanelModel {
 public:
  // The panel as the main window creates it (the digit sequence and base-set
  // boxes empty: their examples are hints the window draws). `random` is
  // re-seeded by reset_panel().
  explicit PanelModel(RandomSource& random);
  // Starts from a given state (a scheme file); derived control states
  // (input page, enabled rows, colours) follow from the state as the handlers
  // would have left them.
  // Checked flags, select-all states, switches, radios and texts are taken
  // as given (nothing is recomputed or unchecked); the 包含 boxes decide the
  // colours; the input page and the enabled state of the 胆码/废码 rows are
  // those the method handler, then the 排 除 handler and then the 条件随机
  // handler leave when run in that order for the switches that are on (so
  // with both switches on, page 3 shows).
  PanelModel(RandomSource& random, const PanelState& state);

  // The store reports its changes to this object: it must stay where it is.
  PanelModel(const PanelModel&) = delete;
  PanelModel& operator=(const PanelModel&) = delete;

  // Called once per user action (or direct call of a shared operation) with
  // the Change bits it caused; not called when the action changed nothing.
  void set_observer(std::function<void(std::uint32_t changes)> observer);

  // The panel as it is now; the reference stays valid as long as the model
  // and reads the model's current state (copy it to keep a moment).
  const PanelState& state() const { return state_; }
  PanelState snapshot() const { return state_; }
  const ConditionStore& store() const { return store_; }

  // --- reading control state (for repainting) ---
  bool is_checked(int tag) const { return state_.is_checked(tag); }
  // Colours a condition button paints now (light blue/black while unchecked).
  ColourPair button_colours(int tag) const;
  bool is_select_all_checked(int tag) const;
  // Check colours of a select-all. Only the 二码 one follows its row's colours
  // (switched by the row's 包含 box); the others show their state by a
  // picture and always answer ButtonColours::standard. Tags without a select-all
  // answer ButtonColours::standard too.
  ButtonColours select_all_colours(int tag) const;
  InputPage input_page() const { return input_page_; }
  bool banker_rows_enabled() const { return banker_rows_enabled_; }  // 胆码 and 废码 rows
  bool gold_panel_enabled() const;                                   // = 启用金选
  // A button in a disabled row (胆码/废码 while disabled, the 金选 panel while
  // 启用金选 is off) cannot be clicked. Also answers for select-all tags
  // (1001..1038: those of the 金选 panel follow 启用金选); false for a tag
  // with neither a condition button nor a select-all.
  bool is_clickable(int tag) const;
  bool kept_aside_once() const { return kept_aside_once_; }

  // --- user actions: each toggles/selects first, then runs its handler ---
  // Press on a condition button: toggles it (ignored when not clickable) and,
  // except for the 连号 buttons, runs the condition_click handler.
  void press_condition(int tag);
  // Click on a select-all: toggles it and runs apply_select_all() with the
  // group's arguments (ignored when not clickable or not a select-all tag).
  void click_select_all(int select_all_tag);
  void click_include_box(IncludeBox box);  // toggles, then include_mode()
  void choose_type(NumberType t);
  // Selects, then runs the method handler (also when it was selected
  // already: clicking the selected radio shows its page again).
  void choose_method(Method m);
  // The three switches: a call that does not change the box is no click and
  // runs no handler.
  void set_exclude(bool on);      // 排 除 and its handler
  void set_random_pick(bool on);  // 条件随机 and its handler
  void set_gold(bool on);         // 启用金选 and its handler
  // The report is rebuilt by whoever observes kRadios; the model only keeps
  // the choice.
  void choose_classification(Classification c);
  void choose_position(int index);  // 位置 list, -1..3; others ignored
  void set_intersect(bool on);
  void set_to_straight(bool on);
  void press_digits_box();  // empties the page-0 digits box
  void reset_panel();

  // Box texts (typed by the user, or normalised back by a run).
  void set_digit_boxes(const DigitBoxes& boxes);  // each box whose text changes
  void set_digits(std::string s);
  void set_banker(std::string s);
  void set_drag(std::string s);
  // Replaces the 大底 text as a whole (import, keep-aside, a loaded state):
  // kTexts | kBaseReplaced, so the box can bring the old text back.
  void set_base(std::string s);
  // The 大底 text as typed, pasted or dropped into the box: kTexts only.
  void edit_base(std::string s);
  void set_pick_count(std::string s);
  void set_compound(int index, std::string s);  // index 0..3; others ignored
  void set_single(std::string s);
  void mark_kept_aside();  // sets kept_aside_once for good

  // 容错: the number of checked condition groups a number may fail (taken
  // into 0..kMaxTolerance). Ignored while the panel has a 容错组.
  void set_tolerance(int k);

  // 容错组 (panel/tolerance_sets.h), each heard as kTolerance when it changes
  // something. Adding the first set takes the tolerance back to 0: the sets
  // replace it. An index out of range changes nothing.
  bool add_tolerance_set();  // false: there are kMaxToleranceSets already
  void remove_tolerance_set(std::size_t index);
  // Into set `index`, or out of every set when `index` is out of range.
  void assign_tolerance_group(GroupId group, std::size_t index);
  // Into set `index` when not there, out of it when it is (a click on the row's caption).
  void toggle_tolerance_group(GroupId group, std::size_t index);
  NameProblem rename_tolerance_set(std::size_t index, std::string_view name);
  void set_tolerance_min(std::size_t index, int min);
  void set_tolerance_max(std::size_t index, int max);

  // The draws the history conditions read and the anchor they end at (the
  // window reads them from the store): kHistory when either changes. Not a
  // click: nothing to undo.
  void set_history(DrawAnchor anchor, PastDraws past);

  // Several condition buttons at once (a suggestion put on the panel): each
  // tag of `check` checked and each of `uncheck` unchecked, the select-alls
  // kept in step, as one click for undo_condition_click. Tags that cannot be
  // clicked now are left as they are. False when nothing changed.
  bool apply_conditions(std::span<const int> check, std::span<const int> uncheck);

  // Opening a scheme file: every control takes the value `state` lists, as
  // the constructor from a state takes it (derived page, rows and colours
  // follow). The 大底 box is replaced through set_base, as any replacement
  // of its whole text. One action: the observer hears it once.
  void open_state(const PanelState& state);

  // Ctrl+Z on the panel: the conditions (the buttons, the select-alls and the
  // 包含 boxes) as they were before the last click on one of them, wherever
  // the click came from (a button, the trend chart). False when there is
  // nothing to undo. The last kConditionUndoSteps clicks are kept; opening a
  // scheme and 重置 start afresh.
  bool undo_condition_click();
  bool can_undo_condition_click() const { return !condition_undo_.empty(); }
  // Ctrl+Shift+Z / Ctrl+Y: the conditions as they were before the last undo,
  // one undo at a time. A new condition click, opening a scheme and 重置
  // forget what was undone. False when there is nothing to redo.
  bool redo_condition_click();
  bool can_redo_condition_click() const { return !condition_redo_.empty(); }
  static constexpr std::size_t kConditionUndoSteps = 200;

 private:
  class Action;  // collects the Change bits of one action, notifies at its end

  // Takes every control of `state` but the 大底 box, and derives the page,
  // the enabled rows and the colours from it.
  void take_state(const PanelState& state);

  // The shared operations the handlers are built from.
  void condition_click(int tag);  // after the button has toggled
  // The 二码 select-all always counts 二码 and 组三对码 together, whatever
  // range is passed.
  void refresh_select_all(int select_all_tag, int first, int last);
  void apply_select_all(int select_all_tag, int first, int count);
  void include_mode(IncludeBox box);
  // Tags first..last; a range holding the 二码 select-all also sets that select-all's colours.
  void set_check_colours(int first, int last, ButtonColours colours);

  void notify(std::uint32_t changes);  // records changes for the running action
  template <typename Edit>
  void edit_tolerance_sets(Edit edit);
  void set_input_page(InputPage page);
  void set_banker_rows_enabled(bool on);
  void show_method_page();
  void run_method_handler();
  void make_position_rows_uniform();
  void set_select_all(int select_all_tag, bool on);
  void set_checked(int tag, bool on);  // records kButtons when the flag changes
  void set_text(std::string& box, std::string s);
  void set_text(SharedText& box, std::string s, std::uint32_t changes);

  // What undo_condition_click puts back.
  struct ConditionMarks {
    decltype(PanelState::checked) checked;
    decltype(PanelState::select_all) select_all;
    decltype(PanelState::include) include;
  };
  // Before a condition click: the marks as they are go on the undo list and
  // what was undone is forgotten.
  void remember_conditions();
  ConditionMarks current_marks() const;
  void take_marks(const ConditionMarks& marks);

  RandomSource& random_;
  std::deque<ConditionMarks> condition_undo_;
  std::deque<ConditionMarks> condition_redo_;
  ConditionStore store_;  // captions and check colours
  PanelState state_;
  InputPage input_page_ = kInputHidden;
  bool banker_rows_enabled_ = true;
  bool kept_aside_once_ = false;
  ButtonColours pair_select_all_colours_ =
      ButtonColours::exclusion;  // colours of the 二码 select-all
  std::function<void(std::uint32_t)> observer_;
  std::uint32_t pending_ = 0;  // Change bits of the running action
  int action_depth_ = 0;       // nested handler calls notify only once
};

}  // namespace numsieve::panel
