#include "board/BoardCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

#include "board/Dlgopt.h"
#include "board/MainForm.h"
#include "engine/Operations.h"
#include "ui_Main.h"

namespace board {

namespace {

// A button of the board window's tool pages, where the window has it.
void SetDown(TMainForm& form, const char* name, bool down) {
  if (auto* button = form.findChild<QAbstractButton*>(QString::fromLatin1(name))) button->setChecked(down);
}

// Menu items and tool buttons are found by name, so that a command the
// window does not carry yet is simply not joined.
template <typename F>
void OnCommand(TMainForm& form, const char* name, F handler) {
  if (auto* item = form.findChild<QAction*>(QString::fromLatin1(name)))
    QObject::connect(item, &QAction::triggered, &form, handler);
  else if (auto* button = form.findChild<QAbstractButton*>(QString::fromLatin1(name)))
    QObject::connect(button, &QAbstractButton::clicked, &form, handler);
}

}  // namespace

OptionsBoard BoardForOptions(TMainForm& form) {
  QPointer<TMainForm> f(&form);
  OptionsBoard board;
  board.CoordinatesPossible = [f] {
    return f && f->Skin() && f->ui->centralwidget->height() != f->Skin()->Layout.F[3];
  };
  board.SetSoundButtons = [f](bool off) {
    if (!f) return;
    SetDown(*f, "SpeedButton1", off);
    SetDown(*f, "SpeedButton25", off);
  };
  board.SetAutoRollButton = [f](bool off) {
    if (f) SetDown(*f, "SpeedButton41", off);
  };
  board.SetAutoSendButton = [f](bool off) {
    if (f) SetDown(*f, "SpeedButton30", off);
  };
  board.InvalidateBoard = [f] {
    if (f) f->ui->MainPaintBox->update();
  };
  board.RefreshBoard = [f] {
    if (!f) return;
    f->update();
    f->ui->MainPaintBox->update();
  };
  return board;
}

void ConnectDialogCommands(TMainForm& form) {
  TMainForm* f = &form;
  auto options = [f](int tab, bool hint) {
    OpenOptionsDialog(f, tab, BoardForOptions(*f), [f](QWidget* dialog) { f->PlaceDialog(dialog); });
    if (hint) f->AppHint(QString());
  };
  OnCommand(form, "Affichage1", [options] { options(0, true); });
  OnCommand(form, "Son1", [options] { options(1, true); });
  OnCommand(form, "AidesdeJeu1", [options] { options(2, true); });
  OnCommand(form, "SpeedButton13", [options] { options(0, false); });
  OnCommand(form, "Evaluation1", [] { engine::Ops.ShowEvaluation(); });
}

}  // namespace board
