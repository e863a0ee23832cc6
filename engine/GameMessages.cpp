/*
 * Looks up a message's text by number and returns the box's result.
 */
#include "engine/GameMessages.h"

#include "engine/Operations.h"

namespace engine {

int ShowNumberedMessage(int number, int kind) { return Ops.ShowMessage(Ops.MessageText(number), kind); }

}  // namespace engine
