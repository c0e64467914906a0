// The list a 对奖 reads: the bytes of a file (a saved report or any text of
// numbers) as the import takes them, the numbers read from the text, and the
// check of those numbers against a few draws.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inputs.h"
#include "fuzz/fuzz_check.h"
#include "history/backtest.h"
#include "history/prize_check.h"
#include "history/prize_check_text.h"
#include "results/import.h"

namespace {

void check_list(std::string_view text) {
  using namespace numsieve::history;
  const CheckList list = read_check_list(text);
  FUZZ_CHECK(list.numbers.size() <= 1000);
  std::vector<int> sorted = list.numbers;
  std::sort(sorted.begin(), sorted.end());
  FUZZ_CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
  for (int n : list.numbers) FUZZ_CHECK(n >= 0 && n <= 999);
  // A plain text without full-width digits reads as the 大底 box reads it.
  if (!list.from_report && text.find('\xEF') == std::string_view::npos)
    FUZZ_CHECK(list.numbers == numsieve::engine::base_set_values(text, false, false));

  const std::vector<Draw> draws = {{1, "", 123}, {2, "", 112}, {3, "", 777}, {4, "", 0}};
  const PrizeCheck c = check_numbers(list, draws);
  FUZZ_CHECK(c.totals.draws == 4);
  FUZZ_CHECK(c.totals.direct_hits <= 4);
  FUZZ_CHECK(c.totals.direct_prize == c.totals.direct_hits * kPrizeDirect);
  FUZZ_CHECK(c.totals.group_prize == c.totals.group_three_hits * kPrizeGroupThree +
                                         c.totals.group_six_hits * kPrizeGroupSix);
  FUZZ_CHECK(c.totals.group_bets <= c.totals.numbers);
  FUZZ_CHECK(!prize_check_text(c, Lottery::fc3d, DrawChoice{0, 4}).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto text = results::import_text_from_bytes(bytes)) check_list(*text);
  check_list(bytes);  // the 大底 box may hold anything typed
  return 0;
}
