#pragma once
// What the online pages ask of the desktop: message boxes of the kinds they
// show, the default web browser and starting another program. The pages
// only talk to OnlineDesk, so tests can answer and record it.

#include <QString>
#include <QStringList>

class QWidget;

namespace numsieve::shell {

class OnlineDesk {
 public:
  virtual ~OnlineDesk() = default;

  // An information box with one OK button.
  virtual void inform(const QString& title, const QString& text) = 0;
  // A box without an icon, one OK button.
  virtual void inform_plain(const QString& title, const QString& text) = 0;
  // A warning box with one OK button: something the user asked for failed.
  virtual void warn(const QString& title, const QString& text) = 0;
  // An information box with OK and Cancel; true for OK.
  virtual bool ask_ok_cancel(const QString& title, const QString& text) = 0;
  // A question box with Yes and No; true for Yes.
  virtual bool ask_yes_no(const QString& title, const QString& text) = 0;
  // Opens an http/https address in the default web browser.
  virtual void open_web_address(const QString& address) = 0;
  // Starts `program` with `arguments`, found on the search path; a failure to
  // start is not reported.
  virtual void start_program(const QString& program, const QStringList& arguments) = 0;
};

// Real message boxes over `parent`, the desktop's browser, QProcess.
class QtOnlineDesk final : public OnlineDesk {
 public:
  explicit QtOnlineDesk(QWidget* parent) : parent_(parent) {}
  void set_parent(QWidget* parent) { parent_ = parent; }

  void inform(const QString& title, const QString& text) override;
  void inform_plain(const QString& title, const QString& text) override;
  void warn(const QString& title, const QString& text) override;
  bool ask_ok_cancel(const QString& title, const QString& text) override;
  bool ask_yes_no(const QString& title, const QString& text) override;
  void open_web_address(const QString& address) override;
  void start_program(const QString& program, const QStringList& arguments) override;

 private:
  QWidget* parent_;
};

}  // namespace numsieve::shell
