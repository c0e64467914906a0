// The newest version named by the stored daily file, as the welcome window
// reads it once it is painted.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "online/daily_file.h"
#include "shell/online/latest_version.h"
#include "shell/welcome/welcome_window.h"

using namespace numsieve;
using namespace numsieve::shell;

class LatestVersionTest : public QObject {
  Q_OBJECT
 private slots:
  void comes_from_the_daily_file();
};

void LatestVersionTest::comes_from_the_daily_file() {
  QTemporaryDir dir;
  const std::filesystem::path path =
      std::filesystem::path(dir.path().toStdString()) / "daynews.dat";
  QCOMPARE(read_latest_version(path, "pw"), std::string());  // no file yet
  online::DailyRecord record{{online::daily_fields::kLatestVersion, "V3.70"}};
  QVERIFY(online::write_daily_file(path, "pw", record).ok());
  QCOMPARE(read_latest_version(path, "pw"), std::string("V3.70"));
  QCOMPARE(read_latest_version(path, "wrong"), std::string());
  int reads = 0;
  WelcomeWindow w([&path, &reads] {
    ++reads;
    return read_latest_version(path, "pw");
  });
  QCOMPARE(reads, 0);  // nothing read before the window is painted
  QSignalSpy known(&w, &WelcomeWindow::latest_version_known);
  w.show();
  QVERIFY(known.wait());
  QCOMPARE(w.latest_version(), std::string("V3.70"));
  w.read_latest_version_now();  // once only
  QCOMPARE(reads, 1);
}

QTEST_MAIN(LatestVersionTest)
#include "latest_version_test.moc"
