// A small window with one component of each kind a translation reaches.
#pragma once

#include <QImage>
#include <QString>

#include <string>

#include "components/Translate.h"
#include "platform/Dialog.h"
#include "ui_FixtureDlg.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class TFixtureDlg : public platform::Dialog {
  Q_OBJECT
 public:
  TFixtureDlg();
  Ui::TFixtureDlg ui;
  components::TTranslate* translate;
};

// Paths of the test run.
std::string SourcePath(const std::string& relative);  // in the source tree
std::string ProgramPath(const std::string& relative);  // in the program folder
// A fresh folder under the build folder's scratch area.
std::string ScratchFolder(const std::string& name);
// Writes a picture under the build folder's screenshots/ to look at.
void SaveScreenshot(const QImage& image, const std::string& name);
// Builds an archive with the generator from the given source folders.
bool RunGenerator(const std::string& archive, const std::string& folders);
