#pragma once
// What the toolbar and the 导入大底 button do with results: the selection
// run, the report in the result box (rebuilt when a classification radio is
// clicked), saving, keep-aside and importing a base set. Every computation is
// the core's; this class only fetches inputs from the windows and the dialogs
// and puts outputs back.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"
#include "engine/run.h"
#include "panel_model/panel_model.h"
#include "results/run_report.h"
#include "results/time_text.h"

namespace numsieve::shell {

class Dialogs;
class ResultPages;

class SelectionSession {
 public:
  using Clock = std::function<results::LocalTime()>;

  SelectionSession(panel::PanelModel& model, panel::RandomSource& random, ResultPages& pages,
                   Dialogs& dialogs, Clock clock = results::local_now);
  // Waits for work still running on its own thread; its result is dropped.
  ~SelectionSession();
  SelectionSession(const SelectionSession&) = delete;
  SelectionSession& operator=(const SelectionSession&) = delete;

  // A run over a 大底 text, or an import of a file, larger than this works on
  // a thread of its own while the window keeps answering; smaller ones are
  // done before the call returns.
  static constexpr std::size_t kInlineBytes = 256 * 1024;

  // Called with true when work starts (the window then drops input to the
  // panel) and with false when its result is in.
  void set_busy_listener(std::function<void(bool)> listener);
  // Called when a run's report is in the result box.
  void set_report_listener(std::function<void()> listener) {
    report_listener_ = std::move(listener);
  }

  // 选号结果: brings the result page to the front, shows the busy strips
  // while the core runs, keeps the survivors and shows the report. The run
  // reads the panel as it was at the press.
  void run();
  // Rebuilds the report from the last run's list under the current panel.
  void show_report();
  // 保存: asks for a file and writes the result box text into it.
  void save();
  // 暂存结果: appends the numbers of the result box to the 大底 box.
  void keep_aside();
  // 导入大底: asks for a file and loads it into the 大底 box (full-width
  // digits and separators as their ASCII forms). A cancelled dialog, or a
  // file refused, leaves the box as it is.
  void import_base_set();
  // The same import of a given file, without the dialog; `then` runs after
  // the box has taken the text (not when the file is refused).
  void import_base_set_file(const QString& path, std::function<void()> then = {});

  const std::vector<std::string>& result_list() const { return result_list_; }
  // True from the start of a run or import until its result is in.
  bool running() const { return running_; }

 private:
  void set_busy(bool on);
  // Runs `work` on a thread of its own, then `done` on the window's thread.
  void start_work(std::function<void()> work, std::function<void()> done);
  void finish_run(results::RunReport run);
  void finish_import(Result<std::string> text, const std::function<void()>& then);

  panel::PanelModel& model_;
  panel::RandomSource& random_;
  ResultPages& pages_;
  Dialogs& dialogs_;
  Clock clock_;
  std::vector<std::string> result_list_;
  std::vector<std::uint64_t> failed_;  // with 容错: the groups each listed number failed
  int run_tolerance_ = 0;              // the 容错 of the run that made the list
  panel::ToleranceSets run_sets_;      // and its 容错组
  bool running_ = false;
  std::function<void(bool)> busy_listener_;
  std::function<void()> report_listener_;
  std::thread worker_;
  QObject context_;  // delivers a worker's result to the window's thread
};

}  // namespace numsieve::shell
