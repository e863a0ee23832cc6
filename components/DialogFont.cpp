#include "components/DialogFont.h"

#include <QPalette>
#include <QWidget>

namespace components {

QString DialogFontFamily;

void SetDialogFont(QWidget* window) {
  if (!window) return;
  QFont font = window->font();
  font.setFamily(DialogFontFamily.isEmpty() ? QStringLiteral("MS Sans Serif") : DialogFontFamily);
  window->setFont(font);
  QPalette palette = window->palette();
  if (palette.color(QPalette::WindowText) == Qt::black)
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
  window->setPalette(palette);
}

}  // namespace components
