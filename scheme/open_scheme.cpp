/*
 * Words the bar's line by comparing the current panel with the saved snapshot and taking the name
 * from the path.
 */
#include "scheme/open_scheme.h"

namespace numsieve::scheme {

bool scheme_changed(const OpenScheme& scheme, const panel::PanelState& now) {
  return !(now == scheme.as_saved);
}

std::string scheme_name(const OpenScheme& scheme) {
  if (scheme.path.empty()) return "未命名";
  // u8string gives UTF-8 on every platform; its char8_t units are copied unchanged into the
  // std::string.
  const std::u8string stem = scheme.path.stem().u8string();
  if (stem.empty()) return "未命名";
  return std::string(stem.begin(), stem.end());
}

std::string open_scheme_text(const OpenScheme& scheme, const panel::PanelState& now) {
  std::string text = "方案：" + scheme_name(scheme);
  if (scheme_changed(scheme, now)) text += "（已修改）";
  return text;
}

}  // namespace numsieve::scheme
