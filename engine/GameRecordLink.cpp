#include "engine/GameRecordLink.h"

namespace engine {

// Stand-ins until the game record and the position string are in.
void RecordRestart() {}
void RecordAddPosition(std::uint8_t) {}
void RecordSetCubeWord(std::int16_t) {}
void RecordCutAfterCurrent() {}
void RecordClearPartMoves() {}
void RecordStoreTurnStart(bool, int) {}
void RecordStoreDice(int, int) {}
RemoteMoves RecordPartMoves(Side) { return {}; }
bool ApplySavedPosition(const std::string&) { return true; }

}  // namespace engine
