/*
 * Turns an engine question into a modal dialog and the way it closes into the engine's answer
 * code. InstallCubeDialogs hangs both askers on engine::Ops. The double dialog is made once and
 * prepared anew for each question, while a resignation dialog lives for a single call.
 */
#include "board/CubeDialogs.h"

#include <QPointer>
#include <QPushButton>

#include "board/Dlgdbl.h"
#include "board/Dlgres.h"
#include "engine/Cube.h"
#include "engine/Operations.h"

namespace board {

int AskDouble(TDoubleDlg& dialog, const engine::DoubleQuestion& question, const PlaceDialogFn& place) {
  dialog.Prepare(question);
  if (place) place(&dialog);
  if (auto* evaluation = dialog.findChild<QPushButton*>(QStringLiteral("Button4"))) evaluation->setFocus();
  return dialog.exec();
}

int AskResign(QWidget* owner, const engine::ResignQuestion& question, const PlaceDialogFn& place) {
  TResignDlg dialog(owner);
  dialog.Prepare(question);
  if (place) place(&dialog);
  // Kind() counts only after mrOk; closing the dialog otherwise gives 0, no resignation.
  return dialog.exec() == platform::mrOk ? dialog.Kind() : 0;
}

TDoubleDlg* InstallCubeDialogs(QWidget* owner, PlaceDialogFn place) {
  auto* dialog = new TDoubleDlg(owner);
  QPointer<TDoubleDlg> kept(dialog);
  engine::Ops.AskDouble = [kept, place](const engine::DoubleQuestion& question) {
    // Gone only while the program ends: the double stands taken.
    return kept ? AskDouble(*kept, question, place) : static_cast<int>(engine::kAnswerTake);
  };
  QPointer<QWidget> parent(owner);
  engine::Ops.AskResign = [parent, place](const engine::ResignQuestion& question) {
    return AskResign(parent, question, place);
  };
  return dialog;
}

}  // namespace board
