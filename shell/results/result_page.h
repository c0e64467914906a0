#pragma once
// 选择夹1: the right-hand pages. " 选号结果 " holds the result box 编辑框1
// (a notice before the first run) and the two busy strips shown during a
// run; " 今日信息 " and " 产品展区 " are pages whose content belongs to the
// online part of the program. The "结果分类：" radios sit in the result
// header, a strip of the window above the pages that these pages create.

#include <QTabWidget>
#include <array>
#include <string>

#include "panel_model/panel_model.h"

class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace numsieve::shell {

class BusyStrip;
class ResultHeader;

class ResultPages final : public QTabWidget {
  Q_OBJECT
 public:
  ResultPages(panel::PanelModel& model, QWidget* parent);

  // The result box text with CR LF line breaks, as the report wrote it.
  std::string report_text() const;
  void set_report_text(const std::string& crlf_text);
  void show_busy(bool on);
  // A line above the report that says why it is empty when the report's
  // own words do not (results/empty_cause.h); empty hides it. The window
  // lays the box out again below it.
  void show_note(const QString& line);
  QLabel* note() const { return note_; }
  // Takes the note to the box's width (after a layout); true when the box
  // had to move, so the layout must run once more.
  bool fit_note();
  void show_result_page();  // brings " 选号结果 " to the front

  QPlainTextEdit* result_box() const { return box_; }
  QRadioButton* classification_radio(panel::Classification c) const;
  QWidget* busy_strip() const;
  ResultHeader* header() const { return header_; }
  QWidget* info_page() const { return info_; }
  QWidget* showcase_page() const { return showcase_; }
  bool busy_shown() const;

  void refresh(const panel::PanelModel& model, std::uint32_t changes);

  static QString first_notice();

 signals:
  // The note came or went: the box's place changed.
  void note_changed();
  // A classification radio was clicked (the model already holds the choice).
  void classification_chosen();

 private:
  ResultHeader* header_;
  QPlainTextEdit* box_;
  QLabel* note_;
  std::array<QRadioButton*, 6> radios_{};
  BusyStrip* busy_top_;
  BusyStrip* busy_bottom_;
  QWidget* info_;
  QWidget* showcase_;
};

}  // namespace numsieve::shell
