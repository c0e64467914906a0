#pragma once
// " 走势图 ": the trend chart of the last stored draws, the digit chart or
// that of any condition group, with the 冷热 colours and their legend. A
// click on a value's caption or summary cell presses that condition's button
// in the panel (PanelModel::press_condition, exactly as the button does), so
// the live count and the panel follow. The chart's table is saved as a GBK
// text file (the same text numsieve-cli trend prints), the picture exported
// as PNG or printed, of the visible rows or of all of them. The chart, its
// figures and its text live in history/; the page forwards.

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "history/draw.h"
#include "history/trend.h"
#include "panel_model/panel_model.h"

class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace numsieve::history {
class HistoryStore;
}

namespace numsieve::shell {

class Dialogs;
class FlowLayout;
class TrendView;

class TrendPage final : public QWidget {
  Q_OBJECT
 public:
  // `store_path` empty: history::default_store_path(). The store is opened
  // when the chart is first drawn.
  TrendPage(panel::PanelModel& model, Dialogs& dialogs, std::filesystem::path store_path = {},
            QWidget* parent = nullptr);
  ~TrendPage() override;

  void set_lottery(history::Lottery l);
  void set_last(int n);
  void choose(const history::TrendChoice& choice);
  void set_heat(bool on);
  // Which rows the PNG and the printout take: false the rows in sight, true all.
  void set_export_all(bool all);

  // Reads the draws from the store and draws the chart anew.
  void refresh_chart();
  // What a click on a value's caption or summary cell does: the condition
  // button's press in the panel, or a line saying why it cannot be pressed.
  void click_value(int tag);
  // The model's changes the page shows (the captions of checked values).
  void refresh(std::uint32_t changes);

  // Asks for a path and writes the table (GBK, CR LF).
  void save_table();
  // Asks for a path and writes the picture as PNG.
  void export_image();
  // The platform's print dialog, then the chart on as many pages as it takes.
  void print_chart();

  // The picture the export writes (the rows in sight or all, as chosen),
  // with its title and the summary of those rows; a null image when there
  // is no chart or it is too large.
  QImage chart_image() const;
  // The title the picture and the printout carry (history::trend_title).
  QString export_title() const;
  // Prints the chosen rows on `printer`; false (with the reason in `why`)
  // when the printer cannot start.
  bool print_to(QPrinter& printer, QString& why) const;

  // The text the page saves, UTF-8 with LF: the same as numsieve-cli trend prints.
  std::string table_text() const;
  TrendView* view() const { return view_; }
  QLabel* status() const { return status_; }

  history::Lottery chosen_lottery() const { return lottery(); }

  // The tallest picture the export makes (pixels); more rows are refused
  // with a reason.
  static constexpr int kMaxImageHeight = 30000;

 signals:
  // The player chose another lottery in the page's 彩种 box.
  void lottery_chosen(history::Lottery lottery);

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  history::Lottery lottery() const;
  history::HistoryStore* store();
  // [first, end) of the rows the export and the printout take.
  std::pair<int, int> export_rows() const;
  void update_marks();

  panel::PanelModel& model_;
  Dialogs& dialogs_;
  std::filesystem::path store_path_;
  std::unique_ptr<history::HistoryStore> store_;

  QComboBox* lottery_box_;
  QSpinBox* last_box_;
  QComboBox* chart_box_;
  QCheckBox* heat_box_;
  QComboBox* range_box_;
  QPushButton* refresh_button_;
  QPushButton* save_button_;
  QPushButton* image_button_;
  QPushButton* print_button_;
  QLabel* status_;
  TrendView* view_;
  // The controls' flow; narrower than kCompactWidth, the file commands
  // gather in one menu 导出 and the chart's chooser comes last.
  static constexpr int kCompactWidth = 480;
  void fill_bar();
  void show_status();
  FlowLayout* bar_ = nullptr;
  QLabel* lottery_label_ = nullptr;
  QLabel* last_label_ = nullptr;
  QLabel* issues_label_ = nullptr;
  QLabel* chart_label_ = nullptr;
  QLabel* range_label_ = nullptr;
  QToolButton* export_button_ = nullptr;
  bool compact_ = false;
  bool status_error_ = false;
};

}  // namespace numsieve::shell
