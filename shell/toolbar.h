#pragma once
// The toolbar of the main window: 选号结果, 保存, 暂存结果, 重置 and 退出1,
// each with the caption of the strip below the picture buttons. The picture
// strip of the frame replaces this plain bar later; the object names stay.

#include <QToolBar>

namespace numsieve::shell {

class Toolbar final : public QToolBar {
  Q_OBJECT
 public:
  explicit Toolbar(QWidget* parent);

  QAction* run_action() const { return run_; }
  QAction* save_action() const { return save_; }
  QAction* keep_aside_action() const { return keep_; }
  QAction* reset_action() const { return reset_; }
  QAction* exit_action() const { return exit_; }

 private:
  QAction* run_;
  QAction* save_;
  QAction* keep_;
  QAction* reset_;
  QAction* exit_;
};

}  // namespace numsieve::shell
