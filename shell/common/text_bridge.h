#pragma once
// Texts cross between the core (UTF-8 std::string, line breaks CR LF as the
// program's files and reports use them) and Qt widgets (QString, line breaks
// "\n" inside multi-line boxes). These helpers are the only place that
// translates, so a report read back from its box is byte-identical to the one
// written into it.

#include <QString>
#include <string>
#include <string_view>

namespace numsieve::shell {

QString to_q(std::string_view utf8);
std::string to_utf8(const QString& s);

// "\r\n" (and a lone "\r") become "\n" for a multi-line box.
QString crlf_to_box(std::string_view utf8);
// Every "\n" of a multi-line box becomes "\r\n".
std::string box_to_crlf(const QString& box_text);

}  // namespace numsieve::shell
