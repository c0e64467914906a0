/*
 * Maps each condition group and panel switch to fixed Chinese text. The three functions are
 * independent lookups with no shared state: group_explanation serves the rows, while
 * switch_caption and switch_explanation take the same PanelSwitch and must cover the same values.
 * The worked examples reuse a few numbers such as 158, 159 and 589, so a changed rule usually
 * touches several texts.
 */
#include "panel/explanations.h"

namespace numsieve::panel {

// The views point at string literals and stay valid for the whole run. There is no default label,
// so a compiler that warns about unhandled enumerators can point out a new GroupId; without its
// own case it would fall through to the empty view at the end.
std::string_view group_explanation(GroupId group) {
  switch (group) {
    case GroupId::hundreds: return "号码第一位（百位）上的数字：选中的就是百位可以出现的数字。";
    case GroupId::tens: return "号码第二位（十位）上的数字：选中的就是十位可以出现的数字。";
    case GroupId::units: return "号码第三位（个位）上的数字：选中的就是个位可以出现的数字。";
    case GroupId::sum_tail: return "三个数字之和的个位数（0～9），如 589 的和是 22，和尾 2。";
    case GroupId::span: return "三个数字里最大的减最小的（0～9），如 159 的跨度是 8。";
    case GroupId::digit_sum: return "三个数字之和（0～27），如 159 的和值是 15。";
    // 1, 5 and 8 leave the remainders 1, 2 and 2, hence 122; mod3_ratio counts the same remainders
    // as 0:1:2.
    case GroupId::mod3_pattern:
      return "每一位除以 3 的余数，按百、十、个位排成三位，如 158 是 122。";
    case GroupId::size_pattern:
      return "每一位是小（0～2）、中（3～6）还是大（7～9），如 158 是小中大。";
    case GroupId::parity_pattern: return "每一位是奇数还是偶数，如 158 是奇奇偶。";
    // Splits the digits in two at 5, unlike the three-way size_pattern: 5 is middle there but big
    // here, so 158 reads 小中大 in one and 小大大 in the other.
    case GroupId::big_small_pattern: return "每一位是小（0～4）还是大（5～9），如 158 是小大大。";
    // 1 is counted as prime here, against the usual definition. The 2:1 given for 158 under
    // prime_ratio depends on it.
    case GroupId::prime_pattern:
      return "每一位是质数（1、2、3、5、7，1 也算）还是合数（0、4、6、8、9），如 158 是质质合。";
    case GroupId::size_ratio:
      return "大（7～9）、中（3～6）、小（0～2）的数字各有几个，按 大:中:小，如 158 是 1:1:1。";
    case GroupId::mod3_ratio:
      return "除以 3 余 0、余 1、余 2 的数字各有几个，按 余0:余1:余2，如 158 是 0:1:2。";
    // The text has to explain both readings, since the 包含 box turns the row from removing numbers
    // into requiring a pair. trio_pair and trio_single do the same.
    case GroupId::pair:
      return "号码里同时含有的两个数字（位置不限）。不勾“包含”时（红色）去掉含有选中这对数字的号码"
             "；"
             "勾上“包含”（绿色）号码必须含有至少一对选中的数字。";
    // Adjacency wraps around: in 089, 8 touches 9 and 9 touches 0, which makes three in a row.
    case GroupId::consecutive:
      return "无连：没有相邻的数字；连号：有两个数字相邻（差 1），如 125；三连：三个数字相邻，如 "
             "123。0 和 9 也算相邻，如 089 是三连。";
    case GroupId::parity_ratio: return "奇数和偶数各有几个，按 奇:偶，如 158 是 2:1。";
    case GroupId::big_small_ratio:
      return "大（5～9）和小（0～4）的数字各有几个，按 大:小，如 158 是 2:1。";
    case GroupId::prime_ratio: return "质数和合数各有几个，按 质:合，如 158 是 2:1。";
    case GroupId::dead: return "号码不能含有选中的任何一个数字：选中的是要去掉的数字。";
    case GroupId::banker:
      return "号码至少含有一个选中的数字（在哪一位都行）。选号方式为胆拖时不用这一行，胆码填在胆码"
             "框里。";
    case GroupId::trio_pair:
      return "只看组三（有两个数字相同）：成对的数字，如 112 的对码是 11；豹子算作 "
             "00，组六不受影响。"
             "不勾“包含”时去掉选中的，勾上时只留下选中的。";
    case GroupId::trio_single:
      return "只看组三：单个的数字，如 112 的单码是 2；豹子算作 "
             "0，组六不受影响。不勾“包含”时去掉选中的，"
             "勾上时只留下选中的。";
    // In 315 the 3 is the middle digit, 1 the lowest and 5 the highest, read by position and not
    // by size.
    case GroupId::rank_six:
      return "金选指标。组六号码各位的高中低：最大的是高，最小的是低，中间的是中，如 315 "
             "是中低高。组选类型下不用。";
    case GroupId::rank_trio:
      return "金选指标。组三号码各位的高低，相同的数字同一个记号，如 112 "
             "是低低高。组选类型下不用。";
    case GroupId::trio_feature:
      return "只看组三：单号大是单个的数字比成对的大（如 112），复号大是成对的大（如 "
             "122）。两个都选或"
             "都不选时不限制。";
    // For 145 the adjacent digits are 4 and 5, in the tens and units places, hence 十个.
    case GroupId::consecutive_position:
      return "金选指标。只看连号（不是三连）：相邻的两个数字在哪两位，依次看百十、百个、十个，如 "
             "145 "
             "是十个。";
    case GroupId::consecutive_parity:
      return "金选指标。只看连号：那两个相邻数字各是奇还是偶，前一位在前，如 125 是奇偶。";
    case GroupId::consecutive_order:
      return "金选指标。只看连号：那两个相邻数字里后一位比前一位小是高低，否则是低高，如 125 "
             "是低高。";
    // Differs from span, which takes the largest minus the smallest: 159 has a spread of 5 - 1 = 4
    // but a span of 9 - 1 = 8.
    case GroupId::spread:
      return "金选指标。三个数字从小到大排好后，中间的减最小的，如 159 的散度是 4。";
    // 5 + 8 = 13 keeps only the 3 here, while sum_bs states the whole 13 for the same pair.
    case GroupId::sum_tail_bs: return "金选指标。百位与十位之和的个位数，如 589 是 3。";
    case GroupId::sum_tail_sg: return "金选指标。十位与个位之和的个位数，如 589 是 7。";
    case GroupId::sum_tail_bg: return "金选指标。百位与个位之和的个位数，如 589 是 4。";
    case GroupId::diff_bs: return "金选指标。百位与十位之差（大减小），如 589 是 3。";
    case GroupId::diff_sg: return "金选指标。十位与个位之差（大减小），如 589 是 1。";
    case GroupId::diff_bg: return "金选指标。百位与个位之差（大减小），如 589 是 4。";
    case GroupId::sum_bs: return "金选指标。百位与十位之和（0～18），如 589 是 13。";
    case GroupId::sum_sg: return "金选指标。十位与个位之和（0～18），如 589 是 17。";
    case GroupId::sum_bg: return "金选指标。百位与个位之和（0～18），如 589 是 14。";
    // One matching pair is enough: the pairs of 589 add up to 13, 17 and 14, so a checked 3, 7 or
    // 4 would each match.
    case GroupId::any_sum_tail:
      return "金选指标。百十、十个、百个三对里，任意一对之和的个位数是选中的值之一。";
    case GroupId::any_diff: return "金选指标。百十、十个、百个三对里，任意一对之差是选中的值之一。";
    case GroupId::any_sum:
      return "金选指标。百十、十个、百个三对里，任意一对之和（0～18）是选中的值之一。";
    // The history conditions: each read against the draw (or draws) before
    // the issue a selection is for.
    case GroupId::repeat:
      return "历史条件。号码里有几个数字是上期开过的（上期每个数字只算一次），如上期 123 时 321 "
             "是 3 个。";
    case GroupId::repeat_position:
      return "历史条件。有几个位置的数字和上期同一位置相同，如上期 123 时 193 是 2 个。";
    // Positions are counted, not distinct digits: against 123, both 4s are 3 + 1 and the 0 is 1 -
    // 1, so 404 gives 3.
    case GroupId::neighbour:
      return "历史条件。有几个位置的数字比上期的某个数字大 1 或小 1（9 和 0 相邻），如上期 123 "
             "时 404 是 3 个。";
    case GroupId::diagonal:
      return "历史条件。某位比上期同一位置小 1 是左斜，大 1 是右斜，都没有是无斜连，如上期 357 "
             "时 246 左斜。";
    // 123 adds up to 6 and 007 to 7, hence a rise.
    case GroupId::sum_trend:
      return "历史条件。号码的和值比上期大（升）、相等（平）还是小（降），如上期 123 时 007 升。";
    case GroupId::span_trend:
      return "历史条件。号码的跨度比上期大（升）、相等（平）还是小（降），如上期 190 时 123 降。";
    case GroupId::sum_omission:
      return "历史条件。号码的和值现在已经几期没开了（走势图上的当前遗漏），0 是上期刚开过。";
    case GroupId::sum_tail_omission:
      return "历史条件。号码的和尾现在已经几期没开了（走势图上的当前遗漏），0 是上期刚开过。";
    case GroupId::span_omission:
      return "历史条件。号码的跨度现在已经几期没开了（走势图上的当前遗漏），0 是上期刚开过。";
    // Both limits are inclusive: 9 is still hot, 10 to 18 is warm and 19 or more is cold.
    case GroupId::heat_ratio:
      return "历史条件。三个位置的数字按当前遗漏分热（≤9 期）、温（≤18 期）、冷，各有几个，按 "
             "热:温:冷。";
    case GroupId::recent_direct:
      return "历史条件。去掉最近 N "
             "期开过的号码，数字和顺序都一样才去掉（按钮是红色，和废码一样）。";
    // Wider than recent_direct: after a draw of 123, that one removes just 123, this one 321 and
    // the other orders too.
    case GroupId::recent_group:
      return "历史条件。去掉最近 N 期开过的号码的所有排列：三个数字一样就去掉，如开过 123 也去掉 "
             "321。";
  }
  return {};
}

// The spaces inside some captions are part of the text shown, so comparisons must include them.
std::string_view switch_caption(PanelSwitch s) {
  switch (s) {
    case PanelSwitch::exclude: return "排 除";
    case PanelSwitch::random_pick: return "条件随机";
    case PanelSwitch::gold: return "启用金选";
    case PanelSwitch::include: return "包含";
    case PanelSwitch::intersect: return "取 交 集";
    case PanelSwitch::to_straight: return "组选转直";
    case PanelSwitch::tolerance: return "容错";
  }
  return {};
}

std::string_view switch_explanation(PanelSwitch s) {
  switch (s) {
    case PanelSwitch::exclude:
      return "打开排除页：复式排除框里的每个复式（4～7 "
             "个数字）组成的号码都去掉，单式排除框里列出的号码也去掉。";
    case PanelSwitch::random_pick:
      return "按其他条件选完后，再从结果里随机留下“选择注数”那么多注。";
    case PanelSwitch::gold:
      return "勾上后面板下面的金选指标才能点，并且参加选号；不勾时金选指标即使选中也不起作用。";
    case PanelSwitch::include:
      return "这一行选中的值从“排除”改为“包含”：不勾时去掉含有选中值的号码，勾上后号码必须含有选中"
             "的值。";
    case PanelSwitch::intersect:
      // The overlap is found by counting repeats, which is why the kept results have to be put
      // into the base box together first.
      return "大底里只留下出现两次以上的号码：把几次暂存的结果放进大底后勾上它，留下的就是这几次结"
             "果共有的号码。";
    case PanelSwitch::to_straight:
      return "大底里的每个号码换成它的全部直选排列，如 123 换成 123 132 213 231 312 321。";
    case PanelSwitch::tolerance:
      return "号码最多可以不符合几个选中的条件行：0 表示每一行都要符合。";
  }
  return {};
}

}  // namespace numsieve::panel
