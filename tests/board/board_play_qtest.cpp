// Playing on the board window: the hit tests of every skin, whole games
// against the computer by mouse and by keyboard, and the refused moves.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardDrawing.h"
#include "board/BoardInput.h"
#include "board/BoardSkin.h"
#include "board/BoardView.h"
#include "board/support/BoardWindow.h"
#include "board/support/ClickPlayer.h"
#include "board/MesDlg2.h"
#include "board/Vainqeur.h"
#include "ui_Main.h"
#include "engine/GameRecord.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;
using boardtest::BoardWindow;
using engine::Game;

namespace {

// Opens the sprite stream of skin `n` and reads its first record before LoadBoardSkin joins it to
// the layout file of the same number. A stream that fails to open or read gives an empty optional,
// which the caller's ASSERT turns into a failure naming the skin. The text left in `why` is not
// passed on.
std::optional<board::BoardSkin> BuiltSkin(int n) {
  board::SpriteStream stream;
  const fs::path dir = boardtest::ProgramDataDir();
  if (!stream.Open((dir / board::SpriteFileName(n)).string()) || !stream.ReadRecord()) return std::nullopt;
  std::string why;
  return board::LoadBoardSkin((dir / board::LayoutFileName(n)).string(), stream, &why);
}

// A round trip: CheckerRect turns a place into pixels and MouseToBoardPlace turns the centre of
// those pixels back into a place. Drawing and input must therefore read the same layout the same
// way, in both orientations; changing the geometry in one of them alone fails here.
TEST(HitTests, EveryCheckerPointAndBarMapsBackToItsOwnPlace) {
  for (int n : {1, 2, 3, 4}) {
    const auto skin = BuiltSkin(n);
    ASSERT_TRUE(skin.has_value()) << n;
    const board::BoardLayout& l = skin->Layout;
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE("skin " + std::to_string(n) + (mirrored ? " mirrored" : ""));
      // Every stack place of every point, both sides' checkers.
      for (int zone = 1; zone <= 4; ++zone)
        for (int point = 1; point <= 6; ++point)
          for (int stack = 0; stack < 15; stack += 4) {
            // The step of 4 samples heights 0, 4, 8 and 12 of a possible 15. The height must not
            // influence the answer: a click anywhere in the stack means its point.
            const engine::CheckerEntry c{static_cast<std::uint8_t>(point), static_cast<std::uint8_t>(zone),
                                         static_cast<std::uint8_t>(stack), engine::kWhite};
            const QPoint centre = board::CheckerRect(*skin, c, mirrored).center();
            EXPECT_EQ(board::MouseToBoardPlace(l, centre.x(), centre.y(), mirrored, engine::kWhite),
                      (board::BoardPlace{zone, point}))
                << "zone " << zone << " point " << point << " stack " << stack;
          }
      // The bars: a checker on a bar is the bar of the side to move.
      for (engine::Side side : {engine::kWhite, engine::kBlack})
        for (int stack = 0; stack < 4; ++stack) {
          // The bar zone follows the colour, but the point within it is 1 for both sides. The side
          // is also handed to MouseToBoardPlace, because a click on the bar is answered for the
          // side to move.
          const int zone = side == engine::kWhite ? engine::kZoneBar1 : engine::kZoneBar2;
          const engine::CheckerEntry c{1, static_cast<std::uint8_t>(zone), static_cast<std::uint8_t>(stack), side};
          const QPoint centre = board::CheckerRect(*skin, c, mirrored).center();
          EXPECT_EQ(board::MouseToBoardPlace(l, centre.x(), centre.y(), mirrored, side), (board::BoardPlace{zone, 1}))
              << "bar of side " << int(side) << " stack " << stack;
        }
      // The trays are no place to click: a click there does nothing.
      for (engine::Side side : {engine::kWhite, engine::kBlack}) {
        const QPoint centre = board::OffTrayRect(l, side).center();
        const int x = mirrored ? centre.x() : centre.x();
        // A value-initialised BoardPlace is the answer for "nothing hit".
        EXPECT_EQ(board::MouseToBoardPlace(l, x, centre.y(), false, side), board::BoardPlace{});
      }
      // Far from the board.
      EXPECT_EQ(board::MouseToBoardPlace(l, 2, 2, mirrored, engine::kWhite), board::BoardPlace{});
    }
  }
}

// Six points make a zone, white counts down and black counts up. White on {1, 6} by 2 lands on {1,
// 4}, and {2, 1} by 1 crosses into {1, 6}. White's moves past the last point go on into zone 0:
// {1, 3} by 5 is 3 - 5 = -2, which wraps to point 4 there, while an exact exit such as {2, 1} by 7
// gives {0, 6}. Black leaves into zone 5: {3, 6} by 7 gives {5, 1}.
TEST(HitTests, DestinationsAndBearOffRules) {
  struct Case {
    int zone, point, die;
    engine::Side side;
    board::BoardPlace expected;
  } cases[] = {
      {1, 6, 2, engine::kWhite, {1, 4}},   {2, 1, 1, engine::kWhite, {1, 6}}, {1, 3, 5, engine::kWhite, {0, 4}},
      {4, 3, 3, engine::kBlack, {4, 6}},   {3, 5, 4, engine::kBlack, {4, 3}}, {4, 6, 1, engine::kBlack, {5, 1}},
      {2, 1, 7, engine::kWhite, {0, 6}},   {3, 6, 7, engine::kBlack, {5, 1}}, {3, 1, 7, engine::kBlack, {4, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(board::DestinationByDie(c.zone, c.point, c.die, c.side), c.expected)
        << c.zone << "/" << c.point << " by " << c.die << " side " << int(c.side);
}

// A player for the side of the user: the computer's own choice of play,
// made on the board by clicks.
class PlayByClicks : public BoardWindow {
 protected:
  // Made by the first PlayNextPart, because it is built on the window's `form`, so it can still be
  // null when a turn starts.
  std::unique_ptr<boardtest::ClickPlayer> player;

  // Plays one part of the move by clicks. False means that the part could not be played, which
  // PlayGame counts as a refusal.
  bool PlayNextPart() {
    if (!player) player = std::make_unique<boardtest::ClickPlayer>(*form);
    return player->PlayNextPart();
  }

  // Plays until the game has ended; `roll` starts the user's turns.
  void PlayGame(const std::function<void()>& roll) {
    int refused = 0, userTurns = 0;
    QElapsedTimer clock;
    clock.start();
    // The game ends in the result dialog; the user reads it and goes back
    // to the finished game.
    QString resultLine;
    // A modal dialog can hold the loop below inside one of its calls, so the answer has to come
    // from a timer. The timer is declared after `resultLine`, which its slot writes to, and so is
    // destroyed before it.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<board::TDlgVainqeur*>(QApplication::activeModalWidget())) {
        // The text is read before Escape is sent, while the dialog and its label are certain to
        // exist.
        resultLine = d->findChild<QLabel*>("Label7")->text();
        QTest::keyClick(d, Qt::Key_Escape);
      }
    });
    answer.start();
    // A whole game is many steps: its bound is that of several.
    while (Game.GamePhase != engine::kPhaseEnded && clock.elapsed() < 5 * testsupport::kPatienceMs) {
      // Lets pending events run, so that engine steps, the computer's thinking and the answering
      // timer can make progress between two looks at the game state.
      Pump(5);
      if (std::getenv("PLAY_TRACE"))
        std::fprintf(stderr, "phase %d side %d back %d parts %d busy %d thinking %d dice %d %d\n", Game.GamePhase, Game.SideToMove, Game.SteppedBack, Game.PartMoves,
                     engine::GameStepBusy, engine::ThinkingBusy, Game.Dice[0], Game.Dice[1]);
      // Input given while a step or the computer's thinking runs has no effect, so the loop comes
      // round again until both flags are down.
      if (engine::GameStepBusy || engine::ThinkingBusy) continue;
      // Worked out afresh on each round, since the events just pumped may have passed the turn to
      // the other side.
      const bool user = !engine::IsComputerSide(Game.SideToMove);
      switch (Game.GamePhase) {
        case engine::kPhaseNewGame: Click(NeutralPlace()); break;
        case engine::kPhaseStartOfTurn:
          if (user) {
            // The player must forget the plan of the last turn before new dice are rolled; the
            // plan for this turn is made from those dice.
            if (player) player->NewTurn();
            roll();
            ++userTurns;
          }
          break;
        case engine::kPhaseMoving:
          if (user && !PlayNextPart()) ++refused;
          break;
        case engine::kPhaseNoMove: Click(NeutralPlace()); break;
        default: break;
      }
      // Stops at the first refusal, while the notice on the board still tells which rule the click
      // broke.
      ASSERT_EQ(refused, 0) << NoticeText();
    }
    ASSERT_EQ(Game.GamePhase, engine::kPhaseEnded) << "the game to end";
    EXPECT_GT(userTurns, 3);
    // The side to move stays with the winner when the game ends, so it selects the tray, the name
    // and the expected result line.
    const engine::Side winner = Game.SideToMove;
    EXPECT_EQ(Game.OffCount[engine::SideIndex(winner)], 15);
    EXPECT_GE(Game.GameValue, 1);
    EXPECT_EQ(resultLine.toStdString(), Game.PlayerName[engine::SideIndex(winner)] + " " + engine::MsgText(20));
  }
};

TEST_F(PlayByClicks, AWholeGameAgainstTheComputerByMouse) {
  ASSERT_TRUE(Start());
  PlayGame([this] { Click(NeutralPlace()); });
}

TEST_F(PlayByClicks, AWholeGameWithTheKeysTheBoardKnows) {
  // Enter rolls; the checkers slide this time.
  settings["Display"]["Drag"] = "1";
  // The entries are written before Start(), so that they are in place when the window starts.
  settings["Display"]["DragSpeed"] = "200";
  ASSERT_TRUE(Start());
  PlayGame([this] { Key(Qt::Key_Return); });
}

}  // namespace

namespace {

// A position of the user's turn, dice rolled.
void UsersTurn(int die1, int die2, int selected) {
  // Sets every turn field the tests depend on, so nothing is left over from the previous case.
  // `selected` counts the dice from 1: UsersTurn(3, 1, 1) has the 3 in play. Call it after
  // SetPosition and before any click.
  Game.GamePhase = engine::kPhaseMoving;
  Game.SideToMove = engine::kWhite;
  Game.Dice = {static_cast<std::uint8_t>(die1), static_cast<std::uint8_t>(die2)};
  Game.SelectedDie = static_cast<std::uint8_t>(selected);
  Game.IsDoublet = die1 == die2;
  Game.PartMoves = 0;
  Game.MustPlayLarger = false;
  Game.SteppedBack = false;
}

// Both maps give point and count in side 1's numbering, with 25 as that side's bar. In the row
// about losing the other die, white has 7 and 12 with dice 5 and 1, and black holds 6. Playing 12
// by 5 leaves two checkers on 7, whose 1 is blocked, whereas 7 by 5 to 2 leaves 12 by 1 open. The
// click on 12 is therefore refused although 7 itself is free.
TEST_F(BoardWindow, EachRefusedMoveNamesItsFaultAndLeavesTheBoardAsItWas) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* what;
    std::map<int, int> white, black;
    int die1, die2, selected;
    int click;  // the point clicked, side 1's numbering
    bool clickBlack;
    int message;
  } cases[] = {
      {"bearing off with a checker outside", {{3, 1}, {10, 1}}, {{20, 1}}, 3, 5, 1, 3, false, board::kMsgNotAllHome},
      {"a checker remains higher", {{2, 1}, {5, 1}}, {{20, 1}}, 4, 1, 1, 2, false, board::kMsgCannotBearOff},
      {"the point is held", {{13, 1}, {20, 1}}, {{10, 2}}, 3, 1, 1, 13, false, board::kMsgPointHeld},
      {"the bar first", {{25, 1}, {13, 1}}, {{5, 1}}, 3, 1, 1, 13, false, board::kMsgEnterFirst},
      {"the play would lose the other die", {{7, 1}, {12, 1}}, {{6, 2}}, 5, 1, 1, 12, false, board::kMsgNotTheDice},
      {"the opponent's checker", {{13, 2}}, {{20, 1}}, 3, 1, 1, 20, true, board::kMsgNotYours},
      {"an empty point", {{13, 2}}, {{20, 1}}, 3, 1, 1, 9, false, board::kMsgNoChecker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->MesDLg2->hide();
    SetPosition(c.white, c.black);
    UsersTurn(c.die1, c.die2, c.selected);
    // Copies taken after the position is set and before the click, so that even a partly applied
    // move shows up as a difference.
    const engine::BoardRecord before = Game.Board;
    const auto off = Game.OffCount;
    QPoint at;
    // The empty point has no checker whose centre could be looked up, so the click goes where the
    // lowest checker of a stack would be drawn.
    if (c.message == board::kMsgNoChecker) {
      const engine::CheckerEntry empty{static_cast<std::uint8_t>(engine::PointInZoneOf(c.click, engine::kWhite)),
                                       static_cast<std::uint8_t>(engine::ZoneOfPoint(c.click, engine::kWhite)), 0,
                                       engine::kWhite};
      at = board::CheckerRect(*form->Skin(), empty, false).center();
    } else {
      at = CheckerCentre(c.click, c.clickBlack ? engine::kBlack : engine::kWhite);
    }
    Click(at);
    EXPECT_TRUE(engine::BadRemoteMove);
    EXPECT_EQ(NoticeText(), engine::MsgText(c.message));
    EXPECT_EQ(Game.Board, before);
    EXPECT_EQ(Game.OffCount, off);
    // The phase and the count of parts show that the turn goes on: after a refusal the user may
    // try another checker with the same dice.
    EXPECT_EQ(Game.GamePhase, engine::kPhaseMoving);
    EXPECT_EQ(Game.PartMoves, 0);
  }
}

TEST_F(BoardWindow, AHitSendsTheLoneCheckerToItsBarAndBearingOffFillsTheTray) {
  ASSERT_TRUE(Start());
  // 13 by 3 hits the black checker on 10; then 6 by 1 is in play.
  SetPosition({{13, 1}, {6, 1}}, {{10, 1}, {20, 1}});
  // The 3 is in play first. Once it has carried 13 to 10, the second die is selected, so
  // SelectedDie is 2 and one part has been counted.
  UsersTurn(3, 1, 1);
  Click(CheckerCentre(13, engine::kWhite));
  EXPECT_FALSE(engine::BadRemoteMove) << NoticeText();
  EXPECT_EQ(engine::CheckersAt(Game.Board, 10, engine::kWhite), 1);
  EXPECT_EQ(engine::CheckersAt(Game.Board, 0, engine::kBlack), 1);  // side 2's bar
  EXPECT_EQ(Game.BarCount[1], 1);
  EXPECT_EQ(Game.PartMoves, 1);
  EXPECT_EQ(Game.SelectedDie, 2);

  // All home: 2 by 2 bears off exactly; the tray shows one more.
  SetPosition({{2, 1}, {1, 1}}, {{20, 1}});
  UsersTurn(2, 1, 1);
  // The tray is compared with its own earlier count, because the position holds just two white
  // checkers and the test does not fix how many are already off.
  const int before = Game.OffCount[0];
  Click(CheckerCentre(2, engine::kWhite));
  EXPECT_FALSE(engine::BadRemoteMove) << NoticeText();
  EXPECT_EQ(Game.OffCount[0], before + 1);
  EXPECT_EQ(engine::CheckersAt(Game.Board, 2, engine::kWhite), 0);
  EXPECT_FALSE(form->ui->PaintBox3->toolTip().isEmpty());
}

TEST_F(BoardWindow, InputOutOfTurnOrFarFromThePlacesDoesNothing) {
  ASSERT_TRUE(Start());
  SetPosition({{13, 2}}, {{20, 2}});
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<QPoint()> where;
  } cases[] = {
      {"the computer's turn", [] { Game.SideToMove = engine::kBlack; engine::ThinkingBusy = true; },
       [this] { return CheckerCentre(20, engine::kBlack); }},
      {"a step already running", [] { engine::GameStepBusy = true; }, [this] { return CheckerCentre(13, engine::kWhite); }},
      {"far from any place", [] {}, [] { return QPoint(3, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ordinary turn is laid down first and `arrange` then spoils one thing about it, so each
    // case has a single reason for the click to be ignored. The reverse order would overwrite the
    // computer's side.
    UsersTurn(3, 1, 1);
    c.arrange();
    const engine::BoardRecord before = Game.Board;
    Click(c.where());
    // Both flags are globals. They are cleared straight after the click, since a flag left up
    // would make the next case pass for the wrong reason.
    engine::ThinkingBusy = false;
    engine::GameStepBusy = false;
    EXPECT_EQ(Game.Board, before);
    EXPECT_EQ(Game.PartMoves, 0);
  }
}

}  // namespace
