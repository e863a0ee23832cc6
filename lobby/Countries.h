// The country lists of the lobby's combos and the flag pictures, both made
// at build time from Debian's packages (DATA/PAYS.* and DATA/FLAGS/).
#pragma once

#include <QPixmap>

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QPainter;
class QRect;

namespace lobby {

// The lines of a list file ("CODE name") as combo lines "name|CODE",
// sorted; lines without a code or a name are skipped.
std::vector<std::string> ReadCountryList(const std::string& path);
// A copy without the lines after the first that hold "(".
std::vector<std::string> WithoutBracketedLines(const std::vector<std::string>& lines);
// The list file of the interface language in the program folder.
std::string CountryListFile(int language);

// The 16 by 11 flag of a country code; null for a code that is not a plain
// code of at most 7 letters or digits, or has no flag.
QPixmap FlagPicture(std::string_view code);

// TServDlg.ComboBox3DrawItem: the flag of the code after "|" (or of the
// "(XX)" code in the name) at left + 2, the name at left + 25.
void DrawCountryLine(QPainter& painter, const QRect& rect, std::string_view line, const QColor& text);
void InstallCountryDrawing(QComboBox* combo);
// A combo line "name|CODE": the name shown, the whole line kept as its data.
void AddCountryLine(QComboBox& combo, const std::string& line);

}  // namespace lobby
