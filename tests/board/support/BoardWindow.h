// The real board window started as the program starts it, in a program
// folder with the built data, and shown as after the lobby: the fixture of
// the play tests.
#pragma once

#include <QPoint>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "board/MainForm.h"
#include "board/support/TestFolders.h"
#include "engine/GameState.h"
#include "support/Patience.h"

namespace boardtest {

class BoardWindow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // [Section] Key=Value lines added to the settings file before Start().
  std::map<std::string, std::map<std::string, std::string>> settings;
  // Starts the window and waits until it shows; false on a timeout.
  bool Start();
  void Pump(int ms = 10);
  // Waits until `done` or the time is up.
  bool PumpUntil(const std::function<bool()>& done, int ms = testsupport::kPatienceMs);

  QWidget* PaintBox() const;
  void Click(QPoint boardPos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
  void Key(int key, Qt::KeyboardModifiers mods = {});
  // The pointer moves over the board paint box.
  void MoveMouse(QPoint boardPos, Qt::KeyboardModifiers mods = {});
  // The centre of the top checker of a point (side 1's numbering, 0 and 25
  // the bars) of `side`; of a die of the side to move; a click on nothing.
  QPoint CheckerCentre(int point, engine::Side side) const;
  QPoint DieCentre(int die) const;
  QPoint NeutralPlace() const;
  // Puts the checkers on a position: counts per point in side 1's numbering
  // (positive side 1, negative side 2, 0 and 25 the bars by side); the rest
  // are borne off.
  void SetPosition(const std::map<int, int>& side1, const std::map<int, int>& side2);
  // Side 1's turn with (d1, d2) rolled on the position as it stands: the
  // game record starts at it, die 1 selected, nothing played.
  void UsersRoll(int d1, int d2);
  // The text of the timed notice now showing, empty when none.
  std::string NoticeText() const;

  TempFolder tmp;
  std::filesystem::path program, data;
  const std::filesystem::path builtData = ProgramDataDir();
  std::unique_ptr<EnvVar> programDir, winIni;
  std::unique_ptr<board::TMainForm> form;
};

}  // namespace boardtest
