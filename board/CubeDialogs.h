// The engine's questions to the local player about the cube and
// resignation, answered with the double and resignation dialogs.
#pragma once

#include <functional>

class QWidget;

namespace engine {
struct DoubleQuestion;
struct ResignQuestion;
}  // namespace engine

namespace board {

class TDoubleDlg;

// Places a dialog before it is shown (the board window's PlaceDialog).
using PlaceDialogFn = std::function<void(QWidget* dialog)>;

// The answer to a double from the kept dialog: 1 take, 2 drop, 4 beaver.
int AskDouble(TDoubleDlg& dialog, const engine::DoubleQuestion& question, const PlaceDialogFn& place);
// The kind of resignation confirmed (1, 2, 3, 1000), or 0.
int AskResign(QWidget* owner, const engine::ResignQuestion& question, const PlaceDialogFn& place);

// Makes the double dialog that is kept for the program's life (a child of
// `owner`) and fills engine::Ops.AskDouble and Ops.AskResign with the two
// dialogs.
TDoubleDlg* InstallCubeDialogs(QWidget* owner, PlaceDialogFn place = {});

}  // namespace board
