/*
 * Moves the board window out of sight while the lobby shows and back for a match, handing the
 * banner between them. StepBoardAside stores the board's place in the settings, and
 * PlaceBoardForMatch later checks that place and applies it. OpenLobby starts the whole cycle.
 */
#include "lobby/LobbyCycle.h"

#include <QWidget>

#include "board/Services.h"
#include "components/LFImage.h"
#include "engine/GameState.h"
#include "engine/Settings.h"
#include "lobby/Install.h"
#include "lobby/PubDlg.h"
#include "net/Commands.h"

namespace lobby {

namespace {

int CaptionHeight(const QWidget* window) { return window->frameGeometry().height() - window->height(); }

}  // namespace

// On a 1920 by 1080 screen an 800 by 600 window has its centre place at (560, 240), so a stored
// (-1, 50) gives (560, 50). A window partly on screen is accepted.
QPoint BoardPlaceForMatch(QPoint stored, QSize window, int caption, QSize screen) {
  const QPoint centre((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
  QPoint p(stored.x() == -1 ? centre.x() : stored.x(), stored.y() == -1 ? centre.y() : stored.y());
  if (screen.width() < p.x() || p.x() + window.width() < 0 || screen.height() < p.y() || p.y() + caption < 0)
    p = centre;
  return p;
}

void StepBoardAside(QWidget* board) {
  if (board) {
    // Without this test a second call would store -10000 as the board's place.
    if (board::FormIsOnScreen(board)) {
      engine::Settings::Display::Xprinc = board->x();
      engine::Settings::Display::Yprinc = board->y();
    }
    board->move(-10000, board->y());
  }
  if (components::TLFimage* banner = BannerOps.BoardBanner()) banner->hide();
  // With no palette yet, the lobby sets its banner up as it shows.
  if (components::BannerPalette != 0 && PubDlg)
    if (components::TLFimage* banner = BannerOps.LobbyBanner()) {
      banner->show();
      PubDlg->ShowCurrentBanner(*banner);
    }
}

void PlaceBoardForMatch(QWidget* board) {
  if (!board) return;
  namespace D = engine::Settings::Display;
  // The frame's size is used because move() places the frame, title bar included.
  const QPoint p = BoardPlaceForMatch({D::Xprinc, D::Yprinc}, board->frameGeometry().size(), CaptionHeight(board),
                                      board::ScreenSize());
  D::Xprinc = p.x();
  D::Yprinc = p.y();
  board->move(p);
}

void BannerToBoard() {
  // The lobby's banner is hidden even when the board has none to take over.
  if (components::TLFimage* banner = BannerOps.LobbyBanner()) banner->hide();
  components::TLFimage* banner = BannerOps.BoardBanner();
  if (!banner || !PubDlg) return;
  SetUpLobbyBanner(*banner);
}

int OpenLobby(QWidget* board) {
  engine::Game.BackToLobby = false;
  // Must come before the cycle, which does not return until the lobby closes.
  net::AnnounceAvailable();
  return RunLobbyCycle(board);
}

}  // namespace lobby
