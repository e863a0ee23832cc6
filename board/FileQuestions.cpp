/*
 * Asks for a save name and a font through Qt's dialogs, held in function objects that can be
 * replaced; a cancel comes back as an empty optional.
 */
#include "board/FileQuestions.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace board {

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Labels and patterns go in pairs: "Image|*.bmp;*.png" gives "Image (*.bmp *.png)". A last label
  // without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
    // A label that names its patterns already keeps them once.
    out << (parts[i].endsWith(patterns) ? parts[i] : parts[i] + " " + patterns);
  }
  return out.join(";;");
}

std::function<std::optional<QString>(QWidget*, const SaveFileQuestion&)> AskSaveFileName =
    [](QWidget* owner, const SaveFileQuestion& q) -> std::optional<QString> {
  QFileDialog dialog(owner, q.Title, q.Folder, QtFileFilter(q.Filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(q.DefaultSuffix);
  // A folder that is empty or gone is not set again.
  if (!q.Folder.isEmpty() && QDir(q.Folder).exists()) dialog.setDirectory(q.Folder);
  dialog.selectFile(q.ProposedName);
  // The test for an empty list keeps first() from being called on one.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
};

std::function<std::optional<QFont>(QWidget*, const QFont&)> AskFont =
    [](QWidget* owner, const QFont& start) -> std::optional<QFont> {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, start, owner, QString(), QFontDialog::ScalableFonts);
  if (!ok) return std::nullopt;
  return font;
};

}  // namespace board
