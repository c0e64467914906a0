// The welcome window's update offer on the real window, with scripted
// dialogs: every road it can take (nothing to offer, declined, a fetch that
// fails or is refused, installing declined, a start or an installation that
// fails, started, installed), on a desktop with and without a window
// manager. Every road that does not end the program leaves the window
// working: 开 始 opens the main window and 退 出 ends the program by the
// buttons alone, without the line "软件正在下载中".
#include <QAbstractButton>
#include <QLabel>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "loopback_http_server.h"
#include "online/update.h"
#include "online/update_problem.h"
#include "shell/common/window_platform.h"
#include "shell/online/desktop.h"
#include "shell/online/update_prompt.h"
#include "shell/testing/test_support.h"
#include "shell/welcome/welcome_window.h"
#include "signed_publisher.h"

using namespace numsieve;
using namespace numsieve::shell;
namespace fs = std::filesystem;
using online::InstallerKind;
using online::InstallerStart;
using online::UpdateFault;
using online::testing::LoopbackHttpServer;
using online::testing::TestRequest;
using online::testing::TestResponse;

namespace {

// The program's desktop with scripted dialogs; nothing is opened.
class ScriptedDesk final : public Desktop {
 public:
  explicit ScriptedDesk(std::shared_ptr<testing::ScriptedDialogs::Script> script)
      : dialogs_(std::move(script)) {}
  Dialogs& dialogs() override { return dialogs_; }
  bool open_web_address(const QString&) override { return false; }
  bool start_program(const QString&, const QStringList&) override { return false; }
  bool open_local_path(const QString&) override { return false; }

 private:
  testing::ScriptedDialogs dialogs_;
};

// What the system does with the verified installer: started, installed, or
// the failure of `fault` as the real launcher words it (xdg-open ending 3,
// pkexec's password box closed).
enum class System { starts, installs, opener_fails, password_not_given };

class ScriptedLauncher final : public online::InstallerLauncher {
 public:
  explicit ScriptedLauncher(System system) : system_(system) {}
  Result<InstallerStart> start(const fs::path& installer) override {
    handed.push_back(installer);
    online::InstallCommand command;
    online::ProgramRun run;
    switch (system_) {
      case System::starts: return InstallerStart::running;
      case System::installs: return InstallerStart::installed;
      case System::opener_fails:
        command = {online::InstallRoad::desktop_opener, {"/usr/bin/xdg-open", installer.string()}};
        run.exit_status = 3;
        break;
      case System::password_not_given:
        command = {online::InstallRoad::package_installer,
                   {"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", "--no-remove",
                    installer.string()}};
        run.exit_status = 126;
        break;
    }
    return online::judge_install(command, installer, run);
  }
  std::vector<fs::path> handed;

 private:
  System system_;
};

// A desktop where nothing activates a window (X11 without a window manager):
// the window never sees its activation.
class NoActivation final : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::WindowActivate;
  }
};

// What the vendor serves of the program's update.
enum class Serve { honest, tampered, nothing };

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const QString kLater =
    QStringLiteral("\n本软件可以照常使用；新版可以稍后在《产品展区》重新下载安装。");
const QString kInstallNow = QStringLiteral("是否立即安装新版软件？");
const QString kOffer = QStringLiteral(
    "本软件的新版 V3.64 已经发布。不升级也能照常使用本软件的全部功能，只是用不上新版的改进。\n"
    "是否现在下载并安装新版？");

}  // namespace

Q_DECLARE_METATYPE(std::optional<InstallerKind>)
Q_DECLARE_METATYPE(System)
Q_DECLARE_METATYPE(Serve)

class WelcomeOfferTest : public QObject {
  Q_OBJECT
 private slots:
  void every_road_ends_in_a_working_window_data();
  void every_road_ends_in_a_working_window();
  void with_a_window_manager_the_offer_waits_for_the_activation();
};

void WelcomeOfferTest::every_road_ends_in_a_working_window_data() {
  QTest::addColumn<bool>("window_manager");  // false: shown on a desktop without one
  QTest::addColumn<QString>("latest");
  QTest::addColumn<std::optional<InstallerKind>>("kind");
  QTest::addColumn<bool>("reachable");
  QTest::addColumn<int>("draw");
  QTest::addColumn<QList<bool>>("answers");  // to the offer, then to installing now
  QTest::addColumn<Serve>("serve");
  QTest::addColumn<System>("system");
  QTest::addColumn<QStringList>("asked");
  QTest::addColumn<bool>("handed");   // the verified installer went to the system
  QTest::addColumn<bool>("ends");     // the program ends (started, or installed)
  QTest::addColumn<QString>("said");  // the box after it: "" none; "w:" a warning, "i:" information

  const auto deb = std::optional<InstallerKind>(InstallerKind::debian_package);
  const auto exe = std::optional<InstallerKind>(InstallerKind::windows_setup);
  const QStringList offer{kOffer};
  const QStringList both{kOffer, kInstallNow};
  const QString refused =
      QStringLiteral("w:下载的安装程序与发布说明的校验值不符，文件可能已被篡改，已放弃。");
  for (const bool wm : {true, false}) {
    const QString on =
        wm ? QStringLiteral(", a window manager") : QStringLiteral(", no window manager");
    // The name's bytes live to the end of the row's statement.
    const auto row = [&on](const char* name) { return (QString::fromUtf8(name) + on).toUtf8(); };
    QTest::newRow(row("no dpkg: nothing offered").constData())
        << wm << QStringLiteral("V3.64") << std::optional<InstallerKind>() << true << 8
        << QList<bool>{} << Serve::honest << System::installs << QStringList{} << false << false
        << QString();
    QTest::newRow(row("not newer").constData())
        << wm << QStringLiteral("V3.63") << deb << true << 8 << QList<bool>{} << Serve::honest
        << System::installs << QStringList{} << false << false << QString();
    QTest::newRow(row("server down").constData())
        << wm << QStringLiteral("V3.64") << deb << false << 8 << QList<bool>{} << Serve::honest
        << System::installs << QStringList{} << false << false << QString();
    QTest::newRow(row("three starts in four").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 7 << QList<bool>{} << Serve::honest
        << System::installs << QStringList{} << false << false << QString();
    QTest::newRow(row("offer declined").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{false} << Serve::honest
        << System::installs << offer << false << false << QString();
    QTest::newRow(row("fetch failed").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{true} << Serve::nothing
        << System::installs << offer << false << false
        << QStringLiteral("w:服务器上没有安装程序的发布说明，无法确认安装程序的来源，已放弃。") +
               kLater;
    QTest::newRow(row("refused by the manifest check").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{true} << Serve::tampered
        << System::installs << offer << false << false << refused + kLater;
    QTest::newRow(row("installing declined").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{true, false}
        << Serve::honest << System::installs << both << false << false << QString();
    QTest::newRow(row("the opener failed").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{true, true}
        << Serve::honest << System::opener_fails << both << true << false
        << QStringLiteral("w:新版安装程序无法启动。“xdg-open”没有打开它（退出状态 3）。");
    QTest::newRow(row("the password not given").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{true, true}
        << Serve::honest << System::password_not_given << both << true << false
        << QStringLiteral("w:没有输入管理员密码（授权窗口被关闭了），新版没有安装。");
    QTest::newRow(row("installed").constData())
        << wm << QStringLiteral("V3.64") << deb << true << 8 << QList<bool>{true, true}
        << Serve::honest << System::installs << both << true << true
        << QStringLiteral(
               "i:新版软件 V3.64 已经安装好了，重新启动本软件以后用"
               "的就是新版。本软件现在退出。");
    QTest::newRow(row("a setup program started").constData())
        << wm << QStringLiteral("V3.64") << exe << true << 8 << QList<bool>{true, true}
        << Serve::honest << System::starts << both << true << true << QString();
  }
}

void WelcomeOfferTest::every_road_ends_in_a_working_window() {
  QFETCH(bool, window_manager);
  QFETCH(QString, latest);
  QFETCH(std::optional<InstallerKind>, kind);
  QFETCH(bool, reachable);
  QFETCH(int, draw);
  QFETCH(QList<bool>, answers);
  QFETCH(Serve, serve);
  QFETCH(System, system);
  QFETCH(QStringList, asked);
  QFETCH(bool, handed);
  QFETCH(bool, ends);
  QFETCH(QString, said);

  online::testing::SignedPublisher vendor;
  const InstallerKind served_kind = kind.value_or(InstallerKind::debian_package);
  const std::string remote = online::installer_for_edition("明策通", served_kind)->remote_file;
  const std::string installer = online::testing::make_content(40000, 17);
  vendor.publish("明策通", "V3.64", remote, installer);
  LoopbackHttpServer server([&](const TestRequest& r) {
    if (serve == Serve::nothing) return TestResponse{404, "Not Found", {}, ""};
    if (const std::string* side = vendor.side_file(r)) return TestResponse{200, "OK", {}, *side};
    if (r.path != "/qmtsoft/" + remote) return TestResponse{404, "Not Found", {}, ""};
    std::string body = installer;
    if (serve == Serve::tampered) body[100] = static_cast<char>(body[100] ^ 1);
    return TestResponse{200, "OK", {}, body};
  });

  QTemporaryDir dir;
  auto script = std::make_shared<testing::ScriptedDialogs::Script>();
  for (const bool a : answers) script->yes_no_answers.push_back(a);
  ScriptedDesk desk(script);
  ScriptedLauncher launcher(system);
  const std::string v = latest.toStdString();
  WelcomeWindow welcome([v] { return v; });
  StartOfferConfig config;
  config.vendor_host = "127.0.0.1:" + std::to_string(server.port());
  config.public_key_hex = vendor.public_hex();
  config.program_folder = fs::path(dir.path().toStdString()) / "downloads";
  config.data_folder = fs::path(dir.path().toStdString()) / "data";
  config.edition_word = "明策通";
  config.installer_kind = kind;
  config.server_reachable = [reachable] { return reachable; };
  config.draw = [draw] { return draw; };
  config.launcher = &launcher;
  auto* offer = new StartUpdateOffer(welcome, desk, config);
  QSignalSpy ended(offer, &StartUpdateOffer::installer_started);
  QSignalSpy start(&welcome, &WelcomeWindow::start_requested);
  QSignalSpy quit(&welcome, &WelcomeWindow::exit_requested);
  NoActivation no_activation;

  if (window_manager) {
    welcome.read_latest_version_now();
    offer->run();
  } else {
    // Shown where no window manager runs: nothing ever activates the
    // window; being shown is its coming to the front.
    set_window_manager_decorates_for_tests(false);
    welcome.installEventFilter(&no_activation);  // after the offer's watcher: asked first
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    welcome.read_latest_version_now();
  }
  QTRY_VERIFY_WITH_TIMEOUT(offer->finished(), 10000);
  set_window_manager_decorates_for_tests(std::nullopt);

  QCOMPARE(QStringList(script->yes_no_asked.begin(), script->yes_no_asked.end()), asked);
  QCOMPARE(launcher.handed.size(), handed ? size_t{1} : size_t{0});
  QCOMPARE(ended.count(), ends ? 1 : 0);
  const QStringList warned(script->warned.begin(), script->warned.end());
  const QStringList informed(script->informed.begin(), script->informed.end());
  if (said.isEmpty()) {
    QCOMPARE(warned, QStringList{});
    QCOMPARE(informed, QStringList{});
  } else if (said.startsWith(QStringLiteral("i:"))) {
    QCOMPARE(informed, QStringList{said.mid(2)});
    QCOMPARE(warned, QStringList{});
  } else {
    QCOMPARE(warned.size(), 1);
    QCOMPARE(informed, QStringList{});
    // A start that failed goes on to where the verified installer is and
    // the command that installs it; a refusal to what the player can do.
    if (handed) {
      const QString path = QString::fromStdString(launcher.handed.front().string());
      QCOMPARE(warned.first(), said.mid(2) + QStringLiteral("新版安装程序已通过验证，保存在“") +
                                   path + QStringLiteral("”；可以在终端中运行“sudo apt install '") +
                                   path + QStringLiteral("'”安装它。"));
      QCOMPARE(read_bytes(launcher.handed.front()), installer);
    } else {
      QCOMPARE(warned.first(), said.mid(2));
    }
  }
  if (ends) return;  // the program ends here, as it is

  // The window works: both buttons, no download line, whatever happened.
  auto* line = welcome.findChild<QLabel*>(QStringLiteral("downloading"));
  QVERIFY(line);
  QVERIFY(line->isHidden());
  QCOMPARE(line->text(), QStringLiteral("软件正在下载中，稍候,,, ,,,"));
  QVERIFY(welcome.start_button()->isEnabled());
  QVERIFY(welcome.exit_button()->isEnabled());
  if (!welcome.isVisible()) {
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
  }
  QTest::mouseClick(welcome.start_button(), Qt::LeftButton);
  QCOMPARE(start.count(), 1);
  QTest::mouseClick(welcome.exit_button(), Qt::LeftButton);
  QCOMPARE(quit.count(), 1);
  QVERIFY2(welcome.isVisible(), "the buttons alone did it: the window was never closed");
}

// Where a window manager runs, being shown is not being in front: the
// offer waits for the window's first activation, and comes once.
void WelcomeOfferTest::with_a_window_manager_the_offer_waits_for_the_activation() {
  auto script = std::make_shared<testing::ScriptedDialogs::Script>();
  ScriptedDesk desk(script);
  WelcomeWindow welcome([] { return std::string("V3.64"); });
  StartOfferConfig config;
  config.edition_word = "明策通";
  config.installer_kind = InstallerKind::debian_package;
  config.server_reachable = [] { return true; };
  config.draw = [] { return online::kUpgradeDrawHit; };
  auto* offer = new StartUpdateOffer(welcome, desk, config);
  set_window_manager_decorates_for_tests(true);
  QShowEvent shown;
  QCoreApplication::sendEvent(&welcome, &shown);
  welcome.read_latest_version_now();
  QCoreApplication::processEvents();
  QVERIFY(!offer->finished());
  QVERIFY(script->yes_no_asked.empty());
  for (int i = 0; i < 2; ++i) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&welcome, &activate);
  }
  set_window_manager_decorates_for_tests(std::nullopt);
  QTRY_VERIFY(offer->finished());
  QCOMPARE(QStringList(script->yes_no_asked.begin(), script->yes_no_asked.end()),
           QStringList{kOffer});
  QVERIFY(welcome.start_button()->isEnabled());
}

QTEST_MAIN(WelcomeOfferTest)
#include "welcome_offer_test.moc"
