// One window per user: the hand-over message and its limits, the private
// folder, and two instances in one process (the second one's blocking half
// on a thread of its own while the first one's event loop runs). The
// private folder and the socket file left by a crash are Linux's: on
// Windows the place is a named pipe and a mutex of the user's own, and
// those cases are skipped.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <chrono>
#include <cstring>
#include <future>
#include <initializer_list>

#include "shell/instance/given_paths.h"
#include "shell/instance/handover_message.h"
#include "shell/instance/instance_folder.h"
#include "shell/instance/instance_system.h"
#include "shell/instance/single_instance.h"
#include "shell/instance/tests/stale_socket.h"

using namespace numsieve::shell;
using namespace std::chrono_literals;
using Role = SingleInstance::Role;

namespace {

// Builds the magic followed by the body length as four bytes, highest first: length 5 gives 00 00
// 00 05. The length is whatever the caller claims, so a test can announce a body it never sends.
QByteArray header(quint32 length, QByteArrayView magic = kHandoverMagic) {
  QByteArray h(magic.data(), magic.size());
  for (int shift : {24, 16, 8, 0}) h += char((length >> shift) & 0xFF);
  return h;
}

QByteArray message(const QByteArray& body) { return header(quint32(body.size())) + body; }

// A user other than this one.
UserId another_user() { return this_user() + QStringLiteral("0"); }

// Whether a window listens on `socket_path`.
bool listening(const QString& socket_path) {
  QLocalSocket s;
  s.connectToServer(socket_path);
  return s.waitForConnected(1000);
}

// Sends raw bytes the way a stray local program might; what came back.
QByteArray send_raw(const QString& socket_path, const QByteArray& bytes) {
  QLocalSocket s;
  s.connectToServer(socket_path);
  // A marker rather than an empty result: empty is what the malformed-message test expects, and a
  // connection that never came about would pass for a dropped one.
  if (!s.waitForConnected(2000)) return "<no connection>";
  s.write(bytes);
  s.waitForBytesWritten(2000);
  QByteArray answer;
  // Ends when the other side closes or after 2 s of silence. A message cut short gets neither
  // answer nor close in that time, since the receiver waits 3 s for the rest, so that case takes
  // the full 2 s.
  while (s.state() == QLocalSocket::ConnectedState && s.waitForReadyRead(2000))
    answer += s.readAll();
  return answer + s.readAll();
}

// An absolute path from the root of this system's file tree ("/" on
// Linux, "C:/" on Windows), and the same as the bytes of a message.
QString R(const char* rest) { return QDir::rootPath() + QString::fromUtf8(rest); }
QByteArray RB(QByteArrayView rest) { return QDir::rootPath().toUtf8() + rest.toByteArray(); }

QStringList L(std::initializer_list<const char*> rest) {
  QStringList list;
  for (const char* t : rest) list << R(t);
  return list;
}

template <typename T>
bool ready(const std::future<T>& f) {
  // A zero wait just asks for the state, so the caller's event loop keeps running between polls.
  // It suits std::launch::async; a deferred future would never turn ready this way.
  return f.wait_for(0s) == std::future_status::ready;
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void parse_data();
  void parse();
  void encode_refuses();
  void private_folder_data();
  void private_folder();
  void folder_falls_back_when_runtime_folder_is_open();
  void given_paths_from_the_command_line();
  void hand_over_data();
  void hand_over();
  void malformed_messages_are_dropped_data();
  void malformed_messages_are_dropped();
  void closing_frees_the_place();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString folder_;
};

void SingleInstanceTest::init() {
  // QtTest calls init() before every data row. Replacing dir_ deletes the previous temporary
  // folder with what the last row left in it.
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  folder_ = dir_->filePath(QStringLiteral("run"));
  if (!stale_sockets_exist()) {  // Windows: a place named after the user, not a folder
    // The counter gives each row a name of its own and the process id keeps two runs of the test
    // apart, so a row does not meet a place still held by another.
    static int n = 0;
    folder_ = instance_folder(this_user()).value_or(QString()) +
              QStringLiteral("-test%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
  }
  QVERIFY(make_private_folder(folder_, this_user()));
}

void SingleInstanceTest::parse_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("status");  // HandoverParse::Status
  QTest::addColumn<QStringList>("paths");
  const int incomplete = int(HandoverParse::Status::incomplete);
  const int complete = int(HandoverParse::Status::complete);
  const int bad = int(HandoverParse::Status::malformed);
  const QByteArray two = RB("a/方案.numsieve") + '\0' + RB("b c/d.txt") + '\0';
  QTest::newRow("several files") << message(two) << complete << L({"a/方案.numsieve", "b c/d.txt"});
  QTest::newRow("no files: only to the front") << message({}) << complete << QStringList{};
  QTest::newRow("half the kind") << QByteArray("numsieve-") << incomplete << QStringList{};
  QTest::newRow("header without body") << header(5) << incomplete << QStringList{};
  QTest::newRow("body cut short") << message(two).chopped(3) << incomplete << QStringList{};
  QTest::newRow("another kind") << QByteArray("GET / HTTP/1.1\r\n") << bad << QStringList{};
  QTest::newRow("another version")
      << message({}).replace("open 1", "open 2") << bad << QStringList{};
  // kHandoverMaxBytes covers the whole message, header included, so a body of that length is
  // already too long. The header alone must settle it, before any of the body arrives.
  QTest::newRow("length beyond the limit")
      << header(quint32(kHandoverMaxBytes)) << bad << QStringList{};
  QTest::newRow("bytes after the message") << message({}) + "x" << bad << QStringList{};
  // The size is given because the literal holds a zero: ten characters and the ending zero make 11
  // bytes.
  QTest::newRow("relative path") << message(QByteArray("a.numsieve\0", 11)) << bad << QStringList{};
  QTest::newRow("empty path") << message(QByteArray("\0", 1)) << bad << QStringList{};
  QTest::newRow("not UTF-8") << message(RB(QByteArrayView("\xFF\xFE\0", 3))) << bad
                             << QStringList{};
  QTest::newRow("last path without its end") << message(RB("a")) << bad << QStringList{};
  QByteArray long_path = RB(QByteArray(kHandoverMaxPathBytes, 'a'));
  QTest::newRow("path too long") << message(long_path + '\0') << bad << QStringList{};
  QByteArray many;
  for (int i = 0; i <= kHandoverMaxFiles; ++i) many += RB("f") + '\0';
  QTest::newRow("too many files") << message(many) << bad << QStringList{};
}

void SingleInstanceTest::parse() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, status);
  QFETCH(QStringList, paths);
  const HandoverParse parsed = parse_handover(bytes);
  QCOMPARE(int(parsed.status), status);
  // Holds for the refused rows too: paths must stay empty there, so files read before the parse
  // stopped are not handed on.
  QCOMPARE(parsed.paths, paths);
}

void SingleInstanceTest::encode_refuses() {
  const QStringList good{R("a/方案.numsieve"), R("b")};
  const auto encoded = encode_handover(good);
  QVERIFY(encoded);
  QCOMPARE(parse_handover(*encoded).paths, good);
  QVERIFY(!encode_handover({QStringLiteral("relative.numsieve")}));
  QVERIFY(!encode_handover({QString()}));
  // A zero ends each path in the message, so this one would arrive as two: the absolute "a" and
  // the relative "b".
  QVERIFY(!encode_handover({R("a") + QChar(0) + QStringLiteral("b")}));
  QVERIFY(!encode_handover({R("") + QString(kHandoverMaxPathBytes, u'a')}));
  QStringList many;
  for (int i = 0; i <= kHandoverMaxFiles; ++i) many << R("f");
  QVERIFY(!encode_handover(many));
}

void SingleInstanceTest::private_folder_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("missing: made") << QStringLiteral("missing") << true;
  QTest::newRow("the user's, closed") << QStringLiteral("0700") << true;
  QTest::newRow("open to others") << QStringLiteral("0755") << false;
  QTest::newRow("open to the group") << QStringLiteral("0750") << false;
  QTest::newRow("a link to a closed folder") << QStringLiteral("link") << false;
  QTest::newRow("a file") << QStringLiteral("file") << false;
}

void SingleInstanceTest::private_folder() {
  if (!stale_sockets_exist()) QSKIP("Windows keeps no folder for the instance");
  QFETCH(QString, setup);
  QFETCH(bool, accepted);
  const QString path = dir_->filePath(QStringLiteral("f"));
  if (setup == QLatin1String("0700") || setup == QLatin1String("0755") ||
      setup == QLatin1String("0750")) {
    QVERIFY(QDir().mkdir(path));
    // The mode is set after mkdir() because the umask would otherwise have a say in it. toInt()
    // with base 8 turns "0750" into 488, which is octal 750.
    QVERIFY(set_folder_mode(path, setup.toInt(nullptr, 8)));
  } else if (setup == QLatin1String("link")) {
    // The target is the folder init() made private, so the link itself is the only ground for
    // refusal.
    QVERIFY(QFile::link(folder_, path));
  } else if (setup == QLatin1String("file")) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  const auto made = make_private_folder(path, this_user());
  QCOMPARE(made.has_value(), accepted);
  if (accepted) QVERIFY(is_private_folder(path, this_user()));
  // Whatever was there is left as it was.
  if (setup == QLatin1String("0755"))
    QCOMPARE(QFileInfo(path).permissions() & QFile::ReadOther, QFile::ReadOther);
  // By now `path` exists in each accepted row and belongs to this user, so asking in another
  // user's name must fail whatever the mode.
  QVERIFY(!make_private_folder(path, another_user()));
}

void SingleInstanceTest::folder_falls_back_when_runtime_folder_is_open() {
  if (!stale_sockets_exist()) QSKIP("Windows keeps no folder for the instance");
  const QString runtime = dir_->filePath(QStringLiteral("runtime"));
  const QString temp = dir_->filePath(QStringLiteral("temp"));
  QVERIFY(QDir().mkdir(runtime) && QDir().mkdir(temp));
  const QByteArray old_runtime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray old_temp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  // The three calls differ in the runtime folder alone: private, then open to others, then not
  // named at all. Only the first may use it; the other two must land in the temporary folder.
  set_folder_mode(runtime, 0700);
  const auto in_runtime = instance_folder(this_user());
  set_folder_mode(runtime, 0755);
  const auto open_runtime = instance_folder(this_user());
  qunsetenv("XDG_RUNTIME_DIR");
  const auto unset = instance_folder(this_user());
  // Restored before the checks, since a failing QCOMPARE returns at once and would leave later
  // tests with this environment. qputenv() with a null value sets an empty variable, hence the
  // unset calls after it.
  qputenv("XDG_RUNTIME_DIR", old_runtime);
  qputenv("TMPDIR", old_temp);
  if (old_runtime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
  if (old_temp.isNull()) qunsetenv("TMPDIR");

  QCOMPARE(in_runtime.value_or(QString()), runtime + QStringLiteral("/numsieve"));
  const QString fallback = temp + QStringLiteral("/numsieve-%1").arg(this_user());
  QCOMPARE(open_runtime.value_or(QString()), fallback);
  QCOMPARE(unset.value_or(QString()), fallback);
  QVERIFY(is_private_folder(fallback, this_user()));
}

void SingleInstanceTest::given_paths_from_the_command_line() {
  // The option is dropped, relative names are joined to the working folder, "x/../y" shrinks to
  // "y", the percent-encoded file URL becomes a path again, and after "--" a leading dash no
  // longer marks an option. Six arguments leave four files.
  const QStringList args{
      QStringLiteral("--start-check"),
      QStringLiteral("a.numsieve"),
      R("x/../y/b.json"),
      QUrl::fromLocalFile(R("home/p/方案.numsieve")).toString(QUrl::FullyEncoded),
      QStringLiteral("--"),
      QStringLiteral("-dash.txt")};
  QCOMPARE(given_paths(args, R("home/p")),
           (QStringList{R("home/p/a.numsieve"), R("y/b.json"), R("home/p/方案.numsieve"),
                        R("home/p/-dash.txt")}));
}

void SingleInstanceTest::hand_over_data() {
  QTest::addColumn<QString>("before");  // what the place holds before the first start
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<int>("second");     // the second start's Role
  QTest::addColumn<bool>("received");  // the first got the files
  QTest::newRow("several files") << QString() << L({"a/s.numsieve", "b/t.txt", "c"})
                                 << int(Role::handed_over) << true;
  QTest::newRow("no files: to the front only")
      << QString() << QStringList{} << int(Role::handed_over) << true;
  QStringList many;
  // Six files past the limit: start() cuts the list and still reports handed_over. The numbered
  // names show that the first ones are kept, in order.
  for (int i = 0; i < kHandoverMaxFiles + 6; ++i) many << R("f") + QString::number(i);
  QTest::newRow("more files than a message carries: the first ones")
      << QString() << many << int(Role::handed_over) << true;
  QTest::newRow("socket left by a crashed run")
      << QStringLiteral("stale") << L({"a/s.numsieve"}) << int(Role::handed_over) << true;
  // Both instances run as the same real user, so the second accepts the listener. The first was
  // told to expect another user, finds the peer is not that one and aborts, so no answer comes
  // back and hand_over() returns false.
  QTest::newRow("first run of another user")
      << QStringLiteral("other user") << L({"a/s.numsieve"}) << int(Role::alone) << false;
  QTest::newRow("lock held, nobody listening")
      << QStringLiteral("lock only") << L({"a/s.numsieve"}) << int(Role::alone) << false;
}

void SingleInstanceTest::hand_over() {
  QFETCH(QString, before);
  QFETCH(QStringList, files);
  QFETCH(int, second);
  QFETCH(bool, received);
  const QString key = instance_key(QStringLiteral("xcb"), QStringLiteral(":41"));
  const UserId me = this_user();

  // The first start, unless the lock is held by something that never listens.
  const UserId first_user = before == QLatin1String("other user") ? another_user() : me;
  SingleInstance first(folder_, key, first_user);
  qintptr lock_holder = -1;
  if (before == QLatin1String("stale")) {
    if (!stale_sockets_exist()) QSKIP("a pipe goes with the program that made it");
    QVERIFY(make_stale_socket(first.socket_path()));
  }
  if (before == QLatin1String("lock only")) {
    bool held = false;
    // flock() belongs to the open file, not to the process, so the instance on the other thread
    // finds the lock taken though both are one program here.
    lock_holder = take_instance_lock(first.lock_path(), held);
    QVERIFY(lock_holder >= 0);
  } else {
    QCOMPARE(first.start({R("ignored")}, 500ms), Role::first);
  }
  QSignalSpy spy(&first, &SingleInstance::files_handed);

  // The second start, blocking on its own thread while this one answers.
  const auto started = std::chrono::steady_clock::now();
  // hand_over() blocks without running this thread's event loop, so called here it would keep the
  // first instance from answering. The lambda refers to locals declared before `result`; the
  // future's destructor waits for the thread, so they outlive it even when a check below returns
  // early.
  auto result = std::async(std::launch::async, [&] {
    SingleInstance later(folder_, key, me);
    return later.start(files, 700ms);
  });
  // QTRY_VERIFY runs the event loop while it polls, and that is where the first instance accepts
  // and answers.
  QTRY_VERIFY_WITH_TIMEOUT(ready(result), 5000);
  QCOMPARE(int(result.get()), second);
  if (before == QLatin1String("lock only"))
    QVERIFY(std::chrono::steady_clock::now() - started >= 700ms);  // it waited, then gave up
  if (received) {
    // The answer is sent before files_handed, which a zero timer queues, so the second start can
    // be done before the signal comes.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), files.mid(0, kHandoverMaxFiles));
  } else {
    // An absence cannot be waited for: the loop runs 100 ms more so that a wrongly sent signal
    // would show.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
  }
  release_instance_lock(lock_holder);
}

void SingleInstanceTest::malformed_messages_are_dropped_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("another kind") << QByteArray("GET / HTTP/1.1\r\n\r\n");
  QTest::newRow("length beyond the limit") << header(0x7FFFFFFF);
  QTest::newRow("not UTF-8") << message(RB(QByteArrayView("\xFF\xFE\0", 3)));
  QTest::newRow("relative path") << message(QByteArray("x\0", 2));
  QTest::newRow("bytes after the message") << message({}) + "more";
  QTest::newRow("cut short, then closed") << header(10) + RB("ab").left(3);
  // Sixteen bytes are announced and far more follow. The receiver reads kHandoverMaxBytes + 1
  // bytes at most, and the surplus after the body is what makes the message malformed.
  QTest::newRow("a flood past the limit") << header(16) + QByteArray(kHandoverMaxBytes, '/');
}

void SingleInstanceTest::malformed_messages_are_dropped() {
  QFETCH(QByteArray, bytes);
  const QString key = instance_key(QStringLiteral("xcb"), QStringLiteral(":41"));
  SingleInstance first(folder_, key, this_user());
  QCOMPARE(first.start({}, 500ms), Role::first);
  QSignalSpy spy(&first, &SingleInstance::files_handed);

  const QString socket = first.socket_path();
  auto answer = std::async(std::launch::async, [&] { return send_raw(socket, bytes); });
  QTRY_VERIFY_WITH_TIMEOUT(ready(answer), 8000);
  QCOMPARE(answer.get(), QByteArray());  // no "ok": dropped
  QCOMPARE(spy.count(), 0);

  // The window still takes a proper hand-over afterwards.
  const QStringList files{R("a/s.numsieve")};
  auto later = std::async(std::launch::async, [&] {
    // Qualified in full because inside this class plain hand_over names the test slot.
    return ::numsieve::shell::hand_over(socket, files, 2s, this_user());
  });
  QTRY_VERIFY_WITH_TIMEOUT(ready(later), 5000);
  QVERIFY(later.get());
  QTRY_COMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toStringList(), files);
}

void SingleInstanceTest::closing_frees_the_place() {
  const QString key = instance_key(QStringLiteral("wayland"), QStringLiteral("wayland-0"));
  QString socket;
  {
    SingleInstance first(folder_, key, this_user());
    QCOMPARE(first.start({}, 500ms), Role::first);
    socket = first.socket_path();
    QVERIFY(listening(socket));
    if (stale_sockets_exist()) QVERIFY(QFileInfo::exists(socket));
    // Another display has a place of its own.
    SingleInstance elsewhere(folder_, instance_key(QStringLiteral("xcb"), QStringLiteral(":0")),
                             this_user());
    // `first` still holds its lock here; the other key yields another lock path, so this start
    // does not meet it.
    QCOMPARE(elsewhere.start({}, 500ms), Role::first);
  }
  QVERIFY(!QFileInfo::exists(socket));
  QVERIFY(!listening(socket));
  // Role::first needs the lock free and the address usable; had the destructor kept the lock, this
  // start would try to hand over and end as alone.
  SingleInstance next(folder_, key, this_user());
  QCOMPARE(next.start({}, 500ms), Role::first);
}

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
