/*
 * Answers the online pages' requests with real Qt message boxes, the default browser and detached
 * processes. The five box methods differ only in icon and buttons and share run_box, which blocks
 * until the user answers.
 */
#include "shell/online_desk.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace numsieve::shell {
namespace {

// The parent may be null, which gives a box of its own. Enter picks the default button; Escape
// counts as Cancel or No in the two-button boxes, so closing a question never reads as consent.
QMessageBox::StandardButton run_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setDefaultButton(default_button);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtOnlineDesk::inform(const QString& title, const QString& text) {
  run_box(parent_, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtOnlineDesk::inform_plain(const QString& title, const QString& text) {
  run_box(parent_, QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtOnlineDesk::warn(const QString& title, const QString& text) {
  run_box(parent_, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtOnlineDesk::ask_ok_cancel(const QString& title, const QString& text) {
  return run_box(parent_, QMessageBox::Information, title, text,
                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtOnlineDesk::ask_yes_no(const QString& title, const QString& text) {
  return run_box(parent_, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::Yes) == QMessageBox::Yes;
}

// Anything but a well-formed http or https address is dropped silently, so a file: address or one
// without a scheme never reaches the desktop's handlers.
void QtOnlineDesk::open_web_address(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return;
  QDesktopServices::openUrl(url);
}

void QtOnlineDesk::start_program(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return;
  // Arguments stay separate, so spaces in them need no quoting, and the program goes on running
  // after this one ends.
  QProcess::startDetached(program, arguments);
}

}  // namespace numsieve::shell
