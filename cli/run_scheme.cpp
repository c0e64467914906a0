#include "cli/run_scheme.h"

#include "engine/run.h"
#include "results/report.h"

namespace numsieve::cli {

std::string run_scheme(const panel::PanelState& state, panel::RandomSource& random) {
  panel::PanelModel model(random, state);
  const std::vector<std::string> result_list = engine::run_selection(model, random);
  return results::show_report(model.snapshot(), result_list);
}

}  // namespace numsieve::cli
