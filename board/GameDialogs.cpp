/*
 * Connects the engine's result and evaluation operations to the dialogs that show them.
 */
#include "board/GameDialogs.h"

#include <QPointer>

#include "board/Dlgcons.h"
#include "board/Vainqeur.h"
#include "engine/Operations.h"

namespace board {

void InstallGameDialogs(QWidget* board, PlaceDialogFn place) {
  // The lambdas in engine::Ops can outlive the board window; QPointer then yields null instead of
  // a dangling pointer.
  QPointer<QWidget> owner(board);
  engine::Ops.ShowGameResult = [owner, place] { return ShowGameResult(owner, place); };
  engine::Ops.ShowEvaluation = [owner, place] { Evaluation1Click(owner, place); };
}

}  // namespace board
