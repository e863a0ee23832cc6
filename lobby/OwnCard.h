// The user's own card in the lobby ("Carte de visite" page): filled from the
// card the server sends after login, edited, and uploaded with the
// password change confirmed.
#pragma once

#include <string>

#include "lobby/base/Cards.h"

namespace lobby {

class TServDlg;

void FillOwnCard(const PlayerCard& card);
// The page's hidden position field (Edit7).
std::string OwnCardPosition();
void SetOwnCardPosition(const std::string& position);
// "Transférer au serveur" (TServDlg.Button17Click).
void UploadOwnCard();

}  // namespace lobby
