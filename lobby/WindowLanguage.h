// The lobby's windows speak the user's language: the forms are French, and
// English or Spanish take the English texts of the window's section.
#pragma once

class QWidget;

namespace lobby {

// Gives `window` its translation from US/<section> unless the language is
// French; true when it did.
bool TranslateLobbyWindow(QWidget* window, const char* section);

}  // namespace lobby
