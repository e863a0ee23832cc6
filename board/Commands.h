// The board window's commands: the live menu, the chat strip's pop-up menu,
// the tool page "Net" and the handlers behind them (the options and
// evaluation items are joined in BoardCommands.h). Windows that other parts
// of the program build are reached through `BoardCommands`, one hook each,
// so that they plug in with one assignment.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Members.h"

class QMainWindow;
class QWidget;

namespace board {

struct BoardCommandHooks {
  std::function<void(QWidget* board, int page)> ShowOptions = [](QWidget*, int) {};  // 0 display, 1 sound, 2 helps
  std::function<void(QWidget* board)> ShowEvaluation = [](QWidget*) {};
  std::function<void(QWidget* board)> Print = [](QWidget*) {};
  std::function<void(QWidget* board)> PrinterSetup = [](QWidget*) {};
  std::function<void(QWidget* board)> ExportBitmap = [](QWidget*) {};
  std::function<void(QWidget* board)> ExportText = [](QWidget*) {};
  std::function<void(QWidget* board)> EloCalculator = [](QWidget*) {};
  std::function<void(QWidget* board)> ChatWindow = [](QWidget*) {};
  std::function<void(QWidget* board)> OperatorConsole = [](QWidget*) {};
  std::function<void(QWidget* board)> UnfinishedMatches = [](QWidget*) {};
  std::function<void(QWidget* board)> ServerResponseTime = [](QWidget*) {};
  std::function<void(QWidget* board)> OpponentResponseTime = [](QWidget*) {};
  std::function<void(QWidget* board)> OpponentCard = [](QWidget*) {};
  std::function<void(QWidget* board)> OpponentHistory = [](QWidget*) {};
  std::function<void(QWidget* board)> SendChatLine = [](QWidget*) {};
  std::function<void(QWidget* board)> ClearChat = [](QWidget*) {};
  std::function<void(QWidget* board)> ExportChat = [](QWidget*) {};
  std::function<void(QWidget* board)> BannerLink = [](QWidget*) {};
  std::function<void(const std::string& address)> OpenWebPage = [](const std::string&) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_BOARDCOMMANDHOOKS_MEMBERS(X) \
  X(ShowOptions) X(ShowEvaluation) X(Print) X(PrinterSetup) X(ExportBitmap) X(ExportText) X(EloCalculator) \
  X(ChatWindow) X(OperatorConsole) X(UnfinishedMatches) X(ServerResponseTime) X(OpponentResponseTime) \
  X(OpponentCard) X(OpponentHistory) X(SendChatLine) X(ClearChat) X(ExportChat) X(BannerLink) \
  X(OpenWebPage)
DICEBROOK_MEMBER_LIST(BoardCommandHooks, DICEBROOK_BOARDCOMMANDHOOKS_MEMBERS);

extern BoardCommandHooks BoardCommands;

// The product's web site, opened by the help command.
extern std::string ProductWebAddress;

// Adds the commands the stored layout lacks (menu items, speed buttons,
// pop-up menu) and gives each its Tag, shortcut and hint; the move is sent
// or cancelled by the texts Label16 and Label17 alone. Runs for the
// layout-only window too.
void BuildBoardCommands(QMainWindow* form);
// Connects every command to its handler.
void ConnectBoardCommands(QMainWindow* form);

// Handlers (the board window is `form`).
void UnMouvement2Click(QWidget* form);
void Double1Click(QWidget* form);
void SpeedButton29Click(QWidget* form);  // resign
void SpeedButton28Click(QWidget* form);  // stop the match
void Sauve1Click(QWidget* form);
void SpeedButton1Click(QWidget* form);   // the sound button
void SpeedButton30Click(QWidget* form);  // automatic sending
void SpeedButton31Click(QWidget* form);  // the chat window
void SpeedButton27Click(QWidget* form);  // the web site
void SpeedButton13Click(QWidget* form);  // options

// The engine's control changes between two phase refreshes.
void EnableUndoControls(QWidget* form, bool enable);
void EnableResignControls(QWidget* form, bool enable);
void EnableDoubleControls(QWidget* form, bool enable);

}  // namespace board
