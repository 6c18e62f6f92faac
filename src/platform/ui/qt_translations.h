#pragma once

namespace ui {

// Loads Qt's own Chinese texts (file and print dialogs, standard buttons, the
// edits' context menus) from the translations installed with Qt: simplified
// characters, or traditional ones for the traditional interface. Replaces the
// texts loaded before. False when the translation files are not installed.
bool installQtTranslations(bool traditional);
// Qt's own texts in English again.
void removeQtTranslations();

}  // namespace ui
