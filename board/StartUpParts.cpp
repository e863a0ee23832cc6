#include "board/StartUpParts.h"

#include <QMessageBox>
#include <sys/socket.h>
#include <unistd.h>

namespace board {

StartUpParts Parts{.RunLobby = LobbyNotAvailable, .SocketsAvailable = ProbeSockets, .ShowFatal = ShowFatalMessage};

int LobbyNotAvailable(QWidget* board) {
  QMessageBox::information(board, "DiceBrook",
                           QString::fromUtf8("Le salon n'est pas encore disponible dans cette version.\n"
                                             "The lobby is not available in this version yet."));
  return 2;
}

void ShowFatalMessage(const QString& text) { QMessageBox::critical(nullptr, "DiceBrook", text); }

bool ProbeSockets() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace board
