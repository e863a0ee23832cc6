#include "components/DialogFont.h"

#include <QPalette>
#include <QSet>
#include <QWidget>

namespace components {

QString DialogFontFamily;

void SetDialogFont(QWidget* window) {
  if (!window) return;
  QFont font = window->font();
  font.setFamily(DialogFontFamily.isEmpty() ? QStringLiteral("MS Sans Serif") : DialogFontFamily);
  // The windows are laid out in pixels for this size, whatever the desktop's.
  font.setPixelSize(kDialogFontPixels);
  window->setFont(font);
  // Under a style sheet a control does not take its window's font: it is
  // given the face and size itself (a font the sheet names still wins, and
  // a font of its own is kept, and so is the font the parts of such a
  // control, a list's viewport say, take from it).
  const QList<QWidget*> children = window->findChildren<QWidget*>();
  QSet<const QWidget*> ownFont;
  for (const QWidget* child : children)
    if (child->testAttribute(Qt::WA_SetFont)) ownFont.insert(child);
  const auto keepsItsFont = [&](const QWidget* w) {
    for (; w && w != window; w = w->parentWidget())
      if (ownFont.contains(w)) return true;
    return false;
  };
  for (QWidget* child : children) {
    QFont own = child->font();
    if (keepsItsFont(child) || (own.family() == font.family() && own.pixelSize() == kDialogFontPixels)) continue;
    own.setFamily(font.family());
    own.setPixelSize(kDialogFontPixels);
    child->setFont(own);
  }
  QPalette palette = window->palette();
  // Disabled controls keep their greyed text.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    if (palette.color(group, QPalette::WindowText) == Qt::black)
      palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::Text));
  window->setPalette(palette);
}

}  // namespace components
