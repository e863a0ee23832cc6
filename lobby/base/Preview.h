// The match preview's reading of a position text sent by the server or typed
// by an operator: a flag, ":", a position string, and maybe a separator and
// a date "dd/mm/yy". The text comes from outside: anything that is not a
// whole position is refused with a state that says so, never read past its
// end.
#pragma once

#include <string>
#include <string_view>

#include "engine/GameModel.h"

namespace lobby {

// The preview's own position, apart from the game's board: entries 1 to 15
// side 1's checkers, 16 to 30 side 2's (the others unused).
struct PreviewPosition {
  engine::BoardRecord Checkers{};
  int CubeValue = 1;
  int CubeOwner = 0;
  int SideToMove = 0;
  bool operator==(const PreviewPosition&) const = default;
};
extern PreviewPosition Preview;

// Fills `position` from a preview text (the date already taken off). False,
// with every checker borne off, when the text holds no readable position.
// The login box's nickname holding "-N°" makes the text's flag "0".
bool DecodePreviewPosition(std::string_view text, PreviewPosition& position);
bool DecodePreviewPosition(std::string_view text);

enum class PreviewState {
  NotStarted,  // too short to hold a position: the panel's caption shows
  Shown,
  Refused,     // a position that cannot be read
};

// What the information panel shows of a preview text.
struct PreviewReading {
  std::string Text;  // the preview text without its date
  std::string Date;  // as the language writes it; empty when none
  std::string SideToMove;
  std::string Cube;
  PreviewState State = PreviewState::NotStarted;
};

// TViewDlg.ShowPosition without its window: the date taken off, the
// position decoded into `position` and the texts of the side to move and of
// the cube.
PreviewReading ReadPreviewText(std::string text, PreviewPosition& position);

}  // namespace lobby
