/*
 * Maps each byte to one UTF-16 unit and back through the Windows-1252 table, so lengths stay
 * equal; a character beyond U+FFFF is two units and becomes two fallback bytes.
 */
#include "platform/Text.h"

#include "platform/base/Cp1252.h"

namespace platform {

QString ToQString(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)))));
  return out;
}

std::string FromQString(const QString& text, unsigned char fallback) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar ch : text) out += static_cast<char>(UnicodeToCp1252(ch.unicode(), fallback));
  return out;
}

}  // namespace platform
