// The lobby's place in the program: the board window's start-up makes the
// lobby window once and every operation table that names lobby windows is
// filled here (network client, login, socket events, first connection,
// engine, board start-up). Tests start the same installation.
#pragma once

#include <QStringList>

#include <string_view>

class QWidget;
namespace components {
class THeaderSort;
}

namespace lobby {

class TInvDlg;

// A header's column widths from the settings' section of that name (a
// missing or 0 width keeps the header's own), and back into it.
void ApplyColumnWidths(components::THeaderSort* header, std::string_view section);
void StoreColumnWidths(const components::THeaderSort* header, std::string_view section);

class TServDlg;

// Makes the lobby window under the board window and joins it to the
// network client and the board's life cycle.
TServDlg* CreateLobby(QWidget* board, const QStringList& arguments);
// Fills the tables with the lobby window's operations (the board window's
// start-up parts, RunLobbyCycle and NewsTickerStep, are the program's).
void InstallLobby(TServDlg* lobby);

// The player card, rankings, history, Elo calculator, preview and operator
// windows, made under the lobby and joined to the dispatcher's table.
void InstallCardWindows(TServDlg* lobby);
// The inviter's card on the invitation dialog (the answers marked "I").
void ShowInvitationPlayerInfo();
// The received page's card panel: asked for by a click, its photo fetched
// by a double click, filled at once when the card came first.
void InstallInvitationCardClicks(TInvDlg& dialog);
void InstallInvitationCard();

// DATA/Private.dat of the data folder: read now and at each login, written
// by every change of the favourite and excluded players.
void InstallPrivateFile();

// Ends the lobby's modal run with a result (1 a match starts, 2 the
// connection is lost, 4 the user left).
void CloseLobby(int result);

// TMainForm.Serveur1Click, the part that concerns the lobby: prepares the
// lobby, shows it modally and, for a match (1), sets up names and sides and
// starts the server match. Answers the lobby's result.
int RunLobbyCycle(QWidget* board);

// TMainForm.Timer4Timer: the next news text on the lower strip.
void NewsTickerStep();

}  // namespace lobby
