#pragma once

class QTranslator;

namespace korvinta {

// Loads Qt's own Russian texts (the file dialog, a text box's context menu, ...) into translator
// and installs it in the application; false when Qt's translations are not installed.
bool InstallQtRussian(QTranslator& translator);

}  // namespace korvinta
