/*
 * Asks for a language in a modal dialog and repeats the question until the answer is 1 or 2. The
 * constructor builds the form and wires its controls, Button1Click stores the choice and ends the
 * dialog with it, and AskLanguage returns that result. Escape and close requests are swallowed on
 * the way.
 */
#include "components/LangDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "components/DialogFont.h"
#include "engine/Settings.h"
#include "platform/Form.h"
#include "ui_Dlglang.h"

namespace components {

TLangDlg::TLangDlg(QWidget* owner)
    : platform::Dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TLangDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setFixedSize(size());
  // Set before the signal is connected, so this first selection does not run ComboBox1Change.
  ui->ComboBox1->setCurrentIndex(0);
  connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { ComboBox1Change(); });
  connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - QPoint(width() / 2, height() / 2));
}

TLangDlg::~TLangDlg() = default;

void TLangDlg::ComboBox1Change() { ui->Button1->setEnabled(ui->ComboBox1->currentIndex() >= 0); }

void TLangDlg::Button1Click() {
  // Entries count from 0 and languages from 1: the first entry gives 1, the second 2.
  const int language = ui->ComboBox1->currentIndex() + 1;
  engine::Settings::Display::Langage = language;
  SetModalResult(language);
}

void TLangDlg::keyPressEvent(QKeyEvent* event) {
  // Only "O&k" ends the question.
  if (event->key() == Qt::Key_Escape) return;
  platform::Dialog::keyPressEvent(event);
}

void TLangDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

int AskLanguage(QWidget* owner) {
  TLangDlg dialog(owner);
  SetDialogFont(&dialog);
  // 0 is no language, so the dialog runs at least once.
  int language = 0;
  while (language != 1 && language != 2) language = dialog.exec();
  return language;
}

}  // namespace components
