// The board window's chat strip with the opponent (ListBox1, the edit Memo1,
// the clear button Image8, the unread picture PaintBox1) and the board's
// commands about the opponent and the server.
#pragma once

#include <string>

namespace board {
class TMainForm;
}

namespace lobby {

// The user's own strip lines start with 0xA7; the opponent's with "- ".
void SpeedButton43Click(board::TMainForm& form);  // send the edit's line
void AddStripLine(board::TMainForm& form, const std::string& line);

// Fills the hooks of the strip and the opponent commands on that window.
void InstallChatStrip(board::TMainForm& form);

}  // namespace lobby
