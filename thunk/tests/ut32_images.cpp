#include "ut32_images.h"

::testing::AssertionResult image_follows_the_interface(const xlbr16::Call& call) {
  if (call.index >= ut32_images().size())
    return ::testing::AssertionFailure() << "ut32 index " << call.index << " does not exist";
  const Ut32Image& want = ut32_images()[call.index];
  std::size_t bytes = 0;
  for (uint8_t w : want.widths) bytes += w;
  if (call.image.size() != bytes) {
    return ::testing::AssertionFailure()
           << "ut32 index " << call.index << " (" << want.used_by << ") pushed "
           << call.image.size() << " bytes instead of " << bytes;
  }
  // The first argument sits highest.
  std::vector<uint32_t> args;
  std::size_t top = bytes;
  for (uint8_t w : want.widths) {
    top -= w;
    uint32_t v = 0;
    for (std::size_t b = 0; b < w; ++b) v |= static_cast<uint32_t>(call.image[top + b]) << (8 * b);
    args.push_back(v);
  }
  if (args != call.args) {
    return ::testing::AssertionFailure() << "ut32 index " << call.index << " (" << want.used_by
                                         << "): the image does not read as its declared forms";
  }
  return ::testing::AssertionSuccess();
}
