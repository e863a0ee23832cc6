// The print dialog: prints the current game as one page (header, board
// diagram, move list), shows a scaled preview of that page, and exports the
// game as a bitmap drawn by the same page routine or as the game's text.
// Its choices live in the [Print] settings. Made for one use by the launcher
// (OpenPrintDialog), which stores the settings whatever the result.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "board/GamePage.h"
#include "platform/Dialog.h"

namespace Ui {
class TBkPrintDlg;
}
namespace components {
class TTranslate;
}
class QPrinter;
class QPainter;

namespace board {

class TMainForm;

// The printer the dialog prints on: the system's default printer, or none
// when the machine has no printer (printing is then disabled). Tests give a
// printer that writes a PDF file.
extern std::function<std::unique_ptr<QPrinter>()> MakePrinter;

// Draws the page on a new bitmap of `size` and writes it as a BMP file, whole
// or not at all: 1 bit per pixel, or colour when `colour`. False with the
// reason in `why` when the bitmap cannot be made or the file written.
bool WritePageBitmap(const QString& fileName, QSize size, bool colour, const QFont& font, const PageParts& parts,
                     QString* why);

class TBkPrintDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // Without `translate` the form keeps its French texts (the translation
  // dump and check make it so).
  explicit TBkPrintDlg(QWidget* owner = nullptr, bool translate = true);
  ~TBkPrintDlg() override;

  void LoadSettings();
  void SaveSettings();
  // The parts of the page as the boxes select them.
  PageParts Parts() const;
  bool HasPrinter() const { return printer_ != nullptr; }

  // Handlers under their designed names.
  void FormActivate();
  void Button1Click();  // print
  void Button2Click();  // printer set-up
  void Button4Click();  // font
  void Button5Click();  // export
  void Button6Click();  // export panel
  void Button7Click();  // preview recomputation
  void TabSet1Change(int index);
  void TabSet2Change(int index);
  void ScrollBar1Change(int position);
  void ScrollBar2Change(int position);
  void ScrollBar1Scroll();  // end of a drag
  void PaintBox2Paint(QPainter& canvas);

  std::unique_ptr<Ui::TBkPrintDlg> ui;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate(bool translate);
  void ExportBitmap();
  void ExportText();
  void ShowExportFailure(const QString& why);

  components::TTranslate* Translate1 = nullptr;
  std::unique_ptr<QPrinter> printer_;
  bool activated_ = false;
};

// The board window's commands: "&Imprimer..." and its tool button, and
// "Exporter en TXT....".
void OpenPrintDialog(TMainForm& owner);
void ExportGameTextAs(QWidget* owner);
// "&Configurer l'imprimante...": the platform's printer set-up; what the
// user chose there is the start of every later print (message 370 without
// a printer).
void RunPrinterSetup(QWidget* owner);

}  // namespace board
