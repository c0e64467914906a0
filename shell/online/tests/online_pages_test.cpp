// The online pages on the real widgets: today's information from a stored
// file and from a fetch, the product showcase's downloads against a loopback
// server, the tutorial menu, the two upgrade prompts and the signed installer.
#include <sodium.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "history/history_store.h"
#include "loopback_http_server.h"
#include "online/daily_file.h"
#include "online/daily_updater.h"
#include "online/draw_lists.h"
#include "online/product_download.h"
#include "online/range_downloader.h"
#include "online/update.h"
#include "shell/common/text_bridge.h"
#include "shell/history/history_page.h"
#include "shell/online/daily_page.h"
#include "shell/online/desktop.h"
#include "shell/online/online_side.h"
#include "shell/online/product_page.h"
#include "shell/online/tutorial_menu.h"
#include "shell/online/update_prompt.h"
#include "shell/results/result_page.h"
#include "shell/testing/test_support.h"
#include "shell/welcome/welcome_window.h"
#include "signed_publisher.h"

using namespace numsieve;
using namespace numsieve::shell;
namespace fs = std::filesystem;
namespace f = online::daily_fields;
using online::testing::LoopbackHttpServer;
using online::testing::TestRequest;
using online::testing::TestResponse;

namespace {

// Mixes Chinese and ASCII characters, so the stored files of these cases are also written and
// opened with a password of multi-byte characters.
constexpr const char* kPassword = "测试口令Pass-42号";
// The fixed day that OnlineHarness::open gives the pages instead of the clock. A record dated
// 2026-01-10 therefore counts as current and one dated 2026-01-09 as stale, whenever the cases
// run.
const online::Date kToday{2026, 1, 10};

// Records every box and every address or program the pages hand out; the
// questions are answered from a queue (an empty queue answers yes / OK).
class RecordingDesk final : public Desktop, public Dialogs {
 public:
  // The object is its own Dialogs, so boxes, questions, addresses and programs all end up in one
  // record that a case can compare.
  Dialogs& dialogs() override { return *this; }
  std::optional<QString> ask_path(FileKind) override { return std::nullopt; }
  // Boxes are kept as "title|text" in the order shown. Cases mostly compare the whole list, so a
  // box too many fails them as surely as a wrong text.
  void inform(const QString& title, const QString& text) override {
    informed << title + QLatin1Char('|') + text;
  }
  void inform_plain(const QString& title, const QString& text) override {
    plain << title + QLatin1Char('|') + text;
  }
  void warn(const QString& title, const QString& text) override {
    warned << title + QLatin1Char('|') + text;
  }
  bool ask_ok_cancel(const QString& title, const QString& text) override {
    return answer(title, text);
  }
  bool ask_yes_no(const QString& title, const QString& text) override {
    return answer(title, text);
  }
  // The address is recorded before the answer is given, so `opened` also holds addresses that no
  // browser took; the row "no browser" expects exactly that.
  bool open_web_address(const QString& address) override {
    opened << address;
    return browser_found;
  }
  bool start_program(const QString& program, const QStringList& arguments) override {
    // Joined with '|' rather than a space, so that an argument with spaces in it can still be told
    // from two arguments.
    started << (QStringList{program} + arguments).join(QLatin1Char('|'));
    return program_starts;
  }
  bool open_local_path(const QString& path) override {
    opened_locally << path;
    return opener_found;
  }
  // The text goes into `informed` like that of a plain box and the button's caption into
  // `offered`. With choose_action false the box counts as closed without using the button.
  bool inform_with_action(const QString& title, const QString& text,
                          const QString& action) override {
    informed << title + QLatin1Char('|') + text;
    offered << action;
    return choose_action;
  }

  QStringList informed, plain, warned, asked, opened, started, opened_locally, offered;
  bool browser_found = true;
  bool program_starts = true;
  bool opener_found = true;
  bool choose_action = false;
  // Answers are taken from the front, one for each question: {true, false} says yes to the first
  // and no to the second. Questions beyond the queue get yes.
  std::deque<bool> answers;

 private:
  bool answer(const QString& title, const QString& text) {
    asked << title + QLatin1Char('|') + text;
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Notes the path and reports the installer as running without executing anything, so cases can
// follow a complete installation without a setup program being started.
class RecordingLauncher final : public online::InstallerLauncher {
 public:
  Result<online::InstallerStart> start(const fs::path& installer) override {
    started.push_back(installer);
    return online::InstallerStart::running;
  }
  std::vector<fs::path> started;
};

// Both lotteries get the same date and banker. The empty 3D video, the two download entries for
// three buttons and the version V3.63, equal to the program's own in upgrade_prompts_data, are
// each relied on by some case.
online::DailyRecord record_dated(const std::string& iso, const std::string& banker) {
  return {{f::kRecommenders, "甲-乙-丙"},
          {f::kDownloads, "http://pan.test/a##http://pan.test/b&q7w8"},
          {f::kAnnouncement, "今日公告-2026/1/31"},
          {f::kPl3Date, iso},
          {f::kPl3Banker, banker},
          {f::kPl3Base, "123 456"},
          {f::kPl3Video, "http://video.test/pl3"},
          {f::kF3dDate, iso},
          {f::kF3dBanker, banker},
          {f::kF3dBase, "789"},
          {f::kF3dVideo, ""},
          {f::kLatestVersion, "V3.63"}};
}

// Binary mode keeps line ends as they are, which the byte comparisons need. A file that cannot be
// opened gives an empty string, so a comparison with real content fails instead of crashing.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A main window with its online side, a program folder of its own and a
// loopback vendor whose answers the test decides.
struct OnlineHarness {
  // Without a handler no server is started, and open() then names a fixed loopback port as the
  // vendor.
  explicit OnlineHarness(online::testing::TestHandler handler = {}) {
    if (handler) server = std::make_unique<LoopbackHttpServer>(std::move(handler));
  }
  fs::path folder() const { return fs::path(dir.path().toStdString()); }
  fs::path stored() const { return folder() / "daynews.dat"; }
  // To be called before open(), which reads the stored file once. QVERIFY returns only from this
  // helper: after a failed write the case is marked failed but runs on.
  void store(const online::DailyRecord& rec) {
    QVERIFY(online::write_daily_file(stored(), kPassword, rec).ok());
  }
  // Builds the online side from the members as they are now: `player`, `draw_updates` and the
  // stored file must be set before this call, and later changes to those two members have no
  // effect.
  void open(bool reachable = true) {
    OnlineOptions o;
    o.settings.set(online::SettingKey::daily_file_password, kPassword);
    o.settings.set(online::SettingKey::vendor_host,
                   server ? "127.0.0.1:" + std::to_string(server->port()) : "127.0.0.1:9");
    o.settings.set(online::SettingKey::tutorial_player, player);
    o.settings.set(online::SettingKey::draw_updates, draw_updates ? "on" : "off");
    // The pages check signatures with the key of this harness's own publisher. What a handler
    // signs with `publisher` is accepted; anything signed by another key is not.
    o.settings.set(online::SettingKey::update_public_key, publisher.public_hex());
    o.program_folder = folder();
    o.history_store = folder() / "history.db";  // never the user's own store
    o.user_downloads = folder() / "downloads";
    o.today = [] { return kToday; };
    // The answer is fixed, so reachability never depends on the network of the machine that runs
    // the cases.
    o.reachable = [reachable](const std::string&) { return reachable; };
    o.installer_kind = online::InstallerKind::debian_package;  // as on this system
    o.launcher = &launcher;
    side = new OnlineSide(*base.window, desk, std::move(o));
    // The stored file is read off the window thread; the cases look at the
    // page once it is shown.
    QTRY_VERIFY(side->information_loaded());
  }
  // Looks for a label first, then for a text box of that object name. A name that is not found
  // gives a marker text, so a comparison reports which control is missing instead of dereferencing
  // null.
  QString page_text(const char* name) const {
    if (auto* l = base.window->findChild<QLabel*>(QString::fromUtf8(name))) return l->text();
    if (auto* b = base.window->findChild<QPlainTextEdit*>(QString::fromUtf8(name)))
      return b->toPlainText();
    return QStringLiteral("<missing %1>").arg(QString::fromUtf8(name));
  }

  // Declared first and so destroyed last: the folder is removed only after the server and the
  // window that work in it are gone.
  QTemporaryDir dir;
  std::unique_ptr<LoopbackHttpServer> server;
  std::string player;
  bool draw_updates = false;  // the published draw lists: asked for only where a case says
  online::testing::SignedPublisher publisher;
  testing::Harness base;
  RecordingDesk desk;
  RecordingLauncher launcher;
  OnlineSide* side = nullptr;
};

// Shown on its page, whichever page of the result tab is in front.
bool on_page(const QWidget* w) { return w->isVisibleTo(w->parentWidget()); }

// The usual answer for paths a handler does not know. It carries an HTML body as real servers do,
// so a client that ignored the status would take that page for the wanted file.
TestResponse not_found() {
  TestResponse r;
  r.status = 404;
  r.reason = "Not Found";
  r.body = "<html>系统找不到指定的文件。</html>";
  return r;
}

}  // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in _data is no case but
// fills the table for the case of the same name. Each case builds its own harness or desk, so none
// relies on what another left behind.
class OnlinePagesTest : public QObject {
  Q_OBJECT
 private slots:
  void page_texts_after_load();
  void stale_day_replaced_by_fetch();
  void address_buttons_data();
  void address_buttons();
  void product_download_with_progress();
  void cancel_during_transfer();
  void unreachable_server_keeps_list_hidden();
  void open_folder_or_name_it();
  void pages_hold_at_every_size_data();
  void pages_hold_at_every_size();
  void tutorial_menu_data();
  void tutorial_menu();
  void upgrade_prompts_data();
  void upgrade_prompts();
  void start_offer_draw_and_reachability_data();
  void start_offer_draw_and_reachability();
  void start_waits_for_the_reachability_check();
  void installer_checked_before_start_data();
  void installer_checked_before_start();
  void exit_during_slow_daily_fetch();
  void network_text_shown_as_plain_text();
  void draws_arrive_after_the_daily_check_data();
  void draws_arrive_after_the_daily_check();
  void an_unsigned_list_is_refused_and_said_once();
  void recommendations_are_kept_and_scored_after_the_check();
};

// The stored day equals kToday, so everything checked here comes from the stored file alone and no
// server is needed.
void OnlinePagesTest::page_texts_after_load() {
  OnlineHarness h;
  h.store(record_dated("2026-01-10", "2 5"));
  h.open();
  // 10 mod 3 = 1: the second name.
  QCOMPARE(h.page_text("福彩日期"), QStringLiteral("※※ 2026年1月10日  本期推荐者： 乙 ※※"));
  QCOMPARE(h.page_text("体彩日期"), QStringLiteral("※※ 2026年1月10日  本期推荐者： 乙 ※※"));
  QCOMPARE(h.page_text("福彩推荐框"), QStringLiteral("福彩3D胆码预测：2 5\n\n推荐内容：\n789"));
  QCOMPARE(h.page_text("体彩推荐框"),
           QStringLiteral("体彩排列3胆码预测：2 5\n\n推荐内容：\n123 456"));
  // The announcement is stored as a text, a dash and a date; only the text is shown. V3.63 is not
  // newer than the program, so no new-version notice follows, and the two boxes differ only in the
  // indent of the hint line.
  QCOMPARE(h.page_text("公告框"), QStringLiteral("今日公告\n\n       ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \n"));
  QCOMPARE(h.page_text("公告框1"), QStringLiteral("今日公告\n\n  ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \n"));
  QCOMPARE(h.page_text("透明标签41"), DailyPage::notice_text());
  QTabWidget* tab = h.side->daily_page()->recommendation_tab();
  QCOMPARE(tab->tabText(0), QStringLiteral("=======☆ 福彩3D ☆======="));
  QCOMPARE(tab->tabText(1), QStringLiteral("=======☆ 排列3 ☆======="));
  ProductPage* p = h.side->product_page();
  // The stored field holds two entries separated by "##". The part after "&" becomes the code on
  // the second line of button 2, and button 3, having no entry, keeps its caption in words.
  QCOMPARE(p->address_button(1)->text(), QStringLiteral("下载地址 1"));
  QCOMPARE(p->address_button(2)->text(), QStringLiteral("下载地址 2\n提取码 q7w8"));
  QCOMPARE(p->address_button(3)->text(), QStringLiteral("下载地址三"));
  // Up to date: the timer runs at its first period and nothing is fetched.
  QVERIFY(h.side->video_clock()->isActive());
  QCOMPARE(h.side->video_clock()->interval(), 5000);
  QVERIFY(!h.side->updater().pl3_stale());
  QVERIFY(!on_page(p->progress_bar()));
  QVERIFY(!on_page(p->progress_label()));
  QVERIFY(!on_page(p->product_list()));
  // The page's controls lie within the page after the window's layout.
  QWidget* page = h.base.window->result_pages()->info_page();
  // Positions are only meaningful once the page is in front and the pending layout events have
  // run, so both steps come before any geometry is read.
  h.base.window->result_pages()->setCurrentWidget(page);
  QCoreApplication::processEvents();
  // The announcement box sits clear of the date label below it.
  QPlainTextEdit* notice = h.side->daily_page()->announcement_box(0);
  // bottom() is the last row inside the rectangle, so "less than" allows touching but no overlap:
  // a box at y 10 with height 20 ends at 29, and a label at y 30 passes.
  QVERIFY2(notice->geometry().bottom() < h.side->daily_page()->date_label(0)->y(),
           qPrintable(QStringLiteral("notice %1..%2 date at %3")
                          .arg(notice->y())
                          .arg(notice->geometry().bottom())
                          .arg(h.side->daily_page()->date_label(0)->y())));
  QPlainTextEdit* box = h.side->daily_page()->recommendation_box(0);
  // The box lies inside nested widgets and its own coordinates are relative to its direct parent;
  // they are mapped to the page before the two rectangles are compared.
  const QRect in_page(box->mapTo(page, QPoint()), box->size());
  QVERIFY2(page->rect().contains(in_page), qPrintable(QStringLiteral("box %1,%2 %3x%4 page %5x%6")
                                                          .arg(in_page.x())
                                                          .arg(in_page.y())
                                                          .arg(in_page.width())
                                                          .arg(in_page.height())
                                                          .arg(page->width())
                                                          .arg(page->height())));
}

// The stored file is one day old, and the server offers today's. The case follows the whole
// exchange: the stale display, the fetch on a clock tick, the new texts, the notice in the window
// and the replaced file.
void OnlinePagesTest::stale_day_replaced_by_fetch() {
  // The process id in the name keeps two test runs at the same time from overwriting each other's
  // file.
  const fs::path publish =
      fs::path(QDir::tempPath().toStdString()) /
      ("numsieve-publish-" + std::to_string(QCoreApplication::applicationPid()));
  QVERIFY(online::write_daily_file(publish, kPassword, record_dated("2026-01-10", "0 9")).ok());
  // The file is written once and kept as bytes, because the same bytes must be served, signed and
  // compared with the stored file at the end. A signature over a second, separately written file
  // need not match.
  const std::string today_file = read_bytes(publish);
  fs::remove(publish);
  std::atomic<int> asked{0};
  // The handler needs the harness's publisher, but is itself an argument of the harness's
  // constructor. The pointer bridges that and must be set before open(), after which requests may
  // arrive.
  OnlineHarness* hp = nullptr;
  OnlineHarness h([&](const TestRequest& r) {
    // The vendor's signature beside the day's file (not counted as a fetch).
    if (r.path == "/qmtdata/1-10daynews.jpg.sig")
      return TestResponse{200, "OK", {}, hp->publisher.sign(today_file)};
    // Counted before the path is checked, so requests for wrong paths would show up in the final
    // count as well.
    ++asked;
    // The name carries month and day of kToday without leading zeros: 10 January gives "1-10".
    if (r.path != "/qmtdata/1-10daynews.jpg") return not_found();
    TestResponse ok;
    ok.body = today_file;
    return ok;
  });
  hp = &h;
  h.store(record_dated("2026-01-09", "1 1"));
  h.open();
  // The heading already names today, not the stored 9 January, and yesterday's banker "1 1" is not
  // shown: stale recommendations are withheld rather than presented as today's.
  QCOMPARE(h.page_text("体彩日期"),
           QStringLiteral("※※ 2026年1月10日  本期推荐者：   暂时没有推荐，请稍候 ※※"));
  QCOMPARE(h.page_text("体彩推荐框"), QStringLiteral("体彩排列3胆码预测：\n\n推荐内容：\n"));
  QVERIFY(h.side->updater().pl3_stale());
  // The next tick now rather than in 5 s.
  h.side->video_clock()->setInterval(1);
  QTRY_COMPARE_WITH_TIMEOUT(h.page_text("体彩推荐框"),
                            QStringLiteral("体彩排列3胆码预测：0 9\n\n推荐内容：\n123 456"), 10000);
  QCOMPARE(h.page_text("福彩日期"), QStringLiteral("※※ 2026年1月10日  本期推荐者： 乙 ※※"));
  // Said in the window, not in a box: the line on the page, the page's tab
  // red until the player looks at it.
  QTRY_VERIFY(!h.side->daily_page()->update_line()->text().isEmpty());
  QVERIFY(!h.side->daily_page()->update_line()->isHidden());
  QVERIFY(h.side->daily_page()->update_line()->text().startsWith(
      QStringLiteral("《今日信息》推荐已更新，请及时查看。（")));
  QVERIFY(h.desk.informed.isEmpty());
  ResultPages* pages = h.base.window->result_pages();
  const int tab = pages->indexOf(pages->info_page());
  // The colour is only checked when another page is in front, since a page already in view needs
  // no mark. An invalid QColor means the tab bar's default colour, so the last comparison proves
  // that the mark is gone.
  if (pages->currentIndex() != tab) {
    QCOMPARE(pages->tabBar()->tabTextColor(tab), QColor(200, 0, 0));
    pages->setCurrentIndex(tab);
    QCOMPARE(pages->tabBar()->tabTextColor(tab), QColor());
  }
  // Once today's file is in, the clock has nothing left to wait for and stops.
  QTRY_VERIFY(!h.side->video_clock()->isActive());
  // The stored file is the served one byte for byte, not a rewritten copy.
  QCOMPARE(read_bytes(h.stored()), today_file);
  // The clock was set to tick every millisecond, so a count of one also shows that ticks during or
  // after the fetch start no second one.
  QCOMPARE(asked.load(), 1);
}

// Each row gives the raw download field, the button pressed, and what must come of it: an address
// handed to the browser, a message, or both when no browser takes it.
void OnlinePagesTest::address_buttons_data() {
  QTest::addColumn<QString>("entries");
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("browser");    // a browser takes the address
  QTest::addColumn<QString>("opened");  // "" for nothing
  QTest::addColumn<QString>("says");    // part of the message, "" for none
  const QString no_address = QStringLiteral("没有这个下载地址");
  QTest::newRow("http") << QStringLiteral("http://pan.test/a") << 1 << true
                        << QStringLiteral("http://pan.test/a") << QString();
  // The second entry is chosen by button 2, the scheme is accepted in capitals and passed on as
  // written, and the code after "&" is cut off before the address is opened.
  QTest::newRow("https with code") << QStringLiteral("http://x##HTTPS://pan.test/b&q7w8") << 2
                                   << true << QStringLiteral("HTTPS://pan.test/b") << QString();
  // This row and the next three hold addresses that are neither http nor https. None may reach the
  // desktop, since the entries come from a file fetched over the network; the answer is the same
  // message as for a missing address.
  QTest::newRow("ftp") << QStringLiteral("ftp://pan.test/a") << 1 << true << QString()
                       << no_address;
  QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << 1 << true << QString()
                        << no_address;
  QTest::newRow("script") << QStringLiteral("javascript:alert(1)&x") << 1 << true << QString()
                          << no_address;
  QTest::newRow("no scheme") << QStringLiteral("pan.test/a") << 1 << true << QString()
                             << no_address;
  // Two entries but button 3: an index past the end of the list ends in the message, not in an
  // out-of-range access.
  QTest::newRow("no such entry") << QStringLiteral("http://pan.test/a##http://pan.test/b") << 3
                                 << true << QString() << no_address;
  // No browser: the address is shown so that it can be copied.
  QTest::newRow("no browser") << QStringLiteral("http://pan.test/a") << 1 << false
                              << QStringLiteral("http://pan.test/a")
                              << QStringLiteral("http://pan.test/a");
}

void OnlinePagesTest::address_buttons() {
  QFETCH(QString, entries);
  QFETCH(int, button);
  QFETCH(bool, browser);
  QFETCH(QString, opened);
  QFETCH(QString, says);
  OnlineHarness h;
  h.desk.browser_found = browser;
  online::DailyRecord rec = record_dated("2026-01-10", "2");
  // Replaces only the download field of the usual record, and does so before store(), so the
  // buttons see the row's entries when the page loads.
  rec[f::kDownloads] = to_utf8(entries);
  h.store(rec);
  h.open();
  // A real click rather than a call of open_download_address, so the connection between button and
  // handler is covered too.
  QTest::mouseClick(h.side->product_page()->address_button(button), Qt::LeftButton);
  QCOMPARE(h.desk.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
  if (says.isEmpty()) {
    QVERIFY(h.desk.informed.isEmpty());
  } else {
    QCOMPARE(h.desk.informed.size(), 1);
    QVERIFY2(h.desk.informed.first().contains(says), qPrintable(h.desk.informed.first()));
  }
}

// Runs one product download from the click on the list button to the finish box, with the manifest
// and its signature served beside the installer.
void OnlinePagesTest::product_download_with_progress() {
  // The size decides the text expected below: 1000003 / 1048576 is 0.953..., shown as 0.95MB.
  const std::string content = online::testing::make_content(1000003, 7);
  OnlineHarness* hp = nullptr;
  OnlineHarness h([&](const TestRequest& r) {
    // The publisher answers requests for the files it made beside the installer and returns null
    // for others, which then fall through to the installer itself or a 404.
    if (const std::string* side = hp->publisher.side_file(r))
      return TestResponse{200, "OK", {}, *side};
    if (r.path != "/qmtsoft/3dqmtsetup.jpg") return not_found();
    return online::testing::serve_file_range(content, r);
  });
  hp = &h;
  h.publisher.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", content);
  h.open();
  ProductPage* p = h.side->product_page();
  QTest::mouseClick(p->local_download_button(), Qt::LeftButton);
  QTRY_VERIFY(on_page(p->product_list()));  // the check runs off the window thread
  QCOMPARE(p->product_list()->currentText(), QStringLiteral("请选择您要下载的软件"));
  // The prompt item starts nothing.
  p->product_list()->setCurrentIndex(0);
  p->start_product_download();
  QVERIFY(!p->downloading());
  QVERIFY(!on_page(p->cancel_button()));

  QStringList labels;
  // The end marker goes into the same list as the label texts, so the loop below can stop on it
  // without another flag. The signal comes after the finish box, so that box is already recorded
  // by then.
  connect(p, &ProductPage::download_finished, p, [&] { labels << QStringLiteral("<end>"); });
  p->product_list()->setCurrentIndex(1);
  p->start_product_download();
  QVERIFY(on_page(p->cancel_button()));
  QCOMPARE(p->cancel_button()->text(), QStringLiteral("取消下载"));
  QElapsedTimer t;
  t.start();
  // Runs the event loop in short slices and notes the label whenever its text changes, because
  // progress reports reach the window as queued events. The 15 s limit keeps a stuck download from
  // hanging the case.
  while (!labels.contains(QStringLiteral("<end>")) && t.elapsed() < 15000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const QString now = p->progress_label()->text();
    if (labels.isEmpty() || labels.last() != now) labels << now;
  }
  const QRegularExpression progress(
      QStringLiteral("^文件大小：0\\.95MB  下载进度：(\\d+)%  下载速度：\\d+ KB/S$"));
  int shown = 0;
  // Only one matching text is demanded: how many of the reports are seen between two samples
  // depends on the speed of the machine.
  for (const QString& l : labels)
    if (progress.match(l).hasMatch()) ++shown;
  QVERIFY2(shown >= 1, qPrintable(labels.join(QLatin1Char('/'))));
  // The finish box names the folder and offers to open it.
  const QString folder = QString::fromStdU16String(h.folder().u16string());
  QCOMPARE(h.desk.informed,
           QStringList{QStringLiteral("友情提前|福彩3D云算子已经下载完毕，请及时安装！\n"
                                      "安装程序保存在文件夹：") +
                       folder});
  QCOMPARE(h.desk.offered, QStringList{QStringLiteral("打开文件夹")});
  QCOMPARE(h.desk.opened_locally, QStringList{});  // not chosen
  // Served under a .jpg name, saved as .exe in the program folder, with exactly the published
  // content.
  QCOMPARE(read_bytes(h.folder() / "3dqmtsetup.exe"), content);
  // After a completed download the whole display goes, the product list included; after a cancel
  // the list stays, as cancel_during_transfer shows.
  QVERIFY(!on_page(p->progress_bar()));
  QVERIFY(!on_page(p->progress_label()));
  QVERIFY(!on_page(p->cancel_button()));
  QVERIFY(!on_page(p->product_list()));
}

// Cancels a slow download midway and checks two stages: the display is cleared at once, while the
// worker ends and reports a little later.
void OnlinePagesTest::cancel_during_transfer() {
  const std::string content = online::testing::make_content(4 * 1024 * 1024, 3);
  OnlineHarness* hp = nullptr;
  OnlineHarness h([&](const TestRequest& r) {
    if (const std::string* side = hp->publisher.side_file(r))
      return TestResponse{200, "OK", {}, *side};
    TestResponse resp = online::testing::serve_file_range(content, r);
    // With 4 MiB of content and this delay on each answer, the transfer is still going on when the
    // button is pressed.
    resp.delay_ms = 300;  // a slow server: each block takes a while
    return resp;
  });
  hp = &h;
  h.publisher.publish("排列3云算子", "V1.0", "pl3qmtsetup.jpg", content);
  h.open();
  ProductPage* p = h.side->product_page();
  p->show_product_list();
  p->product_list()->setCurrentIndex(3);  // 排列3云算子
  p->start_product_download();
  // Waits for the first visible progress, so that the cancel meets a transfer that has already
  // delivered data and not one about to begin.
  QTRY_VERIFY_WITH_TIMEOUT(p->progress_bar()->value() > 0, 10000);
  QVERIFY(p->downloading());
  // Choosing a product again while one downloads says so and starts nothing.
  p->product_list()->setCurrentIndex(1);
  // The running download must survive this second call; cancelling it further down would otherwise
  // prove nothing.
  p->start_product_download();
  QCOMPARE(h.desk.informed, QStringList{QStringLiteral("友情提示|已经正在下载中……")});
  // Emptied so that the later comparison sees only the box that follows the cancel.
  h.desk.informed.clear();
  QElapsedTimer t;
  t.start();
  QTest::mouseClick(p->cancel_button(), Qt::LeftButton);
  // These checks follow the click without waiting: the display is reset by the click's handler
  // itself, not by the worker's report.
  QCOMPARE(p->progress_label()->text(), QString());
  QCOMPARE(p->progress_bar()->value(), 0);
  QVERIFY(!on_page(p->progress_bar()));
  QVERIFY(!on_page(p->cancel_button()));
  QVERIFY(on_page(p->product_list()));
  QTRY_VERIFY_WITH_TIMEOUT(!p->downloading(), 5000);
  // Measured from the click. The worker must give up soon after it instead of fetching the
  // remaining blocks first.
  QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
  // The box comes with the worker's report, which is queued to the window thread, hence the wait
  // even though downloading() is already false.
  QTRY_COMPARE(h.desk.informed,
               QStringList{QStringLiteral("友情提前|排列3云算子已经被用户中止了下载")});
  // The partial file stays on disk. That it is shorter than the content shows the transfer was cut
  // off and did not merely finish unnoticed.
  QVERIFY(fs::file_size(h.folder() / "pl3qmtsetup.exe") < content.size());
  // Nothing more arrives from the stopped transfer.
  QTest::qWait(400);
  QVERIFY(!on_page(p->progress_bar()));
  // Cancel with no transfer running only clears the display.
  p->cancel_product_download();
  // Still the one box from before: with nothing running, a cancel produces no second message.
  QCOMPARE(h.desk.informed.size(), 1);
}

void OnlinePagesTest::open_folder_or_name_it() {
  for (const bool found : {true, false}) {
    RecordingDesk desk;
    desk.opener_found = found;
    open_or_show_folder(desk, QStringLiteral("/home/玩家/下载"));
    // The opener is tried in both rounds; only its answer decides whether a box with the path
    // follows.
    QCOMPARE(desk.opened_locally, QStringList{QStringLiteral("/home/玩家/下载")});
    if (found) {
      QCOMPARE(desk.informed, QStringList{});
    } else {
      QCOMPARE(desk.informed.size(), 1);
      QVERIFY(desk.informed.first().startsWith(QStringLiteral("打开文件夹|无法打开文件管理器")));
      // The path stands alone on the last line of the box, so the player can find or copy it
      // without a file manager.
      QVERIFY(desk.informed.first().endsWith(QStringLiteral("\n/home/玩家/下载")));
    }
  }
}

void OnlinePagesTest::pages_hold_at_every_size_data() {
  QTest::addColumn<QSize>("window");
  // Logical sizes: 1280 × 1024 and 1024 × 768 at scale 1, 1920 × 1080 at 2,
  // 1366 × 768 at 1.5, and the smallest canvas (smaller windows scroll it).
  QTest::newRow("1280x1024") << QSize(1280, 994);
  QTest::newRow("1024x768") << QSize(1024, 738);
  QTest::newRow("1920x1080 at 2") << QSize(960, 537);
  QTest::newRow("1366x768 at 1.5") << QSize(910, 509);
  QTest::newRow("1024x768 at 2: the smallest canvas") << QSize(512, 381);
}

// Lays out both online pages at each window size and checks that the controls lie inside the page
// and do not cover one another.
void OnlinePagesTest::pages_hold_at_every_size() {
  QFETCH(QSize, window);
  OnlineHarness h;
  h.store(record_dated("2026-01-10", "2"));
  h.open();
  h.base.window->resize(window);
  h.base.window->show();
  // expandedTo takes the larger value for width and height separately: 910 x 509 stays as it is,
  // while 512 x 381 becomes 800 x 500.
  QTRY_COMPARE(h.base.window->canvas()->size(), window.expandedTo(QSize(800, 500)));
  const auto at = [](QWidget* w, QWidget* page) {
    return QRect(w->mapTo(page, QPoint()), w->size());
  };
  // 产品展区 with everything shown at once (a download running from the list).
  ProductPage* p = h.side->product_page();
  QWidget* page = p->local_download_button()->parentWidget();
  // A page is laid out when it first shows.
  const auto show_page = [&h](QWidget* shown) {
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent, not its parent.
    auto* tabs = qobject_cast<QTabWidget*>(shown->parentWidget()->parentWidget());
    QVERIFY(tabs);
    tabs->setCurrentWidget(shown);
    QTRY_VERIFY(shown->height() > 100);
    h.base.window->relayout();
  };
  show_page(page);
  // These controls are normally hidden until a download needs them. They are shown together here
  // because this is the fullest state of the page, and the one in which overlaps would appear.
  for (QWidget* w : std::initializer_list<QWidget*>{p->product_list(), p->progress_label(),
                                                    p->progress_bar(), p->cancel_button()})
    w->show();
  // Laid out again, so the positions checked below are those with the controls just shown.
  h.base.window->relayout();
  QList<QWidget*> parts;
  for (QLabel* tile : page->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^图片框"))))
    parts << tile;
  // The tiles are found by the start of their object name. Without this count a renamed tile would
  // silently drop out of the checks.
  QCOMPARE(parts.size(), 4);
  parts << p->product_list() << p->address_button(1) << p->address_button(2) << p->address_button(3)
        << p->local_download_button() << p->progress_label() << p->progress_bar();
  for (QWidget* a : parts) {
    QVERIFY2(page->rect().contains(at(a, page)),
             qPrintable(a->objectName() + QStringLiteral(" %1,%2 %3x%4 in %5x%6")
                                              .arg(at(a, page).x())
                                              .arg(at(a, page).y())
                                              .arg(a->width())
                                              .arg(a->height())
                                              .arg(page->width())
                                              .arg(page->height())));
    // Every pair is compared in both orders. The progress label is left out here because the loop
    // further down checks it, with the bar exempt.
    for (QWidget* b : parts)
      if (a != b && a != p->progress_label() && b != p->progress_label())
        QVERIFY2(!at(a, page).intersects(at(b, page)),
                 qPrintable(a->objectName() + QLatin1Char('/') + b->objectName()));
  }
  // The line of text above the bar covers no button and no tile.
  for (QWidget* a : parts)
    if (a != p->progress_label() && a != p->progress_bar() && a != p->cancel_button())
      QVERIFY2(!at(p->progress_label(), page).intersects(at(a, page)), qPrintable(a->objectName()));
  // 今日信息: the tabs start right below the notice, whose text is whole.
  DailyPage* d = h.side->daily_page();
  show_page(d->notice()->parentWidget());
  QLabel* notice = d->notice();
  // heightForWidth is the height the wrapped text needs at the present width; with equality no
  // line is cut off and no empty space is left.
  QCOMPARE(notice->height(), notice->heightForWidth(notice->width()));
  // bottom() + 1 is the first row below the notice, and 4 more pixels are the gap: a notice from 0
  // to 39 puts the tabs at y 44.
  QCOMPARE(d->recommendation_tab()->y(), notice->geometry().bottom() + 1 + 4);
}

// The check runs on a thread of its own, so the message is waited for; only after it does a hidden
// list show that the negative answer was handled.
void OnlinePagesTest::unreachable_server_keeps_list_hidden() {
  OnlineHarness h;
  h.open(false);
  QTest::mouseClick(h.side->product_page()->local_download_button(), Qt::LeftButton);
  QTRY_COMPARE(h.desk.plain,
               QStringList{QStringLiteral("友情提示|暂时无法连接到软件服务器，请稍候再试！")});
  QVERIFY(!on_page(h.side->product_page()->product_list()));
}

// Items 0 and 1 are the two videos of the day and item 2 the tutorial of the program itself, whose
// outcome depends on the configured player and on which files exist.
void OnlinePagesTest::tutorial_menu_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("player");
  QTest::addColumn<bool>("with_movie");
  QTest::addColumn<bool>("with_manual");
  QTest::addColumn<bool>("desktop_works");  // the player starts, the desktop's opener is found
  QTest::addColumn<QString>("opened");
  QTest::addColumn<bool>("not_published_box");
  QTest::addColumn<bool>("player_started");
  QTest::addColumn<bool>("manual_opened");  // handed to the desktop's opener
  QTest::addColumn<QString>("box");         // the start of the one box shown; "" none
  QTest::addColumn<QString>("named");       // the file that box names: "movie" or "manual"
  QTest::newRow("排3 video") << 0 << QString() << false << true << true
                             << QStringLiteral("http://video.test/pl3") << false << false << false
                             << QString() << QString();
  // record_dated leaves the 3D video field empty, so the item has no address to open and says that
  // the video is not published yet.
  QTest::newRow("3D video empty") << 1 << QString() << false << true << true << QString() << true
                                  << false << false << QStringLiteral("友情提示|今日视频尚未发布")
                                  << QString();
  QTest::newRow("manual found and opened") << 2 << QString() << true << true << true << QString()
                                           << false << false << true << QString() << QString();
  // A player setting of spaces alone counts as no player, so the item falls back to the manual
  // instead of trying to start a program without a name.
  QTest::newRow("a player of spaces only: the manual")
      << 2 << QStringLiteral("   ") << true << true << true << QString() << false << false << true
      << QString() << QString();
  QTest::newRow("no manual") << 2 << QString() << true << false << true << QString() << false
                             << false << false << QStringLiteral("使用说明书|没有找到使用说明书：")
                             << QStringLiteral("manual");
  // manual_opened is true although the opening fails: the desk records the attempt before it
  // answers, and the box that follows names the file.
  QTest::newRow("no opener for the manual")
      << 2 << QString() << false << true << false << QString() << false << false << true
      << QStringLiteral("使用说明书|没有找到能打开使用说明书的程序") << QStringLiteral("manual");
  QTest::newRow("a configured movie player still plays the movie")
      << 2 << QStringLiteral("swfplayer --full") << true << true << true << QString() << false
      << true << false << QString() << QString();
  // With a player configured, a missing movie is reported as such; the manual is there, yet it is
  // not opened in its place.
  QTest::newRow("configured player without movie")
      << 2 << QStringLiteral("swfplayer") << false << true << true << QString() << false << false
      << false << QStringLiteral("视频教程|没有找到教程文件：") << QStringLiteral("movie");
  // player_started again stands for the attempt, which the desk records even when it reports that
  // the program did not start.
  QTest::newRow("configured player does not start")
      << 2 << QStringLiteral("swfplayer") << true << true << false << QString() << false << true
      << false << QStringLiteral("视频教程|无法启动播放程序“swfplayer”") << QStringLiteral("movie");
}

void OnlinePagesTest::tutorial_menu() {
  QFETCH(int, item);
  QFETCH(QString, player);
  QFETCH(bool, with_movie);
  QFETCH(bool, with_manual);
  QFETCH(bool, desktop_works);
  QFETCH(QString, opened);
  QFETCH(bool, not_published_box);
  QFETCH(bool, player_started);
  QFETCH(bool, manual_opened);
  QFETCH(QString, box);
  QFETCH(QString, named);
  OnlineHarness h;
  h.player = to_utf8(player);
  // One column drives both answers, since no row uses the player and the opener together.
  h.desk.program_starts = desktop_works;
  h.desk.opener_found = desktop_works;
  h.store(record_dated("2026-01-10", "2"));
  // Only the file's existence matters here, as no player really runs; its content is never read.
  if (with_movie) std::ofstream(h.folder() / u8"选号缩水入门教程.swf") << "movie";
  const fs::path manual = h.folder() / "manual" / "index.html";
  if (with_manual) {
    // An ofstream does not create folders, so without this line the manual would be missing in the
    // rows that need it.
    fs::create_directories(manual.parent_path());
    std::ofstream(manual) << "<html></html>";
  }
  h.open();
  h.base.window->show_tutorial_menu();
  QMenu* menu = h.base.window->tutorial_menu();
  QCOMPARE(menu->title(), QStringLiteral("视频教程"));
  const QList<QAction*> actions = menu->actions();
  QCOMPARE(actions.size(), 3);
  QCOMPARE(actions[0]->text(), QStringLiteral("体彩排3今日教程"));
  QCOMPARE(actions[1]->text(), QStringLiteral("福彩3D今日教程"));
  QCOMPARE(actions[2]->text(), QStringLiteral("选号缩水使用教程"));
  actions[item]->trigger();
  menu->hide();
  // The path goes through UTF-16 because its Chinese name might not survive a conversion through
  // the system's narrow character set.
  const QString movie_path =
      QString::fromStdU16String((h.folder() / u8"选号缩水入门教程.swf").u16string());
  const QString manual_path = QString::fromStdU16String(manual.u16string());
  QCOMPARE(h.desk.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
  QCOMPARE(h.desk.informed.contains(
               QStringLiteral("友情提示|今日视频尚未发布，软件自动更新视频，请稍等.....")),
           not_published_box);
  QCOMPARE(h.desk.started.size(), player_started ? 1 : 0);
  if (player_started) {
    // The setting is split as a command line and the movie comes last: "swfplayer --full" must be
    // recorded as swfplayer|--full|path.
    const QStringList words = QProcess::splitCommand(player);
    QCOMPARE(h.desk.started.first(), (words + QStringList{movie_path}).join(QLatin1Char('|')));
  }
  // The movie never goes to the desktop's opener; the manual only when it is there.
  QCOMPARE(h.desk.opened_locally, manual_opened ? QStringList{manual_path} : QStringList{});
  // Every way the item cannot show its tutorial is said, naming the file.
  if (box.isEmpty()) {
    QCOMPARE(h.desk.informed, QStringList{});
  } else {
    // Exactly one box, so a failure is not reported twice, for instance once for the player and
    // once for the file.
    QCOMPARE(h.desk.informed.size(), 1);
    QVERIFY2(h.desk.informed.first().startsWith(box), qPrintable(h.desk.informed.first()));
    if (!named.isEmpty()) {
      const QString file = named == QLatin1String("manual") ? manual_path : movie_path;
      QVERIFY2(h.desk.informed.first().contains(file), qPrintable(h.desk.informed.first()));
    }
  }
}

void OnlinePagesTest::upgrade_prompts_data() {
  QTest::addColumn<QString>("latest");
  QTest::addColumn<bool>("shown");
  QTest::newRow("equal") << QStringLiteral("V3.63") << false;
  // Versions are compared as text: V3.7 and V3.63 first differ in their fourth character, where
  // '7' is greater than '6', although 63 is the larger number.
  QTest::newRow("V3.7 is newer byte by byte") << QStringLiteral("V3.7") << true;
  QTest::newRow("empty") << QStringLiteral("") << false;
  QTest::newRow("older") << QStringLiteral("V3.62") << false;
  QTest::newRow("V3.64") << QStringLiteral("V3.64") << true;
}

void OnlinePagesTest::upgrade_prompts() {
  QFETCH(QString, latest);
  QFETCH(bool, shown);
  // The main window's prompt: OK goes to the product showcase.
  {
    OnlineHarness h;
    // For the empty row no file is stored at all, so the main window also covers the state before
    // any daily file has arrived.
    if (!latest.isEmpty()) {
      online::DailyRecord rec = record_dated("2026-01-10", "2");
      rec[f::kLatestVersion] = to_utf8(latest);
      h.store(rec);
    }
    h.open();
    // The window's first activation asks; later ones do not.
    for (int i = 0; i < 2; ++i) {
      QEvent activate(QEvent::WindowActivate);
      // The activation is sent directly, because whether a window really becomes active depends on
      // the window system the cases run under.
      QCoreApplication::sendEvent(h.base.window.get(), &activate);
      QCoreApplication::processEvents();
    }
    // Two activations were sent, so a count of one shows that the question is not repeated.
    QCOMPARE(h.desk.asked.size(), shown ? 1 : 0);
    if (shown) {
      QCOMPARE(h.desk.asked.first(),
               QStringLiteral("软件升级提示|本软件的新版 ") + latest +
                   QStringLiteral(" 已经发布，可以在《产品展区》下载并安装。\n"
                                  "不升级也能照常使用本软件的全部功能，只是用不上新版的改进。"
                                  "是否现在去《产品展区》？"));
      // The queue of answers is empty and so answers OK, which brings the page at index 2 to the
      // front.
      QCOMPARE(h.base.window->result_pages()->currentIndex(), 2);
    }
    // The new-version notice on the page follows the same comparison.
    QCOMPARE(h.page_text("公告框").contains(QStringLiteral("新版本发布")), shown);
  }
  // The welcome window's offer (a hit of the draw, reachable server, No).
  {
    RecordingDesk desk;
    const std::string v = to_utf8(latest);
    WelcomeWindow welcome([v] { return v; });
    StartOfferConfig config;
    config.edition_word = "明策通";
    config.installer_kind = online::InstallerKind::windows_setup;
    config.server_reachable = [] { return true; };
    // The draw is fixed to a hit so that only the version comparison decides whether the question
    // comes.
    config.draw = [] { return online::kUpgradeDrawHit; };
    auto* offer = new StartUpdateOffer(welcome, desk, config);
    desk.answers = {false};
    welcome.read_latest_version_now();
    offer->run();
    QTRY_VERIFY(offer->finished());
    QCOMPARE(desk.asked.size(), shown ? 1 : 0);
    if (shown)
      QCOMPARE(desk.asked.first(),
               QStringLiteral("升级提示|本软件的新版 ") + latest +
                   QStringLiteral(" 已经发布。不升级也能照常使用本软件的全部功能，只是用不上新版的"
                                  "改进。\n是否现在下载并安装新版？"));
    // Holds in both outcomes: declined or never asked, the welcome window must leave the player
    // able to start.
    QVERIFY(welcome.start_button()->isEnabled());
  }
}

// Of the four values only 8 leads to the question, with its neighbours 7 and 9 as misses, and then
// only when the server answers.
void OnlinePagesTest::start_offer_draw_and_reachability_data() {
  QTest::addColumn<int>("draw");
  QTest::addColumn<bool>("reachable");
  QTest::addColumn<bool>("asked");
  QTest::newRow("6") << 6 << true << false;
  QTest::newRow("7") << 7 << true << false;
  QTest::newRow("8") << 8 << true << true;
  QTest::newRow("9") << 9 << true << false;
  QTest::newRow("8, server down") << 8 << false << false;
}

void OnlinePagesTest::start_offer_draw_and_reachability() {
  QFETCH(int, draw);
  QFETCH(bool, reachable);
  QFETCH(bool, asked);
  RecordingDesk desk;
  desk.answers = {false};
  // Newer than the program, as upgrade_prompts_data shows, so the version never keeps the question
  // away here; what remains is the draw and the server.
  WelcomeWindow welcome([] { return std::string("V3.64"); });
  StartOfferConfig config;
  config.edition_word = "明策通";
  config.installer_kind = online::InstallerKind::windows_setup;
  config.server_reachable = [reachable] { return reachable; };
  config.draw = [draw] { return draw; };
  auto* offer = new StartUpdateOffer(welcome, desk, config);
  // Activated before the daily file was read: the offer waits for the version.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&welcome, &activate);
  QCoreApplication::processEvents();
  // The activation alone must not finish the offer: without a version there is nothing to compare,
  // and ending here would lose the question for good.
  QVERIFY(!offer->finished());
  welcome.read_latest_version_now();
  QTRY_VERIFY(offer->finished());
  QCOMPARE(desk.asked.size(), asked ? 1 : 0);
  QVERIFY(welcome.start_button()->isEnabled());
}

// 开 始 pressed while the start-up check still asks the server: the window
// waits for the check (bounded), so the offer that follows is not lost.
void OnlinePagesTest::start_waits_for_the_reachability_check() {
  RecordingDesk desk;
  desk.answers = {false};
  WelcomeWindow welcome([] { return std::string("V3.64"); });
  QSignalSpy started(&welcome, &WelcomeWindow::start_requested);
  // Captured by value through a shared pointer, so the flag lives as long as the function that
  // polls it, even if the case returns early on a failed check.
  auto answer = std::make_shared<std::atomic<bool>>(false);
  StartOfferConfig config;
  config.edition_word = "明策通";
  config.installer_kind = online::InstallerKind::windows_setup;
  // Stands for a slow server: it does not return until the case sets the flag. The case can go on
  // only because the check runs off the window thread.
  config.server_reachable = [answer] {
    while (!*answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
  };
  config.draw = [] { return online::kUpgradeDrawHit; };
  auto* offer = new StartUpdateOffer(welcome, desk, config);
  welcome.read_latest_version_now();
  offer->run();
  // Disabled as soon as the check begins, so the click that follows reaches a button that does not
  // react.
  QVERIFY(!welcome.start_button()->isEnabled());
  QTest::mouseClick(welcome.start_button(), Qt::LeftButton);
  QCOMPARE(started.count(), 0);  // the press is not lost in a closing window
  *answer = true;
  // Once the flag is set the answer travels back to the window thread, where the question is asked
  // and answered with no.
  QTRY_VERIFY(offer->finished());
  QCOMPARE(desk.asked.size(), 1);                // the offer was made
  QVERIFY(welcome.start_button()->isEnabled());  // declined: 开 始 works again
}

// Each row other than "signed" changes one thing: a file on the server, the key or the player's
// answer. The refusals have texts of their own, so a row also proves which check stopped the
// installer.
void OnlinePagesTest::installer_checked_before_start_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("starts");
  QTest::addColumn<QString>("warning");  // what the refusal says; empty: nothing is said
  QTest::newRow("signed") << QStringLiteral("signed") << true << QString();
  QTest::newRow("tampered")
      << QStringLiteral("tampered") << false
      << QStringLiteral("下载的安装程序与发布说明的校验值不符，文件可能已被篡改，已放弃。");
  QTest::newRow("unsigned") << QStringLiteral("unsigned") << false
                            << QStringLiteral(
                                   "安装程序的发布说明没有数字签名，无法确认来源，已放弃。");
  QTest::newRow("empty") << QStringLiteral("empty") << false
                         << QStringLiteral(
                                "下载的安装程序长度与发布说明不符，文件可能已被篡改，已放弃。");
  QTest::newRow("missing") << QStringLiteral("missing") << false
                           << QStringLiteral("新版安装程序下载失败，请稍候再试。");
  QTest::newRow("signed by another key")
      << QStringLiteral("other key") << false
      << QStringLiteral("安装程序发布说明的数字签名不符，文件可能已被篡改，已放弃。");
  QTest::newRow("signed, install declined") << QStringLiteral("declined") << false << QString();
}

void OnlinePagesTest::installer_checked_before_start() {
  QFETCH(QString, kind);
  QFETCH(bool, starts);
  QFETCH(QString, warning);
  online::testing::SignedPublisher vendor, other;
  // The genuine installer. The manifest describes these bytes in every row, while `served` is what
  // the server really delivers.
  const std::string installer = online::testing::make_content(300000, 11);
  std::string served = installer;
  const std::string manifest = vendor.manifest("明策通", "V3.64", "vkrxhsetup.jpg", installer);
  std::string signature = vendor.sign(manifest);
  // Flips a single bit and keeps the length, so only the checksum can notice; the row "empty" is
  // the counterpart that already fails on the length.
  if (kind == QStringLiteral("tampered")) served[1234] = static_cast<char>(served[1234] ^ 1);
  if (kind == QStringLiteral("empty")) served.clear();
  // A well-formed signature over the very same manifest, but from a key the program does not hold.
  if (kind == QStringLiteral("other key")) signature = other.sign(manifest);
  LoopbackHttpServer server([&](const TestRequest& r) {
    TestResponse resp;
    if (r.path == "/qmtsoft/vkrxhsetup.jpg" && kind != QStringLiteral("missing"))
      resp.body = served;
    else if (r.path == "/qmtsoft/vkrxhsetup.jpg.manifest")
      resp.body = manifest;
    else if (r.path == "/qmtsoft/vkrxhsetup.jpg.manifest.sig" && kind != QStringLiteral("unsigned"))
      resp.body = signature;
    else
      resp = not_found();
    return resp;
  });
  QTemporaryDir dir;
  RecordingDesk desk;
  RecordingLauncher launcher;
  WelcomeWindow welcome([] { return std::string("V3.64"); });
  StartOfferConfig config;
  config.vendor_host = "127.0.0.1:" + std::to_string(server.port());
  config.public_key_hex = vendor.public_hex();
  config.program_folder = dir.path().toStdString();
  config.edition_word = "明策通";
  config.installer_kind = online::InstallerKind::windows_setup;
  config.server_reachable = [] { return true; };
  config.draw = [] { return online::kUpgradeDrawHit; };
  config.launcher = &launcher;
  auto* offer = new StartUpdateOffer(welcome, desk, config);
  // Yes to the download and no to the installation. In the other rows the empty queue answers yes
  // to both.
  if (kind == QStringLiteral("declined")) desk.answers = {true, false};
  bool ended = false;
  // The signal stands for the program ending itself after the hand-over; it must come only in the
  // row where the installer starts.
  connect(offer, &StartUpdateOffer::installer_started, offer, [&] { ended = true; });
  welcome.read_latest_version_now();
  offer->run();
  QTRY_VERIFY_WITH_TIMEOUT(offer->finished(), 10000);
  // Installing is asked only of a verified installer; a refusal is said at once.
  QCOMPARE(desk.asked.size(), warning.isEmpty() ? 2 : 1);
  if (warning.isEmpty())
    QCOMPARE(desk.asked.last(), QStringLiteral("友情提示|是否立即安装新版软件？"));
  else
    QVERIFY(desk.asked.last().startsWith(QStringLiteral("升级提示|")));
  // Started: the program ends, as it is left. Anything else: the window
  // works again, without the download line.
  QCOMPARE(welcome.start_button()->isEnabled(), !starts);
  QCOMPARE(welcome.exit_button()->isEnabled(), !starts);
  // The verified bytes, in a folder of their own.
  std::vector<fs::path> written;
  // rfind with position 0 tests for the prefix. The file in such a folder is named after the
  // version without its dot, V3.64 giving V364-setup.exe; in refused rows no such folder may
  // exist.
  for (const auto& e : fs::directory_iterator(dir.path().toStdString()))
    if (e.path().filename().string().rfind("numsieve-update-", 0) == 0)
      written.push_back(e.path() / "V364-setup.exe");
  QCOMPARE(launcher.started.size(), starts ? size_t{1} : size_t{0});
  QCOMPARE(ended, starts);
  QCOMPARE(on_page(welcome.findChild<QLabel*>(QStringLiteral("downloading"))), starts);
  if (starts) {
    QCOMPARE(written.size(), size_t{1});
    // What was started is the very file found on disk, not another copy of the download.
    QCOMPARE(launcher.started.front(), written.front());
    QVERIFY(desk.warned.isEmpty());
  } else if (kind == QStringLiteral("declined")) {
    // The installer stays where it was verified; nothing is said.
    QCOMPARE(written.size(), size_t{1});
    QCOMPARE(read_bytes(written.front()), installer);
    QVERIFY(desk.warned.isEmpty());
  } else {
    // Nothing unverified is written, and the user is told why and what to do.
    QVERIFY(written.empty());
    // The box gives the reason first and then, on a second line, that the program goes on working
    // and where the new version can be fetched later.
    QCOMPARE(desk.warned, QStringList{QStringLiteral("友情提示|") + warning +
                                      QStringLiteral("\n本软件可以照常使用；新版可以稍后在"
                                                     "《产品展区》重新下载安装。")});
  }
}

void OnlinePagesTest::exit_during_slow_daily_fetch() {
  std::atomic<bool> asked{false};
  OnlineHarness h([&](const TestRequest&) {
    asked = true;
    TestResponse slow;
    // Far longer than the case may take, so the fetch cannot end by itself and hide a slow
    // shutdown.
    slow.delay_ms = 60000;
    return slow;
  });
  h.store(record_dated("2026-01-09", "1"));
  h.open();
  h.side->video_clock()->setInterval(1);
  // The request must have reached the server first; otherwise the shutdown might meet no running
  // fetch at all.
  QTRY_VERIFY_WITH_TIMEOUT(asked.load(), 10000);
  QElapsedTimer t;
  t.start();
  // Waits at most half a second for the fetch. The limit of one second below covers this and the
  // destruction of the window.
  h.side->shut_down(std::chrono::milliseconds(500));
  // Deletes the online side as well, so h.side must not be used from here on.
  h.base.window.reset();  // the online side goes with the window
  QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
  QVERIFY(h.desk.informed.isEmpty());
}

void OnlinePagesTest::draws_arrive_after_the_daily_check_data() {
  QTest::addColumn<bool>("switched_on");
  QTest::newRow("on") << true;
  QTest::newRow("off: no request") << false;
}

// The stored daily file's recommendations are kept in the history store
// after the daily check, and the page 推荐命中 shows how they fared against
// the draws of their day.
void OnlinePagesTest::recommendations_are_kept_and_scored_after_the_check() {
  OnlineHarness h;
  h.store(record_dated("2026-01-10", "2 5"));
  {
    // The inner block closes this store before open() lets the online side work on the same file.
    auto store = history::HistoryStore::open(h.folder() / "history.db");
    QVERIFY(store.ok());
    const std::vector<history::Draw> draws = {{2026010, "2026-01-10", 456}};
    QVERIFY((*store)->merge(history::Lottery::pl3, draws).ok());
  }
  h.open();
  QTabWidget* tab = h.side->daily_page()->recommendation_tab();
  QCOMPARE(tab->tabText(2), QStringLiteral("=======☆ 推荐命中 ☆======="));
  h.side->updater().check_daily_update();
  QTRY_VERIFY2(h.page_text("推荐命中框").contains(QStringLiteral("排列3，有开奖可对的最近 1 天")),
               qPrintable(h.page_text("推荐命中框")));
  // The provider of 10 January among 甲-乙-丙: 10 mod 3 = 1, the second.
  QVERIFY2(h.page_text("推荐命中框").contains(QStringLiteral("乙 胆码 50.0%（随机 27.1%）")),
           qPrintable(h.page_text("推荐命中框")));
  auto store = history::HistoryStore::open(h.folder() / "history.db");
  // The 3D recommendation is kept too, though no 3D draw is stored: keeping does not wait for a
  // result to score against.
  QCOMPARE((*store)->recommendations(history::Lottery::fc3d)->size(), std::size_t(1));
}

void OnlinePagesTest::draws_arrive_after_the_daily_check() {
  QFETCH(bool, switched_on);
  // Guards the list filled by the handler, which may be called for several requests at once.
  std::mutex m;
  std::vector<std::string> list_requests;  // path and If-None-Match of each
  OnlineHarness* hp = nullptr;
  const std::string list_3d =
      "# numsieve draws 3d\n期号 日期 开奖号\n2026001 2026-01-01 123\n2026002 2026-01-02 456\n";
  OnlineHarness h([&](const TestRequest& r) {
    if (r.path.rfind("/qmtdata/draws-", 0) != 0) return not_found();
    // The vendor's signature beside its list (not among the list requests).
    if (r.path == "/qmtdata/draws-3d.txt.sig")
      return TestResponse{200, "OK", {}, hp->publisher.sign(list_3d)};
    std::lock_guard lock(m);
    // A request without a tag ends in a space, which the comparison further down expects: "path "
    // means nothing was known, and a tag after it means the list was seen before.
    list_requests.push_back(r.path + " " + r.header("If-None-Match"));
    if (r.path != "/qmtdata/draws-3d.txt") return not_found();
    // A known tag gets 304 without a body, so the second check confirms the list without
    // transferring it again.
    if (r.header("If-None-Match") == "\"v1\"") return TestResponse{304, "Not Modified"};
    TestResponse ok;
    ok.headers = {{"ETag", "\"v1\""}};
    ok.body = list_3d;
    return ok;
  });
  hp = &h;
  h.draw_updates = switched_on;
  h.open();
  auto* page = h.base.window->findChild<HistoryPage*>();
  QVERIFY(page);
  h.side->updater().check_daily_update();  // no daily file today; the lists follow
  h.side->updater().check_daily_update();
  const fs::path store = h.folder() / "history.db";
  // Switched off means no trace: no request for a list, no store file created and no line on the
  // page.
  if (!switched_on) {
    QVERIFY(list_requests.empty());
    QVERIFY(!fs::exists(store));
    QVERIFY(page->arrival()->isHidden());
    return;
  }
  // Two checks, each asking for 3D and then 排列3. Only the 3D list was delivered with a tag, so
  // only its second request carries one; the other list was a 404 and is asked for afresh.
  QCOMPARE(list_requests,
           (std::vector<std::string>{"/qmtdata/draws-3d.txt ", "/qmtdata/draws-pl3.txt ",
                                     "/qmtdata/draws-3d.txt \"v1\"", "/qmtdata/draws-pl3.txt "}));
  QTRY_VERIFY(!page->arrival()->isHidden());
  // Both draws of the list are new to the empty store, hence 2 read and 2 added.
  QVERIFY(page->arrival()->text().contains(QStringLiteral("福彩3D：读入 2 期，新增 2 期")));
  auto opened = history::HistoryStore::open(store);
  QVERIFY(opened.ok());
  QCOMPARE((*opened)->size(history::Lottery::fc3d).value_or(0), 2);
  // The state file appears once a list has been taken; an_unsigned_list_is_refused_and_said_once
  // checks that a refused one leaves none.
  QVERIFY(fs::exists(h.folder() / online::kListStateFileName));
}

// A list without the vendor's signature reaches no store; the page " 历史回测 "
// says why, and the next check does not say it again.
void OnlinePagesTest::an_unsigned_list_is_refused_and_said_once() {
  OnlineHarness h([&](const TestRequest& r) {
    if (r.path != "/qmtdata/draws-3d.txt") return not_found();  // its signature too
    TestResponse ok;
    ok.headers = {{"ETag", "\"v1\""}};
    ok.body = "# numsieve draws 3d\n期号 日期 开奖号\n2026001 2026-01-01 123\n";
    return ok;
  });
  h.draw_updates = true;
  h.open();
  auto* page = h.base.window->findChild<HistoryPage*>();
  QVERIFY(page);
  // Created before the checks, since a spy counts only the signals sent after it was connected.
  QSignalSpy refused(h.side, &OnlineSide::draws_refused);
  h.side->updater().check_daily_update();
  h.side->updater().check_daily_update();
  QTRY_VERIFY(!page->arrival()->isHidden());
  const QString url =
      QStringLiteral("http://127.0.0.1:%1/qmtdata/draws-3d.txt").arg(h.server->port());
  QCOMPARE(page->arrival()->text(),
           QStringLiteral("自动更新的开奖没有采用：开奖号码表“") + url +
               QStringLiteral("”没有数字签名，无法确认它来自软件发布方，没有采用。"));
  // Lets a second report, if one were queued, arrive before the count; without this the count of
  // one could simply be too early.
  QCoreApplication::processEvents();
  QCOMPARE(refused.count(), 1);
  QVERIFY(!fs::exists(h.folder() / "history.db"));
  // No state is kept for a refused list, so its tag is not recorded there as that of a list
  // already taken.
  QVERIFY(!fs::exists(h.folder() / online::kListStateFileName));
}

// Generates main() and needs only the class declaration, so the case defined below it still runs.
// The moc file is included because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(OnlinePagesTest)
#include "online_pages_test.moc"

void OnlinePagesTest::network_text_shown_as_plain_text() {
  // Markup from the daily file or a server's status line is shown as the
  // characters it is made of: no link to click, no other font.
  const std::string link = "<a href=\"file:///etc/passwd\">继续</a>";
  // Set after construction for the handler, which asks this harness's publisher for the signed
  // manifest; only with that accepted does the download get as far as the 404.
  OnlineHarness* hp = nullptr;
  OnlineHarness h([&](const TestRequest& rq) {
    if (const std::string* side = hp->publisher.side_file(rq))
      return TestResponse{200, "OK", {}, *side};
    TestResponse r;
    r.status = 404;
    // The markup is placed in the status line, text that a server chooses freely and that a
    // careless message box might repeat.
    r.reason = "404 " + link;
    return r;
  });
  hp = &h;
  h.publisher.publish("福彩3D云算子", "V1.0", "3dqmtsetup.jpg", "installer");
  online::DailyRecord rec = record_dated("2026-01-10", "<b>2</b>");
  // The link contains no '-', so splitting the field still gives three names, and 10 mod 3 = 1
  // picks the link as the name shown.
  rec[f::kRecommenders] = "甲-" + link + "-丙";  // the 10th: the second name
  h.store(rec);
  h.open();
  for (const char* name : {"福彩日期", "体彩日期", "透明标签41", "透明标签44"}) {
    auto* label = h.base.window->findChild<QLabel*>(QString::fromUtf8(name));
    QVERIFY2(label, name);
    // A label's default format lets Qt guess and would render such markup as rich text, so each of
    // these labels must be set to plain text explicitly.
    QCOMPARE(label->textFormat(), Qt::PlainText);
  }
  // The complete markup is readable in the heading: nothing was stripped or interpreted.
  QVERIFY(h.page_text("福彩日期").contains(QString::fromStdString(link)));
  ProductPage* p = h.side->product_page();
  p->show_product_list();
  p->product_list()->setCurrentIndex(1);
  p->start_product_download();
  QTRY_COMPARE_WITH_TIMEOUT(h.desk.informed.size(), 1, 10000);
  // The server's status line is not shown at all: the box gives its status
  // code in the program's own words.
  QCOMPARE(
      h.desk.informed.first(),
      QStringLiteral("友情提前|福彩3D云算子已经被服务器拒绝了下载（状态码 404），请稍候再试。"));
  QVERIFY(h.desk.opened.isEmpty());
}
