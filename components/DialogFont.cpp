/*
 * Puts the dialog font's face and text colour on a window by changing copies of its font and
 * palette and setting them back.
 */
#include "components/DialogFont.h"

#include <QPalette>
#include <QWidget>

namespace components {

QString DialogFontFamily;

void SetDialogFont(QWidget* window) {
  if (!window) return;
  QFont font = window->font();
  // An empty DialogFontFamily selects the fallback face; size and style stay the window's own.
  font.setFamily(DialogFontFamily.isEmpty() ? QStringLiteral("MS Sans Serif") : DialogFontFamily);
  window->setFont(font);
  QPalette palette = window->palette();
  // Disabled controls keep their greyed text.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    if (palette.color(group, QPalette::WindowText) == Qt::black)
      palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::Text));
  window->setPalette(palette);
}

}  // namespace components
