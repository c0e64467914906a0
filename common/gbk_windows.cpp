#include "common/gbk.h"

// GBK on Windows: code page 936 (MultiByteToWideChar / WideCharToMultiByte).
// It agrees with the C library's GBK of Linux character for character but
// for one area: code page 936 also maps GBK's user-defined codes to the
// private-use characters U+E000..U+F8FF, which iconv refuses; and iconv
// leaves out the language tags U+E0000..U+E007F where code page 936 has no
// such character. Both are done here as iconv does them, so a text converts
// on Windows exactly when, and exactly as, it converts on Linux. The system gives no position of a
// failure; it is found by walking the text character by character.

#include <windows.h>

#include <optional>

namespace numsieve {
namespace {

constexpr UINT kGbk = 936;

bool private_use(unsigned c) { return c >= 0xE000 && c <= 0xF8FF; }

// The one GBK character at the start of `s` (1 or 2 bytes) as UTF-16, or
// the fault that stops it.
struct Decoded {
  std::size_t length = 0;
  wchar_t ch = 0;
  bool ends_inside = false;
};
Decoded decode_one(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  const std::size_t length = b >= 0x81 && b <= 0xFE ? 2 : 1;
  if (length > s.size()) return Decoded{0, 0, true};
  wchar_t w[2];
  const int n =
      ::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(length), w, 2);
  if (n != 1 || private_use(w[0])) return Decoded{};
  return Decoded{length, w[0], false};
}

Result<std::string> wide_to_utf8(const std::wstring& w) {
  if (w.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

// Length in bytes of the UTF-8 character that starts with `lead` (the text is valid).
std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// GBK bytes of one UTF-16 unit or surrogate pair; false when GBK cannot hold it.
bool encode_one(const wchar_t* w, int units, std::string& out) {
  if (units == 1 && private_use(static_cast<unsigned>(w[0]))) return false;
  char buf[8];
  BOOL used_default = FALSE;
  const int n = ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, w, units, buf, sizeof buf,
                                      nullptr, &used_default);
  if (n <= 0 || used_default) return false;
  out.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool has_private_use(const std::wstring& w) {
  for (wchar_t c : w)
    if (private_use(static_cast<unsigned>(c))) return true;
  return false;
}

// The whole text in one call, when every character converts (the usual case).
std::optional<std::wstring> whole_wide(UINT code_page, std::string_view s) {
  if (s.empty()) return std::wstring();
  const int n = ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, s.data(),
                                      static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                        w.data(), n);
  if (has_private_use(w)) return std::nullopt;
  return w;
}

std::optional<std::string> whole_gbk(const std::wstring& w) {
  if (w.empty()) return std::string();
  BOOL used_default = FALSE;
  const int n =
      ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()),
                            nullptr, 0, nullptr, &used_default);
  if (n <= 0 || used_default) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()),
                        out.data(), n, nullptr, &used_default);
  return out;
}

}  // namespace

Result<std::string> utf8_to_gbk(std::string_view utf8) {
  if (!is_valid_utf8(utf8)) return encoding_error({EncodingFault::not_utf8, true});
  if (auto w = whole_wide(CP_UTF8, utf8)) {
    if (auto gbk = whole_gbk(*w)) return std::move(*gbk);
  }
  // Something GBK cannot hold: find the first such character.
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // ASCII runs as they are: the usual content, and the same bytes in GBK.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const std::size_t len = utf8_length(lead);
    if (len == 4) {
      const auto b = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]) & 0x3Fu; };
      const unsigned cp = ((lead & 0x07u) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
      if (cp >= 0xE0000 && cp <= 0xE007F) {  // a language tag: left out
        i += len;
        continue;
      }
    }
    wchar_t w[2];
    const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + i,
                                            static_cast<int>(len), w, 2);
    if (units <= 0 || !encode_one(w, units, out)) {
      EncodingProblem p{EncodingFault::not_a_character, true};
      p.offset = i;
      p.byte = lead;
      return encoding_error(p);
    }
    i += len;
  }
  return out;
}

Result<std::string> gbk_to_utf8(std::string_view gbk) {
  if (auto w = whole_wide(kGbk, gbk)) return wide_to_utf8(*w);
  // Bytes that are no GBK: find the first.
  std::wstring wide;
  wide.reserve(gbk.size());
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      wide += static_cast<wchar_t>(b);
      ++i;
      continue;
    }
    const Decoded d = decode_one(gbk.substr(i));
    if (d.length == 0) {
      EncodingProblem p{d.ends_inside ? EncodingFault::ends_inside : EncodingFault::not_a_character,
                        false};
      p.offset = i;
      p.byte = b;
      return encoding_error(p);
    }
    wide += d.ch;
    i += d.length;
  }
  return wide_to_utf8(wide);
}

}  // namespace numsieve
