#pragma once
// 多方案合并 in the window: the player adds scheme files and saved lists of
// numbers, chooses how many of them must agree (at least / at most), and
// 合并 runs every scheme with one seed (the 大底 schemes on the panel's 大底
// when asked) and shows the report numsieve-cli merge prints for the same
// files, which 保存 writes like any result report. The rules and the text
// are the core's (scheme/merge.h); the dialog keeps the sources and forwards.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "panel_model/panel_model.h"
#include "scheme/merge.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace numsieve::shell {

class Dialogs;

class MergeDialog final : public QDialog {
  Q_OBJECT
 public:
  MergeDialog(const panel::PanelModel& model, Dialogs& dialogs, QWidget* parent);

  // Reads a file into the list (a .json file as a scheme, anything else as a
  // list of numbers); a file that cannot be read or cannot join says why and
  // is left out (false).
  bool add_file(const QString& path);
  void add_scheme_with_dialog();
  void add_list_with_dialog();
  void remove_chosen();
  // Runs the merge and shows its report.
  void merge();
  // Writes the report shown into a file the player chooses (GBK, CR LF).
  void save();

  const std::vector<scheme::MergeSource>& sources() const { return sources_; }
  // The report of the last merge (UTF-8, CR LF), "" before the first.
  const std::string& report() const { return report_text_; }
  QSpinBox* at_least_box() const { return at_least_; }
  QSpinBox* at_most_box() const { return at_most_; }
  QSpinBox* seed_box() const { return seed_; }
  QCheckBox* panel_base_box() const { return panel_base_; }
  QPushButton* merge_button() const { return merge_button_; }
  QPushButton* save_button() const { return save_button_; }

 private:
  void show_sources();

  const panel::PanelModel& model_;
  Dialogs& dialogs_;
  std::vector<scheme::MergeSource> sources_;
  QListWidget* list_;
  QSpinBox* at_least_;
  QSpinBox* at_most_;
  QSpinBox* seed_;
  QCheckBox* panel_base_;
  QPushButton* merge_button_;
  QPushButton* save_button_;
  QPlainTextEdit* report_;
  std::string report_text_;
};

}  // namespace numsieve::shell
