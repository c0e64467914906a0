#pragma once
// The message a second start sends to the running window: the files it was
// given. Tiny and bounded, so that nothing a local program sends can make
// the window read without end or open something it did not mean to:
//
//   "numsieve-open 1\n"             16 bytes, the kind and its version
//   length                           4 bytes, big-endian: the bytes that follow
//   path '\0' path '\0' ...          UTF-8 absolute paths, each ended by a zero byte
//
// No files is a message too (the window only comes to the front). The window
// answers "ok\n" once it has taken the message; anything malformed is
// dropped without an answer.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <optional>

namespace numsieve::shell {

inline constexpr QByteArrayView kHandoverMagic = "numsieve-open 1\n";
inline constexpr QByteArrayView kHandoverReply = "ok\n";
inline constexpr qsizetype kHandoverMaxFiles = 64;
inline constexpr qsizetype kHandoverMaxPathBytes = 4096;  // Linux's PATH_MAX
inline constexpr qsizetype kHandoverHeaderBytes = 16 + 4;
inline constexpr qsizetype kHandoverMaxBytes =
    kHandoverHeaderBytes + kHandoverMaxFiles * (kHandoverMaxPathBytes + 1);

// The message for `paths` (absolute, as given_paths makes them); nullopt
// when there are more than kHandoverMaxFiles or a path is empty, relative,
// longer than kHandoverMaxPathBytes or holds a zero character.
std::optional<QByteArray> encode_handover(const QStringList& paths);

struct HandoverParse {
  enum class Status { incomplete, complete, malformed };
  Status status = Status::incomplete;
  QStringList paths;  // when complete
};

// What the bytes received so far amount to: incomplete while they may still
// become a message (a prefix of one), complete with the paths, or malformed:
// a wrong kind or version, a length beyond kHandoverMaxBytes, bytes after the
// message, a path that is empty, relative, too long or not valid UTF-8, too
// many paths, or a last path without its zero byte.
HandoverParse parse_handover(QByteArrayView received);

}  // namespace numsieve::shell
