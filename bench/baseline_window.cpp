// The smallest Qt Widgets program with one window of the welcome window's
// size: the yardstick the start-up benchmark divides by.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w(nullptr, Qt::FramelessWindowHint);
  w.setWindowTitle(QStringLiteral("baseline"));
  w.resize(520, 380);
  w.show();
  return app.exec();
}
