// The board window's side of the lobby cycle: it steps off screen while the
// lobby shows and comes back where it was for a match; the banner moves
// between the two windows with it.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace lobby {

// The board's place for a match: the stored place, a stored -1 replaced by
// the centre, and both centred when the window would lie off the screen.
QPoint BoardPlaceForMatch(QPoint stored, QSize window, int caption, QSize screen);

// Before the lobby shows: the board's place is kept while it is on screen,
// the board moves off screen, and the banner goes to the lobby.
void StepBoardAside(QWidget* board);
// After a match start: the board's place back from the settings.
void PlaceBoardForMatch(QWidget* board);
// Once the lobby has closed: the banner goes back to the board.
void BannerToBoard();

// The board window's lobby message: the user is free again, then the cycle.
int OpenLobby(QWidget* board);

}  // namespace lobby
