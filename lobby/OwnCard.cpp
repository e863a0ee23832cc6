#include "lobby/OwnCard.h"

#include "lobby/base/Text.h"

namespace lobby {

namespace {
std::string position;
}

void FillOwnCard(const PlayerCard& card) {
  SyncServerClock(card.Summary);
  position = card.Position;
}

std::string OwnCardPosition() { return position; }
void SetOwnCardPosition(const std::string& text) { position = text; }

void UploadOwnCard() {}

}  // namespace lobby
