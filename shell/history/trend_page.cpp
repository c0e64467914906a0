/*
 * Loads the latest draws of a lottery from the history store, builds a trend chart from them and
 * shows it with controls for saving, exporting and printing. refresh_chart() is the path that
 * fetches draws; it runs when the page is shown or the user changes what to load, and then brings
 * the header marks and the status line into step. A click on a value goes from the view to the
 * panel model, whose button states come back as header marks. Image and printout take their rows
 * from the range box, while the saved table is made from the whole chart.
 */
#include "shell/history/trend_page.h"

#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/atomic_file.h"
#include "common/utf8_path.h"
#include "engine/run_plan.h"
#include "history/history_store.h"
#include "history/trend_text.h"
#include "panel/catalogue.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/flow_layout.h"
#include "shell/common/save_table.h"
#include "shell/common/text_bridge.h"
#include "shell/history/trend_view.h"

namespace numsieve::shell {
namespace {

QColor colour(panel::Rgb c) { return QColor(c.r, c.g, c.b); }

// The chooser's entries: the digit chart, then every group in the order the
// run tests them (the 历史回测 page lists them so too).
std::vector<history::TrendChoice> choices() {
  // The inner braces make one default choice, the digit chart. It must stay first because choose()
  // falls back on index 0.
  std::vector<history::TrendChoice> v{{}};
  for (const engine::GroupRow& row : engine::group_rows())
    v.push_back({history::TrendKind::group, row.group});
  return v;
}

}  // namespace

TrendPage::TrendPage(panel::PanelModel& model, Dialogs& dialogs, std::filesystem::path store_path,
                     QWidget* parent)
    : QWidget(parent), model_(model), dialogs_(dialogs), store_path_(std::move(store_path)) {
  setObjectName(QStringLiteral("page_走势图"));
  if (store_path_.empty()) store_path_ = history::default_store_path();

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  // One flow of controls: on one or two lines where the page is wide,
  // wrapping further where it is narrow, each control whole (fill_bar).
  bar_ = new FlowLayout(nullptr, 4);
  const auto label = [this](const QString& text, QWidget* box) {
    auto* l = new QLabel(text, this);
    if (box) l->setBuddy(box);
    return l;
  };
  lottery_box_ = new QComboBox(this);
  lottery_box_->setObjectName(QStringLiteral("trend_lottery"));
  lottery_box_->setAccessibleName(QStringLiteral("彩种"));
  // The order matters: lottery() and set_lottery() take index 0 as fc3d and index 1 as pl3.
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::fc3d)));
  lottery_box_->addItem(to_q(history::lottery_name(history::Lottery::pl3)));
  lottery_label_ = label(QStringLiteral("彩种："), lottery_box_);
  last_box_ = new QSpinBox(this);
  last_box_->setObjectName(QStringLiteral("trend_last"));
  last_box_->setAccessibleName(QStringLiteral("最近期数"));
  // The range comes before the value because a spin box starts at 0 to 99 and clamps a new value
  // to its current range.
  last_box_->setRange(1, history::kMaxTrendDraws);
  last_box_->setValue(history::kDefaultTrendDraws);
  last_label_ = label(QStringLiteral("最近"), last_box_);
  issues_label_ = label(QStringLiteral("期"), nullptr);
  chart_box_ = new QComboBox(this);
  chart_box_->setObjectName(QStringLiteral("trend_chart"));
  chart_box_->setAccessibleName(QStringLiteral("走势"));
  chart_box_->setMaxVisibleItems(20);
  // Each entry stores trend_name() as its data, whatever text it shows. choose() searches for that
  // name, and refresh_chart() parses it back into a choice.
  for (const auto& c : choices())
    chart_box_->addItem(c.kind == history::TrendKind::digits
                            ? QStringLiteral("号码（百位 十位 个位）")
                            : to_q(history::trend_name(c)),
                        to_q(history::trend_name(c)));
  chart_label_ = label(QStringLiteral("走势："), chart_box_);
  heat_box_ = new QCheckBox(QStringLiteral("冷热颜色"), this);
  heat_box_->setObjectName(QStringLiteral("trend_heat"));
  heat_box_->setChecked(true);
  refresh_button_ = new QPushButton(QStringLiteral("刷新"), this);
  refresh_button_->setObjectName(QStringLiteral("trend_refresh"));
  save_button_ = new QPushButton(QStringLiteral("保存表格…"), this);
  save_button_->setObjectName(QStringLiteral("trend_save"));
  image_button_ = new QPushButton(QStringLiteral("导出图片…"), this);
  image_button_->setObjectName(QStringLiteral("trend_image"));
  print_button_ = new QPushButton(QStringLiteral("打印…"), this);
  print_button_->setObjectName(QStringLiteral("trend_print"));
  range_box_ = new QComboBox(this);
  range_box_->setObjectName(QStringLiteral("trend_range"));
  range_box_->setAccessibleName(QStringLiteral("导出和打印的行"));
  range_box_->addItem(QStringLiteral("看得到的各期"));
  range_box_->addItem(QStringLiteral("全部各期"));
  range_label_ = label(QStringLiteral("图片和打印："), range_box_);
  // A narrow page gathers the file commands in one menu (compact).
  export_button_ = new QToolButton(this);
  export_button_->setObjectName(QStringLiteral("trend_export_menu"));
  export_button_->setText(QStringLiteral("导出"));
  export_button_->setToolTip(QStringLiteral("保存表格、导出图片、打印"));
  export_button_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(QStringLiteral("导出"), this);
  menu->addAction(save_button_->text(), this, [this] { save_table(); });
  menu->addAction(image_button_->text(), this, [this] { export_image(); });
  menu->addAction(print_button_->text(), this, [this] { print_chart(); });
  menu->addSeparator();
  // range_box_ alone holds the setting. A menu entry writes to the box, and the box's change
  // signal ticks the matching entry, so set_export_all() updates the menu too. This does not loop,
  // as setChecked() does not emit triggered.
  auto* rows_group = new QActionGroup(menu);
  for (int i = 0; i < range_box_->count(); ++i) {
    QAction* a = menu->addAction(QStringLiteral("图片和打印：") + range_box_->itemText(i));
    a->setCheckable(true);
    a->setChecked(i == range_box_->currentIndex());
    rows_group->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { range_box_->setCurrentIndex(i); });
    connect(range_box_, &QComboBox::currentIndexChanged, a,
            [a, i](int now) { a->setChecked(now == i); });
  }
  export_button_->setMenu(menu);
  fill_bar();
  v->addLayout(bar_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("trend_status"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  v->addWidget(status_);
  view_ = new TrendView(this);
  view_->setAccessibleName(QStringLiteral("走势图"));
  v->addWidget(view_, 1);

  connect(refresh_button_, &QPushButton::clicked, this, [this] { refresh_chart(); });
  // activated fires only for a choice made by the user, so set_lottery() and choose() neither
  // reload the chart nor send lottery_chosen.
  connect(lottery_box_, &QComboBox::activated, this, [this] {
    refresh_chart();
    emit lottery_chosen(lottery());
  });
  // editingFinished comes with Enter or the loss of focus, so typing 120 loads the draws once and
  // not for 1 and 12 as well.
  connect(last_box_, &QSpinBox::editingFinished, this, [this] { refresh_chart(); });
  connect(chart_box_, &QComboBox::activated, this, [this] { refresh_chart(); });
  connect(heat_box_, &QCheckBox::toggled, this, [this](bool on) { view_->set_heat(on); });
  connect(save_button_, &QPushButton::clicked, this, [this] { save_table(); });
  connect(image_button_, &QPushButton::clicked, this, [this] { export_image(); });
  connect(print_button_, &QPushButton::clicked, this, [this] { print_chart(); });
  connect(view_, &TrendView::value_clicked, this, [this](int tag) { click_value(tag); });
  status_->setText(
      QStringLiteral("导入往期开奖（“历史回测”页）后，这里显示最近各期的走势。点值的标题或统计格可"
                     "在条件面板勾选或取消该条件。"));
  view_->setToolTip(
      QStringLiteral("点值的标题或统计格，可在条件面板勾选或取消该条件（与点条件按钮"
                     "相同）；用键盘时方向键移动，空格键勾选或取消。"));
}

// Rebuilds the bar for the current compact_. Deleting a layout item leaves its widget alive, since
// the page owns the widgets, so the same controls can be added again in another order.
void TrendPage::fill_bar() {
  while (QLayoutItem* item = bar_->takeAt(0)) delete item;
  const auto add = [this](QWidget* w, bool with_next = false) {
    bar_->addWidget(w);
    if (with_next) bar_->keep_with_next(w);
  };
  add(lottery_label_, true);
  add(lottery_box_);
  add(last_label_, true);
  add(last_box_, true);
  add(issues_label_);
  // Wide: the chart's chooser next; narrow: the short controls first, the
  // long chooser on a line of its own at the end.
  if (!compact_) {
    add(chart_label_, true);
    add(chart_box_);
  }
  add(heat_box_);
  add(refresh_button_);
  // Widgets left out of the layout must be hidden, or they would stay where they last stood. A
  // hidden range_box_ still holds the rows setting that the menu changes.
  for (QWidget* w : {static_cast<QWidget*>(save_button_), static_cast<QWidget*>(image_button_),
                     static_cast<QWidget*>(print_button_), static_cast<QWidget*>(range_label_),
                     static_cast<QWidget*>(range_box_)})
    w->setVisible(!compact_);
  export_button_->setVisible(compact_);
  if (compact_) {
    add(export_button_);
    add(chart_label_, true);
    add(chart_box_);
  } else {
    add(save_button_);
    add(image_button_);
    add(print_button_);
    add(range_label_, true);
    add(range_box_);
  }
  bar_->invalidate();
}

void TrendPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const bool compact = width() < kCompactWidth;
  // Only crossing the threshold rebuilds the bar, not every resize. compact_ is set first because
  // fill_bar() and show_status() read it.
  if (compact != compact_) {
    compact_ = compact;
    fill_bar();
    show_status();
  }
}

void TrendPage::show_status() {
  // A narrow page keeps its height for the draws: the line shows only when
  // it says something the chart does not (no draws, a failure).
  const bool chart_shown = view_->chart() && view_->chart()->rows() > 0 && !status_error_;
  status_->setVisible(!(compact_ && chart_shown));
}

TrendPage::~TrendPage() = default;

history::Lottery TrendPage::lottery() const {
  return lottery_box_->currentIndex() == 1 ? history::Lottery::pl3 : history::Lottery::fc3d;
}

void TrendPage::set_lottery(history::Lottery l) {
  lottery_box_->setCurrentIndex(l == history::Lottery::pl3 ? 1 : 0);
}
// Like set_lottery(), this changes the control without loading, as setValue() does not emit
// editingFinished. The next refresh_chart() picks the number up.
void TrendPage::set_last(int n) { last_box_->setValue(n); }
void TrendPage::set_heat(bool on) { heat_box_->setChecked(on); }
void TrendPage::set_export_all(bool all) { range_box_->setCurrentIndex(all ? 1 : 0); }

void TrendPage::choose(const history::TrendChoice& choice) {
  // findData() gives -1 for a name that is not in the list, which max() turns into 0, the digit
  // chart.
  chart_box_->setCurrentIndex(std::max(0, chart_box_->findData(to_q(history::trend_name(choice)))));
}

// Opens the store on first use and keeps it. A failed attempt leaves store_ empty, so the next
// refresh tries again; callers must be ready for null.
history::HistoryStore* TrendPage::store() {
  if (store_) return store_.get();
  auto s = history::HistoryStore::open(store_path_);
  if (!s) {
    status_->setText(store_failure_text(s.error()));
    status_error_ = true;
    show_status();
    return nullptr;
  }
  store_ = std::move(s).value();
  return store_.get();
}

void TrendPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Draws imported on the 历史回测 page since show up when the page does.
  refresh_chart();
}

// When the store or the query fails, the method returns before show_chart(), so the previous chart
// stays on view with the failure in the status line.
void TrendPage::refresh_chart() {
  history::HistoryStore* s = store();
  if (!s) return;
  auto draws = s->last(lottery(), last_box_->value());
  if (!draws) {
    status_->setText(store_failure_text(draws.error()));
    status_error_ = true;
    show_status();
    return;
  }
  history::TrendChoice choice;
  history::parse_trend_name(to_utf8(chart_box_->currentData().toString()), choice);
  const QString name = to_q(history::lottery_name(lottery()));
  status_error_ = false;
  // The status text must be built before the draws are moved into the chart below. An empty list
  // still gets a chart, so another lottery's draws do not stay on display.
  if (draws->empty())
    status_->setText(
        QStringLiteral("还没有%1的开奖记录：请先在“历史回测”页“导入开奖”。").arg(name));
  else
    status_->setText(QStringLiteral("%1，最近 %2 期（%3 – %4），新的一期在最下面。")
                         .arg(name)
                         .arg(draws->size())
                         .arg(draws->front().issue)
                         .arg(draws->back().issue));
  view_->setAccessibleDescription(status_->text());
  view_->show_chart(history::make_trend(
      choice, std::make_shared<const std::vector<history::Draw>>(std::move(*draws))));
  // Both steps read the chart just set: the marks follow its tags, and the visibility of the
  // status line depends on its row count.
  update_marks();
  show_status();
}

void TrendPage::update_marks() {
  const history::TrendChart* chart = view_->chart();
  if (!chart) return;
  std::vector<TrendPainter::HeaderMark> marks;
  // Marks are pushed in the order of the tags, so the mark at index 3 belongs to the value whose
  // tag is tags[3].
  for (int tag : chart->tags) {
    const panel::ColourPair c = model_.button_colours(tag);
    marks.push_back({model_.is_checked(tag), colour(c.background), colour(c.text)});
  }
  view_->set_header_marks(std::move(marks));
}

void TrendPage::refresh(std::uint32_t changes) {
  if (changes & (panel::kButtons | panel::kSwitches)) update_marks();
}

void TrendPage::click_value(int tag) {
  const panel::ConditionGroup* g = panel::group_of_tag(tag);
  if (!g) return;
  // A value that cannot be pressed now gets an explanation in the status line, and the model is
  // left as it was.
  if (!model_.is_clickable(tag)) {
    const QString value = to_q(g->name) + QLatin1Char(' ') + to_q(panel::caption_of_tag(tag));
    if (g->place == panel::Place::gold_panel)
      status_->setText(
          QStringLiteral("“%1”是金选指标：请先在条件面板勾选“启用金选”，再点它。").arg(value));
    else
      status_->setText(
          QStringLiteral("“%1”现在不能勾选：选号方式为胆拖时，胆码行不可用（胆码请填在胆码框里）。")
              .arg(value));
    return;
  }
  // The button's own press: the panel, its select-all and the live count
  // follow as they do for a click on the button.
  model_.press_condition(tag);
  update_marks();
}

std::string TrendPage::table_text() const {
  if (!view_->chart()) return {};
  return history::trend_text(*view_->chart(), lottery());
}

void TrendPage::save_table() {
  const QString title = QStringLiteral("保存表格");
  if (!view_->chart() || view_->chart()->rows() == 0) {
    dialogs_.inform(title, QStringLiteral("还没有走势图可以保存：请先导入开奖。"));
    return;
  }
  // The prefix is needed because inside the class the name save_table means the member. The
  // contents are passed as functions, which read the chart when they are called.
  shell::save_table(dialogs_, title,
                    {[this] { return history::trend_file(*view_->chart(), lottery()); },
                     [this] { return table_text(); }, "走势图"});
}

// The range is half open: {40, 60} stands for the 20 rows 40 to 59. Title, image and printout take
// their rows from here, so they agree.
std::pair<int, int> TrendPage::export_rows() const {
  if (!view_->chart()) return {0, 0};
  if (range_box_->currentIndex() == 1) return {0, view_->chart()->rows()};
  return view_->visible_rows();
}

QString TrendPage::export_title() const {
  const auto [first, end] = export_rows();
  return view_->chart() ? to_q(history::trend_title(*view_->chart(), lottery(), first, end))
                        : QString();
}

QImage TrendPage::chart_image() const {
  const TrendPainter* painter = view_->export_painter();
  if (!painter) return {};
  const auto [first, end] = export_rows();
  const QString title = export_title();
  const QSize size = painter->size_for_rows(end - first, title);
  // Refused before the pixels are allocated, at four bytes each: 1500 by 10000 would take 60 MB.
  // The null image tells the caller that there is no picture.
  if (size.height() > kMaxImageHeight) return {};
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return {};
  QPainter p(&image);
  // The title names the rows, and the summary counts them only.
  painter->paint_picture(p, size, first, end, title,
                         history::trend_summary(*view_->chart(), first, end));
  return image;
}

void TrendPage::export_image() {
  const QString title = QStringLiteral("导出图片");
  const TrendPainter* painter = view_->export_painter();
  if (!painter || view_->chart()->rows() == 0) {
    dialogs_.inform(title, QStringLiteral("还没有走势图可以导出：请先导入开奖。"));
    return;
  }
  const auto [first, end] = export_rows();
  if (painter->size_for_rows(end - first, export_title()).height() > kMaxImageHeight) {
    // The parts that do not depend on the rows come off first, and the rest is divided by the row
    // height. With a limit of 10000, 400 for those parts and 20 a row, 480 rows fit.
    const int most = (kMaxImageHeight - painter->size_for_rows(0).height()) / painter->row_height();
    dialogs_.warn(title,
                  QStringLiteral("%1 期画成一张图片太高了（一张最多约 %2 期）。请减少“最近”的期数，"
                                 "或只导出看得到的各期；打印则会分页。")
                      .arg(end - first)
                      .arg(most));
    return;
  }
  const auto path = dialogs_.ask_path(FileKind::image_save);
  if (!path || !may_replace(dialogs_, title, *path)) return;
  // The PNG is complete in memory before anything is written to the path, so a failure in drawing
  // or encoding ends here without a partial file.
  const QImage image = chart_image();
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
      dialogs_.warn(title, QStringLiteral("无法生成图片：内存不足或图片太大。"));
      return;
    }
  }
  if (auto written =
          write_file_atomically(path_from_utf8(to_utf8(*path)),
                                std::string_view(png.constData(), std::size_t(png.size())));
      !written)
    dialogs_.warn(title, QStringLiteral("导出图片失败：") + failure_text(written.error()));
}

// Shows no dialog itself: a failure returns false with the reason in why, which print_chart() puts
// in a warning.
bool TrendPage::print_to(QPrinter& printer, QString& why) const {
  const TrendPainter* painter = view_->export_painter();
  if (!painter) {
    why = QStringLiteral("还没有走势图。");
    return false;
  }
  const auto [first, end] = export_rows();
  QPainter p;
  if (!p.begin(&printer)) {
    why = printer.outputFileName().isEmpty()
              ? QStringLiteral("打印机没有开始打印（可能已断开或没有安装）。")
              : QStringLiteral("无法写入文件 %1。").arg(printer.outputFileName());
    return false;
  }
  // The chart fills the page's width (never drawn larger than on screen);
  // each page carries the header, its rows, the summary and the legend.
  // Every page carries the title of the whole printout and the summary of
  // the rows printed.
  const QString title = export_title();
  const std::vector<history::TrendSummary> summary =
      history::trend_summary(*view_->chart(), first, end);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // The painter's units count as 96 to the inch, so 1200 dpi allows a scale of up to 12.5. A page
  // 13200 pixels wide and a chart 1600 wide give 8.25, which is used; a chart 800 wide would give
  // 16.5 and is held at 12.5.
  const double scale =
      std::min(1.0 * printer.resolution() / 96.0,
               double(page.width()) / std::max(1, painter->size_for_rows(0, title).width()));
  const int page_h = int(page.height() / scale);
  // The page height in painter units, less the fixed parts, is divided by the row height. 9600
  // pixels at 8.25 make 1163; with 163 fixed and 20 a row, 50 rows fit. The minimum of 1 keeps the
  // loop moving on a very low page.
  const int per_page =
      std::max(1, (page_h - painter->size_for_rows(0, title).height()) / painter->row_height());
  p.scale(scale, scale);
  // With 120 rows and 50 a page, the pages hold rows 0 to 49, 50 to 99 and 100 to 119. The r ==
  // first test lets an empty range print one page without rows. newPage() comes before each page
  // but the first, so no blank sheet follows the last.
  for (int r = first; r < end || r == first; r += per_page) {
    if (r != first) printer.newPage();
    const int stop = std::min(end, r + per_page);
    const QSize area = painter->size_for_rows(stop - r, title);
    painter->paint_picture(p, area, r, stop, title, summary);
    if (stop >= end) break;
  }
  p.end();
  return true;
}

void TrendPage::print_chart() {
  const QString title = QStringLiteral("打印");
  if (!view_->chart() || view_->chart()->rows() == 0) {
    dialogs_.inform(title, QStringLiteral("还没有走势图可以打印：请先导入开奖。"));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("走势图"));
  // Landscape is set before ask_print() receives the printer. A false answer ends the command
  // without a message.
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!dialogs_.ask_print(printer)) return;
  QString why;
  if (!print_to(printer, why)) dialogs_.warn(title, QStringLiteral("无法打印：") + why);
}

}  // namespace numsieve::shell
