#pragma once
// 冷热: how long a value has been missing against its 理论遗漏, the draws it
// is missing on average when every number 0..999 is as likely. A 遗漏 of at
// most the 理论遗漏 (taken as at least 1) is 热, at most twice it 温, at most
// three times 冷, more 极冷. The trend chart colours its cells by this rule
// and the history condition 热温冷比 reads the digits by it, so both say the
// same of the same draws.

namespace numsieve::engine {

enum class Heat { hot, warm, cool, cold };

inline Heat heat_of(int omission, double theoretical) {
  const double base = theoretical < 1.0 ? 1.0 : theoretical;
  if (omission <= base) return Heat::hot;
  if (omission <= 2 * base) return Heat::warm;
  if (omission <= 3 * base) return Heat::cool;
  return Heat::cold;
}

// The 理论遗漏 of one digit in one position: 100 of the 1,000 numbers show
// it, so (1000 - 100) / 100.
inline constexpr double kPositionDigitOdds = 9.0;

}  // namespace numsieve::engine
