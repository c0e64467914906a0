// The result header at every width a window can give it: the caption, the six
// classification radios and the resolution box all whole, none over another.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "shell/frame/frame_layout.h"
#include "shell/results/result_header.h"

using namespace numsieve::shell;

class ResultHeaderTest : public QObject {
  Q_OBJECT
 private slots:
  void nothing_cut_nothing_covered_data();
  void nothing_cut_nothing_covered();
};

void ResultHeaderTest::nothing_cut_nothing_covered_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("box_shown");
  QTest::addColumn<int>("box_top");  // -1: not checked
  // 1280 wide at scale 1 gives the header about 750 pixels; 1920 at scale 2
  // (960 logical) about 430; 1024 at scale 1.25 about 290. 272 is the
  // narrowest that holds the box with its margins.
  for (const int width : {900, 750, 600, 500, 430, 380, 300, 272}) {
    QTest::addRow("%d wide, box shown", width) << width << true << -1;
    QTest::addRow("%d wide, box hidden", width) << width << false << -1;
  }
  // Wide enough for one line: the box stays where the design has it.
  QTest::newRow("one line: the designed place") << 900 << true << frame::kResolutionBoxTop;
}

void ResultHeaderTest::nothing_cut_nothing_covered() {
  QFETCH(int, width);
  QFETCH(bool, box_shown);
  QFETCH(int, box_top);
  QWidget window;
  auto* header = new ResultHeader(&window);
  const char* captions[] = {"常 规", "和 值", "和 尾", "跨 度", "奇偶比", "大小比"};
  for (int i = 0; i < 6; ++i)
    header->set_radio(i, new QRadioButton(QString::fromUtf8(captions[i])));
  header->resolution_box()->setVisible(box_shown);
  header->setGeometry(0, 0, width, frame::kResultHeader.height());
  window.resize(width, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  std::vector<QWidget*> items{header->caption()};
  for (int i = 0; i < 6; ++i) items.push_back(header->radio(i));
  if (box_shown) items.push_back(header->resolution_box());
  const QRect inside = header->rect();
  for (std::size_t i = 0; i < items.size(); ++i) {
    QWidget* a = items[i];
    const QString name = a->objectName().isEmpty() ? QString::number(i) : a->objectName();
    QVERIFY2(a->width() >= a->sizeHint().width(), qPrintable(name + QStringLiteral(" is cut")));
    QVERIFY2(inside.contains(a->geometry()),
             qPrintable(name + QStringLiteral(" leaves the header")));
    for (std::size_t j = i + 1; j < items.size(); ++j)
      QVERIFY2(!a->geometry().intersects(items[j]->geometry()),
               qPrintable(name + QStringLiteral(" covers ") + QString::number(j)));
  }
  if (box_top >= 0) QCOMPARE(header->resolution_box()->y(), box_top);
}

QTEST_MAIN(ResultHeaderTest)
#include "result_header_test.moc"
