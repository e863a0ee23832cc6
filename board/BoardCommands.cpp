#include "board/BoardCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

#include "board/Commands.h"
#include "board/Dlgopt.h"
#include "board/MainForm.h"
#include "engine/Operations.h"
#include "ui_Main.h"

namespace board {

namespace {

// A button of the board window's tool pages, where the window has it.
void SetDown(TMainForm& form, const char* name, bool down) {
  // A button that is not found is skipped. setChecked does not send clicked, so handlers of that
  // signal do not run.
  if (auto* button = form.findChild<QAbstractButton*>(QString::fromLatin1(name))) button->setChecked(down);
}

}  // namespace

OptionsBoard BoardForOptions(TMainForm& form) {
  QPointer<TMainForm> f(&form);
  OptionsBoard board;
  // The window's own height, menu bar included, against the skin's client
  // height.
  board.CoordinatesPossible = [f] { return f && f->Skin() && f->height() != f->Skin()->Layout.F[3]; };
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
  // The menu items and tool buttons reach the dialogs through the board's
  // command hooks.
  TMainForm* f = &form;
  // This hook keeps a plain pointer, so the form must outlive its use.
  BoardCommands.ShowOptions = [f](QWidget*, int page) {
    OpenOptionsDialog(f, page, BoardForOptions(*f), [f](QWidget* dialog) { f->PlaceDialog(dialog); });
    f->AppHint(QString());
  };
  BoardCommands.ShowEvaluation = [](QWidget*) { engine::Ops.ShowEvaluation(); };
}

}  // namespace board
