#pragma once
// What the player asks to record in the 投注记录: where the numbers come
// from, the issue, the play and the 倍数 (the dialog 记一笔 fills it, the
// page records it).

#include <QString>

#include "history/bought.h"
#include "history/draw.h"

namespace numsieve::shell {

struct BetRequest {
  enum class Source {
    report,    // the result box's report: its listing
    base_box,  // the 大底 box
    file,      // a saved report, a saved merge, a scheme (run now) or a text of numbers
  };
  Source source = Source::report;
  QString file;  // for Source::file
  history::Lottery lottery = history::Lottery::fc3d;
  long long issue = 0;
  history::Play play = history::Play::direct;
  int multiple = 1;
};

}  // namespace numsieve::shell
