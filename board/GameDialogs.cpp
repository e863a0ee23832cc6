#include "board/GameDialogs.h"

#include <QPointer>

#include "board/Vainqeur.h"
#include "engine/Operations.h"

namespace board {

void InstallGameDialogs(QWidget* board, PlaceDialogFn place) {
  QPointer<QWidget> owner(board);
  engine::Ops.ShowGameResult = [owner, place] { return ShowGameResult(owner, place); };
}

}  // namespace board
