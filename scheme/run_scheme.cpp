/*
 * Performs one selection run on the panel and returns just its report text.
 */
#include "scheme/run_scheme.h"

#include "results/run_report.h"

namespace numsieve::scheme {

std::string run_scheme(const panel::PanelState& state, panel::RandomSource& random) {
  return results::run_and_report(state, random).report;
}

}  // namespace numsieve::scheme
