// The user's side of a game played on the real board window by clicks, each
// turn's play the one the computer player chooses: what a user would do,
// with plays that are always legal.
#pragma once

#include <QPoint>

#include <string>
#include <vector>

#include "engine/GameState.h"

namespace board {
class TMainForm;
}

namespace boardtest {

// The centre of the top checker of a point (side 1's numbering, 0 and 25
// the bars) of `side`; of a die of the side to move; a click on nothing.
QPoint CheckerCentre(const board::TMainForm& form, int point, engine::Side side);
QPoint DieCentre(const board::TMainForm& form, int die);
inline QPoint NeutralPlace() { return QPoint(5, 5); }
void ClickBoard(board::TMainForm& form, QPoint boardPos, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers mods = {});
// The text of the timed notice now showing, empty when none.
std::string NoticeText(const board::TMainForm& form);

class ClickPlayer {
 public:
  explicit ClickPlayer(board::TMainForm& form) : form_(form) {}
  // A new turn: the next part move asks the computer player again.
  void NewTurn() { plan_.clear(); }
  // Plays the next part move of the side to move (side 1); false when the
  // board refused it (the failure is reported).
  bool PlayNextPart();

 private:
  struct Part {
    int From, Die;
  };
  void PlanTurn();
  board::TMainForm& form_;
  std::vector<Part> plan_;
};

}  // namespace boardtest
