#include "shell/welcome/welcome_window.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <future>
#include <system_error>
#include <utility>

#include "shell/common/app_info.h"
#include "shell/common/pictures.h"
#include "shell/common/text_bridge.h"
#include "shell/welcome/picture_cache.h"

namespace numsieve::shell {
namespace {

constexpr QSize kWindowSize(520, 380);
constexpr QSize kButtonSize(110, 36);

// A button showing one of two finished pictures (caption included): the
// first normally, the second while the mouse is over it or it is down.
class PictureButton final : public QAbstractButton {
 public:
  PictureButton(std::function<const std::array<QImage, 2>&()> pictures, QWidget* parent)
      : QAbstractButton(parent), pictures_(std::move(pictures)) {
    setFixedSize(kButtonSize);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, pictures_()[underMouse() || isDown() ? 1 : 0]);
  }

 private:
  std::function<const std::array<QImage, 2>&()> pictures_;
};

// A text of the window that is written into its background picture: the
// label carries it for tool tips and screen readers but draws nothing.
class TextOnPicture final : public QLabel {
 public:
  TextOnPicture(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

QFont heiti(int pixel_size, bool bold) {
  QFont f;
  f.setFamilies({QStringLiteral("SimHei"), QStringLiteral("黑体"),
                 QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  f.setPixelSize(pixel_size);
  f.setBold(bold);
  return f;
}

// The fixed texts: where they stand, their size and colour.
struct FixedText {
  const char* name;
  QRect rect;
  int pixel_size;
  bool bold;
  QColor colour;
};
const FixedText kWelcomeText{"welcome_text", QRect(0, 70, 520, 40), 26, false, Qt::white};
const FixedText kTitleText{"product_title", QRect(0, 120, 520, 60), 40, true,
                           QColor(255, 235, 120)};
const FixedText kVersionText{"version", QRect(0, 190, 520, 30), 18, false, Qt::white};
const QColor kCaptionColour(90, 30, 10);

struct Captions {
  std::array<QString, 3> texts;  // welcome, title, version
  QString start;
  QString exit;
  QFont button_font;
};

void write(QImage& image, const QRect& rect, const QFont& font, QColor colour,
           const QString& text) {
  QPainter p(&image);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(rect, Qt::AlignCenter, text);
}

std::array<QImage, 2> button_pictures(const QString& caption, const QFont& font) {
  std::array<QImage, 2> pictures;
  for (int i = 0; i < 2; ++i) {
    pictures[std::size_t(i)] = welcome_button_picture(i, kButtonSize);
    write(pictures[std::size_t(i)], QRect(QPoint(), kButtonSize), font, kCaptionColour, caption);
  }
  return pictures;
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

// A window of its own: without this a screen reader would read the welcome
// window as a filler, the role of a plain widget.
QAccessibleInterface* welcome_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(WelcomeWindow::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

}  // namespace

// The pictures in the order the cache keeps them.
std::vector<QImage> WelcomeWindow::to_list(const Pictures& p) {
  return {p.background, p.start[0], p.start[1], p.exit[0], p.exit[1]};
}

std::optional<WelcomeWindow::Pictures> WelcomeWindow::from_list(const std::vector<QImage>& list) {
  if (list.size() != 5 || list[0].size() != kWindowSize) return std::nullopt;
  for (std::size_t i = 1; i < 5; ++i)
    if (list[i].size() != kButtonSize) return std::nullopt;
  Pictures p;
  p.background = list[0];
  p.start = {list[1], list[2]};
  p.exit = {list[3], list[4]};
  p.from_cache = true;
  return p;
}

WelcomeWindow::WelcomeWindow(std::function<std::string()> read_latest_version,
                             std::filesystem::path picture_cache, QWidget* parent)
    : WelcomeWindow(read_latest_version
                        ? VersionReader([read = std::move(read_latest_version)](
                                            const std::atomic<bool>&) { return read(); })
                        : VersionReader(),
                    std::move(picture_cache), parent) {}

WelcomeWindow::WelcomeWindow(VersionReader read_latest_version, std::filesystem::path picture_cache,
                             QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), picture_cache_(std::move(picture_cache)) {
  static const bool accessible = (QAccessible::installFactory(welcome_accessible), true);
  (void)accessible;
  setObjectName(QStringLiteral("welcome"));
  setFixedSize(kWindowSize);
  setWindowTitle(product_title());
  setAccessibleName(product_title());
  // The icon is set after the first paint (see paintEvent).

  Captions captions{
      {QStringLiteral("欢迎使用"), product_title(), QStringLiteral("版本：") + current_version()},
      QStringLiteral("开 始"),
      QStringLiteral("退  出"),
      font()};
  const FixedText* fixed[] = {&kWelcomeText, &kTitleText, &kVersionText};
  std::array<QLabel*, 3> labels{};
  for (std::size_t i = 0; i < 3; ++i) {
    labels[i] = new TextOnPicture(captions.texts[i], this);
    labels[i]->setObjectName(QString::fromLatin1(fixed[i]->name));
    labels[i]->setGeometry(fixed[i]->rect);
  }
  title_ = labels[1];
  version_ = labels[2];

  // The first text drawn in a run sets up the font database (fonts listed,
  // fallbacks for Chinese worked out), a cost of many milliseconds; the
  // second thread pays it while this one builds the widgets, or reads the
  // pictures of an earlier run instead.
  draw_ = [fixed, captions] {
    Pictures p;
    p.background = welcome_background(kEdition, kWindowSize);
    for (std::size_t i = 0; i < 3; ++i)
      write(p.background, fixed[i]->rect, heiti(fixed[i]->pixel_size, fixed[i]->bold),
            fixed[i]->colour, captions.texts[i]);
    p.start = button_pictures(captions.start, captions.button_font);
    p.exit = button_pictures(captions.exit, captions.button_font);
    return p;
  };
  // What the pictures are drawn from, as far as it is known without drawing.
  cache_key_ =
      QString(QStringLiteral("welcome %1x%2 edition %3 Qt %4\n")
                  .arg(width())
                  .arg(height())
                  .arg(kEdition)
                  .arg(QString::fromLatin1(qVersion())) +
              captions.texts[0] + u'\n' + captions.texts[1] + u'\n' + captions.texts[2] + u'\n' +
              captions.start + u'\n' + captions.exit + u'\n' + captions.button_font.toString())
          .toStdString();
  const auto first_pictures = [this] {
    if (!picture_cache_.empty())
      if (auto kept = read_picture_cache(picture_cache_, cache_key_))
        if (auto p = from_list(*kept)) return *p;
    return draw_();
  };
  std::packaged_task<Pictures()> task(first_pictures);
  pending_pictures_ = task.get_future();
  try {
    preparer_ = std::thread(std::move(task));
  } catch (const std::system_error&) {
    pending_pictures_ = {};  // no thread to be had: drawn here instead
    pictures_ = first_pictures();
  }

  // The start button stays hidden until everything below is set up.
  auto* start = new PictureButton(
      [this]() -> const std::array<QImage, 2>& { return pictures().start; }, this);
  start->setObjectName(QStringLiteral("start"));
  start->hide();
  start->move(120, 300);
  start_ = start;
  auto* quit =
      new PictureButton([this]() -> const std::array<QImage, 2>& { return pictures().exit; }, this);
  quit->setObjectName(QStringLiteral("exit"));
  quit->setText(captions.exit);
  quit->move(290, 300);
  exit_ = quit;

  // Shown by the update check while a new installer downloads.
  auto* downloading =
      make_label(QStringLiteral("软件正在下载中，稍候,,, ,,,"), heiti(14, false), Qt::white, this);
  downloading->setObjectName(QStringLiteral("downloading"));
  downloading->setGeometry(0, 250, 520, 24);
  downloading->hide();

  // The program may end with this window still up (退出, or started to check
  // the installation): the second thread is not left drawing while the
  // application's fonts go away.
  if (auto* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      if (preparer_.joinable()) preparer_.join();
      stop_reading();
    });
  connect(start_, &QAbstractButton::clicked, this, &WelcomeWindow::start_requested);
  connect(exit_, &QAbstractButton::clicked, this, &WelcomeWindow::exit_requested);

  // The daily file is enciphered and slow to open: it is read once the
  // window has been painted (see paintEvent), not before it shows.
  reader_ = std::move(read_latest_version);

  start_->setText(captions.start);
  start_->show();
}

WelcomeWindow::~WelcomeWindow() {
  if (preparer_.joinable()) preparer_.join();
  stop_reading();
}

void WelcomeWindow::stop_reading() {
  stop_reading_ = true;
  if (version_reader_.joinable()) version_reader_.join();
}

const WelcomeWindow::Pictures& WelcomeWindow::pictures() {
  if (pending_pictures_.valid()) pictures_ = pending_pictures_.get();
  return pictures_;
}

void WelcomeWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, pictures().background);
  if (!painted_) {
    painted_ = true;
    QMetaObject::invokeMethod(this, &WelcomeWindow::after_first_paint, Qt::QueuedConnection);
  }
}

void WelcomeWindow::after_first_paint() {
  // Nothing on the window shows the icon, and drawing its character is the
  // costliest font work of the start; it waits until the window is on screen.
  setWindowIcon(program_icon());
  read_latest_version_in_background();
  settle_pictures();
}

void WelcomeWindow::settle_pictures() {
  if (picture_cache_.empty()) {
    emit pictures_settled();
    return;
  }
  if (preparer_.joinable()) preparer_.join();  // done: its pictures are shown
  const auto settle = [this, shown = pictures_] {
    // Pictures drawn in this run are kept as they are; kept ones are checked
    // against a drawing made now (fonts or Qt may have changed since).
    const Pictures final_pictures = shown.from_cache ? draw_() : shown;
    const std::vector<QImage> list = to_list(final_pictures);
    const bool changed = shown.from_cache && list != to_list(shown);
    if (changed || !shown.from_cache)
      (void)write_picture_cache(picture_cache_, cache_key_, list);  // drawn again next time if not
    QMetaObject::invokeMethod(
        this,
        [this, final_pictures, changed] {
          if (changed) {
            pictures_ = final_pictures;
            update();
            start_->update();
            exit_->update();
          }
          emit pictures_settled();
        },
        Qt::QueuedConnection);
  };
  try {
    preparer_ = std::thread(settle);
  } catch (const std::system_error&) {
    // No thread to be had: the cache is left as it is.
    emit pictures_settled();
  }
}

void WelcomeWindow::read_latest_version_now() {
  if (!reader_) return;
  const auto reader = std::exchange(reader_, nullptr);
  take_latest_version(reader(stop_reading_));
}

void WelcomeWindow::read_latest_version_in_background() {
  if (!reader_) return;
  auto reader = std::exchange(reader_, nullptr);
  try {
    version_reader_ = std::thread([this, reader] {
      std::string version = reader(stop_reading_);
      if (stop_reading_) return;  // the window is going
      QMetaObject::invokeMethod(
          this, [this, v = std::move(version)] { take_latest_version(v); }, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    take_latest_version(reader(stop_reading_));  // no thread to be had: read here
  }
}

void WelcomeWindow::take_latest_version(std::string version) {
  latest_version_ = std::move(version);
  if (!latest_version_.empty())
    version_->setToolTip(QStringLiteral("最新版本：") + to_q(latest_version_));
  emit latest_version_known();
}

}  // namespace numsieve::shell
