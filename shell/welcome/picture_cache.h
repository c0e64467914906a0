#pragma once
// Pictures kept from an earlier run, so that a window can show them at once
// instead of drawing them (reading one takes about a millisecond where
// drawing with text takes tens). A cache file holds the pictures as they are
// in memory under a key naming what they were drawn from; a file with another
// key, another layout or cut short is not used. The file is this machine's
// own: it is replaced whole (written beside and renamed), never edited.

#include <QImage>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace numsieve::shell {

// The pictures of `file` when it holds pictures under `key`; nullopt when it
// does not (missing, another key, damaged).
std::optional<std::vector<QImage>> read_picture_cache(const std::filesystem::path& file,
                                                      std::string_view key);

// Replaces `file` with `pictures` under `key`, making its folder if needed.
// Only 32-bit pictures (RGB32, ARGB32 premultiplied) are kept; false when
// the file could not be written (the pictures are then drawn next time).
bool write_picture_cache(const std::filesystem::path& file, std::string_view key,
                         const std::vector<QImage>& pictures);

}  // namespace numsieve::shell
