#include "common/gbk.h"

// GBK through the C library's iconv (Linux and other POSIX systems).

#include <iconv.h>

#include <cerrno>

namespace numsieve {

namespace {

// One iconv conversion descriptor per call: the descriptors carry shift state
// and are not safe to share between threads, and opening one is cheap next to
// the file operations these conversions serve.
Result<std::string> convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  const bool to_gbk = std::string_view(to) == "GBK";
  if (cd == reinterpret_cast<iconv_t>(-1))
    return encoding_error({EncodingFault::no_converter, to_gbk});

  // The output grows with what is converted: reserved at the input's size
  // (exact for ASCII, the usual content) and filled through a small buffer,
  // never a zero-filled block twice the size of a large text.
  std::string out;
  out.reserve(in.size());
  char chunk[65536];
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();

  EncodingProblem failure{EncodingFault::not_a_character, to_gbk};
  bool failed = false;
  while (src_left > 0) {
    char* dst = chunk;
    std::size_t dst_left = sizeof chunk;
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    const int err = errno;
    out.append(chunk, sizeof chunk - dst_left);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    failure.offset = in.size() - src_left;
    failure.byte = static_cast<unsigned char>(in[failure.offset]);
    // EINVAL: the input ends inside a multi-byte sequence.
    failure.fault = err == EILSEQ ? EncodingFault::not_a_character : EncodingFault::ends_inside;
    failed = true;
    break;
  }
  iconv_close(cd);
  if (failed) return encoding_error(failure);
  return out;
}

}  // namespace

Result<std::string> utf8_to_gbk(std::string_view utf8) {
  if (!is_valid_utf8(utf8)) return encoding_error({EncodingFault::not_utf8, true});
  return convert(utf8, "GBK", "UTF-8");
}

Result<std::string> gbk_to_utf8(std::string_view gbk) { return convert(gbk, "UTF-8", "GBK"); }

}  // namespace numsieve
