/*
 * Defines the shared table of start-up hooks, giving the lobby, the socket check and the fatal
 * message real defaults; members not named here keep the initialisers of the struct.
 */
#include "board/StartUpParts.h"

#include "platform/SocketApi.h"

#include <QMessageBox>

namespace board {

StartUpParts Parts{.RunLobby = LobbyNotAvailable, .SocketsAvailable = platform::InitSocketLayer, .ShowFatal = ShowFatalMessage};

int LobbyNotAvailable(QWidget* board) {
  QMessageBox::information(board, "DiceBrook",
                           QString::fromUtf8("Le salon n'est pas encore disponible dans cette version.\n"
                                             "The lobby is not available in this version yet."));
  return 2;
}

void ShowFatalMessage(const QString& text) { QMessageBox::critical(nullptr, "DiceBrook", text); }

}  // namespace board
