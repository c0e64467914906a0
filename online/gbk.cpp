/*
 * Both directions run through convert(), which feeds the whole input to iconv, grows the output on
 * demand and returns text only when all of the input converts.
 */
#include "online/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace numsieve::online {

namespace {

std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // Two GBK bytes can become three in UTF-8; 10 input bytes start with room for 36.
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());  // iconv's signature is not const-correct
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  bool ok = true;
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        const size_t used = out.size() - dst_left;
        out.resize(out.size() * 2);
        // The resize may move the buffer, so the write position is rebuilt from the bytes already
        // used. iconv has advanced `src`, so the next round goes on with the unconverted rest.
        dst = out.data() + used;
        dst_left = out.size() - used;
        continue;
      }
      ok = false;  // EILSEQ or EINVAL (truncated sequence)
      break;
    }
  }
  if (ok && iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) ok = false;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace

std::optional<std::string> utf8_to_gbk(std::string_view utf8) { return convert("GBK", "UTF-8", utf8); }

std::optional<std::string> gbk_to_utf8(std::string_view gbk) { return convert("UTF-8", "GBK", gbk); }

}  // namespace numsieve::online
