// The game result dialog. ShowGameResult books the ended game in the match
// record (match play) or in the pair's statistics record (money play),
// reports the match score to the server after an online game, shows the
// dialog modally and answers the turn driver: 1 next game, 2 back to the
// finished game, 3 stop the match, 5 quit. After a finished match the
// dialog also carries the rematch request.
#pragma once

#include <QFont>

#include <functional>
#include <memory>
#include <string>

#include "board/CubeDialogs.h"
#include "engine/PlayerFiles.h"
#include "engine/Records.h"
#include "platform/Dialog.h"
#include "platform/base/Members.h"

namespace Ui {
class TDlgVainqeur;
}
namespace components {
class TTranslate;
}
class QPainter;
class QTimer;

namespace board {

// What the dialog reaches in the network client and the lobby. The program
// fills it at start; the defaults send nothing and log with what the
// settings know.
struct ResultLinks {
  // "@EndG:" (and "@EndG2:" for a negative length code).
  std::function<void(int a, int b, bool crawford, int code)> SendEndGame = [](int, int, bool, int) {};
  // A text sent as it stands (the rematch request).
  std::function<void(const std::string& text)> SendRaw = [](const std::string&) {};
  std::function<std::string()> OpponentSessionId = [] { return std::string(); };
  // The lobby's side of a match-log line.
  std::function<engine::MatchLogContext()> MatchLogContext;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_RESULTLINKS_MEMBERS(X) \
  X(SendEndGame) X(SendRaw) X(OpponentSessionId) X(MatchLogContext)
DICEBROOK_MEMBER_LIST(ResultLinks, DICEBROOK_RESULTLINKS_MEMBERS);

extern ResultLinks Results;

// Counts a game of `cube` x `gameValue` won by record slot `slot` (1 or 2)
// into a pair's statistics record, with the histogram.
void BookScoresGame(engine::ScoresRecord& r, int slot, int cube, int gameValue);

class TDlgVainqeur : public platform::Dialog {
  Q_OBJECT
 public:
  // Without `translate` the form keeps its French texts (the translation
  // dump and check make it so).
  explicit TDlgVainqeur(QWidget* owner = nullptr, bool translate = true);
  ~TDlgVainqeur() override;

  void Timer1Timer();
  void Button7Click();
  void PaintBox1Paint(QPainter& p);
  // The server says the opponent has left: no new match with them.
  void OpponentLeft();
  bool NewMatchEnabled() const;

  Ui::TDlgVainqeur* Form() const { return ui.get(); }

  engine::ScoresRecord Scores;
  engine::MatchRecord Match;
  QTimer* Timer1 = nullptr;
  // Set by ShowGameResult: the timer runs once the dialog shows.
  bool AutoClose = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate(bool translate);

  std::unique_ptr<Ui::TDlgVainqeur> ui;
  components::TTranslate* Translate1 = nullptr;
};

// The dialog while it is open.
extern TDlgVainqeur* DlgVainqeur;

int ShowGameResult(QWidget* owner, const PlaceDialogFn& place);

// The match record in the dialog's paint box; `leftIsSide2` puts side 2 in
// the left column.
void DrawMatchRecord(QPainter& p, int width, bool leftIsSide2, const engine::MatchRecord& r, const QFont& font);
// Money play: the pair's games, points and the histogram of game points.
void DrawScoresRecord(QPainter& p, int width, int height, const engine::ScoresRecord& r, const QFont& font);

}  // namespace board
