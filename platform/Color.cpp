/*
 * Converts between stored colour values and Qt colours. ToQColor sends every value through
 * ColorToRgb, which looks system colours up in the application's current palette on each call.
 */
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {
namespace {

QColor SystemQColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    default: return palette.color(QPalette::Window);
  }
}

}  // namespace

TColor FromQColor(const QColor& color) { return Rgb(color.red(), color.green(), color.blue()); }

TColor ColorToRgb(TColor color) {
  // The top bit makes the value negative: 0x8000000F has low byte 15 and gives the palette's
  // Button colour.
  if (color < 0) return FromQColor(SystemQColor(color & 0xFF));
  return color;
}

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRgb(color);
  // Red is the lowest byte, so 0x00FF8000 becomes red 0, green 128, blue 255; the masks ignore bit
  // 25.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace platform
