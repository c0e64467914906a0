/*
 * Packs a list of absolute paths into one message with its length in front, and reads such a
 * message back. Both directions hold the paths to acceptable_path and to the same limits.
 * parse_handover keeps nothing between calls, so each call needs all the bytes received from the
 * start.
 */
#include "shell/instance/handover_message.h"

#include <QStringDecoder>

#include "shell/common/absolute_path.h"

namespace numsieve::shell {
namespace {

bool acceptable_path(const QString& p) { return is_absolute_path(p) && !p.contains(QChar(0)); }

HandoverParse malformed() { return {HandoverParse::Status::malformed, {}}; }

}  // namespace

std::optional<QByteArray> encode_handover(const QStringList& paths) {
  if (paths.size() > kHandoverMaxFiles) return std::nullopt;
  QByteArray body;
  for (const QString& p : paths) {
    const QByteArray bytes = p.toUtf8();
    if (!acceptable_path(p) || bytes.size() > kHandoverMaxPathBytes) return std::nullopt;
    body += bytes;
    body += '\0';
  }
  QByteArray message(kHandoverMagic.data(), kHandoverMagic.size());
  const auto n = quint32(body.size());
  // A body of 300 bytes gives the length bytes 0, 0, 1, 44.
  for (int shift : {24, 16, 8, 0}) message += char((n >> shift) & 0xFF);
  return message + body;
}

HandoverParse parse_handover(QByteArrayView received) {
  // Compares as much of the magic as has come, so a wrong byte is refused at once while a short
  // but right start stays incomplete.
  const QByteArrayView magic_part =
      received.first(std::min(received.size(), kHandoverMagic.size()));
  if (magic_part != kHandoverMagic.first(magic_part.size())) return malformed();
  if (received.size() < kHandoverHeaderBytes) return {};
  quint32 length = 0;
  for (qsizetype i = kHandoverMagic.size(); i < kHandoverHeaderBytes; ++i)
    length = (length << 8) | quint8(received[i]);
  // Checked before the body is waited for, so the header alone is enough to refuse a length that
  // is too large.
  if (length > quint32(kHandoverMaxBytes - kHandoverHeaderBytes)) return malformed();
  const qsizetype total = kHandoverHeaderBytes + qsizetype(length);
  if (received.size() < total) return {};
  if (received.size() > total) return malformed();

  HandoverParse parsed{HandoverParse::Status::complete, {}};
  QByteArrayView body = received.sliced(kHandoverHeaderBytes);
  while (!body.isEmpty()) {
    const qsizetype end = body.indexOf('\0');
    if (end < 0 || end > kHandoverMaxPathBytes) return malformed();
    // Stateless, so a character cut off at the end of a path is an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = utf8(body.first(end));
    if (utf8.hasError() || !acceptable_path(path)) return malformed();
    if (parsed.paths.size() == kHandoverMaxFiles) return malformed();
    parsed.paths << path;
    body = body.sliced(end + 1);
  }
  return parsed;
}

}  // namespace numsieve::shell
