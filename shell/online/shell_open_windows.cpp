/*
 * Turns each request into one ShellExecuteW call through open_with_shell; only shell_start_program
 * passes parameters, quoting each argument first because the call takes them as a single string.
 */
#include <windows.h>

#include <shellapi.h>

#include <QDir>

#include "shell/online/shell_open.h"

namespace numsieve::shell {
namespace {

bool open_with_shell(const QString& file, const QString& parameters) {
  const std::wstring f = file.toStdWString();
  const std::wstring p = parameters.toStdWString();
  const HINSTANCE rc =
      ::ShellExecuteW(nullptr, L"open", f.c_str(), parameters.isEmpty() ? nullptr : p.c_str(),
                      nullptr, SW_SHOWNORMAL);
  // ShellExecuteW signals success by a value above 32; the result is no real instance handle.
  return reinterpret_cast<INT_PTR>(rc) > 32;
}

// One parameter as the started program's C run time splits it again.
QString quoted(const QString& arg) {
  if (!arg.isEmpty() && !arg.contains(QLatin1Char(' ')) && !arg.contains(QLatin1Char('\t')) &&
      !arg.contains(QLatin1Char('"')))
    return arg;
  QString q = QStringLiteral("\"");
  int backslashes = 0;
  for (const QChar c : arg) {
    if (c == QLatin1Char('\\')) {
      ++backslashes;
      continue;
    }
    // Held-back backslashes are written once the next character is known: before a quote one
    // becomes three, before other characters one stays one. At the end they double, or the closing
    // quote would be escaped.
    q += QString(c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes, QLatin1Char('\\'));
    backslashes = 0;
    q += c;
  }
  q += QString(backslashes * 2, QLatin1Char('\\'));
  return q + QLatin1Char('"');
}

}  // namespace

bool shell_open_url(const QUrl& url) {
  return open_with_shell(url.toString(QUrl::FullyEncoded), QString());
}

bool shell_start_program(const QString& program, const QStringList& arguments) {
  QStringList parameters;
  for (const QString& a : arguments) parameters << quoted(a);
  return open_with_shell(program, parameters.join(QLatin1Char(' ')));
}

bool shell_open_path(const QString& path) {
  return open_with_shell(QDir::toNativeSeparators(path), QString());
}

}  // namespace numsieve::shell
