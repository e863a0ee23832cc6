// Numbers of the UI messages, message-box kinds and sounds that the turn
// driver, the cube and the match set-up use.
#pragma once

#include <string>

namespace engine {

// Message-box kinds.
constexpr int kKindNotice = 0;      // timed notice, returns at once
constexpr int kKindQuestion = 3;    // two buttons
constexpr int kKindOneButton = 4;   // one centred button
constexpr int kKindConfirmNoDefault = 69;  // two buttons, no default button

// UI message numbers.
constexpr int kMsgComputerTakes = 9;
constexpr int kMsgComputerDrops = 10;
// Its own text: 10 is the computer's drop.
constexpr int kMsgMustPlayLarger = 11;
constexpr int kMsgCubeAtLimit = 16;
constexpr int kMsgDoublesYou = 17;
constexpr int kMsgCrawfordGame = 47;
constexpr int kMsgOpponentDoubles = 49;
constexpr int kMsgResignRefused = 50;
constexpr int kMsgResignSent = 51;
constexpr int kMsgQuitQuestion = 57;
constexpr int kMsgWaitingForCubeAnswer = 214;
constexpr int kMsgIllegalRemoteMove = 286;
constexpr int kMsgUnlimitedSeries = 295;
constexpr int kMsgResignSeries = 315;
constexpr int kMsgConfirmDouble = 319;
constexpr int kMsgUnrated = 337;

// Sounds.
constexpr int kSoundRoll1 = 3;  // 3, 4 or 5 at random
constexpr int kSoundDouble = 6;
constexpr int kSoundTake = 7;
constexpr int kSoundDrop = 8;
// The [Sound] Digit categories they belong to.
constexpr int kSoundCategoryDice = 2;
constexpr int kSoundCategoryCube = 4;

// Cursors.
constexpr int kCursorNormal = 0;
constexpr int kCursorComputer = 5;

// Shows UI message `number` with the message box of `kind`.
int ShowNumberedMessage(int number, int kind);

}  // namespace engine
