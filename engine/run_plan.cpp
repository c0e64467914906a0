#include "engine/run_plan.h"

#include <string>

#include "engine/inputs.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::IncludeBox;
using panel::Method;
using panel::NumberType;
using panel::PanelState;

// A group whose checked captions are matched against one property.
struct CodedGroup {
  int first;
  int last;
  Prop prop;
};

// The ordinary groups of the main chain, in chain order.
constexpr CodedGroup kMainOrdinary[] = {
    {1, 10, Prop::hundreds},          {11, 20, Prop::tens},
    {21, 30, Prop::units},            {31, 40, Prop::sum_tail},
    {41, 50, Prop::span},             {51, 78, Prop::digit_sum},
    {79, 105, Prop::mod3_pattern},    {167, 176, Prop::mod3_ratio},
    {106, 132, Prop::size_pattern},   {157, 166, Prop::size_ratio},
    {133, 140, Prop::parity_pattern}, {141, 148, Prop::big_small_pattern},
    {149, 156, Prop::prime_pattern},  {228, 231, Prop::parity_ratio},
    {232, 235, Prop::big_small_ratio}, {236, 239, Prop::prime_ratio},
};
constexpr CodedGroup kDead{240, 249, Prop::hundreds};    // caption = one digit
constexpr CodedGroup kBanker{250, 259, Prop::hundreds};
constexpr CodedGroup kConsecutive{222, 224, Prop::consecutive_kind};
constexpr CodedGroup kTrioPair{260, 269, Prop::trio_pair};
constexpr CodedGroup kTrioSingle{270, 279, Prop::trio_single};
constexpr CodedGroup kTrioFeature{316, 317, Prop::trio_feature};
constexpr CodedGroup kRankSix{301, 306, Prop::rank_pattern};
constexpr CodedGroup kRankTrio{307, 312, Prop::rank_pattern};

// The ordinary groups of the 金选 chain, in chain order (after 高中低).
constexpr CodedGroup kGoldOrdinary[] = {
    {318, 320, Prop::consecutive_position}, {321, 322, Prop::consecutive_parity},
    {323, 324, Prop::consecutive_order},    {329, 338, Prop::spread},
    {339, 348, Prop::sum_tail_bs},          {349, 358, Prop::sum_tail_sg},
    {359, 368, Prop::sum_tail_bg},          {369, 378, Prop::diff_bs},
    {379, 388, Prop::diff_sg},              {389, 398, Prop::diff_bg},
    {399, 417, Prop::sum_bs},               {418, 436, Prop::sum_sg},
    {437, 455, Prop::sum_bg},
};
// 任意合, 任意差, 任意位和: captions read as values of one pair property.
constexpr CodedGroup kAnyPair[] = {
    {492, 501, Prop::sum_tail_bs}, {502, 511, Prop::diff_bs}, {512, 530, Prop::sum_bs}};

constexpr int kPairFirst = 177, kPairLast = 221;

// For every tag, the code of its group's property whose text equals the
// tag's caption (-1 when none does). Captions are catalogue data, so this
// is computed once.
const std::array<int, panel::kMaxTag + 1>& tag_codes() {
  static const std::array<int, panel::kMaxTag + 1> table = [] {
    std::array<int, panel::kMaxTag + 1> t;
    t.fill(-1);
    auto fill = [&](const CodedGroup& g) {
      for (int tag = g.first; tag <= g.last; ++tag) {
        const std::string_view cap = panel::caption_of_tag(tag);
        for (int c = 0; c < code_count(g.prop); ++c)
          if (!cap.empty() && code_text(g.prop, c) == cap) t[std::size_t(tag)] = c;
      }
    };
    for (const auto& g : kMainOrdinary) fill(g);
    for (const auto& g : {kDead, kBanker, kConsecutive, kTrioPair, kTrioSingle, kTrioFeature,
                          kRankSix, kRankTrio})
      fill(g);
    for (const auto& g : kGoldOrdinary) fill(g);
    for (const auto& g : kAnyPair) fill(g);
    // 二码: the pair of digits its caption names.
    for (int tag = kPairFirst; tag <= kPairLast; ++tag) {
      const std::string_view cap = panel::caption_of_tag(tag);
      if (cap.size() == 2 && cap[0] >= '0' && cap[0] <= '9' && cap[1] >= '0' && cap[1] <= '9')
        t[std::size_t(tag)] = pair_index(cap[0] - '0', cap[1] - '0');
    }
    return t;
  }();
  return table;
}

// Every tag asked here belongs to a catalogue group, so the bit alone is the
// button's state (PanelState::is_checked would look the group up each time).
bool checked(const PanelState& s, int tag) { return s.checked.test(std::size_t(tag)); }

// Whether any button of the group is checked, and the codes of the checked ones.
struct Checked {
  bool any = false;
  bool all = true;
  std::uint64_t codes = 0;
};
Checked checked_codes(const PanelState& s, int first, int last) {
  const auto& codes = tag_codes();
  Checked c;
  for (int tag = first; tag <= last; ++tag) {
    if (!checked(s, tag)) {
      c.all = false;
      continue;
    }
    c.any = true;
    const int code = codes[std::size_t(tag)];
    if (code >= 0) c.codes |= 1ull << code;
  }
  return c;
}

bool is_group_type(NumberType t) {
  return t == NumberType::group || t == NumberType::group6_group || t == NumberType::group3_group;
}

}  // namespace

void RunPlan::add(const Test& t) {
  if (count_ < kMaxTests) tests_[std::size_t(count_++)] = t;
}

RunPlan::RunPlan(const PanelState& s) {
  auto code_in = [](const CodedGroup& g, std::uint32_t mask, std::uint8_t applies_to = 7) {
    Test t;
    t.kind = Kind::code_in;
    t.index = static_cast<std::uint8_t>(g.prop);
    t.mask = mask;
    t.applies_to = applies_to;
    return t;
  };
  auto ordinary = [&](const CodedGroup& g) {
    const Checked c = checked_codes(s, g.first, g.last);
    if (c.any) add(code_in(g, std::uint32_t(c.codes)));
  };

  // 复式排除, over the boxes as the run writes them back.
  if (s.exclude) {
    bool long_box = character_count(s.single) > 3;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string box = normalise_digit_box(s.compound[i]);
      long_box = long_box || box.size() > 3;
      std::uint16_t set = 0;
      for (char ch : box) set = std::uint16_t(set | 1u << (ch - '0'));
      compound_sets_[i] = set;
    }
    if (long_box) add(Test{Kind::compound, 0, 7, 0, 0});
  }

  for (const auto& g : kMainOrdinary) ordinary(g);

  // 废码: fails on any checked digit.
  if (const Checked c = checked_codes(s, kDead.first, kDead.last); c.codes)
    add(Test{Kind::digits_none, 0, 7, std::uint32_t(c.codes), 0});
  // 胆码: ignored under 胆拖.
  if (s.method != Method::banker_drag) {
    const Checked c = checked_codes(s, kBanker.first, kBanker.last);
    if (c.any) add(Test{Kind::digits_any, 0, 7, std::uint32_t(c.codes), 0});
  }
  // 二码 under its include box; a checked select-all decides alone.
  {
    const bool inc = s.is_included(IncludeBox::pair);
    const Checked c = checked_codes(s, kPairFirst, kPairLast);
    if (s.is_select_all_checked(1017)) {
      if (!inc) add(Test{Kind::never, 0, 7, 0, 0});
    } else if (!inc) {
      if (c.codes) add(Test{Kind::pairs_none, 0, 7, 0, c.codes});
    } else if (!c.all) {
      add(Test{Kind::pairs_any, 0, 7, 0, c.codes});
    }
  }
  ordinary(kConsecutive);
  // 组三对码 / 组三单码: a 组六 passes; 组三 and 豹子 are tested.
  for (const auto& [g, box] : {std::pair{kTrioPair, IncludeBox::trio_pair},
                               std::pair{kTrioSingle, IncludeBox::trio_single}}) {
    const Checked c = checked_codes(s, g.first, g.last);
    if (s.is_included(box))
      add(code_in(g, std::uint32_t(c.codes), kLeopard | kTrio));
    else if (c.codes)
      add(code_in(g, ~std::uint32_t(c.codes), kLeopard | kTrio));
  }
  // 组三特征: only a 组三 is tested, and only while exactly one button is checked.
  if (checked(s, kTrioFeature.first) != checked(s, kTrioFeature.last))
    add(code_in(kTrioFeature, std::uint32_t(checked_codes(s, 316, 317).codes), kTrio));

  if (!s.gold) return;

  // 高中低: 组六 against 301..306, 组三 against 307..312; 豹子 passes; the 组选
  // types ignore both rows.
  if (!is_group_type(s.type)) {
    const Checked six = checked_codes(s, kRankSix.first, kRankSix.last);
    const Checked trio = checked_codes(s, kRankTrio.first, kRankTrio.last);
    if (six.any) add(code_in(kRankSix, std::uint32_t(six.codes), kSix));
    if (trio.any) add(code_in(kRankTrio, std::uint32_t(trio.codes), kTrio));
  }
  for (const auto& g : kGoldOrdinary) ordinary(g);
  for (std::uint8_t i = 0; i < 3; ++i) {
    const Checked c = checked_codes(s, kAnyPair[i].first, kAnyPair[i].last);
    if (c.any) add(Test{Kind::any_pair_in, i, 7, std::uint32_t(c.codes), 0});
  }
}

bool RunPlan::run_test(const Test& t, const NumberCodes& n) const {
  if (!(t.applies_to & n.kind)) return true;
  switch (t.kind) {
    case Kind::code_in: return (t.mask >> n.code[t.index]) & 1u;
    case Kind::digits_none: return (n.digit_mask & t.mask) == 0;
    case Kind::digits_any: return (n.digit_mask & t.mask) != 0;
    case Kind::pairs_none: return (n.pairs & t.wide) == 0;
    case Kind::pairs_any: return (n.pairs & t.wide) != 0;
    case Kind::any_pair_in: return (n.any_pair_values[t.index] & t.mask) != 0;
    case Kind::compound:
      for (std::uint16_t set : compound_sets_)
        if ((n.digit_mask & ~set & 0x3FFu) == 0) return false;
      return true;
    case Kind::never: return false;
  }
  return false;
}

bool RunPlan::passes(int value) const {
  if (value < 0 || value > 999) return false;
  const NumberCodes& n = number_codes()[std::size_t(value)];
  for (int i = 0; i < count_; ++i)
    if (!run_test(tests_[std::size_t(i)], n)) return false;
  return true;
}

}  // namespace numsieve::engine
