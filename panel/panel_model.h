#pragma once
// PanelModel: every control state of the condition panel and the handlers that
// change it. Windows forward user actions to the handlers below and repaint
// from the model when it reports a change; the selection run and the report
// read an immutable snapshot(). Nothing here computes a result.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "panel/condition_store.h"
#include "panel/panel_state.h"

namespace numsieve::panel {

// What changed, as a bit set, so that a window can repaint only that part.
enum Change : std::uint32_t {
  kButtons = 1u << 0,         // condition buttons' checked state or colours
  kSelectAlls = 1u << 1,
  kRadios = 1u << 2,          // type, method, classification, 位置
  kSwitches = 1u << 3,        // 排 除, 条件随机, 启用金选, 包含, 取 交 集, 组选转直
  kTexts = 1u << 4,           // any input box text
  kInputPage = 1u << 5,       // which page of the input tab shows, or hidden
  kEnabled = 1u << 6,         // 胆码/废码 rows, 金选 panel
  kResultCleared = 1u << 7,   // reset emptied the result text
  kKeptAside = 1u << 8,
};

// The generator the program draws random numbers from (pick-count trimming).
// Seeded from the clock at start and again by reset_panel(); tests seed it.
class RandomSource {
 public:
  RandomSource();                      // seeded from the clock
  explicit RandomSource(std::uint32_t seed) : gen_(seed) {}
  void seed_from_clock();
  void seed(std::uint32_t s) { gen_.seed(s); }
  int uniform(int lo, int hi);         // uniformly in the closed range lo..hi

 private:
  std::mt19937 gen_;
};

inline constexpr int kInputHidden = -1;

class PanelModel {
 public:
  // The panel as the main window creates it (example texts in the digit
  // sequence and base-set boxes). `random` is re-seeded by reset_panel().
  explicit PanelModel(RandomSource& random);
  // Starts from a given state (a scheme file); derived control states
  // (input page, enabled rows, colours) follow from the state as the handlers
  // would have left them.
  PanelModel(RandomSource& random, const PanelState& state);

  // Called after every handler with the set of Change bits it caused.
  void set_observer(std::function<void(std::uint32_t changes)> observer);

  PanelState snapshot() const;
  const ConditionStore& store() const { return store_; }

  // --- reading control state (for repainting) ---
  bool is_checked(int tag) const { return store_.is_checked(tag); }
  bool is_select_all_checked(int tag) const;
  int input_page() const { return input_page_; }        // 0..4 or kInputHidden
  bool banker_rows_enabled() const { return banker_rows_enabled_; }  // 胆码 and 废码 rows
  bool gold_panel_enabled() const;                      // = 启用金选
  // A button in a disabled row (胆码/废码 while disabled, the 金选 panel while
  // 启用金选 is off) cannot be clicked.
  bool is_clickable(int tag) const;
  bool kept_aside_once() const { return kept_aside_once_; }

  // --- user actions: each toggles/selects first, then runs its handler ---
  // Click on a condition button: toggles it (ignored when not clickable) and,
  // except for 连号 222..224, runs condition_click().
  void click_condition(int tag);
  // Click on a select-all: toggles it and runs apply_select_all().
  void click_select_all(int select_all_tag);
  void click_include_box(IncludeBox box);  // toggles, then include_mode()
  void choose_type(NumberType t);
  void choose_method(Method m);            // selects, then the method handler
  void set_exclude(bool on);               // 排 除 and its handler
  void set_random_pick(bool on);           // 条件随机 and its handler
  void set_gold(bool on);                  // 启用金选 and its handler
  void choose_classification(Classification c);
  void choose_position(int index);         // 位置 list, -1..3
  void set_intersect(bool on);
  void set_to_straight(bool on);
  void press_digits_box();                 // empties the page-0 digits box
  void reset_panel();

  // Box texts (typed by the user, or normalised back by a run).
  void set_digits(std::string s);
  void set_banker(std::string s);
  void set_drag(std::string s);
  void set_base(std::string s);
  void set_pick_count(std::string s);
  void set_compound(int index, std::string s);  // index 0..3
  void set_single(std::string s);
  void mark_kept_aside();                  // sets kept_aside_once for good

  // --- the shared operations the handlers are built from ---
  void condition_click(int tag);  // after the button has toggled
  void refresh_select_all(int select_all_tag, int first, int last);
  void apply_select_all(int select_all_tag, int first, int count);
  void include_mode(IncludeBox box);
  void set_check_colours(int first, int last, Scheme scheme);

 private:
  // (implementation detail: see panel_model.cpp)
  void notify(std::uint32_t changes);
  void show_method_page();
  void make_position_rows_uniform();

  RandomSource& random_;
  ConditionStore store_;
  PanelState state_;  // everything except the buttons, which live in store_
  int input_page_ = kInputHidden;
  bool banker_rows_enabled_ = true;
  bool kept_aside_once_ = false;
  std::function<void(std::uint32_t)> observer_;
};

}  // namespace numsieve::panel
