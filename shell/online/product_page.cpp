/*
 * Fills the showcase page and runs two separate jobs on it: downloading a product chosen from a
 * list, and fetching and starting this program's own update. A click on 本地下载 first checks the
 * server on a thread, then shows the list, whose choice starts the transfer. Answers from that
 * thread and from the transfer are queued to the window thread, where the widgets and flags such
 * as checking_ are changed. The update is offered by version, then moves through fetch, a question
 * to the player and start, with offered_version_ and update_->busy() deciding what a click or a
 * new offer may do.
 */
#include "shell/online/product_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <system_error>

#include "online/links.h"
#include "online/update.h"
#include "shell/common/app_info.h"
#include "shell/common/text_bridge.h"
#include "shell/frame/frame_layout.h"
#include "shell/online/desktop.h"

namespace numsieve::shell {
namespace {

constexpr int kButtonTop = 830;  // moved by layout_main_window, step 12
constexpr QRect kProgressLabel{3, 860, 358, 18};
constexpr QRect kProgressBar{3, 882, 230, 20};
constexpr QSize kCancelSize{90, 26};
constexpr QRect kProductList{1, 254, 200, 24};  // below the tiles (layout_showcase_page)
constexpr QRect kUpdateRow{1, 254, 520, 28};    // below the tiles too, above the list
constexpr int kUpdateBarWidth = 140;

// A product picture drawn by the program: a coloured card with the
// product's name and its lottery's three digit balls.
QPixmap product_picture(const QString& name, const QString (&balls)[3], QColor top, QColor bottom) {
  QPixmap pm(frame::kTileSize);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(pm.rect(), g);
  p.setPen(QPen(QColor(255, 255, 255, 180), 2));
  p.drawRoundedRect(QRectF(pm.rect()).adjusted(2, 2, -2, -2), 8, 8);
  const int d = 26;
  QFont bf = p.font();
  bf.setPixelSize(15);
  bf.setBold(true);
  p.setFont(bf);
  // The balls are 26 wide with a gap of 8, so their left edges fall at 14, 48 and 82.
  for (int i = 0; i < 3; ++i) {
    const QRect ball(14 + i * (d + 8), 16, d, d);
    p.setBrush(QColor(255, 250, 230));
    p.setPen(Qt::NoPen);
    p.drawEllipse(ball);
    // The ellipse was drawn with no pen, so the digit needs one set again or it would not appear.
    p.setPen(bottom.darker(150));
    p.drawText(ball, Qt::AlignCenter, balls[i]);
  }
  QFont f = p.font();
  f.setPixelSize(19);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(8, 52, pm.width() - 16, 30), Qt::AlignLeft | Qt::AlignVCenter, name);
  QFont s = p.font();
  s.setPixelSize(12);
  // The copied font is still bold from the product's name, so this has to be switched off.
  s.setBold(false);
  p.setFont(s);
  p.drawText(QRect(8, 84, pm.width() - 16, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("数码精筛 · 本地下载"));
  return pm;
}

QPushButton* make_button(const QString& name, const QString& caption, QPoint at, QSize size,
                         QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(QRect(at, size));
  return b;
}

}  // namespace

// `config` is moved from, so download_ is built from config_ instead. Members are initialised in
// the order of their declaration, which means config_ has to stay declared before download_.
ProductPage::ProductPage(QWidget* page, Desktop& desk, ProductPageConfig config)
    : QObject(page),
      desk_(desk),
      config_(std::move(config)),
      download_(config_.requests, config_.trust) {
  const auto& products = online::product_table();
  const QColor tops[4] = {QColor(220, 60, 50), QColor(235, 130, 40), QColor(40, 110, 200),
                          QColor(40, 150, 110)};
  const QString lottery_3d[3] = {QStringLiteral("福"), QStringLiteral("3"), QStringLiteral("D")};
  const QString lottery_pl3[3] = {QStringLiteral("排"), QStringLiteral("列"), QStringLiteral("3")};
  // Reads the first four rows of product_table, which must have at least that many; the first two
  // get the 福3D balls, the others 排列3.
  for (int i = 0; i < 4; ++i) {
    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("图片框%1").arg(6 + i));
    picture->setPixmap(product_picture(to_q(products[static_cast<size_t>(i)].name),
                                       i < 2 ? lottery_3d : lottery_pl3, tops[i],
                                       tops[i].darker(170)));
    picture->setGeometry(QRect(frame::kTileAt[i], frame::kTileSize));
    picture->setScaledContents(true);  // drawn smaller on a short page
    // A picture of the product's name: a screen reader says the name.
    picture->setAccessibleName(to_q(products[static_cast<size_t>(i)].name));
    tiles_[static_cast<size_t>(i)] = picture;
  }

  const QString names[3] = {QStringLiteral("按钮1"), QStringLiteral("按钮3"),
                            QStringLiteral("按钮4")};
  const QString captions[3] = {QStringLiteral("下载地址一"), QStringLiteral("下载地址二"),
                               QStringLiteral("下载地址三")};
  for (int i = 0; i < 3; ++i) {
    address_buttons_[static_cast<size_t>(i)] =
        make_button(names[i], captions[i], {frame::kDownloadButtonLefts[i], kButtonTop},
                    frame::kDownloadButtonSize, page);
    // Three numberings meet here: index 0 is tag 6001 for set_download_caption and entry 1 for
    // open_download_address.
    address_buttons_[static_cast<size_t>(i)]->setProperty("tag", 6001 + i);
    connect(address_buttons_[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { open_download_address(i + 1); });
  }
  local_ =
      make_button(QStringLiteral("按钮5"), QStringLiteral("本地下载"),
                  {frame::kDownloadButtonLefts[3], kButtonTop}, frame::kDownloadButtonSize, page);
  connect(local_, &QPushButton::clicked, this, &ProductPage::show_product_list);

  list_ = new QComboBox(page);
  list_->setObjectName(QStringLiteral("组合框2"));
  for (std::string_view item : online::product_list_items()) list_->addItem(to_q(item));
  list_->setCurrentIndex(0);
  list_->setGeometry(kProductList);
  list_->hide();
  // `activated` fires when the player picks an item, even the one already selected, so a failed
  // product can be tried again; setting the index in code starts nothing.
  connect(list_, &QComboBox::activated, this, [this] { start_product_download(); });

  label_ = new QLabel(QStringLiteral("下载进度"), page);
  label_->setObjectName(QStringLiteral("透明标签44"));
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TranslucentBackground);
  label_->setGeometry(kProgressLabel);
  label_->hide();
  bar_ = new QProgressBar(page);
  bar_->setObjectName(QStringLiteral("进度条2"));
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setGeometry(kProgressBar);
  bar_->hide();
  // Starts at x 230 + 28 = 258 and y 877 - 10 = 867, right of the bar but over the lower part of
  // the label, which is why start_product_download raises it.
  cancel_ =
      make_button(QStringLiteral("按钮6"), QString::fromUtf8(online::kCancelCaption),
                  {kProgressBar.width() + 28, kProgressLabel.bottom() - 10}, kCancelSize, page);
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &ProductPage::cancel_product_download);

  // This program's update: its name and version, 下载并安装, and a progress
  // line of its own (a product download may run beside it).
  update_row_ = new QWidget(page);
  update_row_->setObjectName(QStringLiteral("本软件新版"));
  update_row_->setGeometry(kUpdateRow);
  auto* row = new QHBoxLayout(update_row_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  update_label_ = new QLabel(update_row_);
  update_label_->setObjectName(QStringLiteral("新版名称"));
  update_label_->setTextFormat(Qt::PlainText);
  QFont bold = update_label_->font();
  bold.setBold(true);
  update_label_->setFont(bold);
  update_button_ = new QPushButton(QStringLiteral("下载并安装"), update_row_);
  update_button_->setObjectName(QStringLiteral("下载并安装"));
  update_bar_ = new QProgressBar(update_row_);
  update_bar_->setObjectName(QStringLiteral("新版进度条"));
  update_bar_->setRange(0, 100);
  update_bar_->setFixedWidth(kUpdateBarWidth);
  update_bar_->hide();
  update_status_ = new QLabel(update_row_);
  update_status_->setObjectName(QStringLiteral("新版进度"));
  update_status_->setTextFormat(Qt::PlainText);
  row->addWidget(update_label_);
  row->addWidget(update_button_);
  row->addWidget(update_bar_);
  row->addWidget(update_status_, 1);
  update_row_->hide();
  connect(update_button_, &QPushButton::clicked, this, &ProductPage::download_program_update);
  update_ = new UpdateRun(config_.program_update, this);
}

// Both workers hold `this`, so they must have ended before the members go. The transfer is told to
// stop before it is waited for, and a std::thread destroyed while still joinable would end the
// program.
ProductPage::~ProductPage() {
  download_.cancel();
  download_.wait();
  if (reach_worker_.joinable()) reach_worker_.join();  // bounded by the check's own time-out
}

void ProductPage::enter_controls(FrameControls& c) const {
  c.progress_bar = bar_;
  c.progress_label = label_;
  c.cancel_button = cancel_;
  for (int i = 0; i < 3; ++i) c.download_buttons[i] = address_buttons_[static_cast<size_t>(i)];
  c.download_buttons[3] = local_;
  c.product_list = list_;
  c.program_update_row = update_row_;
  for (int i = 0; i < 4; ++i) c.product_tiles[i] = tiles_[static_cast<size_t>(i)];
}

// Tag 6002 changes index 1, the second button; a tag outside 6001 to 6003 is ignored, which keeps
// the index within the array.
void ProductPage::set_download_caption(int tag, const QString& caption) {
  if (tag < 6001 || tag > 6003) return;
  // The caption's line break as the button shows it; an '&' from the daily
  // file is shown as itself, never taken for a shortcut mark.
  QString text = caption;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  address_buttons_[static_cast<size_t>(tag - 6001)]->setText(text);
}

void ProductPage::open_download_address(int i) {
  // Asked for at each click, so addresses that came with a later daily file are used. OnlineSide
  // creates its updater after this page, so the callback must not be called from the constructor.
  const std::vector<std::string> entries =
      config_.download_entries ? config_.download_entries() : std::vector<std::string>{};
  // An address that can be opened opens; otherwise the player is told why.
  if (const auto address = online::download_entry_address(entries, i)) {
    open_or_show_address(desk_, to_q(*address));
    return;
  }
  desk_.dialogs().inform(
      QStringLiteral("下载地址"),
      QStringLiteral("今日信息中没有这个下载地址，或它不是网页地址（http/https）。"
                     "请稍后再试，或使用其他下载地址。"));
}

void ProductPage::show_product_list() {
  if (checking_) return;  // the earlier click's answer is still to come
  if (!config_.server_reachable) {
    after_reachability(false);
    return;
  }
  // Assigning to a thread that is still joinable would terminate the program. The old one has
  // already posted its answer, so this join hardly waits.
  if (reach_worker_.joinable()) reach_worker_.join();  // finished: checking_ was clear
  checking_ = true;
  try {
    reach_worker_ = std::thread([this, check = config_.server_reachable] {
      const bool reachable = check();
      QMetaObject::invokeMethod(
          this, [this, reachable] { after_reachability(reachable); }, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    // No thread could be started, so nothing will be posted; without this call checking_ would
    // stay set and later clicks would be ignored.
    after_reachability(false);
  }
}

void ProductPage::after_reachability(bool reachable) {
  checking_ = false;
  if (!reachable) {
    desk_.dialogs().inform_plain(QString::fromUtf8(online::kUnreachableTitle),
                                 QString::fromUtf8(online::kUnreachableText));
    return;
  }
  list_->show();
  list_->raise();
}

void ProductPage::start_product_download() {
  product_name_ = list_->currentText().trimmed();
  const online::Product* product = online::find_product(to_utf8(list_->currentText()));
  if (!product) return;       // the prompt item
  if (download_.running()) {  // one transfer at a time
    desk_.dialogs().inform(QStringLiteral("友情提示"),
                           QString::fromUtf8(online::download_messages::kAlreadyDownloading));
    return;
  }
  cancel_->setText(QString::fromUtf8(online::kCancelCaption));
  cancel_->show();
  bar_->show();
  label_->show();
  cancel_->raise();
  // The transfer keeps its own copy of the name, because product_name_ follows the list. If the
  // player picks B while A is loading, B is turned down but product_name_ is already B; the finish
  // callback puts A back so that the message names the right product.
  const QString name = product_name_;
  // Neither callback touches a widget itself: each copies its values into a call queued for the
  // window thread.
  download_.start(
      *product, config_.vendor_host, config_.downloads_folder,
      [this](const std::string&, int32_t total, int32_t speed, int32_t percent) {
        QMetaObject::invokeMethod(
            this, [this, total, speed, percent] { show_download_progress(total, speed, percent); },
            Qt::QueuedConnection);
      },
      [this, name](const online::ProductDownloadReport& report) {
        QMetaObject::invokeMethod(
            this,
            [this, name, report] {
              product_name_ = name;
              finish_product_download(report);
            },
            Qt::QueuedConnection);
      });
}

void ProductPage::show_download_progress(int32_t total, int32_t speed, int32_t percent) {
  bar_->setValue(percent);
  label_->setText(to_q(online::download_progress_text(total, speed, percent)));
}

void ProductPage::finish_product_download(const online::ProductDownloadReport& report) {
  // What happened is the report's outcome; the box says it in the program's
  // own words (a refusal by the server as its status code, never its text).
  const QString title = QString::fromUtf8(online::kFinishedTitle);
  const QString text = to_q(online::download_finished_text(to_utf8(product_name_), report));
  if (!report.succeeded()) {
    desk_.dialogs().inform(title, text);
  } else {
    // Where the installer went, and a way to get there.
    const QString folder = QString::fromStdU16String(config_.downloads_folder.u16string());
    if (desk_.dialogs().inform_with_action(
            title, text + QStringLiteral("\n安装程序保存在文件夹：") + folder,
            QStringLiteral("打开文件夹")))
      open_or_show_folder(desk_, folder);
  }
  // After a failure the list stays up, so another choice can be made without a new reachability
  // check.
  if (report.succeeded()) {
    bar_->hide();
    label_->hide();
    cancel_->hide();
    list_->hide();
  }
  emit download_finished(report.succeeded());
}

// Does not wait for the transfer to end, so the window is not held up; a new choice made before
// running() turns false gets the "already downloading" message.
void ProductPage::cancel_product_download() {
  download_.cancel();
  label_->setText(QString());
  bar_->setValue(0);
  bar_->hide();
  label_->hide();
  cancel_->hide();
}

}  // namespace numsieve::shell

namespace numsieve::shell {

bool ProductPage::offer_program_update(const std::string& latest_version) {
  const bool offered =
      config_.installer_kind &&
      online::update_available(latest_version, to_utf8(current_version())) &&
      online::installer_for_edition(config_.program_update.edition_word, *config_.installer_kind);
  // Checked before anything is changed: while a run is busy, the row and offered_version_ keep
  // describing the version being fetched, even if a newer one or none at all is now named.
  if (update_->busy()) return program_update_offered();  // the running one goes on
  if (!offered) {
    offered_version_.clear();
    update_row_->hide();
    return false;
  }
  // OnlineSide calls this again whenever daily texts arrive. For the same version the status is
  // left alone, so the path of a saved installer or the note that the update is installed is not
  // wiped; a different version resets the row.
  if (offered_version_ != latest_version) {
    offered_version_ = latest_version;
    update_label_->setText(QStringLiteral("本软件新版 ") + to_q(latest_version));
    program_update_idle(QString());
  }
  update_row_->show();
  update_row_->raise();
  return true;
}

bool ProductPage::program_update_offered() const { return !offered_version_.empty(); }

void ProductPage::download_program_update() {
  if (offered_version_.empty() || update_->busy()) return;
  update_button_->setEnabled(false);
  update_bar_->setValue(0);
  update_bar_->show();
  update_status_->setText(QStringLiteral("正在取得新版安装程序……"));
  // Unlike those of download_, these callbacks change widgets directly, so UpdateRun has to call
  // them on the window thread.
  update_->fetch(
      [this](int64_t received, int64_t total) {
        // Multiplied before dividing, in 64 bits: 3000000 of 12000000 bytes gives 25, while
        // dividing first would give 0. A total that is not known counts as 0 percent and avoids a
        // division by zero.
        update_bar_->setValue(total > 0 ? static_cast<int>(received * 100 / total) : 0);
        update_status_->setText(to_q(online::update_progress_text(received, total)));
      },
      [this](const Result<online::VerifiedInstaller>& installer) {
        after_program_fetch(installer);
      });
}

void ProductPage::after_program_fetch(const Result<online::VerifiedInstaller>& installer) {
  const QString title = QString::fromUtf8(online::kInstallNowTitle);
  if (!installer) {
    program_update_idle(QStringLiteral("新版没有下载成功。"));
    desk_.dialogs().warn(title, update_failure_text(installer.error()));
    emit program_update_finished(false);
    return;
  }
  update_bar_->setValue(100);
  update_status_->setText(QStringLiteral("新版安装程序已下载，并通过了验证。"));
  if (!desk_.dialogs().ask_yes_no(title, QString::fromUtf8(online::kInstallNowText))) {
    // Kept where it was verified, for an installation by hand.
    program_update_idle(QStringLiteral("新版安装程序保存在：") +
                        QString::fromStdU16String(installer->path.u16string()));
    // False here means that no installation was started; the download itself succeeded. Pressing
    // the button again begins with a new fetch.
    emit program_update_finished(false);
    return;
  }
  update_status_->setText(QString::fromUtf8(online::kInstallingLabel));
  // The version is copied into the callback because `installer` is only a reference, which may be
  // gone by the time the answer comes.
  update_->start(*installer,
                 [this, version = installer->version](const Result<online::InstallerStart>& r) {
                   after_program_start(r, version);
                 });
}

void ProductPage::after_program_start(const Result<online::InstallerStart>& started,
                                      const std::string& version) {
  const QString title = QString::fromUtf8(online::kInstallNowTitle);
  if (!started) {
    program_update_idle(QStringLiteral("新版没有安装。"));
    desk_.dialogs().warn(title, update_failure_text(started.error()));
    emit program_update_finished(false);
    return;
  }
  update_bar_->hide();
  // After an installation the button stays hidden until program_update_idle runs for another
  // version. When a setup program was merely started, the button comes back, since the player may
  // close that setup without finishing it.
  if (*started == online::InstallerStart::installed) {
    // Nothing more to do here: the next start is the new version.
    update_button_->hide();
    update_status_->setText(QStringLiteral("已经安装好了，重新启动本软件以后用的就是新版。"));
    desk_.dialogs().inform(title, to_q(online::installed_text(version)));
  } else {
    update_button_->setEnabled(true);
    update_status_->setText(QStringLiteral("新版安装程序已经启动。"));
    desk_.dialogs().inform(title, QString::fromUtf8(online::kSetupStartedText));
  }
  emit program_update_finished(true);
}

// Returns the row to where a fetch can be started, with `status` telling how the last one ended.
// The button is shown as well as enabled because a finished installation hides it;
// offered_version_ is kept, so the offer still stands.
void ProductPage::program_update_idle(const QString& status) {
  update_button_->show();
  update_button_->setEnabled(true);
  update_bar_->hide();
  update_status_->setText(status);
}

}  // namespace numsieve::shell
