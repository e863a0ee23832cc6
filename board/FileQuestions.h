// The common dialogs the board window's commands ask through: a file name to
// save under and a font. Tests put their own answers here (modal file
// dialogs cannot be driven headless); the program keeps Qt's dialogs.
#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace board {

struct SaveFileQuestion {
  QString Title;
  QString Filter;         // the old form: "Bitmap|*.bmp|Texte|*.TXT"
  QString DefaultSuffix;  // "BMP"
  QString Folder;         // where the dialog starts
  QString ProposedName;   // the file name it proposes
};

// The chosen file (asked to confirm an overwrite, in a folder that exists), or
// nothing when the user cancels.
extern std::function<std::optional<QString>(QWidget* owner, const SaveFileQuestion& question)> AskSaveFileName;
// The chosen font (scalable fonts only), or nothing.
extern std::function<std::optional<QFont>(QWidget* owner, const QFont& start)> AskFont;

// "A|*.x|B|*.y" -> "A (*.x);;B (*.y)"; "A (*.x)|*.x" -> "A (*.x)".
QString QtFileFilter(const QString& filter);

}  // namespace board
