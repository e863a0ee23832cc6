// The dialog font: the face of the program's private font file DATA/FONT2.DAT
// once the board window has registered it, else "MS Sans Serif".
#pragma once

#include <QString>

class QWidget;

namespace components {

// The registered face; empty before the registration or when it failed.
extern QString DialogFontFamily;

// The pixel size the windows' fixed layouts are drawn for.
constexpr int kDialogFontPixels = 12;

// The window's font takes the dialog font's face and size; a black text
// colour becomes the window text colour.
void SetDialogFont(QWidget* window);

}  // namespace components
