/*
 * Thin bridge from the Game state to the game record. The functions that edit or read an entry ask
 * GameRecord.Current() first, and with no current entry they do nothing or return an empty result.
 */
#include "engine/GameRecordLink.h"

#include "engine/GameRecord.h"
#include "engine/GameState.h"

namespace engine {

void RecordRestart() { GameRecord.Init(); }

void RecordAddPosition(std::uint8_t sideByte) {
  GameRecord.AddPosition(Game.CubeValue, Game.CubeOwner, Game.Board, sideByte);
}

void RecordSetCubeWord(std::int16_t cubeWord) {
  if (TRecordEntry* e = GameRecord.Current()) e->Position.CubeWord = cubeWord;
}

void RecordCutAfterCurrent() { GameRecord.TruncateAfterCurrent(); }

void RecordClearPartMoves() {
  if (TRecordEntry* e = GameRecord.Current()) e->ClearExtras();
}

void RecordStoreTurnStart(bool doubleOffered, int cubeValue) {
  if (TRecordEntry* e = GameRecord.Current()) {
    e->TurnFlag = doubleOffered ? 1 : 0;
    e->CubeAtTurn = static_cast<std::int16_t>(cubeValue);
  }
}

void RecordStoreDice(int die1, int die2) {
  if (TRecordEntry* e = GameRecord.Current())
    e->Position.Dice = {static_cast<std::uint8_t>(die1), static_cast<std::uint8_t>(die2)};
}

RemoteMoves RecordPartMoves(Side side) {
  RemoteMoves m;
  const TRecordEntry* e = GameRecord.Current();
  if (!e) return m;
  m.Count = e->PartCount;
  for (int i = 0; i < m.Count && i < 4; ++i) {
    // Black's points are mirrored: a stored 17 comes back as 8 and a stored 0 as 25. Slots past
    // Count are left as RemoteMoves initialised them.
    m.From[i] = side == kBlack ? 25 - e->From[i] : e->From[i];
    m.Dice[i] = e->Die[i];
  }
  return m;
}

}  // namespace engine
