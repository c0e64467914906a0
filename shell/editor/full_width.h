#pragma once
// Full-width characters entering the 大底 box. A Chinese input method types
// digits and separators in their full-width forms ("１２３　４５６，789");
// the box keeps their ASCII forms, so the run reads the numbers the player
// sees. Only the window folds: a scheme file's texts and numsieve-cli read
// the text as it stands.

#include <QString>
#include <string>

namespace numsieve::shell {

// U+FF01..U+FF5E (full-width digits, punctuation and letters) become
// U+0021..U+007E, and the ideographic space U+3000 becomes a space. Every
// other character stays.
QString fold_full_width(QString text);
bool has_full_width(const QString& text);
// The same on UTF-8 text (an imported file), without leaving UTF-8.
std::string fold_full_width(std::string utf8);

}  // namespace numsieve::shell
