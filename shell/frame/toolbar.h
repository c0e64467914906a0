#pragma once
// The toolbar on the title strip: six picture buttons 选号结果, 保存,
// 暂存结果, 重置, 今日视频 and 退出1 with the caption strip under them. Each
// button triggers its action; the window connects the actions.

#include <QWidget>

class QAction;
class QLabel;
class QToolButton;

namespace numsieve::shell {

class Toolbar final : public QWidget {
  Q_OBJECT
 public:
  // Placed on `title_strip` where the buttons belong.
  explicit Toolbar(QWidget* title_strip);

  QAction* run_action() const { return run_; }
  QAction* save_action() const { return save_; }
  QAction* keep_aside_action() const { return keep_; }
  QAction* reset_action() const { return reset_; }
  QAction* tutorial_action() const { return tutorial_; }
  QAction* exit_action() const { return exit_; }
  QToolButton* button_for(QAction* action) const;
  QLabel* captions() const { return captions_; }

  static QString caption_text();

 private:
  QAction* run_;
  QAction* save_;
  QAction* keep_;
  QAction* reset_;
  QAction* tutorial_;
  QAction* exit_;
  QLabel* captions_;
};

}  // namespace numsieve::shell
