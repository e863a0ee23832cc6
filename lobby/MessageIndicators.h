// The unread-message indicators outside the board window: the lobby's
// Image1 and the chat window's own picture (kept in a hidden panel).
#pragma once

namespace lobby {

class TServDlg;
class TChatDlg;

// Gives both their picture, fills the chat window's operation that shows
// them, and makes a click or double click on the lobby's indicator show the
// chat window on the page it was left on.
void InstallMessageIndicators(TServDlg& lobby, TChatDlg& chat);

}  // namespace lobby
