// The scheme files' type as the desktop will know it: the package's
// shared-mime-info file, compiled by update-mime-database into a scratch
// database and looked up through Qt's reader of the same database. Every
// beginning a saved scheme can have is recognised by content alone, the
// ending .numsieve by name; other JSON and text files are not taken.

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "scheme/scheme.h"

namespace {

const QString kType = QStringLiteral("application/x-numsieve-scheme");

// One panel per key of the format, each with only that control changed, so
// that the key is the first one its saved file names.
const char* const kOneKeyPanels[] = {
    R"({"type": "组选号"})",
    R"({"method": "大底"})",
    R"({"exclude": true})",
    R"({"random_pick": true})",
    R"({"gold": true})",
    R"({"include": ["二码"]})",
    R"({"checked": {"和值": ["10"]}})",
    R"({"select_all": ["和值"]})",
    R"({"digits": "1"})",
    R"({"banker": "1"})",
    R"({"drag": "2"})",
    R"({"position": 1})",
    R"({"base": "123"})",
    R"({"intersect": true})",
    R"({"to_straight": true})",
    R"({"pick_count": "5"})",
    R"({"compound": ["1"]})",
    R"({"single": "123"})",
    R"({"classification": "和值"})",
    R"({"tolerance": 1})",
};

}  // namespace

class MimeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void saved_schemes_by_content_data();
  void saved_schemes_by_content();
  void by_name_and_not_data();
  void by_name_and_not();
  void the_type_itself();
  void menu_entry_declares_it();

 private:
  QString write(const QString& name, const QByteArray& bytes);
  QTemporaryDir dir_;
};

void MimeTest::initTestCase() {
  QVERIFY(dir_.isValid());
  const QString packages = dir_.filePath(QStringLiteral("share/mime/packages"));
  QVERIFY(QDir().mkpath(packages));
  QVERIFY(
      QFile::copy(QStringLiteral(NUMSIEVE_MIME_XML), packages + QStringLiteral("/numsieve.xml")));
  // Read before the database is first used: the scratch one first, the
  // system's behind it for application/json and text/plain.
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("share"))));
  qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  QProcess update;
  update.start(QStringLiteral(UPDATE_MIME_DATABASE), {dir_.filePath(QStringLiteral("share/mime"))});
  QVERIFY(update.waitForFinished(60000));
  const QByteArray errors = update.readAllStandardError();
  QVERIFY2(update.exitCode() == 0 && errors.isEmpty(), errors.constData());
  QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("share/mime/mime.cache"))));
  QDir().mkpath(dir_.filePath(QStringLiteral("files")));
}

QString MimeTest::write(const QString& name, const QByteArray& bytes) {
  const QString path = dir_.filePath(QStringLiteral("files/") + name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
  return path;
}

void MimeTest::saved_schemes_by_content_data() {
  QTest::addColumn<QByteArray>("saved");
  QTest::newRow("untouched panel")
      << QByteArray::fromStdString(numsieve::scheme::save_scheme(numsieve::panel::PanelState{}));
  for (const char* panel : kOneKeyPanels) {
    auto state = numsieve::scheme::load_scheme_text(panel);
    QVERIFY2(state.ok(), panel);
    QTest::newRow(panel) << QByteArray::fromStdString(numsieve::scheme::save_scheme(state.value()));
  }
}

void MimeTest::saved_schemes_by_content() {
  QFETCH(QByteArray, saved);
  // No ending to go by: a name without one, as a download or a mail might give.
  const QString path = write(QStringLiteral("方案"), saved);
  QVERIFY(!path.isEmpty());
  QMimeDatabase db;
  QCOMPARE(db.mimeTypeForFile(path, QMimeDatabase::MatchContent).name(), kType);
  QCOMPARE(db.mimeTypeForFile(path).name(), kType);
}

void MimeTest::by_name_and_not_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("type");
  const QByteArray scheme = "{\n  \"method\": \"大底\"\n}\n";
  QTest::newRow(".numsieve") << "s.numsieve" << scheme << kType;
  QTest::newRow(".numsieve, any content") << "empty.numsieve" << QByteArray() << kType;
  QTest::newRow("saved before as .json: the ending wins")
      << "old.json" << scheme << "application/json";
  QTest::newRow("other JSON without an ending")
      << "data" << QByteArray("{\n  \"name\": 1\n}\n") << "text/plain";
  QTest::newRow("numbers without an ending")
      << "numbers" << QByteArray("123 456\n") << "text/plain";
}

void MimeTest::by_name_and_not() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, type);
  QMimeDatabase db;
  QCOMPARE(db.mimeTypeForFile(write(name, bytes)).name(), type);
}

void MimeTest::the_type_itself() {
  const QMimeType t = QMimeDatabase().mimeTypeForName(kType);
  QVERIFY(t.isValid());
  QVERIFY(t.inherits(QStringLiteral("application/json")));
  QCOMPARE(t.suffixes(), QStringList{QStringLiteral("numsieve")});
  QCOMPARE(t.iconName(), QStringLiteral("application-x-numsieve-scheme"));
}

void MimeTest::menu_entry_declares_it() {
  QFile f(QStringLiteral(NUMSIEVE_DESKTOP_ENTRY));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  QVERIFY(lines.contains(QStringLiteral("MimeType=") + kType + QLatin1Char(';')));
  // %F: the file manager passes every selected file, as paths.
  QVERIFY(lines.contains(QStringLiteral("Exec=numsieve %F")));
}

QTEST_GUILESS_MAIN(MimeTest)
#include "mime_test.moc"
