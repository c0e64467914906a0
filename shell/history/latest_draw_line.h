#pragma once
// Keeps the main window's news line on the newest stored draw of the lottery
// the player chose last (on 历史回测 or 走势图): history::latest_draw_text,
// read again whenever the store's file changes (an import, draws the vendor
// published, numsieve-cli history import) or another lottery is chosen. A
// store that does not exist yet is not made: the line then says there are
// no draws.

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "history/draw.h"

class QFileSystemWatcher;

namespace numsieve::history {
class HistoryStore;
}

namespace numsieve::shell {

class LatestDrawLine final : public QObject {
  Q_OBJECT
 public:
  // `show` receives the line's text. `store_path` empty: the default store.
  LatestDrawLine(std::function<void(const QString&)> show, std::filesystem::path store_path,
                 QObject* parent);
  ~LatestDrawLine() override;

  void set_lottery(history::Lottery l);
  history::Lottery lottery() const { return lottery_; }
  // Reads the newest draw again and shows the line.
  void refresh();

 private:
  void watch();

  std::function<void(const QString&)> show_;
  std::filesystem::path path_;
  history::Lottery lottery_ = history::Lottery::fc3d;
  std::unique_ptr<history::HistoryStore> store_;
  QFileSystemWatcher* watcher_;
};

}  // namespace numsieve::shell
