#include "shell/results/result_page.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "shell/common/text_bridge.h"
#include "shell/results/busy_strip.h"
#include "shell/results/result_header.h"

namespace numsieve::shell {

QString ResultPages::first_notice() {
  return QStringLiteral(
      "欢迎使用！\n\n"
      "1. 在左边选择号码类型、选号方式，点选需要的条件；\n"
      "2. 点击上方的“选号”按钮，选号结果显示在这里；\n"
      "3. 可以“保存”结果，或“暂存”结果后用大底“取 交 集”。");
}

ResultPages::ResultPages(panel::PanelModel& model, QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("选择夹1"));
  setAccessibleName(QStringLiteral("结果页面"));

  // The radios live in the header strip above the pages, which belongs to
  // the window (the parent) rather than to a page.
  header_ = new ResultHeader(parent ? parent : this);
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("page_选号结果"));
  auto* group = new QButtonGroup(this);
  for (const panel::Classification c : panel::kClassifications) {
    const int i = static_cast<int>(panel::index_of(c));
    auto* r = new QRadioButton(to_q(panel::caption(c)), header_);
    r->setObjectName(QStringLiteral("class_%1").arg(i));
    group->addButton(r, i);
    connect(r, &QAbstractButton::clicked, this, [this, &model, c] {
      model.choose_classification(c);
      emit classification_chosen();
    });
    radios_[static_cast<std::size_t>(i)] = r;
    header_->set_radio(i, r);
  }
  // Placed by the window's layout: the box fills the page, the busy strips
  // lie along its top and bottom edges while a run lasts.
  box_ = new QPlainTextEdit(page);
  box_->setObjectName(QStringLiteral("编辑框1"));
  box_->setAccessibleName(QStringLiteral("选号结果"));
  // Tab moves on to the next control; the report stays editable.
  box_->setTabChangesFocus(true);
  QFont f = box_->font();
  f.setPointSize(f.pointSize() + 1);
  box_->setFont(f);
  box_->setPlainText(first_notice());
  note_ = new QLabel(page);
  note_->setObjectName(QStringLiteral("report_note"));
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->setMargin(3);
  note_->setAutoFillBackground(true);
  QPalette np = note_->palette();
  np.setColor(QPalette::Window, QColor(255, 244, 200));
  np.setColor(QPalette::WindowText, QColor(150, 60, 0));
  note_->setPalette(np);
  note_->hide();
  busy_top_ = new BusyStrip(page);
  busy_top_->setObjectName(QStringLiteral("busy_top"));
  busy_bottom_ = new BusyStrip(page);
  busy_bottom_->setObjectName(QStringLiteral("busy_bottom"));
  show_busy(false);
  addTab(page, QStringLiteral(" 选号结果 "));

  info_ = new QWidget(this);
  info_->setObjectName(QStringLiteral("page_今日信息"));
  addTab(info_, QStringLiteral(" 今日信息 "));
  showcase_ = new QWidget(this);
  showcase_->setObjectName(QStringLiteral("page_产品展区"));
  addTab(showcase_, QStringLiteral(" 产品展区 "));

  refresh(model, panel::kRadios);
}

std::string ResultPages::report_text() const { return box_to_crlf(box_->toPlainText()); }

void ResultPages::set_report_text(const std::string& crlf_text) {
  box_->setPlainText(crlf_to_box(crlf_text));
}

void ResultPages::show_note(const QString& line) {
  if (line == note_->text() && note_->isVisible() == !line.isEmpty()) return;
  note_->setText(line);
  note_->setVisible(!line.isEmpty());
  fit_note();
  emit note_changed();
}

bool ResultPages::fit_note() {
  const int width = box_->width();
  const int height = note_->isHidden() ? 0 : note_->heightForWidth(width);
  note_->setGeometry(0, 0, width, height);
  if (box_->y() == height) return false;
  box_->move(box_->x(), height);  // the layout gives the box the rest of the page
  return true;
}

void ResultPages::show_busy(bool on) {
  busy_top_->setGeometry(box_->x(), box_->y(), box_->width(), busy_top_->height());
  busy_top_->setVisible(on);
  busy_bottom_->setVisible(on);
  if (on) {
    busy_top_->raise();
    busy_bottom_->raise();
  }
}

QWidget* ResultPages::busy_strip() const { return busy_bottom_; }

// isHidden reports the strip's own setting, so the answer stays right while another tab is in
// front or the window is not yet shown; isVisible would say false there.
bool ResultPages::busy_shown() const { return !busy_top_->isHidden(); }

void ResultPages::show_result_page() { setCurrentIndex(0); }

QRadioButton* ResultPages::classification_radio(panel::Classification c) const {
  return radios_[static_cast<std::size_t>(c)];
}

void ResultPages::refresh(const panel::PanelModel& model, std::uint32_t changes) {
  if (changes & panel::kRadios)
    classification_radio(model.snapshot().classification)->setChecked(true);
  if (changes & panel::kResultCleared) {
    box_->clear();
    show_note({});
  }
}

}  // namespace numsieve::shell
