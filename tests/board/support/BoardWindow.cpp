/*
 * Runs the real main form on temporary program and data folders, so that tests can play on it as a
 * user would. SetUp prepares the folders, the environment and default settings, which a test may
 * change until Start writes them out and creates the form. The input and drawing helpers use that
 * form, so they come after Start. Clicks, keys and mouse moves go in as Qt events, while
 * SetPosition and UsersRoll write straight into the global engine::Game. Pump and PumpUntil run
 * the event loop in between, so that timers and idle work get their turn.
 */
#include "board/support/BoardWindow.h"

#include "board/support/ClickPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "board/BoardDrawing.h"
#include "board/DataFolder.h"
#include "board/MesDlg2.h"
#include "board/StartUpParts.h"
#include "engine/GameModel.h"
#include "engine/GameRecordLink.h"
#include "engine/Settings.h"
#include "engine/Operations.h"
#include "platform/Text.h"
#include "ui_Main.h"

namespace fs = std::filesystem;

namespace boardtest {

void BoardWindow::SetUp() {
  program = tmp.path() / "program";
  data = tmp.path() / "data";
  fs::create_directories(program / "DATA");
  fs::create_directories(data / "DATA");
  for (const auto& entry : fs::directory_iterator(builtData))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), program / "DATA" / entry.path().filename());
  // Held in members, so the variables stay set after SetUp returns, through Start and the test
  // itself.
  programDir = std::make_unique<EnvVar>("DICEBROOK_PROGRAM_DIR", program.string());
  winIni = std::make_unique<EnvVar>("DICEBROOK_WININI", (tmp.path() / "win.ini").string());
  WriteFile(tmp.path() / "win.ini", "[Lumo Sun-Deck]\r\nDicebrook=3.1," + data.string() + "/\r\n");
  settings["Net"]["Login"] = "Tester";
  settings["Display"]["Langage"] = "1";
  settings["Display"]["ResolutionN"] = "1";
  settings["Display"]["Drag"] = "0";
  settings["Players"]["ComputerB"] = "1";
  settings["Players"]["Black"] = "Expert";
  settings["Rules"]["VidoMax"] = "1";
  settings["Help"]["AutoSend"] = "1";
  settings["Help"]["Cancel"] = "0";
  settings["Sound"]["Actif"] = "0";
  // Parts is global, so it goes back to its defaults before the replacements are put in. A fatal
  // message then becomes a test failure, and the lobby answers 1 at once instead of waiting for a
  // user.
  board::Parts = board::StartUpParts{};
  board::Parts.SocketsAvailable = [] { return true; };
  board::Parts.ShowFatal = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
  board::Parts.RunLobby = [](QWidget*) { return 1; };
}

void BoardWindow::TearDown() {
  // The form goes first, and one turn of the loop then handles what is still queued.
  form.reset();
  Pump(0);
}

bool BoardWindow::Start() {
  std::string ini;
  // Settings["Net"]["Login"] = "Tester" comes out as the line [Net] followed by Login=Tester, each
  // ended by CR LF.
  for (const auto& [section, keys] : settings) {
    ini += "[" + section + "]\r\n";
    for (const auto& [key, value] : keys) ini += key + "=" + value + "\r\n";
  }
  WriteFile(data / "QUILLM.INI", ini);
  board::InitGlobalUnit();
  form = std::make_unique<board::TMainForm>(QStringList{"dicebrook"},
                                            [](const fs::path&) -> std::optional<fs::path> { return std::nullopt; });
  // Start-up goes on inside the event loop after the constructor returns. The result is false if
  // the four stages have not run, or the form is not visible, before the time is up.
  return PumpUntil([this] { return form->StagesRun.size() == 4 && form->isVisible(); });
}

// A real wait of the loop, so that the idle handler runs as in the program.
void BoardWindow::Pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The condition is tested before any waiting, so one that already holds costs nothing. It is
// tested once more after the last 10 ms slice, so the wait can run slightly past ms.
bool BoardWindow::PumpUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    Pump(10);
  }
  return true;
}

QWidget* BoardWindow::PaintBox() const { return form->ui->MainPaintBox; }

void BoardWindow::Click(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  ClickBoard(*form, pos, button, mods);
}

void BoardWindow::Key(int key, Qt::KeyboardModifiers mods) {
  QTest::keyClick(form.get(), static_cast<Qt::Key>(key), mods);
}

void BoardWindow::MoveMouse(QPoint pos, Qt::KeyboardModifiers mods) {
  QMouseEvent move(QEvent::MouseMove, QPointF(pos), PaintBox()->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                   mods);
  // sendEvent delivers the move before it returns. Pump(0) then lets the work it has queued run.
  QApplication::sendEvent(PaintBox(), &move);
  Pump(0);
}

QPoint BoardWindow::CheckerCentre(int point, engine::Side side) const {
  return boardtest::CheckerCentre(*form, point, side);
}

QPoint BoardWindow::DieCentre(int die) const { return boardtest::DieCentre(*form, die); }

QPoint BoardWindow::NeutralPlace() const { return boardtest::NeutralPlace(); }

// Both sides use White's point numbers, with 25 for the first bar zone and 0 for the second. With
// fifteen checkers a side, {6: 5, 8: 3} stacks heights 0 to 4 on point 6 and 0 to 2 on point 8,
// and the other seven go off. Checkers beyond a side's number are dropped, so they cannot run into
// the other side's entries.
void BoardWindow::SetPosition(const std::map<int, int>& side1, const std::map<int, int>& side2) {
  engine::BoardRecord& b = engine::Game.Board;
  auto fill = [&](engine::Side side, const std::map<int, int>& counts) {
    int e = engine::FirstEntryOf(side);
    const int end = e + engine::kCheckersPerSide;
    int off = 0;
    for (const auto& [point, count] : counts)
      for (int h = 0; h < count && e < end; ++h, ++e) {
        const int zone = point == 25 ? engine::kZoneBar1 : point == 0 ? engine::kZoneBar2 : engine::ZoneOfPoint(point, engine::kWhite);
        const int inZone = (point == 0 || point == 25) ? 1 : engine::PointInZoneOf(point, engine::kWhite);
        b[e] = engine::CheckerEntry{static_cast<std::uint8_t>(inZone), static_cast<std::uint8_t>(zone),
                                    static_cast<std::uint8_t>(h), side};
      }
    for (; e < end; ++e) b[e] = engine::CheckerEntry{0, engine::kZoneOff, static_cast<std::uint8_t>(off++), side};
  };
  fill(engine::kWhite, side1);
  fill(engine::kBlack, side2);
  // The entries were written directly, not by moves, so the bar and off counts have to be worked
  // out again from them.
  engine::RecountBarAndOff();
  form->ui->MainPaintBox->update();
}

void BoardWindow::UsersRoll(int d1, int d2) {
  engine::GameState& g = engine::Game;
  engine::RecordRestart();
  engine::RecordAddPosition(engine::kWhite);
  engine::RecordStoreDice(d1, d2);
  g.SideToMove = engine::kWhite;
  g.Dice = {static_cast<std::uint8_t>(d1), static_cast<std::uint8_t>(d2)};
  g.SelectedDie = 1;
  g.IsDoublet = d1 == d2;
  g.PartMoves = 0;
  g.MustPlayLarger = false;
  g.SteppedBack = false;
  // The phase changes last, when the dice, the selected die and the flags already describe the new
  // roll.
  engine::SetGamePhase(engine::kPhaseMoving);
}

std::string BoardWindow::NoticeText() const { return boardtest::NoticeText(*form); }

}  // namespace boardtest
