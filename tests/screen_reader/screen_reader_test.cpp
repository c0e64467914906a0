// numsieve as a screen reader meets it: the real program started in a desktop
// session of its own (tests/screen_reader/session.h), its windows read over
// the accessibility bus and worked through the actions a screen reader
// offers and the keys a keyboard user presses. The checks run in order on
// one run of the program: the welcome window's 开 始, the names, roles and
// states of the main window, Tab through it, a condition pressed and the
// count announced, the 大底 box's text, the 走势图 read as a table of cells
// and worked by the keyboard, and 退出.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "panel/catalogue.h"
#include "tests/screen_reader/announcements.h"
#include "tests/screen_reader/keyboard.h"
#include "tests/screen_reader/session.h"
#include "tests/screen_reader/tree.h"

using namespace numsieve;
using namespace numsieve::screen_reader;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// ctest reports a run that ends with this status as skipped.
constexpr int kSkipped = 77;

Session* g_session = nullptr;
FocusWatch* g_focus = nullptr;
AnnouncementWatch* g_announcements = nullptr;
AtspiAccessible* g_app = nullptr;
AtspiAccessible* g_main = nullptr;  // the main window, once 开 始 was pressed

// Polls `ready` (delivering the bus's events meanwhile) until it holds or
// `timeout` passes.
template <typename F>
bool wait_until(F ready, std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  for (;;) {
    pump_events();
    if (ready()) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(10ms);
  }
}

AtspiAccessible* find_application(pid_t pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  AtspiAccessible* found = nullptr;
  const gint n = atspi_accessible_get_child_count(desktop, nullptr);
  for (gint i = 0; i < n && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (!app) continue;
    if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
      found = app;
    else
      g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

// The program's top-level window named `name` that is showing, or nullptr.
AtspiAccessible* top_level(const std::string& name) {
  const gint n = atspi_accessible_get_child_count(g_app, nullptr);
  for (gint i = 0; i < n; ++i) {
    AtspiAccessible* w = atspi_accessible_get_child_at_index(g_app, i, nullptr);
    if (!w) continue;
    if (name_of(w) == name && ((states_of(w) >> ATSPI_STATE_SHOWING) & 1u)) return w;
    g_object_unref(w);
  }
  return nullptr;
}

std::string state_name(AtspiStateType s) {
  auto* k = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
  const GEnumValue* v = g_enum_get_value(k, s);
  std::string name = v ? v->value_nick : "?";
  g_type_class_unref(k);
  return name;
}

// True when `text` holds a Chinese character (CJK unified ideographs,
// U+4E00..U+9FFF: UTF-8 lead bytes E4..E9).
bool has_chinese(const std::string& text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xE4 && lead <= 0xE9) return true;
  }
  return false;
}

// Roles of the controls a player works: each needs a name a screen reader
// can say.
bool is_control(AtspiRole role) {
  switch (role) {
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON:
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_RADIO_BUTTON:
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_SPIN_BUTTON:
    case ATSPI_ROLE_PAGE_TAB:
    case ATSPI_ROLE_PAGE_TAB_LIST:
    case ATSPI_ROLE_COMBO_BOX:
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_SLIDER:
    case ATSPI_ROLE_MENU_ITEM: return true;
    default: return false;
  }
}

// The main window's tree as first shown, read once (a full read takes a
// while): the checks of a later state read the values they need afresh.
std::unique_ptr<Tree> g_tree;
const Tree& main_window_tree() {
  if (!g_tree) g_tree = std::make_unique<Tree>(g_main);
  return *g_tree;
}

const Control* only(const Tree& tree, const std::string& name) {
  const auto found = tree.named(name);
  return found.size() == 1 ? found.front() : nullptr;
}

// Names as a screen reader says them: some captions are padded with spaces
// (" 选号结果 ").
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A combo box is read by its current entry and named by its label, as a
// screen reader on Linux does.
std::vector<const Control*> find_all(const Tree& tree, const std::string& name, AtspiRole role) {
  std::vector<const Control*> out;
  for (const auto& c : tree.controls())
    if (c.role == role &&
        (role == ATSPI_ROLE_COMBO_BOX ? trimmed(label_of(c.object)) : trimmed(c.name)) == name)
      out.push_back(&c);
  return out;
}

const Control* find(const Tree& tree, const std::string& name, AtspiRole role) {
  const auto found = find_all(tree, name, role);
  return found.size() == 1 ? found.front() : nullptr;
}

std::string states_text(std::uint64_t bits) {
  std::string text;
  for (int s = 0; s < 64; ++s)
    if ((bits >> s) & 1u)
      text.append(text.empty() ? "" : " ").append(state_name(AtspiStateType(s)));
  return text;
}

// The object's states as the program has them now (not as libatspi kept
// them from an earlier read).
std::uint64_t fresh_states(AtspiAccessible* object) {
  atspi_accessible_clear_cache(object);
  return states_of(object);
}
bool fresh_has(AtspiAccessible* object, AtspiStateType s) {
  return (fresh_states(object) >> s) & 1u;
}
std::string fresh_name(AtspiAccessible* object) {
  atspi_accessible_clear_cache(object);
  return name_of(object);
}

// One row of what a screen reader must find on the main window as it first
// shows: the control's name, its role, states it has and states it lacks.
struct Expected {
  const char* name;
  AtspiRole role;
  std::vector<AtspiStateType> has;
  std::vector<AtspiStateType> lacks;
};

constexpr AtspiStateType kShowing = ATSPI_STATE_SHOWING;
constexpr AtspiStateType kEnabled = ATSPI_STATE_ENABLED;
constexpr AtspiStateType kFocusable = ATSPI_STATE_FOCUSABLE;
constexpr AtspiStateType kChecked = ATSPI_STATE_CHECKED;
constexpr AtspiStateType kEditable = ATSPI_STATE_EDITABLE;
constexpr AtspiStateType kMultiLine = ATSPI_STATE_MULTI_LINE;
const std::vector<AtspiStateType> kUsable = {kShowing, kEnabled, kFocusable};

const std::vector<Expected>& main_window_table() {
  static const std::vector<Expected> table = {
      // The toolbar and the window buttons in the title strip.
      {"选号", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"保存结果", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"暂存结果", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"重置条件", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"视频教程", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"退出", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"最小化", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"最大化", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"关闭", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      // The 方案 bar; 最近 also holds 多方案合并, so it is usable from the start.
      {"打开方案", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"保存方案", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"最近", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"容错组", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      {"容错", ATSPI_ROLE_SPIN_BUTTON, kUsable, {}},
      {"单条件淘汰", ATSPI_ROLE_PUSH_BUTTON, kUsable, {}},
      // The type and method rows.
      {"直选号", ATSPI_ROLE_RADIO_BUTTON, {kShowing, kEnabled, kFocusable, kChecked}, {}},
      {"组六直选", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"组三直选", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"组选号", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"组六组选", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"组三组选", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"定位", ATSPI_ROLE_RADIO_BUTTON, {kShowing, kEnabled, kFocusable, kChecked}, {}},
      {"不定位", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"胆拖", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"大底", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"排 除", ATSPI_ROLE_CHECK_BOX, kUsable, {kChecked}},
      {"条件随机", ATSPI_ROLE_CHECK_BOX, kUsable, {kChecked}},
      {"启用金选", ATSPI_ROLE_CHECK_BOX, kUsable, {kChecked}},
      // The 金选 panel: a group inside the window, waiting for 启用金选.
      {"金选面板", ATSPI_ROLE_PANEL, {kShowing}, {kEnabled}},
      // The input pages, hidden until their method is chosen.
      {"不定位号码", ATSPI_ROLE_TEXT, {kEditable, kFocusable}, {kShowing}},
      {"位置", ATSPI_ROLE_COMBO_BOX, {kFocusable}, {kShowing}},
      {"胆码", ATSPI_ROLE_TEXT, {kEditable, kFocusable}, {kShowing}},
      {"拖码", ATSPI_ROLE_TEXT, {kEditable, kFocusable}, {kShowing}},
      {"大底", ATSPI_ROLE_TEXT, {kEditable, kMultiLine, kFocusable}, {kShowing}},
      {"取 交 集", ATSPI_ROLE_CHECK_BOX, {kFocusable}, {kShowing, kChecked}},
      {"选择注数", ATSPI_ROLE_TEXT, {kEditable, kFocusable}, {kShowing}},
      {"复式排除 1", ATSPI_ROLE_TEXT, {kEditable, kFocusable}, {kShowing}},
      {"复式排除 4", ATSPI_ROLE_TEXT, {kEditable, kFocusable}, {kShowing}},
      {"单式排除", ATSPI_ROLE_TEXT, {kEditable, kMultiLine, kFocusable}, {kShowing}},
      // The result header, the pages and the report.
      {"切换到最合适分辨率，软件退出自动恢复", ATSPI_ROLE_CHECK_BOX, kUsable, {kChecked}},
      {"常 规", ATSPI_ROLE_RADIO_BUTTON, {kShowing, kEnabled, kFocusable, kChecked}, {}},
      {"和 值", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"和 尾", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"跨 度", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"奇偶比", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"大小比", ATSPI_ROLE_RADIO_BUTTON, kUsable, {kChecked}},
      {"选号结果", ATSPI_ROLE_PAGE_TAB, {kShowing, kEnabled}, {}},
      {"今日信息", ATSPI_ROLE_PAGE_TAB, {kShowing, kEnabled}, {}},
      {"产品展区", ATSPI_ROLE_PAGE_TAB, {kShowing, kEnabled}, {}},
      {"历史回测", ATSPI_ROLE_PAGE_TAB, {kShowing, kEnabled}, {}},
      {"选号结果", ATSPI_ROLE_TEXT, {kShowing, kEnabled, kFocusable, kEditable, kMultiLine}, {}},
  };
  return table;
}

std::string group_name(int tag) {
  const panel::ConditionGroup* g = panel::group_of_tag(tag);
  return g ? std::string(g->name) : std::string();
}

// The Tab stops of the condition rows, top to bottom: each row's first
// button, its 包含 box, its select-all.
std::vector<std::string> condition_row_stops() {
  std::vector<std::string> stops;
  for (const panel::ConditionGroup* g : panel::panel_order()) {
    if (g->place != panel::Place::condition_frame) continue;
    stops.push_back(std::string(g->name) + " " +
                    std::string(panel::caption_of_tag(g->display_order.front())));
    if (g->include_box) stops.push_back(std::string(g->name) + " 包含");
    if (g->select_all != 0)
      stops.push_back(group_name(panel::select_all_by_tag(g->select_all)->first) + " 全选");
  }
  return stops;
}

struct Stop {
  std::string name;
  AtspiRole role;
  Box box;
};

std::string list(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += "\n  " + std::to_string(i + 1) + ". " + names[i];
  return text;
}

// The group part of a condition control's name ("和值" of "和值 10").
std::string row_of(const std::string& name) {
  const auto space = name.rfind(' ');
  return space == std::string::npos ? std::string() : name.substr(0, space);
}

// The draws the program's store holds for the 走势图 (numsieve-cli puts them
// there before the program starts): 100 draws of 福彩3D.
constexpr int kDraws = 100;
constexpr long long kFirstIssue = 2026001;
int draw_number(int i) { return (i * 37 + 123) % 1000; }
int digit_of(int number, int position) {  // 0 百位, 1 十位, 2 个位
  return position == 0 ? number / 100 : position == 1 ? number / 10 % 10 : number % 10;
}

// The name a screen reader hears of the digit chart's cell: the issue, the
// value, and 开出 or its 遗漏 (the draws since the digit last showed in that
// position, this one included; counted from the first draw when it has not).
std::string digit_cell_name(int row, int position, int digit) {
  const char* positions[] = {"百位", "十位", "个位"};
  std::string name = std::to_string(kFirstIssue + row) + "期 " + positions[position] + " " +
                     std::to_string(digit) + "：";
  int last = -1;
  for (int i = 0; i <= row; ++i)
    if (digit_of(draw_number(i), position) == digit) last = i;
  if (last == row) return name + "开出";
  return name + "遗漏 " + std::to_string(last < 0 ? row + 1 : row - last);
}

// The column of a digit in the chart: the rows' captions in the order the
// panel shows them, 百位 then 十位 then 个位.
int digit_column(int position, int digit) {
  const panel::GroupId ids[] = {panel::GroupId::hundreds, panel::GroupId::tens,
                                panel::GroupId::units};
  const auto& order = panel::group(ids[position]).display_order;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (panel::caption_of_tag(order[i]) == std::to_string(digit)) return position * 10 + int(i);
  return -1;
}

std::string cell_name(AtspiTable* table, int row, int column) {
  AtspiAccessible* cell = atspi_table_get_accessible_at(table, row, column, nullptr);
  if (!cell) return "(no cell)";
  std::string name = name_of(cell);
  g_object_unref(cell);
  return name;
}

}  // namespace

TEST(ScreenReader, TheWelcomeWindowsStartButtonOpensTheMainWindow) {
  // The welcome window is named after the product; 开 始 is a button whose
  // press action does what a click does.
  Tree tree(g_app);
  const Control* start = only(tree, "开 始");
  ASSERT_TRUE(start) << "no single control named 开 始 on the welcome window";
  EXPECT_EQ(start->role, ATSPI_ROLE_PUSH_BUTTON) << start->describe();
  // A window of its own, not a filler inside one.
  const Control& welcome = tree.controls().at(1);
  EXPECT_EQ(welcome.role, ATSPI_ROLE_FRAME) << welcome.describe();
  EXPECT_NE(welcome.name.find("数码精筛"), std::string::npos) << welcome.describe();
  // 开 始 waits while the start-up check for an update runs.
  ASSERT_TRUE(wait_until([&] { return fresh_has(start->object, kEnabled); }, 10s))
      << "开 始 stays disabled";
  ASSERT_TRUE(do_action(start->object, "Press")) << "开 始 has no Press action";
  ASSERT_TRUE(wait_until([] { return (g_main = top_level("云算子选号缩水")) != nullptr; }, 15s))
      << "the main window did not come after 开 始";
}

TEST(ScreenReader, EveryControlAPlayerUsesHasAChineseName) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  int checked = 0;
  for (const Control& c : tree.controls()) {
    if (!is_control(c.role) || !c.has(ATSPI_STATE_SHOWING)) continue;
    ++checked;
    EXPECT_TRUE(has_chinese(c.name)) << "no Chinese name: " << c.describe();
  }
  EXPECT_GT(checked, 300) << "too few controls showing: the tree was not read";
}

TEST(ScreenReader, ControlsHaveTheirNamesRolesAndStates) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  for (const Expected& row : main_window_table()) {
    const std::string what = std::string(row.name) + " (" + role_name(row.role) + ")";
    const auto found = find_all(tree, row.name, row.role);
    if (found.size() != 1) {
      ADD_FAILURE() << what << ": " << found.size()
                    << " controls of that name and role on the main window, expected one"
                    << (found.empty() ? " (has it lost its name?)" : "");
      continue;
    }
    const Control& c = *found.front();
    for (AtspiStateType s : row.has)
      EXPECT_TRUE(c.has(s)) << what << ": not " << state_name(s) << " (" << states_text(c.states)
                            << ")";
    for (AtspiStateType s : row.lacks)
      EXPECT_FALSE(c.has(s)) << what << ": " << state_name(s) << " (" << states_text(c.states)
                             << ")";
  }
}

TEST(ScreenReader, EveryConditionButtonReadsItsGroupValueAndState) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  int buttons = 0;
  const auto check = [&](const std::string& name, bool in_gold_panel) {
    const Control* c = find(tree, name, ATSPI_ROLE_CHECK_BOX);
    if (!c) {
      ADD_FAILURE() << name << ": not one checkable button of that name ("
                    << find_all(tree, name, ATSPI_ROLE_CHECK_BOX).size() << " found)";
      return;
    }
    ++buttons;
    EXPECT_TRUE(c->has(kShowing) && c->has(kFocusable)) << name << ": " << states_text(c->states);
    EXPECT_FALSE(c->has(kChecked)) << name << ": checked at the start";
    // The 金选 rows wait for 启用金选.
    EXPECT_EQ(c->has(kEnabled), !in_gold_panel) << name << ": " << states_text(c->states);
    const auto actions = action_names(c->object);
    if (!in_gold_panel) {
      EXPECT_TRUE(std::find(actions.begin(), actions.end(), "Toggle") != actions.end())
          << name << ": no Toggle action";
    }
  };
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    // The history conditions are on a page shown on demand (the switch 历史条件).
    if (g.place == panel::Place::history_page) continue;
    const bool gold = g.place == panel::Place::gold_panel;
    for (int tag = g.first; tag <= g.last; ++tag)
      if (panel::has_button(tag))
        check(std::string(g.name) + " " + std::string(panel::caption_of_tag(tag)), gold);
    if (g.select_all != 0)
      check(group_name(panel::select_all_by_tag(g.select_all)->first) + " 全选", gold);
    if (g.include_box) check(std::string(g.name) + " 包含", gold);
  }
  EXPECT_GT(buttons, 400);
}

TEST(ScreenReader, TabGoesThroughTheWindowInScreenOrder) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  // The window takes the keyboard once clicked (no window manager runs to
  // give it the focus): a click on a caption that does nothing.
  const Control* caption = find(tree, "结果分类：", ATSPI_ROLE_LABEL);
  ASSERT_TRUE(caption);
  const Box at = box_of(caption->object);
  ASSERT_TRUE(atspi_generate_mouse_event(at.x + 4, at.y + 4, "b1c", nullptr));
  const Control* run = find(tree, "选号", ATSPI_ROLE_PUSH_BUTTON);
  ASSERT_TRUE(run);
  AtspiComponent* component = atspi_accessible_get_component_iface(run->object);
  ASSERT_TRUE(component);
  atspi_component_grab_focus(component, nullptr);
  g_object_unref(component);
  ASSERT_TRUE(wait_until([&] { return fresh_has(run->object, ATSPI_STATE_FOCUSED); }, 5s))
      << "选号 did not take the focus";

  std::vector<Stop> cycle;
  for (int i = 0; i < 200; ++i) {
    const int moves = g_focus->moves();
    ASSERT_TRUE(press_key(kTabKey));
    AtspiAccessible* focused = g_focus->wait_for_move_after(moves, 3s);
    ASSERT_TRUE(focused) << "Tab after " << (cycle.empty() ? "选号" : cycle.back().name)
                         << " moved the focus nowhere";
    cycle.push_back(
        {trimmed(name_of(focused)), atspi_accessible_get_role(focused, nullptr), box_of(focused)});
    if (cycle.back().name == "选号" && cycle.back().role == ATSPI_ROLE_PUSH_BUTTON) break;
  }

  // The order by name: the title strip left to right, the left column top to
  // bottom, then the right column, and round to 选号 again.
  std::vector<std::string> expected = {"保存结果",   "暂存结果", "重置条件", "视频教程", "退出",
                                       "打开方案",   "保存方案", "最近",     "容错组",   "容错",
                                       "单条件淘汰", "最小化",   "最大化",   "关闭",     "直选号",
                                       "定位",       "排 除",    "条件随机", "启用金选"};
  for (const auto& stop : condition_row_stops()) expected.push_back(stop);
  for (const char* stop : {"历史条件", "切换到最合适分辨率，软件退出自动恢复", "常 规", "选号结果",
                           "选号结果", "选号"})
    expected.push_back(stop);
  std::vector<std::string> seen;
  for (const auto& s : cycle) seen.push_back(s.name);
  EXPECT_EQ(seen, expected) << "Tab went through:" << list(seen) << "\nexpected:" << list(expected);

  // The same order on the screen: the title strip, the left column, the
  // right column; within each, line by line and left to right on a line.
  const Box window = box_of(g_main);
  const Control* pages = find(tree, "选号结果", ATSPI_ROLE_PAGE_TAB);
  ASSERT_TRUE(pages);
  const int right_column = box_of(pages->object).x;
  const auto region = [&](const Box& b) {
    if (b.y - window.y < 40) return 0;
    return b.x < right_column ? 1 : 2;
  };
  for (std::size_t i = 1; i < cycle.size(); ++i) {
    const Stop& a = cycle[i - 1];
    const Stop& b = cycle[i];
    if (b.name == "选号") break;  // round again
    const int ra = region(a.box), rb = region(b.box);
    const bool same_line = std::abs(b.box.y - a.box.y) <= 6;
    EXPECT_TRUE(rb > ra || (rb == ra && (same_line ? b.box.x > a.box.x : b.box.y > a.box.y)))
        << "Tab from " << a.name << " (" << a.box.x << "," << a.box.y << ") to " << b.name << " ("
        << b.box.x << "," << b.box.y << ") goes against the screen order";
  }

  // Every control that takes the focus is a stop, or is reached from one by
  // the arrow keys (the other buttons of a condition row, radios, page tabs).
  std::set<std::string> stops(seen.begin(), seen.end());
  std::set<std::string> rows;
  for (const auto& s : seen) rows.insert(row_of(s));
  for (const Control& c : tree.controls()) {
    if (!is_control(c.role) || !c.has(kShowing) || !c.has(kEnabled) || !c.has(kFocusable)) continue;
    const std::string name = trimmed(c.name);
    if (stops.count(name) || c.role == ATSPI_ROLE_RADIO_BUTTON || c.role == ATSPI_ROLE_PAGE_TAB)
      continue;
    EXPECT_TRUE(c.role == ATSPI_ROLE_CHECK_BOX && rows.count(row_of(name)))
        << c.describe() << ": the keyboard never reaches it";
  }
}

TEST(ScreenReader, AConditionPressedByItsActionIsCheckedAndTheCountFollows) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  const Control* sum10 = find(tree, "和值 10", ATSPI_ROLE_CHECK_BOX);
  ASSERT_TRUE(sum10);
  const Control* count = nullptr;
  for (const Control& c : tree.controls())
    if (c.role == ATSPI_ROLE_LABEL && c.name.rfind("当前条件：", 0) == 0) count = &c;
  ASSERT_TRUE(count) << "no live count 当前条件：… on the main window";
  EXPECT_EQ(fresh_name(count->object), "当前条件：1000 注");
  ASSERT_FALSE(fresh_has(sum10->object, kChecked));

  ASSERT_TRUE(do_action(sum10->object, "Toggle"));
  EXPECT_TRUE(wait_until([&] { return fresh_has(sum10->object, kChecked); }, 5s))
      << "和值 10 not checked after its Toggle action";
  // 63 numbers from 000 to 999 have the digit sum 10.
  EXPECT_TRUE(wait_until([&] { return fresh_name(count->object) == "当前条件：63 注"; }, 5s))
      << fresh_name(count->object);

  ASSERT_TRUE(do_action(sum10->object, "Toggle"));
  EXPECT_TRUE(wait_until([&] { return !fresh_has(sum10->object, kChecked); }, 5s))
      << "和值 10 still checked after a second Toggle";
  EXPECT_TRUE(wait_until([&] { return fresh_name(count->object) == "当前条件：1000 注"; }, 5s))
      << fresh_name(count->object);
}

TEST(ScreenReader, AClickThatChangesTheCountIsAnnounced) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  const Control* sum12 = find(tree, "和值 12", ATSPI_ROLE_CHECK_BOX);
  ASSERT_TRUE(sum12);
  std::size_t heard = g_announcements->lines().size();
  ASSERT_TRUE(do_action(sum12->object, "Toggle"));
  // 73 numbers from 000 to 999 have the digit sum 12.
  EXPECT_TRUE(g_announcements->wait_for("当前条件：73 注", heard, 5s))
      << "heard: " << (g_announcements->lines().empty() ? "" : g_announcements->lines().back());
  heard = g_announcements->lines().size();
  ASSERT_TRUE(do_action(sum12->object, "Toggle"));
  EXPECT_TRUE(g_announcements->wait_for("当前条件：1000 注", heard, 5s));
  // A report that arrives is announced by its count.
  const Control* run = find(tree, "选号", ATSPI_ROLE_PUSH_BUTTON);
  ASSERT_TRUE(run);
  heard = g_announcements->lines().size();
  ASSERT_TRUE(do_action(run->object, "Press"));
  EXPECT_TRUE(g_announcements->wait_for("选号完成：符合条件的直选号共有 1000 注", heard, 10s));
}

TEST(ScreenReader, TheProductTilesAreNamed) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  for (const char* product : {"福彩3D云算子", "福彩3D明策通", "排列3云算子", "排列3明策通"}) {
    bool found = false;
    for (const Control* c : tree.named(product))
      found = found || c->role == ATSPI_ROLE_IMAGE || c->role == ATSPI_ROLE_LABEL;
    EXPECT_TRUE(found) << product << ": no picture of that name on 产品展区";
  }
}

TEST(ScreenReader, TheBaseSetBoxOffersItsText) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  const Control* method = find(tree, "大底", ATSPI_ROLE_RADIO_BUTTON);
  const Control* box = find(tree, "大底", ATSPI_ROLE_TEXT);
  ASSERT_TRUE(method && box);
  // Choosing 大底 by its action shows the box, as a click would.
  ASSERT_TRUE(do_action(method->object, "Toggle"));
  ASSERT_TRUE(wait_until([&] { return fresh_has(box->object, kShowing); }, 5s))
      << "the 大底 box stays hidden after 大底 was chosen by its action";
  AtspiText* text = atspi_accessible_get_text_iface(box->object);
  ASSERT_TRUE(text) << "the 大底 box offers no text interface";
  // Typed in as a player types: focus, then keys.
  AtspiComponent* component = atspi_accessible_get_component_iface(box->object);
  ASSERT_TRUE(component);
  atspi_component_grab_focus(component, nullptr);
  g_object_unref(component);
  ASSERT_TRUE(wait_until([&] { return fresh_has(box->object, ATSPI_STATE_FOCUSED); }, 5s));
  const auto content = [&] {
    gchar* t = atspi_text_get_text(text, 0, -1, nullptr);
    std::string s = t ? t : "";
    g_free(t);
    return s;
  };
  // The box starts empty; the example of what it takes is its description,
  // never its text.
  EXPECT_EQ(content(), "");
  gchar* description = atspi_accessible_get_description(box->object, nullptr);
  EXPECT_NE(std::string(description ? description : "").find("例如"), std::string::npos);
  g_free(description);
  ASSERT_TRUE(type_text("123 456"));
  EXPECT_TRUE(wait_until([&] { return content() == "123 456"; }, 5s)) << content();
  // Counted in characters, not bytes.
  EXPECT_EQ(atspi_text_get_character_count(text, nullptr), g_utf8_strlen(content().c_str(), -1));
  g_object_unref(text);
}

TEST(ScreenReader, TheTrendChartIsATableOfNamedCells) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  const Control* tab = find(tree, "走势图", ATSPI_ROLE_PAGE_TAB);
  ASSERT_TRUE(tab);
  ASSERT_TRUE(do_action(tab->object, "Press")) << "the page tab has no Press action";
  const Control* chart = find(tree, "走势图", ATSPI_ROLE_TABLE);
  ASSERT_TRUE(chart) << "the chart is no table";
  ASSERT_TRUE(wait_until([&] { return fresh_has(chart->object, kShowing); }, 5s));
  AtspiTable* table = atspi_accessible_get_table_iface(chart->object);
  ASSERT_TRUE(table);
  // The draws, then the five summary rows; a column per digit and position.
  ASSERT_TRUE(wait_until(
      [&] {
        atspi_accessible_clear_cache(chart->object);
        return atspi_table_get_n_rows(table, nullptr) == kDraws + 5;
      },
      10s))
      << atspi_table_get_n_rows(table, nullptr) << " rows";
  EXPECT_EQ(atspi_table_get_n_columns(table, nullptr), 30);
  for (const auto& [row, position, digit] : std::vector<std::tuple<int, int, int>>{
           {0, 0, 1}, {0, 0, 2}, {1, 1, 6}, {57, 2, 4}, {99, 0, 0}, {99, 2, 9}}) {
    EXPECT_EQ(cell_name(table, row, digit_column(position, digit)),
              digit_cell_name(row, position, digit));
  }
  EXPECT_EQ(cell_name(table, kDraws, 0).rfind("出现次数 百位 0：", 0), 0u)
      << cell_name(table, kDraws, 0);

  // The keyboard: the focus on the chart is on its cell cursor, the newest
  // draw's first value; the arrows move it; Space checks that value's
  // condition and the count is announced.
  AtspiComponent* component = atspi_accessible_get_component_iface(chart->object);
  ASSERT_TRUE(component);
  int moves = g_focus->moves();
  atspi_component_grab_focus(component, nullptr);
  g_object_unref(component);
  // The table takes the focus, then its cursor's cell.
  AtspiAccessible* focused = nullptr;
  EXPECT_TRUE(wait_until(
      [&] {
        focused = g_focus->wait_for_move_after(moves, 100ms);
        if (focused) moves = g_focus->moves();
        return focused && atspi_accessible_get_role(focused, nullptr) == ATSPI_ROLE_TABLE_CELL;
      },
      5s))
      << "no cell of the chart took the focus";
  ASSERT_TRUE(focused) << "the chart took no focus";
  EXPECT_EQ(name_of(focused), digit_cell_name(kDraws - 1, 0, 0));
  EXPECT_EQ(atspi_accessible_get_role(focused, nullptr), ATSPI_ROLE_TABLE_CELL);
  moves = g_focus->moves();
  ASSERT_TRUE(press_key(0xff53));  // Right
  focused = g_focus->wait_for_move_after(moves, 5s);
  ASSERT_TRUE(focused) << "Right moved no cursor";
  // The second column is 百位 1.
  EXPECT_EQ(name_of(focused), digit_cell_name(kDraws - 1, 0, 1));
  const Control* hundreds_1 = find(tree, "百位 1", ATSPI_ROLE_CHECK_BOX);
  ASSERT_TRUE(hundreds_1);
  ASSERT_FALSE(fresh_has(hundreds_1->object, kChecked));
  // The count as the window shows it (the panel holds what the checks
  // before left: 大底 with the numbers typed into it).
  const Control* count = nullptr;
  for (const Control& c : tree.controls())
    if (c.role == ATSPI_ROLE_LABEL && c.name.rfind("当前条件：", 0) == 0) count = &c;
  ASSERT_TRUE(count);
  for (const bool on : {true, false}) {
    const std::string before = fresh_name(count->object);
    const std::size_t heard = g_announcements->lines().size();
    ASSERT_TRUE(press_key(0x20));  // Space
    EXPECT_TRUE(wait_until([&] { return fresh_has(hundreds_1->object, kChecked) == on; }, 5s))
        << "Space on the cursor did not " << (on ? "check" : "uncheck") << " 百位 1";
    ASSERT_TRUE(wait_until([&] { return fresh_name(count->object) != before; }, 5s))
        << "the count stayed " << before;
    EXPECT_TRUE(g_announcements->wait_for(fresh_name(count->object), heard, 5s))
        << "heard: "
        << (g_announcements->lines().size() > heard ? g_announcements->lines().back()
                                                    : std::string("nothing"));
  }
  g_object_unref(table);
}

TEST(ScreenReader, ExitEndsTheProgram) {
  ASSERT_TRUE(g_main);
  const Tree& tree = main_window_tree();
  const Control* exit = find(tree, "退出", ATSPI_ROLE_PUSH_BUTTON);
  ASSERT_TRUE(exit);
  ASSERT_TRUE(do_action(exit->object, "Press"));
  EXPECT_EQ(g_session->wait_for_program_exit(10s), 0) << "the program did not end cleanly";
}

TEST(ScreenReader, DISABLED_PrintTheTree) {
  Tree tree(g_main ? g_main : g_app);
  for (const auto& c : tree.controls()) {
    std::string states;
    for (int s = 0; s < ATSPI_STATE_LAST_DEFINED; ++s)
      if (c.has(static_cast<AtspiStateType>(s)))
        states.append(" ").append(state_name(static_cast<AtspiStateType>(s)));
    std::string actions;
    for (const auto& a : action_names(c.object)) actions.append(" ").append(a);
    const Box b = box_of(c.object);
    std::printf("%s | %s | %s |%s |%s | %d,%d %dx%d\n", c.where.c_str(), c.name.c_str(),
                c.role_name.c_str(), states.c_str(), actions.c_str(), b.x, b.y, b.width, b.height);
  }
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Bounds the whole run: the program and the buses are ended past it.
  Session session(60s);
  std::string why;
  switch (session.start(&why)) {
    case Session::Outcome::started: break;
    case Session::Outcome::no_session_bus:
      std::printf("SKIPPED: %s\n", why.c_str());
      return kSkipped;
    case Session::Outcome::failed:
      std::fprintf(stderr, "screen reader test: %s\n", why.c_str());
      return 1;
  }
  if (atspi_init() > 1) {
    std::fprintf(stderr, "screen reader test: libatspi cannot reach the accessibility bus\n");
    return 1;
  }
  // The draws of the 走势图, in the store the program opens (its own home).
  {
    const std::filesystem::path draws = session.folder() / "draws.txt";
    std::FILE* f = std::fopen(draws.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "screen reader test: cannot write %s\n", draws.c_str());
      return 1;
    }
    for (int i = 0; i < kDraws; ++i)
      std::fprintf(f, "%lld %03d\n", kFirstIssue + i, draw_number(i));
    std::fclose(f);
    const std::filesystem::path store = session.folder() / "home/.local/share/numsieve/history.db";
    const std::string import = std::string(NUMSIEVE_CLI) + " history import '" + draws.string() +
                               "' --lottery 3d --db '" + store.string() + "' >/dev/null";
    if (std::system(import.c_str()) != 0) {
      std::fprintf(stderr, "screen reader test: numsieve-cli could not import the draws\n");
      return 1;
    }
  }
  int status = 1;
  {
    // Listening before the program starts, so that it sends focus events.
    FocusWatch focus;
    g_focus = &focus;
    AnnouncementWatch announcements;
    g_announcements = &announcements;
    g_session = &session;
    if (!session.launch(NUMSIEVE_PROGRAM, &why)) {
      std::fprintf(stderr, "screen reader test: %s\n", why.c_str());
    } else if (!wait_until(
                   [&] { return (g_app = find_application(session.program_pid())) != nullptr; },
                   20s)) {
      std::fprintf(stderr,
                   "screen reader test: the program did not appear on the accessibility bus\n"
                   "--- its output ---\n%s\n",
                   session.program_output().c_str());
    } else {
      atspi_accessible_set_cache_mask(g_app, ATSPI_CACHE_ALL);
      status = RUN_ALL_TESTS();
      if (status != 0)
        std::fprintf(stderr, "--- the program's output ---\n%s\n",
                     session.program_output().c_str());
    }
    g_tree.reset();
    if (g_main) g_object_unref(g_main);
    if (g_app) g_object_unref(g_app);
  }
  session.stop();
  atspi_exit();
  return status;
}
