// The one pair of conversions between the program's Windows-1252 byte
// strings and Qt's texts, used at the window boundary only.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text, unsigned char fallback = '?');

}  // namespace platform
