/*
 * Previews the current game's page, prints it, or exports it as a bitmap or as text; the preview,
 * the print and the bitmap go through DrawGamePage. The first show loads the Print settings into
 * the controls, which then hold the choices until SaveSettings writes them back. Button7Click
 * turns the controls into the shared page variables, and the paint box draws from these later, so
 * a change to the page must pass through it to be seen. A printer accepted in the set-up is kept
 * for the length of the program, and later dialogs and set-ups start from it.
 */
#include "board/Dlgprint.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>

#include <cmath>
#include <optional>

#include "board/BoardDiagram.h"
#include "board/FileQuestions.h"
#include "board/MainForm.h"
#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Notation.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgprint.h"

namespace board {

namespace P = engine::Settings::Print;

namespace {

constexpr int kMsgExportName = 92;
constexpr int kMsgExportButton = 111;
constexpr int kMsgNoPrinter = 370;
constexpr std::size_t kFontNameMax = 60;
constexpr std::size_t kExportNameMax = 40;  // + ".TXT": 44 characters

QString Msg(int n) { return platform::ToQString(engine::MsgText(n)); }

// Read from the settings at each call, so a changed save folder holds for the next export.
QString SaveFolder() { return platform::ToQString(engine::Settings::Directories::Save); }

std::string LocalPath(const QString& file) { return QFile::encodeName(file).toStdString(); }

// The wait cursor for the length of a print or an export.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Takes the first byte of the converted text: "ab" gives 'a', and an empty text gives the
// fallback.
char FirstChar(const QString& text, char fallback) {
  const std::string bytes = platform::FromQString(text);
  return bytes.empty() ? fallback : bytes[0];
}

// The printer and page the user last chose in the board's printer set-up.
struct PrinterChoice {
  QString Name;
  QPageLayout Layout;
};
// Empty until a set-up is accepted. It outlives the QPrinter objects, which belong to one dialog
// or one set-up.
std::optional<PrinterChoice> chosenPrinter;

void ApplyPrinterChoice(QPrinter& printer) {
  if (!chosenPrinter) return;
  // The name goes in before the layout, so that the layout lands on the printer it was chosen
  // with. An empty name is skipped: QPrinter would take it as a switch to PDF output.
  if (!chosenPrinter->Name.isEmpty()) printer.setPrinterName(chosenPrinter->Name);
  printer.setPageLayout(chosenPrinter->Layout);
}

// The set-up chooses the printer too, not only its paper; what it chose is
// kept for the prints that follow.
void SetUpPrinter(QPrinter& printer, QWidget* owner) {
  QPrintDialog setup(&printer, owner);
  setup.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // It only sets the printer up: its button does not print.
  if (auto* buttons = setup.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  // The owner is the print dialog when Button2Click calls, and then the cast gives null and Qt
  // places the dialog itself.
  if (auto* board = qobject_cast<TMainForm*>(owner)) board->PlaceDialog(&setup);
  // Cancelling leaves the earlier choice, if there was one, as it was.
  if (setup.exec() == QDialog::Accepted) chosenPrinter = PrinterChoice{printer.printerName(), printer.pageLayout()};
}

}  // namespace

std::function<std::unique_ptr<QPrinter>()> MakePrinter = []() -> std::unique_ptr<QPrinter> {
  // The null result is what HasPrinter and RunPrinterSetup test for, so a replacement may return
  // null too.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) return nullptr;
  return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
};

bool WritePageBitmap(const QString& fileName, QSize size, bool colour, const QFont& font, const PageParts& parts,
                     QString* why) {
  // A colour bitmap of the largest export size needs 400 MB. Anything far
  // beyond that is refused before it is asked of the memory; a failed
  // allocation gives a null image, which is told rather than drawn on.
  constexpr qint64 kMostBitmapBytes = qint64(1) << 30;
  // Four bytes a pixel, counted in 64 bits because the first factor is widened before the
  // products. 10000 x 10000 needs 400,000,000 bytes and passes; 20000 x 20000 needs 1,600,000,000
  // and is refused. A zero or negative side is refused as well.
  const bool possible = size.width() > 0 && size.height() > 0 &&
                        qint64(size.width()) * size.height() * 4 <= kMostBitmapBytes;
  QImage image = possible ? QImage(size, QImage::Format_RGB32) : QImage();
  if (image.isNull()) {
    if (why) *why = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    return false;
  }
  {
    // The block ends the painter before the image is converted and written; an image must not be
    // replaced while a painter is still active on it.
    QPainter canvas(&image);
    // Smoothed letters would come out ragged at one bit per pixel.
    QFont pageFont = font;
    if (!colour) pageFont.setStyleStrategy(QFont::NoAntialias);
    canvas.setFont(pageFont);
    DrawGamePage(canvas, size.width(), size.height(), parts);
  }
  // The grey ink of "Economie d'encre" becomes a pattern, not white.
  if (!colour) image = image.convertToFormat(QImage::Format_Mono, Qt::OrderedDither | Qt::MonoOnly);
  // QSaveFile writes to a temporary file and commit() puts it in place of the target. When a step
  // fails, an existing file of that name stays as it was.
  QSaveFile file(fileName);
  QImageWriter writer(&file, "BMP");
  if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
    if (why) *why = file.errorString();
    return false;
  }
  return true;
}

TBkPrintDlg::TBkPrintDlg(QWidget* owner, bool translate)
    : platform::Dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TBkPrintDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setFixedSize(size());
  connect(ui->Button1, &QPushButton::clicked, this, &TBkPrintDlg::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TBkPrintDlg::Button2Click);
  connect(ui->Button4, &QPushButton::clicked, this, &TBkPrintDlg::Button4Click);
  connect(ui->Button5, &QPushButton::clicked, this, &TBkPrintDlg::Button5Click);
  connect(ui->Button6, &QPushButton::clicked, this, &TBkPrintDlg::Button6Click);
  connect(ui->Button7, &QPushButton::clicked, this, &TBkPrintDlg::Button7Click);
  connect(ui->TabSet1, &QTabBar::currentChanged, this, &TBkPrintDlg::TabSet1Change);
  connect(ui->TabSet2, &QTabBar::currentChanged, this, &TBkPrintDlg::TabSet2Change);
  connect(ui->ScrollBar1, &QScrollBar::valueChanged, this, &TBkPrintDlg::ScrollBar1Change);
  connect(ui->ScrollBar1, &QScrollBar::sliderReleased, this, &TBkPrintDlg::ScrollBar1Scroll);
  connect(ui->ScrollBar2, &QScrollBar::valueChanged, this, &TBkPrintDlg::ScrollBar2Change);
  // The clicks that change the page recompute the preview.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->RadioButton1), static_cast<QAbstractButton*>(ui->RadioButton2),
                             static_cast<QAbstractButton*>(ui->CheckBox4), static_cast<QAbstractButton*>(ui->CheckBox1),
                             static_cast<QAbstractButton*>(ui->CheckBox2), static_cast<QAbstractButton*>(ui->CheckBox3)})
    connect(b, &QAbstractButton::clicked, this, &TBkPrintDlg::Button7Click);
  // Connected to valueChanged, which setValue emits too, unlike the clicks above; LoadSettings
  // therefore has to block this box.
  connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, &TBkPrintDlg::Button7Click);
  FormCreate(translate);
}

TBkPrintDlg::~TBkPrintDlg() = default;

// Constructed during static initialisation, it hands over a factory that makes the dialog without
// an owner and untranslated.
static const components::FormRegistration registration{
    {"Print.US"}, [] { return std::make_unique<TBkPrintDlg>(nullptr, false); }};

void TBkPrintDlg::FormCreate(bool translate) {
  Translate1 = new components::TTranslate(this);
  Translate1->FileName = (engine::ProgramFolder / "US" / "Print.US").string();
  if (translate && engine::Settings::Display::Langage > engine::kLanguageFrench) Translate1->setTest(1);
  ui->Label1->setText(QString::number(ui->ScrollBar1->value()) + " %");
  // The tab signals were connected after setupUi, so the tabs' starting positions reached no
  // handler and the pages are matched to them here.
  ui->Notebook1->setCurrentIndex(ui->TabSet1->currentIndex());
  ui->Notebook2->setCurrentIndex(ui->TabSet2->currentIndex());
  // The test matters because calling an empty std::function throws. Without a printer the dialog
  // still opens for preview and export; only the print and set-up buttons are disabled, with the
  // reason as their hint.
  printer_ = MakePrinter ? MakePrinter() : nullptr;
  if (printer_) ApplyPrinterChoice(*printer_);
  ui->Button1->setEnabled(HasPrinter());
  ui->Button2->setEnabled(HasPrinter());
  if (!HasPrinter()) {
    platform::SetHint(ui->Button1, Msg(kMsgNoPrinter));
    platform::SetHint(ui->Button2, Msg(kMsgNoPrinter));
  }
}

void TBkPrintDlg::showEvent(QShowEvent* event) {
  platform::Dialog::showEvent(event);
  // A dialog hidden and shown again gets another show event. Loading the settings a second time
  // would overwrite what the user has changed since.
  if (!activated_) {
    activated_ = true;
    FormActivate();
  }
}

void TBkPrintDlg::FormActivate() {
  LoadSettings();
  ui->Notebook1->setCurrentIndex(ui->TabSet1->currentIndex());
  Button7Click();
}

void TBkPrintDlg::LoadSettings() {
  // setValue would emit valueChanged and run Button7Click while other controls still hold their
  // old values. With the signals blocked, the label has to be written by hand below. The check
  // boxes and radio buttons need no blocker, since setChecked does not emit clicked.
  const QSignalBlocker block1(ui->SpinEdit1), block2(ui->ScrollBar1);
  ui->ScrollBar1->setValue(P::Size);
  ui->Label1->setText(QString::number(ui->ScrollBar1->value()) + " %");
  ui->SpinEdit1->setValue(P::Col);
  ui->CheckBox1->setChecked(P::Player);
  ui->CheckBox2->setChecked(P::Baord);
  ui->CheckBox3->setChecked(P::Moves);
  // Only 2 means landscape; any other stored value is shown as portrait, and SaveSettings then
  // writes it back as 1.
  ui->RadioButton1->setChecked(P::Orient != 2);
  ui->RadioButton2->setChecked(P::Orient == 2);
  QFont sample = ui->Panel1->font();
  if (!P::Font.empty()) sample.setFamily(platform::ToQString(P::Font));
  ui->Panel1->setFont(sample);
  ui->CheckBox4->setChecked(P::Gray);
  ui->CheckBox5->setChecked(P::ExpCadre);
  ui->SpinEdit2->setValue(P::ExpL);
  ui->SpinEdit3->setValue(P::ExpH);
  ui->Edit1->setText(platform::ToQString(P::PionB));
  ui->Edit2->setText(platform::ToQString(P::PionN));
}

void TBkPrintDlg::SaveSettings() {
  P::Size = ui->ScrollBar1->value();
  P::Col = ui->SpinEdit1->value();
  P::Player = ui->CheckBox1->isChecked();
  P::Baord = ui->CheckBox2->isChecked();
  P::Moves = ui->CheckBox3->isChecked();
  P::Orient = ui->RadioButton2->isChecked() ? 2 : 1;
  // The limit counts bytes of the converted name, not letters.
  P::Font = platform::FromQString(ui->Panel1->font().family()).substr(0, kFontNameMax);
  P::Gray = ui->CheckBox4->isChecked();
  // An empty box keeps the usual character.
  P::PionB = std::string(1, FirstChar(ui->Edit1->text(), 'X'));
  P::PionN = std::string(1, FirstChar(ui->Edit2->text(), 'O'));
}

PageParts TBkPrintDlg::Parts() const {
  // The order must follow the fields of PageParts: header, board, moves, columns. The first three
  // are all bool, so a swap would compile unnoticed.
  return {ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked(), ui->CheckBox3->isChecked(), ui->SpinEdit1->value()};
}

void TBkPrintDlg::Button7Click() {
  ui->PaintBox1->OnPaint = [this](QPainter& canvas) { PaintBox2Paint(canvas); };
  // The size the viewport would have with its scroll bars hidden. The bars that appear when
  // zooming therefore do not change the result: a 300 x 400 viewport at zoom 2 gives a 600 x 800
  // box each time.
  const QSize client = ui->ScrollBox1->maximumViewportSize();
  const int zoom = ui->ScrollBar2->value();
  ui->PaintBox1->resize(client.width() * zoom, client.height() * zoom);
  const int w = ui->PaintBox1->width();
  // A landscape page keeps the full width and takes its height from the ratio 29.7 to 21: a width
  // of 594 gives 420. A portrait page fills the box.
  const int h = ui->RadioButton2->isChecked() ? static_cast<int>(std::lrint(w / 29.7 * 21)) : ui->PaintBox1->height();
  ui->PaintBox1->setFont(ui->Panel1->font());
  PrintBoardSize = ui->ScrollBar1->value();
  PreviewPageWidth = w;
  PreviewPageHeight = h;
  // Button1Click and ExportBitmap do not set the ink themselves, so it stays as the last run of
  // this method left it.
  PrintInk = ui->CheckBox4->isChecked() ? kInkGrey : kInkBlack;
  // update() only asks for a paint; PaintBox2Paint runs later from the event loop and finds all
  // the values above already set.
  ui->PaintBox1->update();
}

void TBkPrintDlg::PaintBox2Paint(QPainter& canvas) {
  canvas.setFont(ui->PaintBox1->font());
  DrawGamePage(canvas, PreviewPageWidth, PreviewPageHeight, Parts());
}

void TBkPrintDlg::Button1Click() {
  if (!printer_) return;
  printer_->setPageOrientation(ui->RadioButton2->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  PrintBoardSize = ui->ScrollBar1->value();
  {
    const WaitCursor wait;
    QPainter canvas;
    // begin() fails when the printer cannot be started. Nothing is drawn then, but the settings
    // are still saved.
    if (canvas.begin(printer_.get())) {
      // Only the family is passed on, as the page fits its own sizes.
      canvas.setFont(QFont(ui->Panel1->font().family()));
      DrawGamePage(canvas, printer_->width(), printer_->height(), Parts());
      canvas.end();
    }
  }
  SaveSettings();
}

void TBkPrintDlg::Button2Click() {
  if (!printer_) return;
  // Set before the set-up opens so that it starts from the orientation checked in the dialog; the
  // one it ends with is read back below.
  printer_->setPageOrientation(ui->RadioButton2->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  SetUpPrinter(*printer_, this);
  const bool landscape = printer_->pageLayout().orientation() == QPageLayout::Landscape;
  ui->RadioButton2->setChecked(landscape);
  ui->RadioButton1->setChecked(!landscape);
  // Called by hand because setChecked on the radio buttons does not emit the clicked signal that
  // recomputes the preview.
  Button7Click();
}

void TBkPrintDlg::Button4Click() {
  if (const std::optional<QFont> chosen = AskFont(this, ui->Panel1->font())) {
    QFont sample = ui->Panel1->font();
    sample.setFamily(chosen->family());  // only the name: sizes come from the page
    ui->Panel1->setFont(sample);
  }
  Button7Click();
}

void TBkPrintDlg::Button6Click() {
  ui->Panel3->setVisible(!ui->Panel3->isVisible());
  ui->Button6->setText(Msg(kMsgExportButton) + (ui->Panel3->isVisible() ? " <<" : " >>"));
}

void TBkPrintDlg::Button5Click() {
  if (ui->TabSet2->currentIndex() == 0) ExportBitmap();
  else ExportText();
}

void TBkPrintDlg::ExportBitmap() {
  // The diagram fills its dark points while the export draws, also when the
  // file dialog is cancelled the flag goes down again.
  struct ExportFlag {
    ExportFlag() { BitmapExportFlag = true; }
    ~ExportFlag() { BitmapExportFlag = false; }
  } flag;
  const std::optional<QString> file = AskSaveFileName(
      this, {"Exportation graphique", "Bitmap|*.bmp", "BMP", SaveFolder(), Msg(kMsgExportName) + ".BMP"});
  if (!file) return;
  // The box is used twice, as the shared flag and as the `colour` argument: checked gives a colour
  // bitmap, unchecked one bit per pixel.
  NoDithering = ui->CheckBox6->isChecked();
  QString why;
  bool written = false;
  {
    const WaitCursor wait;
    written = WritePageBitmap(*file, QSize(ui->SpinEdit2->value(), ui->SpinEdit3->value()), NoDithering,
                              QFont(ui->Panel1->font().family()), Parts(), &why);
  }
  // Leaves before the modal result is set, as a cancelled file question does, so only a written
  // file ends the dialog with OK.
  if (!written) return ShowExportFailure(why);
  SetModalResult(platform::mrOk);
}

void TBkPrintDlg::ExportText() {
  const std::optional<QString> file = AskSaveFileName(
      this, {"Exportation texte", "Texte|*.TXT", "TXT", SaveFolder(), Msg(kMsgExportName) + ".TXT"});
  if (!file) return;
  // "Pions blancs" marks side 2's checkers, "Pions noirs" side 1's.
  const std::error_code ec = engine::ExportGameText(LocalPath(*file), ui->CheckBox5->isChecked(),
                                                    FirstChar(ui->Edit1->text(), 'X'), FirstChar(ui->Edit2->text(), 'O'));
  if (ec) return ShowExportFailure(QString::fromStdString(ec.message()));
  SetModalResult(platform::mrOk);
}

void TBkPrintDlg::ShowExportFailure(const QString& why) {
  // A NUL character separates the message from the reason. It is built as a one-character string
  // because appending the literal "\0" would add nothing.
  engine::Ops.ShowMessage(engine::MsgText(engine::kMsgExportFailed) + std::string(1, '\0') + platform::FromQString(why),
                          engine::kMsgKindInformation);
}

void TBkPrintDlg::TabSet1Change(int index) { ui->Notebook1->setCurrentIndex(index); }
void TBkPrintDlg::TabSet2Change(int index) { ui->Notebook2->setCurrentIndex(index); }

// A drag only rewrites the label until it ends; a click or a key ends at once.
void TBkPrintDlg::ScrollBar1Change(int position) {
  ui->Label1->setText(QString::number(position) + " %");
  // Redrawing the page at every step of a drag is avoided; ScrollBar1Scroll does it once when the
  // slider is released.
  if (!ui->ScrollBar1->isSliderDown()) Button7Click();
}

void TBkPrintDlg::ScrollBar1Scroll() { Button7Click(); }

// Unlike the board size, the zoom is applied at every step, even during a drag.
void TBkPrintDlg::ScrollBar2Change(int) { Button7Click(); }

void TMainForm::Imprime1Click() { OpenPrintDialog(*this); }
void TMainForm::ExporterenTXT1Click() { ExportGameTextAs(this); }

void OpenPrintDialog(TMainForm& owner) {
  TBkPrintDlg dialog(&owner);
  dialog.SetModalToOwner();
  owner.PlaceDialog(&dialog);
  dialog.exec();
  // Reads the controls, so it must come after exec(), whose show event loads them, and before the
  // dialog is destroyed. A cancelled dialog stores its choices too.
  dialog.SaveSettings();
  owner.AppHint(QString());
}

void RunPrinterSetup(QWidget* owner) {
  const std::unique_ptr<QPrinter> printer = MakePrinter ? MakePrinter() : nullptr;
  if (!printer) {
    engine::Ops.ShowMessage(engine::MsgText(kMsgNoPrinter), engine::kMsgKindInformation);
    return;
  }
  ApplyPrinterChoice(*printer);
  // This printer is freed on return; what lasts is the choice SetUpPrinter keeps when the user
  // accepts.
  SetUpPrinter(*printer, owner);
}

void ExportGameTextAs(QWidget* owner) {
  std::string name = engine::SafeFileName(engine::Game.OpponentName, kExportNameMax);
  // An opponent name that leaves no usable characters falls back to the general export name.
  if (name.empty()) name = engine::MsgText(kMsgExportName);
  const std::optional<QString> file =
      AskSaveFileName(owner, {"Exportation texte", "Texte|*.TXT", "TXT", SaveFolder(), platform::ToQString(name) + ".TXT"});
  if (!file) return;
  // The frame and the letters are fixed here, whatever the print dialog's boxes hold.
  if (const std::error_code ec = engine::ExportGameText(LocalPath(*file), true, 'X', 'O'))
    engine::Ops.ShowMessage(engine::MsgText(engine::kMsgExportFailed) + std::string(1, '\0') + ec.message(),
                            engine::kMsgKindInformation);
}

}  // namespace board
