#pragma once
// Qt's own texts in Chinese: the buttons of message boxes, the file dialog,
// the context menus of the text boxes.

class QCoreApplication;

namespace numsieve::shell {

// Installs Qt's Chinese translations from the system's translations folder
// (the distribution's Qt translations package) and makes Chinese the default
// locale, then the program's own Chinese for the few texts of Qt's widgets
// that translation lacks. False when the translation file is not there; Qt
// then speaks English in most of its own dialogs.
bool install_chinese_translations(QCoreApplication& app);

}  // namespace numsieve::shell
