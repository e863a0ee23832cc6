// Form translation. The windows are designed in French; a window's English
// or Spanish texts are one section of the translation archive, named after
// the window ("Main.US"). A form that carries a translator makes it in its
// constructor and applies its section for English and Spanish:
//   auto* translate = new components::TTranslate(this);   // "Translate1"
//   translate->FileName = ProgramFolder() + "US\\Main.US";
//   if (language == 2 || language == 3) translate->setTest(1);
// A line names a component by its objectName ("Button1=TButton"), then
// sets its properties (" Caption=Cancel"): Caption, Hint, Text, Filter and
// Title, the memo's whole "Text", a list item "List=index:item" and a
// header section's width "Sections=index:width".
// Captions map onto the Qt classes (button and label text, group box and
// menu title, action text, the form's window title); list items onto combo
// boxes, list widgets, tab bars, tab widgets, radio groups (a QGroupBox with
// the dynamic property RadioGroup = true: its radio buttons in order) and
// header sections. Any other object gets the string property of that name
// (Filter, Title of our file dialogs).
// Lines are Windows-1252 byte strings, with bytes 253 and 254 for CR and LF.
#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace components {

// Full path of the translation archive; empty makes Test read the plain
// text file FileName instead.
extern std::string ArchivePath;

class TTranslate : public QObject {
  Q_OBJECT
 public:
  // The owner form is the parent.
  explicit TTranslate(QWidget* owner, const QString& name = QStringLiteral("Translate1"));

  std::string FileName;  // its file-name part names the section
  int Test() const { return 0; }
  void setTest(int value);  // non-zero: apply the section to the owner form
  int Get() const { return 0; }
  void setGet(int value);  // non-zero: write the owner form's texts to FileName

  std::string SectionName() const;

 private:
  QWidget* Owner() const;
};

// The component of that name (case ignored), depth first from the root
// itself; nullptr when none.
QObject* FindComponentDeep(QObject* root, QStringView name);

// Applies lines to a form; lines naming what it lacks are skipped.
void ApplyTranslation(QWidget* form, const std::vector<std::string>& lines);
// The form's texts as translation lines (what Get writes).
std::vector<std::string> FormTexts(QWidget* form);
// Each line of a translation that names a component, property, item or
// section the form does not have, with the reason.
std::vector<std::string> CheckTranslation(QWidget* form, const std::vector<std::string>& lines);

// "@@" in every hint of the window becomes CR LF, and every control shows
// its hints from now on.
void ExpandHintBreaks(QWidget* window);

// The class name a translation line carries for a component: the names of
// the controls the layouts were designed with ("TButton", "TLabel"), our own
// controls' class names, the form's class name.
std::string ComponentClassName(const QObject* component);

}  // namespace components
