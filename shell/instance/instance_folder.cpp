/*
 * Builds a name from platform and display: "xcb" and ":0" give "xcb-_0", as characters outside the
 * plain ASCII set become '_'.
 */
#include "shell/instance/instance_folder.h"

namespace numsieve::shell {

QString instance_key(const QString& platform, const QString& display) {
  QString key = platform + QLatin1Char('-') + display;
  for (QChar& c : key) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
    if (!plain) c = u'_';
  }
  return key.left(48);
}

}  // namespace numsieve::shell
