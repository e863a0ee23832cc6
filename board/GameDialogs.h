// The dialogs the engine opens at the end of a game and for an evaluation,
// joined to the engine's operations once the board window has made its
// long-lived dialogs.
#pragma once

#include "board/CubeDialogs.h"

class QWidget;

namespace board {

// Fills engine::Ops.ShowGameResult and Ops.ShowEvaluation with the result
// and evaluation dialogs, owned by `board` and placed with `place`.
void InstallGameDialogs(QWidget* board, PlaceDialogFn place);

}  // namespace board
