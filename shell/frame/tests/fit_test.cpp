// Every page of the result side at the window sizes players have: 1024 ×
// 768, 1280 × 1024 and 1920 × 1080 at display scales 1, 1.5 and 2 (the
// logical sizes below; the window is the screen's height less 6). On each:
// every caption whole in its box (font metrics against the widget's width),
// nothing of a page over anything else of it, every page's tab in sight,
// and the 走势图 with at least 15 draws in sight and all three positions'
// digits a sideways scroll away.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "history/history_store.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/condition_buttons.h"
#include "shell/frame/main_window.h"
#include "shell/history/history_page.h"
#include "shell/history/trend_page.h"
#include "shell/history/trend_painter.h"
#include "shell/history/trend_view.h"
#include "shell/results/result_header.h"
#include "shell/results/result_page.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;

namespace {

// 100 draws of 福彩3D in a store the pages open.
struct Store {
  Store() {
    path = dir.filePath(QStringLiteral("history.db"));
    auto store = history::HistoryStore::open(to_utf8(path));
    if (!store) qFatal("cannot open the test store");
    std::vector<history::Draw> draws;
    for (int i = 0; i < 100; ++i)
      draws.push_back(
          {2026001 + i, "2026-03-" + std::to_string(10 + i % 18), (i * 37 + 123) % 1000});
    if (!(*store)->merge(history::Lottery::fc3d, draws)) qFatal("cannot fill the test store");
    qputenv("NUMSIEVE_HISTORY_DB", path.toUtf8());
  }
  ~Store() { qunsetenv("NUMSIEVE_HISTORY_DB"); }
  QTemporaryDir dir;
  QString path;
};

QString what(const QWidget* w) {
  const QString name = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
  return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// Shown, and not inside something hidden.
bool shown(const QWidget* w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

// The faults of one widget's caption: a text wider than its place.
void caption_faults(QWidget* w, QStringList& faults) {
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    const QRect room = l->contentsRect();
    if (l->wordWrap()) {
      if (l->heightForWidth(room.width()) > room.height() + 2)
        faults << what(w) + QStringLiteral(": needs %1 of height, has %2")
                                .arg(l->heightForWidth(room.width()))
                                .arg(room.height());
      return;
    }
    int widest = 0;
    for (const QString& line : l->text().split(QLatin1Char('\n')))
      widest = std::max(widest, fm.horizontalAdvance(line));
    if (l->textFormat() != Qt::RichText && widest > room.width() + 1)
      faults << what(w) + QStringLiteral(": text %1 wide in %2").arg(widest).arg(room.width());
    return;
  }
  if (qobject_cast<ConditionButtonWidget*>(w)) return;  // sized by their row (their own test)
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return;
    const int text = fm.horizontalAdvance(b->text());
    if (text > b->width() - 4 || b->width() < b->minimumSizeHint().width())
      faults << what(w) + QStringLiteral(": caption %1 wide in %2").arg(text).arg(b->width());
    return;
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const int text = fm.horizontalAdvance(c->currentText());
    if (text > field.width())
      faults << what(w) + QStringLiteral(": \"%1\" %2 wide in %3")
                              .arg(c->currentText())
                              .arg(text)
                              .arg(field.width());
    return;
  }
  if (auto* bar = qobject_cast<QTabBar*>(w)) {
    for (int i = 0; i < bar->count(); ++i) {
      const QRect r = bar->tabRect(i);
      if (r.left() < 0 || r.right() >= bar->width())
        faults << what(w) + QStringLiteral(": tab \"%1\" out of sight").arg(bar->tabText(i));
      else if (QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i).trimmed()) > r.width())
        faults << what(w) + QStringLiteral(": tab \"%1\" cut").arg(bar->tabText(i));
    }
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
      if (arrow->isVisible()) faults << what(w) + QStringLiteral(": scroll arrows shown");
  }
}

// Two shown children of one widget over each other.
void overlap_faults(QWidget* parent, QStringList& faults) {
  QList<QWidget*> kids;
  for (QWidget* c : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (shown(c) && !c->isWindow()) kids << c;
  for (int i = 0; i < kids.size(); ++i)
    for (int j = i + 1; j < kids.size(); ++j)
      if (kids[i]->geometry().intersects(kids[j]->geometry()))
        faults << what(kids[i]) + QStringLiteral(" over ") + what(kids[j]);
}

QStringList faults_of(QWidget* root) {
  QStringList faults;
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!shown(w)) continue;
    // Inside a scroll area's viewport, what shows is the area's business.
    caption_faults(w, faults);
    // A tab widget's pages lie in its stack, a scroll area's parts over
    // their viewport: those are no overlap.
    if (!qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QTabWidget*>(w) &&
        !w->inherits("QStackedWidget") && !w->inherits("QSpinBox") && !w->inherits("QComboBox"))
      overlap_faults(w, faults);
  }
  return faults;
}

}  // namespace

class FitTest : public QObject {
  Q_OBJECT
 private slots:
  void every_page_is_whole_data();
  void every_page_is_whole();
};

void FitTest::every_page_is_whole_data() {
  QTest::addColumn<QSize>("screen");
  QTest::addColumn<QString>("page");
  const struct {
    const char* name;
    QSize size;
  } screens[] = {{"1024×768", {1024, 768}},        {"1024×768 at 1.5", {683, 512}},
                 {"1024×768 at 2", {512, 384}},    {"1280×1024", {1280, 1024}},
                 {"1280×1024 at 1.5", {853, 683}}, {"1280×1024 at 2", {640, 512}},
                 {"1920×1080", {1920, 1080}},      {"1920×1080 at 1.5", {1280, 720}},
                 {"1920×1080 at 2", {960, 540}}};
  const char* pages[] = {"选号结果", "今日信息", "产品展区", "投注记录", "历史回测", "走势图"};
  for (const auto& s : screens)
    for (const char* p : pages)
      QTest::newRow(
          qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(s.name), QString::fromUtf8(p))))
          << s.size << QString::fromUtf8(p);
}

void FitTest::every_page_is_whole() {
  QFETCH(QSize, screen);
  QFETCH(QString, page);
  Store store;
  Harness h;
  MainWindow& w = *h.window;
  const QSize window(screen.width(), screen.height() - 6);
  w.resize(window);
  QTRY_COMPARE(w.size(), window);
  ResultPages* pages = w.result_pages();
  // The page by its tab's caption (the tabs' order may change).
  int index = -1;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i).trimmed() == page) index = i;
  QVERIFY2(index >= 0, qPrintable(page));
  pages->setCurrentIndex(index);
  if (auto* history = qobject_cast<HistoryPage*>(pages->currentWidget())) history->run_backtest();
  QTest::qWait(30);
  QStringList faults = faults_of(pages->currentWidget());
  for (QWidget* shared :
       {static_cast<QWidget*>(pages->tabBar()), static_cast<QWidget*>(pages->header()),
        static_cast<QWidget*>(w.scheme_bar())})
    faults += faults_of(shared);
  if (auto* trend = qobject_cast<TrendPage*>(pages->currentWidget())) {
    TrendView* view = trend->view();
    const TrendPainter* painter = view->chart_painter();
    QVERIFY(painter);
    // Room for 15 whole draws at once (a low view lets the summary scroll
    // with them), the newest draw in sight as the page first shows.
    const int rows_in_sight = view->rows_in_sight();
    if (rows_in_sight < 15)
      faults << QStringLiteral("走势图: %1 draws in sight").arg(rows_in_sight);
    if (view->visible_rows().second != 100)
      faults << QStringLiteral("走势图: the newest draw out of sight");
    view->verticalScrollBar()->setValue(0);
    int whole = 0;
    for (int r = 0; r < 100; ++r) whole += view->cell_rect(r, 0).isEmpty() ? 0 : 1;
    if (whole < 15) faults << QStringLiteral("走势图: %1 whole draws at the top").arg(whole);
    // All 30 digit columns a sideways scroll away.
    const int data_in_sight = view->viewport()->width() - painter->left_width();
    if (view->horizontalScrollBar()->maximum() < painter->data_width() - data_in_sight)
      faults << QStringLiteral("走势图: not every column can be scrolled to");
  }
  QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(FitTest)
#include "fit_test.moc"
