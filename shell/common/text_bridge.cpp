/*
 * Converts text both ways between UTF-8 bytes and QString, with an extra pair of conversions that
 * swap line breaks for multi-line boxes.
 */
#include "shell/common/text_bridge.h"

#include "results/saved_file.h"

namespace numsieve::shell {

QString to_q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_utf8(const QString& s) { return s.toStdString(); }

QString crlf_to_box(std::string_view utf8) {
  QString s = to_q(utf8);
  // Pairs go first: replacing a lone "\r" earlier would turn one "\r\n" into two breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

std::string box_to_crlf(const QString& box_text) {
  const QByteArray utf8 = box_text.toUtf8();
  return results::to_crlf(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace numsieve::shell
