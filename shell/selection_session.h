#pragma once
// What the toolbar and the 导入大底 button do with results: the selection
// run, the report in the result box (rebuilt when a classification radio is
// clicked), saving, keep-aside and importing a base set. Every computation is
// the core's; this class only fetches inputs from the windows and the dialogs
// and puts outputs back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panel/panel_model.h"
#include "results/time_text.h"

namespace numsieve::shell {

class Dialogs;
class ResultPages;

class SelectionSession {
 public:
  using Clock = std::function<results::LocalTime()>;

  SelectionSession(panel::PanelModel& model, panel::RandomSource& random, ResultPages& pages,
                   Dialogs& dialogs, Clock clock = results::local_now);

  // 选号结果: brings the result page to the front, shows the busy strips
  // while the core runs, keeps the survivors and shows the report.
  void run();
  // Rebuilds the report from the last run's list under the current panel.
  void show_report();
  // 保存: asks for a file and writes the result box text into it.
  void save();
  // 暂存结果: appends the numbers of the result box to the 大底 box.
  void keep_aside();
  // 导入大底: asks for a file and loads it into the 大底 box. A cancelled
  // dialog leaves the box as it is.
  void import_base_set();

  const std::vector<std::string>& result_list() const { return result_list_; }
  bool running() const { return running_; }

 private:
  panel::PanelModel& model_;
  panel::RandomSource& random_;
  ResultPages& pages_;
  Dialogs& dialogs_;
  Clock clock_;
  std::vector<std::string> result_list_;
  std::vector<std::uint64_t> failed_;  // with 容错: the groups each listed number failed
  int run_tolerance_ = 0;              // the 容错 of the run that made the list
  bool running_ = false;
};

}  // namespace numsieve::shell
