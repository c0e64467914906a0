#include "scheme/scheme.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/file_bytes.h"
#include "panel/catalogue.h"
#include "scheme/message.h"
#include "scheme/scheme_problem.h"

namespace numsieve::scheme {
namespace {

using nlohmann::json;

SchemeProblem fault(SchemeFault f, std::string where = {}) {
  SchemeProblem p;
  p.fault = f;
  p.where = std::move(where);
  return p;
}

// A key, name or value from the scheme as the message quotes it: printable
// and short, whatever the file holds.
std::string in_quotes(std::string_view s) {
  // The limit applies to the text between the quotes, so the result is at most 64 + 2 = 66 bytes
  // long.
  return '"' + printable_excerpt(s, kMaxQuotedBytes) + '"';
}

JsonKind kind_of(const json& v) {
  if (v.is_number_integer()) return JsonKind::integer;
  if (v.is_number()) return JsonKind::number;
  if (v.is_string()) return JsonKind::string;
  if (v.is_boolean()) return JsonKind::boolean;
  if (v.is_array()) return JsonKind::array;
  if (v.is_object()) return JsonKind::object;
  return JsonKind::null;
}

SchemeProblem wrong_type(std::string where, Expected expected, const json& v,
                         std::string range = {}) {
  SchemeProblem p = fault(SchemeFault::wrong_type, std::move(where));
  p.expected = expected;
  p.got = kind_of(v);
  p.range = std::move(range);
  return p;
}

SchemeProblem with_value(SchemeProblem p, std::string value) {
  p.value = std::move(value);
  return p;
}

SchemeProblem out_of_range(std::string where, const json& v, std::string range) {
  SchemeProblem p = with_value(fault(SchemeFault::out_of_range, std::move(where)), v.dump());
  p.range = std::move(range);
  return p;
}

// An optional result for the field readers: nullopt when the field was fine.
using Check = std::optional<SchemeProblem>;

Check read_bool(const json& v, std::string_view key, bool& out) {
  if (!v.is_boolean()) return wrong_type(in_quotes(key), Expected::true_or_false, v);
  out = v.get<bool>();
  return std::nullopt;
}

Check read_string(const json& v, std::string_view key, std::string& out) {
  if (!v.is_string()) return wrong_type(in_quotes(key), Expected::string, v);
  out = v.get<std::string>();
  return std::nullopt;
}

// A string that must be one of a fixed set of texts.
template <typename E>
Check read_choice(const json& v, std::string_view key, std::optional<E> (*parse)(std::string_view),
                  std::string_view allowed, E& out) {
  if (!v.is_string()) return wrong_type(in_quotes(key), Expected::string, v);
  const auto& s = v.get_ref<const std::string&>();
  auto parsed = parse(s);
  if (!parsed) {
    SchemeProblem p = with_value(fault(SchemeFault::unknown_value, in_quotes(key)), in_quotes(s));
    p.detail = std::string(allowed);
    return p;
  }
  out = *parsed;
  return std::nullopt;
}

Check read_checked(const json& v, panel::PanelState& state) {
  if (!v.is_object()) return wrong_type("\"checked\"", Expected::checked_object, v);
  for (const auto& [name, captions] : v.items()) {
    const panel::ConditionGroup* group = panel::group_by_name(name);
    const std::string where = "\"checked\"." + in_quotes(name);
    if (!group)
      return with_value(fault(SchemeFault::unknown_group, "\"checked\""), in_quotes(name));
    if (!captions.is_array()) return wrong_type(where, Expected::caption_array, captions);
    for (const auto& c : captions) {
      if (!c.is_string()) return wrong_type(where, Expected::captions_as_strings, c);
      const auto& caption = c.get_ref<const std::string&>();
      const int tag = panel::tag_of_caption(*group, caption);
      if (tag == 0)
        return with_value(fault(SchemeFault::unknown_caption, where), in_quotes(caption));
      state.checked.set(static_cast<std::size_t>(tag));
    }
  }
  return std::nullopt;
}

Check read_select_all(const json& v, panel::PanelState& state) {
  if (!v.is_array()) return wrong_type("\"select_all\"", Expected::group_name_array, v);
  for (const auto& n : v) {
    if (!n.is_string()) return wrong_type("\"select_all\"", Expected::group_names_as_strings, n);
    const auto& name = n.get_ref<const std::string&>();
    const panel::ConditionGroup* group = panel::group_by_name(name);
    if (!group)
      return with_value(fault(SchemeFault::unknown_group, "\"select_all\""), in_quotes(name));
    // 组三对码 is kept in step by 二码's select-all but has none of its own.
    if (group->select_all == 0 || group->name == "组三对码")
      return with_value(fault(SchemeFault::no_select_all), in_quotes(name));
    state.select_all.set(static_cast<std::size_t>(group->select_all - 1000));
  }
  return std::nullopt;
}

Check read_include(const json& v, panel::PanelState& state) {
  if (!v.is_array()) return wrong_type("\"include\"", Expected::row_name_array, v);
  for (const auto& n : v) {
    if (!n.is_string()) return wrong_type("\"include\"", Expected::row_names_as_strings, n);
    const auto& name = n.get_ref<const std::string&>();
    auto box = panel::parse_include_box(name);
    if (!box) return with_value(fault(SchemeFault::unknown_row), in_quotes(name));
    state.include[static_cast<std::size_t>(*box)] = true;
  }
  return std::nullopt;
}

// The 选择注数 box holds digits only. A text the box could not hold and
// that would read as no number at all (a sign, a letter or a space first) is
// refused rather than read as 0 and run as an empty pick; a text that starts
// with digits reads as those digits, as the box's leading-digits reading does.
Check read_pick_count(const json& v, panel::PanelState& state) {
  if (!v.is_string()) return wrong_type("\"pick_count\"", Expected::string_of_digits, v);
  const auto& text = v.get_ref<const std::string&>();
  if (!text.empty() && (text[0] < '0' || text[0] > '9'))
    return with_value(fault(SchemeFault::not_a_count), in_quotes(text));
  state.pick_count = text;
  return std::nullopt;
}

Check read_position(const json& v, panel::PanelState& state) {
  if (!v.is_number_integer())
    return wrong_type("\"position\"", Expected::integer_in_range, v, "-1..3");
  // Unsigned JSON integers are checked apart so that a huge index is
  // reported as out of range instead of wrapping around.
  const bool in_range = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= 3
                            : v.get<std::int64_t>() >= -1 && v.get<std::int64_t>() <= 3;
  if (!in_range) return out_of_range("\"position\"", v, "-1..3");
  const auto index = v.get<std::int64_t>();
  state.position = static_cast<int>(index);
  return std::nullopt;
}

Check read_compound(const json& v, panel::PanelState& state) {
  if (!v.is_array()) return wrong_type("\"compound\"", Expected::compound_array, v);
  if (v.size() > state.compound.size()) {
    SchemeProblem p = fault(SchemeFault::too_many_boxes);
    p.count = static_cast<long long>(v.size());
    return p;
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string())
      return wrong_type("\"compound\"[" + std::to_string(i) + "]", Expected::string, v[i]);
    state.compound[i] = v[i].get<std::string>();
  }
  return std::nullopt;
}

Check read_tolerance(const json& v, panel::PanelState& state) {
  constexpr auto max = static_cast<std::int64_t>(panel::kMaxTolerance);
  if (!v.is_number_integer())
    return wrong_type("\"tolerance\"", Expected::integer_in_range, v, "0.." + std::to_string(max));
  const bool in_range = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= std::uint64_t(max)
                            : v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= max;
  if (!in_range) return out_of_range("\"tolerance\"", v, "0.." + std::to_string(max));
  state.tolerance = static_cast<int>(v.get<std::int64_t>());
  return std::nullopt;
}

// "tolerance_sets": [{"name": "稳胆", "groups": ["百位", "十位"], "min": 0,
// "max": 1}, ...]; every member but "groups" may be left out (name: 组N,
// min and max: 0).
// A fault within set `index` of "tolerance_sets", at its `member` ("" the
// set itself); `where` is the key path the English line names.
SchemeProblem in_set(SchemeProblem p, std::size_t index, std::string member = {}) {
  p.set = static_cast<int>(index);
  p.member = std::move(member);
  return p;
}

Check read_set_bound(const json& v, const std::string& where, std::size_t index,
                     const std::string& member, int& out) {
  constexpr auto top = static_cast<std::int64_t>(panel::kMaxTolerance);
  const std::string range = "0.." + std::to_string(top);
  if (!v.is_number_integer())
    return in_set(wrong_type(where, Expected::integer_in_range, v, range), index, member);
  const bool in_range = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= std::uint64_t(top)
                            : v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= top;
  if (!in_range) return in_set(out_of_range(where, v, range), index, member);
  out = static_cast<int>(v.get<std::int64_t>());
  return std::nullopt;
}

Check read_tolerance_set(const json& v, const std::string& where, panel::PanelState& state) {
  const std::size_t index = state.tolerance_sets.size();
  if (!v.is_object()) return in_set(wrong_type(where, Expected::set_object, v), index);
  panel::ToleranceSet set;
  bool named = false;
  if (!v.contains("groups")) return in_set(fault(SchemeFault::set_without_groups, where), index);
  for (const auto& [member, value] : v.items()) {
    const std::string at = where + "." + in_quotes(member);
    const auto here = [&](SchemeProblem p) { return in_set(std::move(p), index, member); };
    if (member == "name") {
      if (!value.is_string()) return here(wrong_type(at, Expected::string, value));
      set.name = value.get<std::string>();
      named = true;
      SchemeProblem p = with_value(fault(SchemeFault::set_name_empty, at), in_quotes(set.name));
      switch (panel::name_problem(state.tolerance_sets, index, set.name)) {
        case panel::NameProblem::none: continue;
        case panel::NameProblem::empty: p.fault = SchemeFault::set_name_empty; break;
        case panel::NameProblem::too_long:
          p.fault = SchemeFault::set_name_too_long;
          p.limit = static_cast<long long>(panel::kMaxSetNameCharacters);
          break;
        case panel::NameProblem::control_character: p.fault = SchemeFault::set_name_control; break;
        case panel::NameProblem::taken: p.fault = SchemeFault::set_name_taken; break;
      }
      return here(std::move(p));
    } else if (member == "groups") {
      if (!value.is_array()) return here(wrong_type(at, Expected::group_name_array, value));
      for (const auto& n : value) {
        if (!n.is_string()) return here(wrong_type(at, Expected::group_names_as_strings, n));
        const auto& name = n.get_ref<const std::string&>();
        const panel::ConditionGroup* group = panel::group_by_name(name);
        if (!group) return here(with_value(fault(SchemeFault::unknown_group, at), in_quotes(name)));
        if (set.holds(group->id))
          return here(with_value(fault(SchemeFault::set_group_twice, at), in_quotes(name)));
        const std::size_t other = panel::set_of(state.tolerance_sets, group->id);
        if (other < index) {
          SchemeProblem p =
              with_value(fault(SchemeFault::set_group_elsewhere, at), in_quotes(name));
          p.other = static_cast<long long>(other);
          return here(std::move(p));
        }
        set.groups |= panel::group_bit(group->id);
      }
    } else if (member == "min") {
      if (auto e = read_set_bound(value, at, index, member, set.min)) return e;
    } else if (member == "max") {
      if (auto e = read_set_bound(value, at, index, member, set.max)) return e;
    } else {
      return in_set(with_value(fault(SchemeFault::set_unknown_member, where), in_quotes(member)),
                    index);
    }
  }
  if (set.min > set.max) {
    SchemeProblem p = fault(SchemeFault::set_min_above_max, where);
    p.count = set.min;
    p.limit = set.max;
    return in_set(std::move(p), index);
  }
  if (set.max > set.size()) {
    SchemeProblem p = fault(SchemeFault::set_max_above_size, where);
    p.count = set.max;
    p.limit = set.size();
    return in_set(std::move(p), index);
  }
  // An unnamed set is named once every set is read (read_tolerance_sets).
  if (!named) set.name.clear();
  state.tolerance_sets.push_back(std::move(set));
  return std::nullopt;
}

Check read_tolerance_sets(const json& v, panel::PanelState& state) {
  if (!v.is_array()) return wrong_type("\"tolerance_sets\"", Expected::set_array, v);
  if (v.size() > panel::kMaxToleranceSets) {
    SchemeProblem p = fault(SchemeFault::too_many_sets);
    p.limit = static_cast<long long>(panel::kMaxToleranceSets);
    p.count = static_cast<long long>(v.size());
    return p;
  }
  for (std::size_t i = 0; i < v.size(); ++i)
    if (auto e = read_tolerance_set(v[i], "\"tolerance_sets\"[" + std::to_string(i) + "]", state))
      return e;
  // The unnamed sets, in order, get the smallest 组N that no set is called,
  // the names given later in the file included.
  for (panel::ToleranceSet& set : state.tolerance_sets)
    if (set.name.empty()) set.name = panel::unused_set_name(state.tolerance_sets);
  return std::nullopt;
}

// "anchor": {"lottery": "3d", "issue": 2026100}: the draw the history
// conditions read up to. Both members are required.
constexpr long long kMaxIssue = 9999999999;  // ten digits; 期号 have seven

Check read_anchor(const json& v, panel::PanelState& state) {
  if (!v.is_object()) return wrong_type("\"anchor\"", Expected::anchor_object, v);
  panel::DrawAnchor anchor;
  bool issue_given = false;
  for (const auto& [member, value] : v.items()) {
    const std::string at = "\"anchor\"." + in_quotes(member);
    if (member == "lottery") {
      if (!value.is_string()) return wrong_type(at, Expected::string, value);
      const auto& key = value.get_ref<const std::string&>();
      if (panel::anchor_lottery_name(key).empty()) {
        SchemeProblem p = with_value(fault(SchemeFault::unknown_value, at), in_quotes(key));
        p.detail = "\"3d\", \"pl3\"";
        return p;
      }
      anchor.lottery = key;
    } else if (member == "issue") {
      const std::string range = "1.." + std::to_string(kMaxIssue);
      if (!value.is_number_integer())
        return wrong_type(at, Expected::integer_in_range, value, range);
      const bool in_range = value.is_number_unsigned()
                                ? value.get<std::uint64_t>() <= std::uint64_t(kMaxIssue) &&
                                      value.get<std::uint64_t>() >= 1
                                : value.get<std::int64_t>() >= 1;
      if (!in_range) return out_of_range(at, value, range);
      anchor.issue = static_cast<long long>(value.get<std::int64_t>());
      issue_given = true;
    } else {
      return with_value(fault(SchemeFault::anchor_unknown_member, "\"anchor\""), in_quotes(member));
    }
  }
  if (anchor.lottery.empty())
    return with_value(fault(SchemeFault::anchor_incomplete, "\"anchor\""), "\"lottery\"");
  if (!issue_given)
    return with_value(fault(SchemeFault::anchor_incomplete, "\"anchor\""), "\"issue\"");
  state.anchor = std::move(anchor);
  return std::nullopt;
}

using Reader = std::function<Check(const json&, panel::PanelState&)>;

const std::map<std::string, Reader, std::less<>>& readers() {
  using panel::PanelState;
  static const std::map<std::string, Reader, std::less<>> table = {
      {"type",
       [](const json& v, PanelState& s) {
         return read_choice(v, "type", &panel::parse_number_type,
                            "直选号, 组六直选, 组三直选, 组选号, 组六组选, 组三组选", s.type);
       }},
      {"method",
       [](const json& v, PanelState& s) {
         return read_choice(v, "method", &panel::parse_method, "定位, 不定位, 胆拖, 大底",
                            s.method);
       }},
      {"classification",
       [](const json& v, PanelState& s) {
         return read_choice(v, "classification", &panel::parse_classification,
                            "常规, 和值, 和尾, 跨度, 奇偶比, 大小比", s.classification);
       }},
      {"exclude", [](const json& v, PanelState& s) { return read_bool(v, "exclude", s.exclude); }},
      {"random_pick",
       [](const json& v, PanelState& s) { return read_bool(v, "random_pick", s.random_pick); }},
      {"gold", [](const json& v, PanelState& s) { return read_bool(v, "gold", s.gold); }},
      {"intersect",
       [](const json& v, PanelState& s) { return read_bool(v, "intersect", s.intersect); }},
      {"to_straight",
       [](const json& v, PanelState& s) { return read_bool(v, "to_straight", s.to_straight); }},
      {"digits", [](const json& v, PanelState& s) { return read_string(v, "digits", s.digits); }},
      {"banker", [](const json& v, PanelState& s) { return read_string(v, "banker", s.banker); }},
      {"drag", [](const json& v, PanelState& s) { return read_string(v, "drag", s.drag); }},
      {"base",
       [](const json& v, PanelState& s) {
         std::string text;
         Check c = read_string(v, "base", text);
         if (!c) s.base = std::move(text);
         return c;
       }},
      {"pick_count", &read_pick_count},
      {"single", [](const json& v, PanelState& s) { return read_string(v, "single", s.single); }},
      {"include", &read_include},
      {"checked", &read_checked},
      {"select_all", &read_select_all},
      {"position", &read_position},
      {"compound", &read_compound},
      {"tolerance", &read_tolerance},
      {"tolerance_sets", &read_tolerance_sets},
      {"anchor", &read_anchor},
  };
  return table;
}

// The JSON parser stops at the first byte it cannot take and quotes what it
// read ("last read: '...'"), which may end inside a Chinese character. The
// quoted token is completed to whole characters from the text, so the error
// line never shows half a character as \xNN.
std::string whole_characters(std::string what, std::string_view text, std::size_t read) {
  // At an unexpected end of the text the parser's count can be one past the last byte, so it is
  // brought back into range before it serves as an index.
  read = std::min(read, text.size());
  // The start of the last character begun before `read`.
  std::size_t start = read;
  // Steps back over continuation bytes until the byte before start is not one. The character 和 is
  // E5 92 8C; if the parser read E5 92, start moves back over 92, and the decrement below puts it
  // on the lead byte E5.
  while (start > 0 && read - start < 4 &&
         (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
    --start;
  if (start == 0) return what;
  --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  // The lead byte tells how long the character should be. For E5 92 out of E5 92 8C the length is
  // 3 and have is 2, so one byte is missing. A character that is already whole, or one the text
  // breaks off, leaves the message alone.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  const std::size_t have = read - start;
  if (length == 1 || have >= length || start + length > text.size()) return what;
  const std::string_view rest = text.substr(read, length - have);
  for (const char c : rest)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) return what;
  // The partial character followed by the closing quote marks the end of the quoted token. The
  // last match is taken, and the missing bytes go in before the quote.
  const std::string cut = std::string(text.substr(start, have)) + "'";
  const auto at = what.rfind(cut);
  if (at == std::string::npos) return what;
  what.insert(at + have, rest);
  return what;
}

}  // namespace

std::string save_scheme(const panel::PanelState& state) {
  const panel::PanelState initial;
  // nlohmann's ordered_json keeps the keys in the order written, so the file
  // reads like the panel, top to bottom.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  if (state.type != initial.type) doc["type"] = std::string(panel::caption(state.type));
  if (state.method != initial.method) doc["method"] = std::string(panel::caption(state.method));
  if (state.exclude) doc["exclude"] = true;
  if (state.random_pick) doc["random_pick"] = true;
  if (state.gold) doc["gold"] = true;
  nlohmann::ordered_json include = nlohmann::ordered_json::array();
  for (panel::IncludeBox b : panel::kIncludeBoxes)
    if (state.is_included(b)) include.push_back(std::string(panel::plain_name(b)));
  if (!include.empty()) doc["include"] = include;
  nlohmann::ordered_json checked = nlohmann::ordered_json::object();
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    nlohmann::ordered_json captions = nlohmann::ordered_json::array();
    for (int tag = g.first; tag <= g.last; ++tag)
      if (state.is_checked(tag)) captions.push_back(std::string(panel::caption_of_tag(tag)));
    if (!captions.empty()) checked[std::string(g.name)] = captions;
  }
  if (!checked.empty()) doc["checked"] = checked;
  nlohmann::ordered_json select_all = nlohmann::ordered_json::array();
  for (const panel::ConditionGroup& g : panel::condition_groups())
    if (g.select_all != 0 && g.name != "组三对码" && state.is_select_all_checked(g.select_all))
      select_all.push_back(std::string(g.name));
  if (!select_all.empty()) doc["select_all"] = select_all;
  if (!state.digits.empty()) doc["digits"] = state.digits;
  if (!state.banker.empty()) doc["banker"] = state.banker;
  if (!state.drag.empty()) doc["drag"] = state.drag;
  if (state.position != initial.position) doc["position"] = state.position;
  if (!state.base.empty()) doc["base"] = state.base;
  if (state.intersect) doc["intersect"] = true;
  if (state.to_straight) doc["to_straight"] = true;
  if (!state.pick_count.empty()) doc["pick_count"] = state.pick_count;
  if (state.compound != initial.compound) {
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    for (const std::string& box : state.compound) boxes.push_back(box);
    doc["compound"] = boxes;
  }
  if (!state.single.empty()) doc["single"] = state.single;
  if (state.classification != initial.classification)
    doc["classification"] = std::string(panel::plain_name(state.classification));
  if (state.tolerance != initial.tolerance) doc["tolerance"] = state.tolerance;
  if (!state.tolerance_sets.empty()) {
    nlohmann::ordered_json sets = nlohmann::ordered_json::array();
    for (const panel::ToleranceSet& set : state.tolerance_sets) {
      nlohmann::ordered_json groups = nlohmann::ordered_json::array();
      for (const panel::ConditionGroup& g : panel::condition_groups())
        if (set.holds(g.id)) groups.push_back(std::string(g.name));
      nlohmann::ordered_json one = nlohmann::ordered_json::object();
      one["name"] = set.name;
      one["groups"] = groups;
      one["min"] = set.min;
      one["max"] = set.max;
      sets.push_back(one);
    }
    doc["tolerance_sets"] = sets;
  }
  // The draw the history conditions read up to; a panel without history
  // conditions writes none, so its file is the one it always was.
  if (state.anchor.set() && state.has_history_conditions()) {
    nlohmann::ordered_json anchor = nlohmann::ordered_json::object();
    anchor["lottery"] = state.anchor.lottery;
    anchor["issue"] = state.anchor.issue;
    doc["anchor"] = anchor;
  }
  // Invalid UTF-8 typed into a box is written as U+FFFD rather than failing.
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

Result<panel::PanelState> load_scheme(const nlohmann::json& scheme) {
  if (!scheme.is_object())
    return scheme_error(wrong_type("the scheme", Expected::json_object, scheme));
  panel::PanelState state;
  for (const auto& [key, value] : scheme.items()) {
    const auto it = readers().find(key);
    if (it == readers().end())
      return scheme_error(with_value(fault(SchemeFault::unknown_key), in_quotes(key)));
    if (auto problem = it->second(value, state)) return scheme_error(std::move(*problem));
  }
  if (state.tolerance > 0 && !state.tolerance_sets.empty())
    return scheme_error(fault(SchemeFault::sets_with_tolerance));
  return state;
}

Result<panel::PanelState> load_scheme_text(std::string_view text) {
  // The JSON parser takes a zero byte for the end of the text and would
  // accept whatever follows the object; no JSON text holds one.
  if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
    SchemeProblem p = fault(SchemeFault::json_zero_byte);
    p.byte = static_cast<long long>(zero);
    return scheme_error(std::move(p));
  }
  // Keys seen so far in each object being read, innermost last: the parser
  // itself would let the last of two equal keys win without a word.
  std::vector<std::set<std::string, std::less<>>> open_objects;
  std::optional<std::string> duplicate;
  const json::parser_callback_t note_keys = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      open_objects.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      open_objects.pop_back();
    } else if (event == json::parse_event_t::key && !duplicate && !open_objects.empty()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!open_objects.back().insert(key).second) duplicate = key;
    }
    return true;
  };
  json doc;
  try {
    doc = json::parse(text, note_keys);
  } catch (const json::parse_error& e) {
    // The parser counts the character it stopped on, which is often the line
    // break after a bad token, as the start of the next line; report the line
    // and column of that character instead, as an editor shows them.
    const std::size_t stop = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    const std::string_view before = text.substr(0, stop);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t line_start = before.rfind('\n');
    const std::size_t column =
        1 + stop - (line_start == std::string_view::npos ? 0 : line_start + 1);
    // e.what(): "[json.exception.parse_error.101] parse error at line 3,
    // column 0: syntax error while parsing value - invalid literal; ..."
    std::string what = whole_characters(e.what(), text, e.byte);
    if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    SchemeProblem p = fault(SchemeFault::json_syntax);
    p.line = static_cast<long long>(line);
    p.column = static_cast<long long>(column);
    p.detail = printable_excerpt(what, kMaxErrorLineBytes / 2);
    return scheme_error(std::move(p));
  } catch (const json::exception& e) {
    // A number too large for a double ("1e400"), the only other failure of
    // the parser: "[json.exception.out_of_range.406] number overflow ...".
    std::string what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string::npos)
      what.erase(0, bracket + 2);
    SchemeProblem p = fault(SchemeFault::json_other);
    p.detail = printable_excerpt(what, kMaxErrorLineBytes / 2);
    return scheme_error(std::move(p));
  }
  if (duplicate)
    return scheme_error(with_value(fault(SchemeFault::json_duplicate_key), in_quotes(*duplicate)));
  return load_scheme(doc);
}

// A file that cannot be read, or is over the limit, gives the reader's error unchanged;
// load_scheme_source relies on the message to see whether the path is already in it.
Result<panel::PanelState> load_scheme_file(const std::filesystem::path& path) {
  auto text = read_file_bytes(path, kMaxSchemeFileBytes);
  if (!text) return text.error();
  return load_scheme_text(*text);
}

}  // namespace numsieve::scheme
