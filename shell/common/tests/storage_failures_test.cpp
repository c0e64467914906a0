// Every file the window writes for the player, failing on purpose: a full
// disk or a failing device (through the writer's seam), a read-only folder, a
// device in place of the file (/dev/full) and a damaged draw store. For each
// row the old file keeps exactly its old bytes and the warning names the
// file and the reason in Chinese.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "common/testing/test_platform.h"
#include "common/utf8_path.h"
#include "history/history_store.h"
#include "panel_model/panel_model.h"
#include "results/time_text.h"
#include "scheme/scheme.h"
#include "shell/common/text_bridge.h"
#include "shell/frame/toolbar.h"
#include "shell/history/history_page.h"
#include "shell/results/selection_session.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;
using numsieve::shell::testing::ScriptedDialogs;

namespace {

// The writer's seam: the first write puts half of its bytes down and then
// the disk is full, as on a disk that fills up while the file is written.
int g_writes = 0;
ssize_t half_then_full(int fd, const void* data, size_t size) {
  if (g_writes++ == 0 && size > 1) return test_platform::write_descriptor(fd, data, size / 2);
  errno = ENOSPC;
  return -1;
}
int failing_flush(int) {
  errno = EIO;
  return -1;
}
int refused_rename(const char*, const char*) {
  errno = EACCES;
  return -1;
}

enum class Fault {
  disk_full,
  flush_fails,
  rename_refused,
  read_only_folder,
  device_in_place,
  damaged_store
};
enum class Writer { report, scheme, table, draw_import };

struct Row {
  Writer writer;
  Fault fault;
  QString reason;  // what the warning must say
};

QByteArray bytes_of(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    qFatal("cannot prepare %s", qPrintable(path));
}

const char* const kDraws = "2026001 123\n2026002 456\n2026003 789\n";

// A store with draws in it whose last page is overwritten: it still opens,
// but the check before an import finds the damage.
void make_damaged_store(const QString& path) {
  {
    auto store = history::HistoryStore::open(path_from_utf8(to_utf8(path)));
    if (!store) qFatal("cannot make the store");
    std::vector<history::Draw> draws;
    for (int i = 0; i < 600; ++i) draws.push_back({2020000 + i, "", i % 1000});
    if (!(*store)->merge(history::Lottery::fc3d, draws)) qFatal("cannot fill the store");
  }
  const auto size = std::filesystem::file_size(to_utf8(path));
  std::fstream f(to_utf8(path), std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(size - 4096));
  const std::string garbage(64, '\xFF');
  f.write(garbage.data(), std::streamsize(garbage.size()));
}

}  // namespace

class StorageFailuresTest : public QObject {
  Q_OBJECT
 private slots:
  void old_bytes_stay_and_the_warning_says_why_data();
  void old_bytes_stay_and_the_warning_says_why();
};

void StorageFailuresTest::old_bytes_stay_and_the_warning_says_why_data() {
  QTest::addColumn<int>("writer");
  QTest::addColumn<int>("fault");
  QTest::addColumn<QString>("reason");
  const auto row = [](const char* name, Writer w, Fault f, const char* reason) {
    QTest::newRow(name) << int(w) << int(f) << QString::fromUtf8(reason);
  };
  row("report, disk full mid-write", Writer::report, Fault::disk_full, "磁盘空间不足");
  row("report, flush fails", Writer::report, Fault::flush_fails, "读写设备出错");
  row("report, read-only folder", Writer::report, Fault::read_only_folder, "没有权限");
  row("report, /dev/full", Writer::report, Fault::device_in_place, "这不是普通文件");
  row("scheme, disk full mid-write", Writer::scheme, Fault::disk_full, "磁盘空间不足");
  row("scheme, flush fails", Writer::scheme, Fault::flush_fails, "读写设备出错");
  row("scheme, rename refused", Writer::scheme, Fault::rename_refused, "没有权限");
  row("scheme, read-only folder", Writer::scheme, Fault::read_only_folder, "没有权限");
  row("scheme, /dev/full", Writer::scheme, Fault::device_in_place, "这不是普通文件");
  row("table, disk full mid-write", Writer::table, Fault::disk_full, "磁盘空间不足");
  row("table, flush fails", Writer::table, Fault::flush_fails, "读写设备出错");
  row("table, rename refused", Writer::table, Fault::rename_refused, "没有权限");
  row("table, read-only folder", Writer::table, Fault::read_only_folder, "没有权限");
  row("table, /dev/full", Writer::table, Fault::device_in_place, "这不是普通文件");
  row("draw import, damaged store", Writer::draw_import, Fault::damaged_store, "已损坏");
  row("draw import, read-only folder", Writer::draw_import, Fault::read_only_folder, "没有权限");
}

void StorageFailuresTest::old_bytes_stay_and_the_warning_says_why() {
  QFETCH(int, writer);
  QFETCH(int, fault);
  QFETCH(QString, reason);
  const auto w = Writer(writer);
  const auto f = Fault(fault);
  // Root writes into a read-only folder all the same: only a read-only
  // mount would stop it, which a test cannot make without changing the
  // machine. The writer's seam rows cover the same failures for root.
  if (f == Fault::read_only_folder && test_platform::permissions_do_not_apply())
    QSKIP("a folder's permissions do not stop this user (root; Windows)");

  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("存档"));
  QVERIFY(QDir().mkpath(folder));
  const QString db = dir.filePath(QStringLiteral("history.db"));
  QString target = folder + (w == Writer::scheme ? QStringLiteral("/我的方案.json")
                                                 : QStringLiteral("/my-reports.txt"));
  const QByteArray old = "云算子数码精筛工具   V3.63 版\r\n\r\n两份已保存的报告\r\n";
  if (f == Fault::device_in_place) {
    target = QString::fromStdString(test_platform::writable_device_name());
  } else if (w == Writer::draw_import) {
    target = db;
    if (f == Fault::damaged_store) {
      make_damaged_store(db);
    } else {
      // A store in a folder that became read-only.
      target = folder + QStringLiteral("/history.db");
      auto store = history::HistoryStore::open(path_from_utf8(to_utf8(target)));
      QVERIFY(store);
      const history::Draw d{2025001, "", 111};
      QVERIFY((*store)->merge(history::Lottery::fc3d, std::span(&d, 1)));
    }
  } else {
    write_bytes(target, old);
  }
  // Windows tells no mode of a device name such as NUL.
  const long before_mode = test_platform::file_mode(path_from_utf8(to_utf8(target)));
  QVERIFY(before_mode >= 0 || (f == Fault::device_in_place && !test_platform::have_full_disk()));
  const QByteArray before = f == Fault::device_in_place ? QByteArray() : bytes_of(target);

  // A report is appended to the file itself, so the file is read-only too.
  const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  if (f == Fault::read_only_folder) {
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    if (w == Writer::report) QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
  }
  FileWriteHooks hooks;
  if (f == Fault::disk_full) hooks.write = &half_then_full;
  if (f == Fault::flush_fails) hooks.fsync = &failing_flush;
  if (f == Fault::rename_refused) hooks.rename = &refused_rename;
  g_writes = 0;

  // Everything is set up first; the seam is in place for the save alone.
  const auto with_seam = [&](const std::function<void()>& save) {
    g_writes = 0;
    const ScopedFileWriteHooks seam(hooks);
    save();
  };
  std::deque<QString> warned;
  panel::RandomSource random(1);
  panel::PanelModel model(random, *scheme::load_scheme_text(R"({"checked": {"和值": ["10"]}})"));
  auto script = std::make_shared<ScriptedDialogs::Script>();
  ScriptedDialogs dialogs(script);
  const QString draws = dir.filePath(QStringLiteral("draws.txt"));
  write_bytes(draws, kDraws);
  switch (w) {
    case Writer::report: {
      Harness h;
      h.window->toolbar()->run_action()->trigger();
      h.script->paths[FileKind::report_save] = {target};
      with_seam([&] { h.window->toolbar()->save_action()->trigger(); });
      warned = h.script->warned;
      break;
    }
    case Writer::scheme: {
      script->paths[FileKind::scheme_save] = {target};
      script->replace_answers = {true};
      SchemeBar bar(model, dialogs, QString(), nullptr, nullptr);
      with_seam([&] { bar.save_with_dialog(); });
      QVERIFY(bar.recent().isEmpty());  // not listed as saved
      warned = script->warned;
      break;
    }
    case Writer::table: {
      // The draws go into a store of their own, then the tables are saved.
      HistoryPage page(model, random, dialogs, path_from_utf8(to_utf8(db)));
      script->paths[FileKind::draws_open] = {draws};
      page.import_draws();
      QVERIFY(page.last_backtest());
      script->paths[FileKind::table_save] = {target};
      script->replace_answers = {true};
      with_seam([&] { page.save_tables(); });
      warned = script->warned;
      break;
    }
    case Writer::draw_import: {
      HistoryPage page(model, random, dialogs, path_from_utf8(to_utf8(target)));
      script->paths[FileKind::draws_open] = {draws};
      with_seam([&] { page.import_draws(); });
      warned = script->warned;
      break;
    }
  }
  if (f == Fault::read_only_folder) {
    QVERIFY(QFile::setPermissions(folder, writable));
    if (w == Writer::report)
      QVERIFY(test_platform::set_file_mode(path_from_utf8(to_utf8(target)),
                                           unsigned(before_mode) & 07777));
  }

  // The old file as it was: the same bytes, no temporary left beside it.
  QCOMPARE(test_platform::file_mode(path_from_utf8(to_utf8(target))), before_mode);
  if (f != Fault::device_in_place) {
    QCOMPARE(bytes_of(target), before);
    if (w != Writer::draw_import)
      QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
  QCOMPARE(warned.size(), std::size_t(1));
  QVERIFY2(warned.front().contains(target), qPrintable(warned.front()));
  QVERIFY2(warned.front().contains(reason), qPrintable(warned.front()));
}

QTEST_MAIN(StorageFailuresTest)
#include "storage_failures_test.moc"
