/*
 * Keeps a list of images in one binary file and gives them back only if the caller's key matches
 * the stored one. The layout is magic, key length, key, picture count, then width, height, format
 * and pixel rows for each picture. Reader and writer must agree on this order and on the limits
 * below. One bad field rejects the whole file, so a caller never gets part of a list.
 */
#include "shell/welcome/picture_cache.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include "common/atomic_file.h"

namespace numsieve::shell {
namespace {

namespace fs = std::filesystem;

// "numsieve pictures", then the layout's version.
constexpr std::array<char, 8> kMagic{'N', 'S', 'P', 'I', 'C', 'S', '0', '1'};
constexpr std::uint32_t kMostPictures = 16;
constexpr std::uint32_t kMostSide = 4096;
constexpr std::uint32_t kMostKey = 4096;

// Both formats take 4 bytes a pixel, which the size and row calculations below rely on.
bool kept_format(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

class Reader {
 public:
  explicit Reader(std::ifstream& in) : in_(in) {}
  bool u32(std::uint32_t& v) { return bytes(&v, sizeof v); }
  bool bytes(void* to, std::size_t n) {
    return bool(in_.read(static_cast<char*>(to), static_cast<std::streamsize>(n)));
  }

 private:
  std::ifstream& in_;
};

// Writes the machine's own byte order, matching Reader::u32.
void put_u32(std::string& out, std::uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

std::optional<std::vector<QImage>> read_picture_cache(const fs::path& file, std::string_view key) {
  std::error_code ec;
  const std::uintmax_t file_size = fs::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) return std::nullopt;
  Reader r(in);
  std::array<char, kMagic.size()> magic{};
  std::uint32_t key_size = 0;
  // The length is compared before the key is read, so a wrong length never decides how much is
  // allocated.
  if (!r.bytes(magic.data(), magic.size()) || magic != kMagic || !r.u32(key_size) ||
      key_size != key.size() || key_size > kMostKey)
    return std::nullopt;
  std::string stored(key_size, '\0');
  std::uint32_t count = 0;
  if (!r.bytes(stored.data(), stored.size()) || stored != key || !r.u32(count) ||
      count > kMostPictures)
    return std::nullopt;
  std::vector<QImage> pictures;
  pictures.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t width = 0, height = 0, format = 0;
    if (!r.u32(width) || !r.u32(height) || !r.u32(format) || width == 0 || height == 0 ||
        width > kMostSide || height > kMostSide ||
        !kept_format(static_cast<QImage::Format>(format)))
      return std::nullopt;
    // A picture larger than what is left of the file is not allocated.
    const std::uintmax_t bytes = std::uintmax_t(width) * height * 4;
    // tellg() gives -1 on failure, which must be caught before the unsigned subtraction. A 100 by
    // 50 picture needs 20000 bytes and is refused if 12000 are left.
    const std::streamoff at = in.tellg();
    if (at < 0 || bytes > file_size - std::uintmax_t(at)) return std::nullopt;
    QImage picture(int(width), int(height), static_cast<QImage::Format>(format));
    if (picture.isNull()) return std::nullopt;
    // Rows are copied singly, so the file holds exactly width * 4 bytes for each, whatever the
    // image's own line spacing.
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < int(height); ++y)
      if (!r.bytes(picture.scanLine(y), row)) return std::nullopt;
    pictures.push_back(std::move(picture));
  }
  // Anything after the last picture means the file is not what it claims.
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
  return pictures;
}

// The whole file is built in memory first, so a picture refused halfway leaves the existing file
// untouched.
bool write_picture_cache(const fs::path& file, std::string_view key,
                         const std::vector<QImage>& pictures) {
  // Refuses what read_picture_cache() would reject later.
  if (key.size() > kMostKey || pictures.size() > kMostPictures) return false;
  std::string out(kMagic.data(), kMagic.size());
  put_u32(out, std::uint32_t(key.size()));
  out.append(key);
  put_u32(out, std::uint32_t(pictures.size()));
  for (const QImage& p : pictures) {
    if (p.isNull() || !kept_format(p.format()) || p.width() > int(kMostSide) ||
        p.height() > int(kMostSide))
      return false;
    put_u32(out, std::uint32_t(p.width()));
    put_u32(out, std::uint32_t(p.height()));
    put_u32(out, std::uint32_t(p.format()));
    const std::size_t row = std::size_t(p.width()) * 4;
    for (int y = 0; y < p.height(); ++y)
      out.append(reinterpret_cast<const char*>(p.constScanLine(y)), row);
  }

  // The error is not examined; the result comes from the write alone.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written beside and renamed over, so that a reader sees the old file or
  // the new one, never half of one.
  return write_file_atomically(file, out).ok();
}

}  // namespace numsieve::shell
