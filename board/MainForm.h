// TMainForm: the board window. It starts in stages, each posted to itself
// so that the previous one has returned to the message loop first:
//   FormCreate (constructor) -> WM_LOADBOARD -> WM_CREATEDIALOGS -> WM_OPENLOBBY.
// It owns the board skin, the game tick, the splash screen and the timed
// notice, and fills the engine's operations that reach windows and waits.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardSkin.h"
#include "board/DataFolder.h"

namespace Ui {
class TMainForm;
}
class QTimer;
class QAction;

namespace platform {
class IdleDriver;
}

namespace board {

class BoardPlay;
class TSplash;
class TMesDLg2;

// Thrown by a fatal start-up condition; main() returns its code.
struct StartupAbort {
  int Code;
};

// The application's title (kept apart from the windows' own titles).
extern QString ApplicationTitle;
// The second private font registered: the dialog font is available (its
// face is components::DialogFontFamily).
extern bool DialogFontRegistered;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the first stage; throws StartupAbort when the program must end.
  explicit TMainForm(QStringList arguments, DataFolderQuestion askDataFolder = AskDataFolder);
  // The window's components only, nothing started: for the dump and the
  // check of its translations.
  struct LayoutOnly {};
  explicit TMainForm(LayoutOnly);
  ~TMainForm() override;

  // Start-up stages and the lobby cycle.
  void FormCreate();
  void LoadBoardStage();
  void CreateDialogsStage();
  void OpenLobbyStage();

  void AppIdle();
  void AppHint(const QString& hint);
  void AppActivate();
  void Timer3Timer();
  bool FormCloseQuery();
  void FormDestroy();

  // Skins and layout.
  void LoadBoardSkin();
  void FreeBoardSprites();
  void ScanBoardSkins();
  void b10Click();
  void N16Couleurs1Click();
  void N256Couleurs1Click();
  bool SwitchSkin(int skin);
  void LayoutBoard();
  bool CompactLayout() const;
  // The command line; only its first parameter is a switch ("480", "ZRW",
  // "/NETSTART", "/Invisible", "PUB").
  const QStringList& Arguments() const { return arguments_; }
  QString FirstArgument() const;
  int SkinNumber() const { return skinNumber_; }
  const BoardSkin* Skin() const { return skin_ ? &*skin_ : nullptr; }

  // Services of the board window. PlaceDialog gives the dialog font, then
  // moves the dialog as MoveDialog does: over the welcome screen, else over
  // the visible lobby, else on the board's centre, kept on the screen.
  void PlaceDialog(QWidget* form);
  void MoveDialog(QWidget* form);
  // The message box: centred as a dialog over the lobby or the board, but on
  // the screen when the board is off it.
  void PlaceMessageBox(QWidget* box);
  void KeepOnScreen();
  void SetStatusText(const std::string& text);
  void RepaintBoard();
  void SpeedButton37Click();  // the About box
  BoardPlay* Play() const { return play_; }
  void Imprime1Click();        // the print dialog and the text export (Dlgprint.cpp)
  void ExporterenTXT1Click();

  Ui::TMainForm* ui;
  QTimer* Timer3;
  QTimer* Timer4;
  TSplash* Splash1;
  TMesDLg2* MesDLg2 = nullptr;
  QImage MarkerBitmap;
  // The stages as they ran (1 to 4), for whoever watches the start-up.
  std::vector<int> StagesRun;

 protected:
  void customEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The visible lobby's centre, else the board's centre point, on the screen.
  QPoint DialogCentre(const QWidget* form) const;
  std::optional<BoardSkin> OpenSkin(int n, std::string* why) const;
  void InstallOperations();
  void PaintSideButton(int k, QPainter& p);
  QAction* SkinItem(int n) const;

  QStringList arguments_;
  DataFolderQuestion askDataFolder_;
  int skinNumber_ = 1;
  std::optional<BoardSkin> skin_;         // the skin in use
  std::optional<BoardSkin> pendingSkin_;  // opened by the first stage, cut by the second
  std::unique_ptr<platform::IdleDriver> idle_;
  BoardPlay* play_ = nullptr;
  std::string statusText_;
  int fontId1_ = -1, fontId2_ = -1;
  bool paintInstalled_ = false;
  bool quitting_ = false;
  int exitCode_ = 0;  // the program's exit code once it ends
  bool destroyed_ = false;
  bool layoutOnly_ = false;
  std::optional<std::pair<std::string, int>> heldNotice_;  // text and time, until the lobby shows
};

// The board window, while it exists.
extern TMainForm* MainForm;

}  // namespace board
