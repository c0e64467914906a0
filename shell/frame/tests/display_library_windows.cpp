#include <windows.h>

#include "shell/frame/tests/display_library.h"

namespace numsieve::shell {

// user32 is linked: its two display calls are there.
QString display_library_missing() {
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (!user32) return QStringLiteral("user32.dll");
  for (const char* name : {"EnumDisplaySettingsA", "ChangeDisplaySettingsA"})
    if (!::GetProcAddress(user32, name)) return QString::fromLatin1(name);
  return {};
}

}  // namespace numsieve::shell
