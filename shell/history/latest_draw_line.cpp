#include "shell/history/latest_draw_line.h"

#include <QFileSystemWatcher>
#include <QTimer>
#include <system_error>

#include "history/history_store.h"
#include "history/latest_draw.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

LatestDrawLine::LatestDrawLine(std::function<void(const QString&)> show,
                               std::filesystem::path store_path, QObject* parent)
    : QObject(parent), show_(std::move(show)), path_(std::move(store_path)) {
  if (path_.empty()) path_ = history::default_store_path();
  watcher_ = new QFileSystemWatcher(this);
  // A write comes as several changes: read once they have settled.
  auto* settle = new QTimer(this);
  settle->setSingleShot(true);
  settle->setInterval(200);
  connect(settle, &QTimer::timeout, this, &LatestDrawLine::refresh);
  connect(watcher_, &QFileSystemWatcher::fileChanged, settle, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
  refresh();
}

LatestDrawLine::~LatestDrawLine() = default;

void LatestDrawLine::set_lottery(history::Lottery l) {
  if (l == lottery_) return;
  lottery_ = l;
  refresh();
}

void LatestDrawLine::watch() {
  // The file once it exists (SQLite replaces nothing, it writes in place),
  // and its folder, where it appears.
  const QString file = to_q(path_.string());
  const QString folder = to_q(path_.parent_path().string());
  if (!folder.isEmpty() && !watcher_->directories().contains(folder)) watcher_->addPath(folder);
  std::error_code ec;
  if (std::filesystem::exists(path_, ec) && !watcher_->files().contains(file))
    watcher_->addPath(file);
}

void LatestDrawLine::refresh() {
  watch();
  std::error_code ec;
  if (path_.empty() || !std::filesystem::exists(path_, ec)) {
    store_.reset();
    show_(to_q(history::latest_draw_text(lottery_, std::nullopt)));
    return;
  }
  if (!store_) {
    auto s = history::HistoryStore::open(path_);
    if (!s) {  // the pages say why; the line only has no draw to show
      show_(QString());
      return;
    }
    store_ = std::move(s).value();
  }
  auto last = store_->last(lottery_, 1);
  std::optional<history::Draw> newest;
  if (last && !last->empty()) newest = last->back();
  show_(to_q(history::latest_draw_text(lottery_, newest)));
}

}  // namespace numsieve::shell
