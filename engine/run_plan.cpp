#include "engine/run_plan.h"

#include <bit>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/history_values.h"
#include "engine/inputs.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::IncludeBox;
using panel::Method;
using panel::NumberType;
using panel::PanelState;

using panel::GroupId;
using R = GroupRule;
using C = Chain;

// Every catalogue group once, in chain order. The main chain: positions and
// the ordinary groups, 废码, 胆码, 二码, 连号, the 组三 codes and 组三特征;
// the 金选 chain: 高中低, the ordinary 金选 groups and 任意合/差/位和 (read as
// values of one pair property each).
constexpr GroupRow kRows[] = {
    {GroupId::hundreds, C::main, R::ordinary, Prop::hundreds},
    {GroupId::tens, C::main, R::ordinary, Prop::tens},
    {GroupId::units, C::main, R::ordinary, Prop::units},
    {GroupId::sum_tail, C::main, R::ordinary, Prop::sum_tail},
    {GroupId::span, C::main, R::ordinary, Prop::span},
    {GroupId::digit_sum, C::main, R::ordinary, Prop::digit_sum},
    {GroupId::mod3_pattern, C::main, R::ordinary, Prop::mod3_pattern},
    {GroupId::mod3_ratio, C::main, R::ordinary, Prop::mod3_ratio},
    {GroupId::size_pattern, C::main, R::ordinary, Prop::size_pattern},
    {GroupId::size_ratio, C::main, R::ordinary, Prop::size_ratio},
    {GroupId::parity_pattern, C::main, R::ordinary, Prop::parity_pattern},
    {GroupId::big_small_pattern, C::main, R::ordinary, Prop::big_small_pattern},
    {GroupId::prime_pattern, C::main, R::ordinary, Prop::prime_pattern},
    {GroupId::parity_ratio, C::main, R::ordinary, Prop::parity_ratio},
    {GroupId::big_small_ratio, C::main, R::ordinary, Prop::big_small_ratio},
    {GroupId::prime_ratio, C::main, R::ordinary, Prop::prime_ratio},
    {GroupId::dead, C::main, R::dead, Prop::hundreds},      // caption = one digit
    {GroupId::banker, C::main, R::banker, Prop::hundreds},  // caption = one digit
    {GroupId::pair, C::main, R::pair, Prop::hundreds},      // caption = two digits
    {GroupId::consecutive, C::main, R::ordinary, Prop::consecutive_kind},
    {GroupId::trio_pair, C::main, R::trio_code, Prop::trio_pair},
    {GroupId::trio_single, C::main, R::trio_code, Prop::trio_single},
    {GroupId::trio_feature, C::main, R::trio_feature, Prop::trio_feature},
    {GroupId::rank_six, C::gold, R::rank, Prop::rank_pattern},
    {GroupId::rank_trio, C::gold, R::rank, Prop::rank_pattern},
    {GroupId::consecutive_position, C::gold, R::ordinary, Prop::consecutive_position},
    {GroupId::consecutive_parity, C::gold, R::ordinary, Prop::consecutive_parity},
    {GroupId::consecutive_order, C::gold, R::ordinary, Prop::consecutive_order},
    {GroupId::spread, C::gold, R::ordinary, Prop::spread},
    {GroupId::sum_tail_bs, C::gold, R::ordinary, Prop::sum_tail_bs},
    {GroupId::sum_tail_sg, C::gold, R::ordinary, Prop::sum_tail_sg},
    {GroupId::sum_tail_bg, C::gold, R::ordinary, Prop::sum_tail_bg},
    {GroupId::diff_bs, C::gold, R::ordinary, Prop::diff_bs},
    {GroupId::diff_sg, C::gold, R::ordinary, Prop::diff_sg},
    {GroupId::diff_bg, C::gold, R::ordinary, Prop::diff_bg},
    {GroupId::sum_bs, C::gold, R::ordinary, Prop::sum_bs},
    {GroupId::sum_sg, C::gold, R::ordinary, Prop::sum_sg},
    {GroupId::sum_bg, C::gold, R::ordinary, Prop::sum_bg},
    {GroupId::any_sum_tail, C::gold, R::any_pair, Prop::sum_tail_bs},
    {GroupId::any_diff, C::gold, R::any_pair, Prop::diff_bs},
    {GroupId::any_sum, C::gold, R::any_pair, Prop::sum_bs},
    {GroupId::repeat, C::history, R::history, Prop::hundreds},  // prop: none; codes = buttons
    {GroupId::repeat_position, C::history, R::history, Prop::hundreds},
    {GroupId::neighbour, C::history, R::history, Prop::hundreds},
    {GroupId::diagonal, C::history, R::history, Prop::hundreds},
    {GroupId::sum_trend, C::history, R::history, Prop::hundreds},
    {GroupId::span_trend, C::history, R::history, Prop::hundreds},
    {GroupId::sum_omission, C::history, R::history, Prop::hundreds},
    {GroupId::sum_tail_omission, C::history, R::history, Prop::hundreds},
    {GroupId::span_omission, C::history, R::history, Prop::hundreds},
    {GroupId::heat_ratio, C::history, R::history, Prop::hundreds},
    {GroupId::recent_direct, C::history, R::history, Prop::hundreds},
    {GroupId::recent_group, C::history, R::history, Prop::hundreds},
};

// For every tag, the code of its group's property whose text equals the
// tag's caption (-1 when none does); for 二码, the index of the pair of
// digits its caption names. Captions are catalogue data, so this is
// computed once.
const std::array<int, panel::kMaxTag + 1>& tag_codes() {
  static const std::array<int, panel::kMaxTag + 1> table = [] {
    std::array<int, panel::kMaxTag + 1> t;
    t.fill(-1);
    for (const GroupRow& row : kRows) {
      const panel::ConditionGroup& g = panel::group(row.group);
      for (int tag = g.first; tag <= g.last; ++tag) {
        const std::string_view cap = panel::caption_of_tag(tag);
        if (cap.empty()) continue;
        if (row.rule == R::history) {  // a button's code is its place in the row
          t[std::size_t(tag)] = tag - g.first;
          continue;
        }
        if (row.rule == R::pair) {
          if (cap.size() == 2 && cap[0] >= '0' && cap[0] <= '9' && cap[1] >= '0' && cap[1] <= '9')
            t[std::size_t(tag)] = pair_index(cap[0] - '0', cap[1] - '0');
          continue;
        }
        for (int c = 0; c < code_count(row.prop); ++c)
          if (code_text(row.prop, c) == cap) t[std::size_t(tag)] = c;
      }
    }
    return t;
  }();
  return table;
}

// The checked flags as plain words, read once per plan: every group then
// reads its own bits without a branch a button. Every tag asked here belongs
// to a catalogue group, so the bit alone is the button's state
// (PanelState::is_checked would look the group up each time).
class CheckedWords {
 public:
  explicit CheckedWords(const decltype(PanelState::checked)& bits) {
    using Bits = std::remove_cvref_t<decltype(bits)>;
    const Bits low = Bits().set() >> (bits.size() - 64);
    Bits rest = bits;
    for (std::uint64_t& w : words_) {
      w = (rest & low).to_ullong();
      rest >>= 64;
    }
  }
  bool bit(int tag) const { return (words_[std::size_t(tag) >> 6] >> (tag & 63)) & 1u; }
  // The flags of tags first .. first + count - 1 (count <= 64), the first in bit 0.
  std::uint64_t range(int first, int count) const {
    const std::size_t w = std::size_t(first) >> 6;
    const int shift = first & 63;
    std::uint64_t bits = words_[w] >> shift;
    if (shift != 0 && w + 1 < words_.size()) bits |= words_[w + 1] << (64 - shift);
    return count >= 64 ? bits : bits & ((std::uint64_t{1} << count) - 1);
  }

 private:
  std::array<std::uint64_t, (panel::kMaxTag + 64) / 64> words_{};
};

// Whether any button of the group is checked, and the codes of the checked ones.
struct Checked {
  bool any = false;
  bool all = true;
  std::uint64_t codes = 0;
};
Checked checked_codes(const CheckedWords& w, GroupId id) {
  const panel::ConditionGroup& g = panel::group(id);
  const std::uint64_t on = w.range(g.first, g.count());
  Checked c;
  c.any = on != 0;
  c.all = g.count() >= 64 ? on == ~std::uint64_t{0} : on == (std::uint64_t{1} << g.count()) - 1;
  const auto& codes = tag_codes();
  for (std::uint64_t rest = on; rest != 0; rest &= rest - 1) {
    const int code = codes[std::size_t(g.first + std::countr_zero(rest))];
    if (code >= 0) c.codes |= std::uint64_t{1} << code;
  }
  return c;
}

bool is_group_type(NumberType t) {
  return t == NumberType::group || t == NumberType::group6_group || t == NumberType::group3_group;
}

}  // namespace

std::span<const GroupRow> group_rows() { return kRows; }

const GroupRow& group_row(GroupId group) {
  static const std::array<const GroupRow*, panel::kGroupCount> by_group = [] {
    std::array<const GroupRow*, panel::kGroupCount> t{};
    for (const GroupRow& row : kRows) t[panel::index_of(row.group)] = &row;
    return t;
  }();
  return *by_group[panel::index_of(group)];
}

bool shows_caption(int tag, int number) {
  const panel::ConditionGroup* g = panel::group_of_tag(tag);
  if (!g || number < 0 || number > 999) return false;
  const int code = tag_codes()[std::size_t(tag)];
  if (code < 0) return false;
  const GroupRow& row = group_row(g->id);
  const NumberCodes& n = number_codes()[std::size_t(number)];
  const auto code_of = [&](Prop p) { return int(n.code[std::size_t(p)]); };
  switch (row.rule) {
    case R::ordinary: return code_of(row.prop) == code;
    case R::dead:
    case R::banker: return (n.digit_mask >> code) & 1u;
    case R::pair: return (n.pairs >> code) & 1u;
    case R::trio_code:
    case R::trio_feature: return n.kind == kTrio && code_of(row.prop) == code;
    case R::rank:
      return n.kind == (row.group == GroupId::rank_six ? kSix : kTrio) && code_of(row.prop) == code;
    case R::any_pair:  // the row names the 百十 property; 十个 and 百个 follow it
      for (int k = 0; k < 3; ++k)
        if (code_of(static_cast<Prop>(static_cast<int>(row.prop) + k)) == code) return true;
      return false;
    case R::history: return false;  // depends on the draws
  }
  return false;
}

namespace {

// The numbers 0..999 by each code of each property, by digit, by 二码 pair,
// by pair value of 任意合/差/位和, and by kind: a test's pass set is a union
// of a few of these.
using Numbers = std::bitset<1000>;
struct CodeSets {
  std::array<std::array<Numbers, kMaxCodes>, kPropCount> code;
  std::array<Numbers, 10> digit;
  std::array<Numbers, 64> pair;
  std::array<std::array<Numbers, 32>, 3> any_pair;
  std::array<Numbers, 8> kinds;        // by a set of KindBit
  std::array<Numbers, 8> other_kinds;  // the complement of each
};

const CodeSets& code_sets() {
  // On the heap: the tables take some 170 KB, too much for a thread's stack.
  static const std::unique_ptr<const CodeSets> sets = [] {
    auto s = std::make_unique<CodeSets>();
    const auto& codes = number_codes();
    for (std::size_t v = 0; v < 1000; ++v) {
      const NumberCodes& n = codes[v];
      for (std::size_t p = 0; p < std::size_t(kPropCount); ++p) s->code[p][n.code[p]].set(v);
      for (std::size_t d = 0; d < 10; ++d)
        if (n.digit_mask >> d & 1u) s->digit[d].set(v);
      for (std::size_t b = 0; b < 64; ++b)
        if (n.pairs >> b & 1u) s->pair[b].set(v);
      for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t b = 0; b < 32; ++b)
          if (n.any_pair_values[i] >> b & 1u) s->any_pair[i][b].set(v);
      for (std::size_t k = 0; k < 8; ++k)
        if (k & n.kind) s->kinds[k].set(v);
    }
    for (std::size_t k = 0; k < 8; ++k) s->other_kinds[k] = ~s->kinds[k];
    return std::unique_ptr<const CodeSets>(std::move(s));
  }();
  return *sets;
}

// Adds the sets of `mask`'s bits to `out`, in place (a bitset returned by
// value would be copied again at every step).
template <typename Table, typename Mask>
void add_union(Numbers& out, const Table& table, Mask mask) {
  for (; mask != 0; mask &= mask - 1) out |= table[std::size_t(std::countr_zero(mask))];
}

}  // namespace

void RunPlan::add(const Test& t, std::optional<GroupId> group) {
  // Each group adds at most one test and the compound boxes one more, so the
  // capacity cannot be reached by a correct plan.
  assert(count_ < kMaxTests);
  if (count_ >= kMaxTests) std::abort();
  if (group) {
    assert(test_of_group_[panel::index_of(*group)] < 0);
    test_of_group_[panel::index_of(*group)] = std::int8_t(count_);
    group_bit_[std::size_t(count_)] = std::uint64_t{1} << panel::index_of(*group);
    groups_[std::size_t(group_count_++)] = *group;
  } else {
    ungrouped_test_ = count_;
  }
  tests_[std::size_t(count_++)] = t;
}

RunPlan::RunPlan(const PanelState& s) { compile(s, nullptr); }

RunPlan::RunPlan(const PanelState& s, const DrawFacts& facts) { compile(s, &facts); }

void RunPlan::compile(const PanelState& s, const DrawFacts* given) {
  test_of_group_.fill(-1);
  const CheckedWords words(s.checked);
  // The history conditions, read only when one is checked: against the
  // facts given, or the panel's own draws' (made once per list of draws).
  const bool history =
      words.range(panel::kFirstHistoryTag, panel::kMaxTag - panel::kFirstHistoryTag + 1) != 0;
  std::shared_ptr<const DrawFacts> made;
  if (history && !given) made = facts_of(s.past);
  const DrawFacts* facts = given ? given : made.get();
  facts_ = facts;

  // 复式排除, over the boxes as the run writes them back.
  if (s.exclude) {
    bool long_box = character_count(s.single) > 3;
    for (std::size_t i = 0; i < panel::kCompoundBoxCount; ++i) {
      const std::string box = normalise_digit_box(s.compound[i]);
      long_box = long_box || box.size() > 3;
      std::uint16_t set = 0;
      for (char ch : box) set = std::uint16_t(set | 1u << (ch - '0'));
      compound_sets_[i] = set;
    }
    if (long_box) add(Test{Kind::compound, 0, 7, 0, 0}, std::nullopt);
  }

  std::uint8_t any_pair_index = 0;  // 任意合, 任意差, 任意位和 in row order
  for (const GroupRow& row : kRows) {
    if (row.chain == Chain::gold && !s.gold) {
      if (row.rule == R::any_pair) ++any_pair_index;
      continue;
    }
    if (row.chain == Chain::history && !history) continue;
    const Checked c = checked_codes(words, row.group);
    const auto code_in = [&](std::uint32_t mask, std::uint8_t applies_to) {
      return Test{Kind::code_in, static_cast<std::uint8_t>(row.prop), applies_to, mask, 0};
    };
    switch (row.rule) {
      case R::ordinary:
        if (c.any) add(code_in(std::uint32_t(c.codes), 7), row.group);
        break;
      case R::dead:  // fails on any checked digit
        if (c.codes) add(Test{Kind::digits_none, 0, 7, std::uint32_t(c.codes), 0}, row.group);
        break;
      case R::banker:  // ignored under 胆拖
        if (s.method != Method::banker_drag && c.any)
          add(Test{Kind::digits_any, 0, 7, std::uint32_t(c.codes), 0}, row.group);
        break;
      case R::pair: {  // under its include box; a checked select-all decides alone
        const bool inc = s.is_included(IncludeBox::pair);
        if (s.is_select_all_checked(panel::kPairSelectAll)) {
          if (!inc) add(Test{Kind::never, 0, 7, 0, 0}, row.group);
        } else if (!inc) {
          if (c.codes) add(Test{Kind::pairs_none, 0, 7, 0, c.codes}, row.group);
        } else if (!c.all) {
          add(Test{Kind::pairs_any, 0, 7, 0, c.codes}, row.group);
        }
        break;
      }
      case R::trio_code: {  // a 组六 passes; 组三 and 豹子 are tested
        const IncludeBox box = *panel::group(row.group).include_box;
        if (s.is_included(box))
          add(code_in(std::uint32_t(c.codes), kLeopard | kTrio), row.group);
        else if (c.codes)
          add(code_in(~std::uint32_t(c.codes), kLeopard | kTrio), row.group);
        break;
      }
      case R::trio_feature: {  // only while exactly one button is checked
        const panel::ConditionGroup& g = panel::group(row.group);
        if (words.bit(g.first) != words.bit(g.last))
          add(code_in(std::uint32_t(c.codes), kTrio), row.group);
        break;
      }
      case R::rank:  // 组六 against its row, 组三 against its row; the 组选 types ignore both
        if (!is_group_type(s.type) && c.any)
          add(code_in(std::uint32_t(c.codes), row.group == GroupId::rank_six ? kSix : kTrio),
              row.group);
        break;
      case R::any_pair:
        if (c.any)
          add(Test{Kind::any_pair_in, any_pair_index, 7, std::uint32_t(c.codes), 0}, row.group);
        ++any_pair_index;
        break;
      case R::history:  // nothing to read without a draw: every number fails
        if (c.any)
          add(facts && facts->draws > 0
                  ? Test{Kind::history, std::uint8_t(panel::index_of(row.group)), 7, 0, c.codes}
                  : Test{Kind::never, 0, 7, 0, 0},
              row.group);
        break;
    }
  }

  all_.set();
  ungrouped_.set();
  sets_.reserve(std::size_t(count_));
  for (int i = 0; i < count_; ++i) {
    fill_pass_set(tests_[std::size_t(i)], sets_.emplace_back());
    all_ &= sets_.back();
  }
  if (ungrouped_test_ >= 0) ungrouped_ = sets_[std::size_t(ungrouped_test_)];
  facts_ = nullptr;
}

bool RunPlan::passes_ungrouped(int value) const {
  return value >= 0 && value <= 999 && ungrouped_.test(std::size_t(value));
}

bool RunPlan::passes_group(GroupId group, int value) const {
  return value >= 0 && value <= 999 && group_set(group).test(std::size_t(value));
}

const std::bitset<1000>& RunPlan::group_set(GroupId group) const {
  static const std::bitset<1000> every = std::bitset<1000>().set();
  const int i = test_of_group_[panel::index_of(group)];
  return i < 0 ? every : sets_[std::size_t(i)];
}

RunPlan::Failures RunPlan::failures(int value, int limit) const {
  Failures f;
  if (value < 0 || value > 999) return f;
  for (int i = 0; i < count_; ++i) {
    const std::uint64_t bit = group_bit_[std::size_t(i)];
    if (bit == 0 || sets_[std::size_t(i)].test(std::size_t(value))) continue;
    f.groups |= bit;
    if (++f.count > limit) break;
  }
  return f;
}

void RunPlan::fill_pass_set(const Test& t, std::bitset<1000>& pass) const {
  const CodeSets& s = code_sets();
  pass.reset();
  switch (t.kind) {
    case Kind::code_in: {
      // Each number has one code of the property: when most codes are
      // checked, the complement of the others is the shorter union.
      const int codes = code_count(static_cast<Prop>(t.index));
      const std::uint32_t every = codes >= 32 ? ~0u : (1u << codes) - 1;
      const std::uint32_t in = t.mask & every;
      if (std::popcount(in) * 2 > codes) {
        add_union(pass, s.code[t.index], every & ~in);
        pass.flip();
      } else {
        add_union(pass, s.code[t.index], in);
      }
      break;
    }
    case Kind::digits_none:
      add_union(pass, s.digit, t.mask & 0x3FFu);
      pass.flip();
      break;
    case Kind::digits_any: add_union(pass, s.digit, t.mask & 0x3FFu); break;
    case Kind::pairs_none:
      add_union(pass, s.pair, t.wide);
      pass.flip();
      break;
    case Kind::pairs_any: add_union(pass, s.pair, t.wide); break;
    case Kind::any_pair_in: add_union(pass, s.any_pair[t.index], t.mask); break;
    case Kind::compound:
      // A box covers the numbers whose digits it holds all of: those with no
      // digit outside it (an empty box covers none).
      pass.set();
      for (std::uint16_t box : compound_sets_) {
        Numbers outside;
        add_union(outside, s.digit, ~box & 0x3FFu);
        pass &= outside;
      }
      return;
    case Kind::history: pass = history_pass_set(GroupId(t.index), t.wide, *facts_); return;
    case Kind::never: return;
  }
  // Numbers of the kinds the test does not apply to pass.
  if ((t.applies_to & 7u) != 7u) pass |= s.other_kinds[t.applies_to & 7u];
}

std::vector<std::bitset<1000>> RunPlan::group_pass_sets() const {
  std::vector<std::bitset<1000>> out;
  out.reserve(std::size_t(group_count_));
  for (int g = 0; g < group_count_; ++g)
    out.push_back(sets_[std::size_t(test_of_group_[panel::index_of(groups_[std::size_t(g)])])]);
  return out;
}

}  // namespace numsieve::engine
