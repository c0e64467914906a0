/*
 * Lets the user gather schemes and number files, then reports the numbers picked by a chosen range
 * of them. Each addition goes through one check that either appends to the source list or warns
 * and leaves it alone, and each change to that list redraws it and resets the range. A merge runs
 * the sources, combines them and keeps the report text, which saving then writes out. That text
 * outlives later changes to the list until another merge replaces it.
 */
#include "shell/schemes/merge_dialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "results/saved_file.h"
#include "results/time_text.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/own_title_row.h"
#include "shell/common/save_report.h"
#include "shell/common/text_bridge.h"
#include "shell/schemes/given_files.h"

namespace numsieve::shell {
namespace {

// Goes through UTF-16 so that Chinese file names do not depend on a narrow system encoding.
std::filesystem::path to_path(const QString& s) {
  return std::filesystem::path(s.toStdU16String());
}

}  // namespace

MergeDialog::MergeDialog(const panel::PanelModel& model, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), model_(model), dialogs_(dialogs) {
  setObjectName(QStringLiteral("多方案合并"));
  setWindowTitle(QStringLiteral("多方案合并"));

  list_ = new QListWidget(this);
  list_->setAccessibleName(QStringLiteral("参加合并的方案"));
  auto* add_scheme = new QPushButton(QStringLiteral("添加方案…"), this);
  auto* add_list = new QPushButton(QStringLiteral("添加号码文件…"), this);
  add_list->setToolTip(QStringLiteral("保存过的号码或结果报告（文本文件）"));
  auto* remove = new QPushButton(QStringLiteral("移除"), this);
  at_least_ = new QSpinBox(this);
  at_least_->setAccessibleName(QStringLiteral("至少几个方案选中"));
  at_most_ = new QSpinBox(this);
  at_most_->setAccessibleName(QStringLiteral("至多几个方案选中"));
  seed_ = new QSpinBox(this);
  seed_->setAccessibleName(QStringLiteral("随机种子"));
  seed_->setToolTip(QStringLiteral(
      "条件随机的方案都用这个种子，numsieve-cli merge --seed 用同一个数得到同样的结果"));
  seed_->setRange(0, 2147483647);
  // The clock gives a starting seed from 0 to 999999, inside the range set above; the user can
  // type another to repeat a merge.
  seed_->setValue(int(QDateTime::currentMSecsSinceEpoch() % 1000000));
  panel_base_ = new QCheckBox(QStringLiteral("大底方案用面板上的大底"), this);
  merge_button_ = new QPushButton(QStringLiteral("合并"), this);
  save_button_ = new QPushButton(QStringLiteral("保存报告…"), this);
  report_ = new QPlainTextEdit(this);
  report_->setReadOnly(true);
  report_->setAccessibleName(QStringLiteral("合并报告"));

  auto* files = new QHBoxLayout();
  files->addWidget(add_scheme);
  files->addWidget(add_list);
  files->addWidget(remove);
  files->addStretch(1);
  auto* agree = new QHBoxLayout();
  agree->addWidget(new QLabel(QStringLiteral("保留被"), this));
  agree->addWidget(at_least_);
  agree->addWidget(new QLabel(QStringLiteral("～"), this));
  agree->addWidget(at_most_);
  agree->addWidget(new QLabel(QStringLiteral("个方案选中的号码"), this));
  agree->addStretch(1);
  auto* run = new QHBoxLayout();
  run->addWidget(new QLabel(QStringLiteral("随机种子"), this));
  run->addWidget(seed_);
  run->addWidget(panel_base_);
  run->addStretch(1);
  run->addWidget(merge_button_);
  run->addWidget(save_button_);
  auto* all = new QVBoxLayout(this);
  add_own_title_row(*this);  // where no window manager draws a title bar
  all->addWidget(list_, 1);
  all->addLayout(files);
  all->addLayout(agree);
  all->addLayout(run);
  all->addWidget(report_, 2);
  resize(560, 520);

  connect(add_scheme, &QPushButton::clicked, this, [this] { add_scheme_with_dialog(); });
  connect(add_list, &QPushButton::clicked, this, [this] { add_list_with_dialog(); });
  connect(remove, &QPushButton::clicked, this, [this] { remove_chosen(); });
  connect(merge_button_, &QPushButton::clicked, this, [this] { merge(); });
  connect(save_button_, &QPushButton::clicked, this, [this] { save(); });
  // At most never below at least.
  connect(at_least_, &QSpinBox::valueChanged, this,
          [this](int v) { at_most_->setMinimum(std::max(1, v)); });
  // Needs the widgets above to exist. With no sources yet it leaves both spin boxes at 0 and the
  // merge and save buttons disabled.
  show_sources();
}

bool MergeDialog::add_file(const QString& path) {
  // Told by its content, as every file handed to the program.
  const std::filesystem::path file = to_path(path);
  scheme::GivenFile given = scheme::examine_given_file(file);
  // Taken before the next line moves from the examined file.
  const QString why = given_file_reason(given);
  auto source = scheme::merge_source(file, std::move(given));
  if (!source) {
    dialogs_.warn(QStringLiteral("多方案合并"),
                  QStringLiteral("无法加入“%1”，没有加入合并。\n%2").arg(path, why));
    return false;
  }
  // The candidate is checked against those already joined before it is appended, so a refusal
  // leaves the list and the range untouched.
  if (auto problem = scheme::joining_problem(sources_, *source)) {
    dialogs_.warn(QStringLiteral("多方案合并"),
                  QStringLiteral("无法加入“%1”：%2").arg(path, to_q(chinese(*problem))));
    return false;
  }
  sources_.push_back(std::move(source).value());
  show_sources();
  return true;
}

void MergeDialog::add_scheme_with_dialog() {
  // A cancelled dialog gives no path and adds nothing. The result of the add is ignored because a
  // refusal has already been shown.
  if (auto path = dialogs_.ask_path(FileKind::scheme_open)) add_file(*path);
}

void MergeDialog::add_list_with_dialog() {
  if (auto path = dialogs_.ask_path(FileKind::text_open)) add_file(*path);
}

void MergeDialog::remove_chosen() {
  const int row = list_->currentRow();
  // The row is -1 when nothing is chosen. Otherwise it indexes the sources directly, since the
  // list shows them one per row in the same order.
  if (row < 0 || std::size_t(row) >= sources_.size()) return;
  sources_.erase(sources_.begin() + row);
  show_sources();
}

void MergeDialog::show_sources() {
  list_->clear();
  for (const scheme::MergeSource& s : sources_)
    list_->addItem(to_q(s.name) + (s.kind == scheme::MergeSource::Kind::list
                                       ? QStringLiteral("（号码文件）")
                                       : QString()));
  const int n = int(sources_.size());
  // A source added or removed sets the range back to all of them, the
  // default of numsieve-cli merge.
  at_least_->setRange(n > 0 ? 1 : 0, n);
  at_least_->setValue(n);
  at_most_->setRange(n, n);
  at_most_->setMaximum(n);
  // For three sources both boxes start at 3, keeping just the numbers all three picked. Lowering
  // the first to 2 then opens the second to 2 to 3, while its value stays 3.
  at_most_->setMinimum(n > 0 ? at_least_->value() : 0);
  at_most_->setValue(n);
  merge_button_->setEnabled(n > 0);
  save_button_->setEnabled(!report_text_.empty());
}

void MergeDialog::merge() {
  if (sources_.empty()) {
    dialogs_.inform(QStringLiteral("多方案合并"), QStringLiteral("请先添加方案或号码文件。"));
    return;
  }
  std::optional<std::string> base;
  // Stays unset unless the box is ticked, so an empty panel text is still distinct from not using
  // the panel.
  if (panel_base_->isChecked()) base = model_.state().base;
  // Has to come before the combining below, which works on the same sources. The seed box admits
  // no negative value, so the cast keeps the number shown.
  scheme::run_sources(sources_, std::uint32_t(seed_->value()), base);
  const scheme::AgreeRange range{at_least_->value(), at_most_->value()};
  report_text_ = scheme::merge_report(sources_, scheme::merge_sources(sources_, range));
  report_->setPlainText(to_q(report_text_));
  // Set directly, because redrawing the sources would also reset the range the user chose.
  save_button_->setEnabled(true);
}

void MergeDialog::save() {
  if (report_text_.empty()) {
    dialogs_.inform(QStringLiteral("保存"),
                    QStringLiteral("还没有合并结果可以保存：请先按“合并”。"));
    return;
  }
  // The report as the core wrote it (CR LF), not as the box shows it.
  save_report_file(dialogs_, report_text_, results::local_now());
}

}  // namespace numsieve::shell
