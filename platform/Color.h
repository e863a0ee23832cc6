// Colours as the program stores them (settings, list colours, controls):
// a 32-bit value 0x00BBGGRR, a system colour when the top bit is set (its
// low byte the system colour's number), and bit 25 marking a palette-relative
// colour, which on our true-colour displays is just its RGB value.
#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

using TColor = std::int32_t;

constexpr TColor kSystemColorFlag = static_cast<TColor>(0x80000000u);
constexpr TColor kPaletteRelativeFlag = 0x02000000;

constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr TColor SystemColor(int index) { return kSystemColorFlag | index; }

inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clBtnHighlight = SystemColor(20);

// The RGB value (0x00BBGGRR) of a system colour, from the application's
// palette; other colours unchanged.
TColor ColorToRgb(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

}  // namespace platform
