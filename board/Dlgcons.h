// The evaluation dialog: pip counts, the evaluated side's winning chance,
// equity and gammon figures from the computer player, and in a match the
// match-winning chance with the double and take points of both players.
#pragma once

#include <memory>

#include "board/CubeDialogs.h"
#include "engine/GameModel.h"
#include "platform/Dialog.h"

namespace Ui {
class TConseilDlg;
}
namespace components {
class TTranslate;
}

namespace board {

class TConseilDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // Without `translate` the form keeps its French texts (the translation
  // dump and check make it so).
  explicit TConseilDlg(QWidget* owner = nullptr, bool translate = true);
  ~TConseilDlg() override;

  Ui::TConseilDlg* Form() const { return ui.get(); }

 private:
  void FormCreate(bool translate);

  std::unique_ptr<Ui::TConseilDlg> ui;
  components::TTranslate* Translate1 = nullptr;
};

// The dialog while it is open.
extern TConseilDlg* ConseilDlg;

// The side the figures are for: the local player's; while watching, the
// side to move; offline, the side to move when a person plays it, else the
// side a person plays, else side 1.
engine::Side EvaluatedSide();

// Fills the dialog's figures for the position on the board (the side to
// move is the evaluated side while this runs).
void FillEvaluation(TConseilDlg& dialog, engine::Side side);

// Builds, shows and frees the dialog; nothing while one is open.
void Evaluation1Click(QWidget* owner, const PlaceDialogFn& place);

}  // namespace board
