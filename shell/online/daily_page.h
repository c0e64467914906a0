#pragma once
// The page " 今日信息 ": the fixed notice 透明标签41 and the tab control
// 推荐选择夹 with one page per lottery, each holding its date label, its
// recommendation box and the announcement box beside "公  告". The texts
// come from today's information; the widgets only show them. A third page,
// 推荐命中, shows how the recommendations kept in the history store fared.

#include <QObject>
#include <array>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace numsieve::online {
struct DailyTexts;
}

namespace numsieve::shell {

struct FrameControls;

class DailyPage final : public QObject {
  Q_OBJECT
 public:
  // Builds the controls inside `page` (the second page of 选择夹1).
  explicit DailyPage(QWidget* page);

  // Enters the controls that layout_main_window places.
  void enter_controls(FrameControls& controls) const;

  // Fills 公告框, 福彩日期, 福彩推荐框, 公告框1, 体彩日期 and 体彩推荐框.
  void show_texts(const online::DailyTexts& texts);
  // The page 推荐命中: how the recommendations kept fared against the draws
  // (one paragraph per lottery, history::recommendations_line).
  void show_scores(const QString& text);
  QPlainTextEdit* scores_box() const { return scores_; }

  static QString notice_text();

  // Says on the page, without a box, that today's information has just been
  // updated (`line`, with the time it arrived); "" hides the line.
  void show_update_line(const QString& line);
  QLabel* update_line() const { return update_line_; }

  QLabel* notice() const { return notice_; }
  QTabWidget* recommendation_tab() const { return tab_; }
  // Index 0: 福彩3D, 1: 排列3.
  QLabel* date_label(int i) const { return dates_[i]; }
  QPlainTextEdit* recommendation_box(int i) const { return boxes_[i]; }
  QPlainTextEdit* announcement_box(int i) const { return notices_[i]; }

 private:
  QLabel* notice_;
  QLabel* update_line_;
  QTabWidget* tab_;
  std::array<QLabel*, 2> dates_{};
  std::array<QPlainTextEdit*, 2> boxes_{};
  std::array<QPlainTextEdit*, 2> notices_{};
  QPlainTextEdit* scores_ = nullptr;
};

}  // namespace numsieve::shell
