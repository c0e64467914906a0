#pragma once
// What the online pages ask of the desktop: the program's dialogs (one seam
// with the rest of the window, shell/common/dialogs.h), and what is their own:
// the default web browser and starting another program. The pages only talk
// to Desktop, so tests can answer and record it.

#include <QString>
#include <QStringList>

#include "shell/common/dialogs.h"

class QWidget;

namespace numsieve::shell {

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual Dialogs& dialogs() = 0;
  // Opens an http/https address in the default web browser; false when it
  // cannot (another kind of address, or no browser to hand it to).
  virtual bool open_web_address(const QString& address) = 0;
  // Starts `program` with `arguments`, found on the search path; false when
  // it could not be started.
  virtual bool start_program(const QString& program, const QStringList& arguments) = 0;
  // Opens a local file or folder with the program the desktop chose for it
  // (the file manager for a folder); false when there is none to hand it to.
  virtual bool open_local_path(const QString& path) = 0;
};

// Real dialogs over `parent`, the desktop's browser, QProcess.
class QtDesktop final : public Desktop {
 public:
  explicit QtDesktop(QWidget* parent) : dialogs_(parent, QString()) {}

  Dialogs& dialogs() override { return dialogs_; }
  bool open_web_address(const QString& address) override;
  bool start_program(const QString& program, const QStringList& arguments) override;
  bool open_local_path(const QString& path) override;

 private:
  QtDialogs dialogs_;
};

// Opens `address` in the browser, or says that it could not and shows the
// address so that it can be copied into a browser by hand.
void open_or_show_address(Desktop& desktop, const QString& address);

// Opens the folder `folder` in the file manager, or says that it could not
// and names the folder.
void open_or_show_folder(Desktop& desktop, const QString& folder);

}  // namespace numsieve::shell
