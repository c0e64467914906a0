/*
 * Turns a run's result count into one spoken sentence.
 */
#include "results/announcement.h"

#include "results/report.h"

namespace numsieve::results {

std::string run_announcement(const panel::PanelState& state, std::size_t result_count) {
  // Zero returns before state.type is read, so this sentence names no type.
  if (result_count == 0) return "选号完成：没有符合条件的号码";
  return "选号完成：符合条件的" + std::string(type_word(state.type)) + "号共有 " +
         std::to_string(result_count) + " 注";
}

}  // namespace numsieve::results
