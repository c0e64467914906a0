// Report text for 1,000 survivors (000..999) under each classification, with
// a realistic spread of condition lines, the exclusion header and 金选 lines.
// Goal: under 100 microseconds per report.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/digit_properties.h"
#include "panel/panel_state.h"
#include "results/report.h"

namespace {

using namespace numsieve;

// The texts of 0 to 999 in ascending order, with the vector reserved once for all thousand.
std::vector<std::string> all_numbers() {
  std::vector<std::string> v;
  v.reserve(1000);
  for (int i = 0; i < 1000; ++i) v.push_back(engine::number_text(i));
  return v;
}

panel::PanelState busy_state(panel::Classification c) {
  panel::PanelState s;
  // The order of the tags is free, since each one only sets its own flag: 316 stands before 301
  // with the same result.
  for (int t : {1,   3,   5,   12,  14,  23,  33,  34,  45,  46,  60,  61,  62,  80,  100, 110,
                135, 142, 150, 158, 168, 178, 190, 200, 222, 229, 233, 237, 241, 251, 261, 271,
                316, 301, 320, 330, 340, 350, 360, 370, 380, 390, 400, 420, 440, 495, 505, 515})
    s.checked.set(static_cast<std::size_t>(t));
  s.gold = true;
  s.exclude = true;
  s.compound = {"1234", "5678", "", ""};
  s.single = "123 456 789";
  s.classification = c;
  return s;
}

// The list and the panel state are built once before the loop, so the timed part is show_report
// and the release of its string.
void BM_Report(benchmark::State& st) {
  const auto list = all_numbers();
  const auto state = busy_state(static_cast<panel::Classification>(st.range(0)));
  for (auto _ : st) {
    std::string r = results::show_report(state, list);
    benchmark::DoNotOptimize(r.data());
  }
  st.SetLabel(std::string(panel::plain_name(state.classification)));
}
// DenseRange(0, 5) includes both ends, giving six runs; each value is cast straight to a
// Classification.
BENCHMARK(BM_Report)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
