#include "shell/welcome_window.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <system_error>
#include <utility>

#include "shell/app_info.h"
#include "shell/pictures.h"
#include "shell/text_bridge.h"

namespace numsieve::shell {
namespace {

// A button drawn from two pictures: image 0 normally, image 1 while the
// mouse is over it; the caption is written on top.
class PictureButton final : public QAbstractButton {
 public:
  PictureButton(QSize size, QWidget* parent)
      : QAbstractButton(parent),
        normal_(welcome_button_picture(0, size)),
        highlighted_(welcome_button_picture(1, size)) {
    setFixedSize(size);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, underMouse() || isDown() ? highlighted_ : normal_);
    p.setPen(QColor(90, 30, 10));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  QPixmap normal_;
  QPixmap highlighted_;
};

QFont heiti(int pixel_size, bool bold) {
  QFont f;
  f.setFamilies({QStringLiteral("SimHei"), QStringLiteral("黑体"),
                 QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  f.setPixelSize(pixel_size);
  f.setBold(bold);
  return f;
}

QLabel* make_label(const QString& text, const QFont& font, QColor colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFont(font);
  l->setAttribute(Qt::WA_TranslucentBackground);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

WelcomeWindow::WelcomeWindow(std::function<std::string()> read_latest_version, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("welcome"));
  setFixedSize(520, 380);
  setWindowTitle(product_title());
  // The icon is set after the first paint (see paintEvent).

  // The first text drawn in a run sets up the font database (fonts listed,
  // fallbacks for Chinese worked out), a cost of many milliseconds. The
  // background (its balls carry digits) is drawn on a second thread, which
  // also looks up the fonts of the window's texts, while this thread builds
  // the widgets; both share the one font database.
  std::promise<QImage> background;
  pending_background_ = background.get_future();
  try {
    preparer_ = std::thread([size = size(), background = std::move(background)]() mutable {
      background.set_value(welcome_background(kEdition, size));
      for (const QFont& f : {heiti(26, false), heiti(40, true), QFont()})
        (void)QFontMetrics(f).horizontalAdvance(QStringLiteral("欢迎使用开始退出"));
    });
  } catch (const std::system_error&) {
    pending_background_ = {};  // no thread to be had: drawn here instead
    background_ = welcome_background(kEdition, size());
  }

  // The start button stays hidden until everything below is set up.
  auto* start = new PictureButton(QSize(110, 36), this);
  start->setObjectName(QStringLiteral("start"));
  start->hide();
  start->move(120, 300);
  start_ = start;
  auto* quit = new PictureButton(QSize(110, 36), this);
  quit->setObjectName(QStringLiteral("exit"));
  quit->setText(QStringLiteral("退  出"));
  quit->move(290, 300);
  exit_ = quit;

  auto* welcome = make_label(QStringLiteral("欢迎使用"), heiti(26, false), Qt::white, this);
  welcome->setGeometry(0, 70, 520, 40);
  title_ = make_label(product_title(), heiti(40, true), QColor(255, 235, 120), this);
  title_->setObjectName(QStringLiteral("product_title"));
  title_->setGeometry(0, 120, 520, 60);
  version_ = make_label(QStringLiteral("版本：") + current_version(), heiti(18, false),
                        Qt::white, this);
  version_->setObjectName(QStringLiteral("version"));
  version_->setGeometry(0, 190, 520, 30);
  // Shown by the update check while a new installer downloads.
  auto* downloading = make_label(QStringLiteral("软件正在下载中，稍候,,, ,,,"), heiti(14, false),
                                 Qt::white, this);
  downloading->setObjectName(QStringLiteral("downloading"));
  downloading->setGeometry(0, 250, 520, 24);
  downloading->hide();

  connect(start_, &QAbstractButton::clicked, this, &WelcomeWindow::start_requested);
  connect(exit_, &QAbstractButton::clicked, this, &WelcomeWindow::exit_requested);

  // The daily file is enciphered and slow to open: it is read once the
  // window has been painted (see paintEvent), not before it shows.
  reader_ = std::move(read_latest_version);

  start_->setText(QStringLiteral("开 始"));
  start_->show();
}

WelcomeWindow::~WelcomeWindow() {
  if (preparer_.joinable()) preparer_.join();
}

void WelcomeWindow::paintEvent(QPaintEvent*) {
  if (pending_background_.valid()) background_ = pending_background_.get();
  QPainter p(this);
  p.drawImage(0, 0, background_);
  if (!painted_) {
    painted_ = true;
    QMetaObject::invokeMethod(this, &WelcomeWindow::after_first_paint, Qt::QueuedConnection);
  }
}

void WelcomeWindow::after_first_paint() {
  // Nothing on the window shows the icon, and drawing its character is the
  // costliest font work of the start; it waits until the window is on screen.
  setWindowIcon(program_icon());
  read_latest_version_now();
}

void WelcomeWindow::read_latest_version_now() {
  if (!reader_) return;
  const auto reader = std::exchange(reader_, nullptr);
  latest_version_ = reader();
  if (!latest_version_.empty())
    version_->setToolTip(QStringLiteral("最新版本：") + to_q(latest_version_));
  emit latest_version_known();
}

}  // namespace numsieve::shell
