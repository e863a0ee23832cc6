// The options dialog: display, sound and game-aid settings of the board
// window. Made for each use, opened on a tab, and freed. Of its seven pages
// three can be reached ("Affichage", "Son", "Aides"); the others are filled
// and read back as they are, so that OK keeps what they hold.
#pragma once

#include <functional>
#include <memory>

#include "board/CubeDialogs.h"
#include "platform/Dialog.h"
#include "platform/base/Members.h"

namespace Ui {
class TOptionsDlg;
}
namespace components {
class TTranslate;
}

namespace board {

// What the dialog changes on the board window besides the settings.
struct OptionsBoard {
  // The coordinates box can be used (the window has room for the numbers).
  std::function<bool()> CoordinatesPossible = [] { return true; };
  // The board window's two sound buttons are down while sounds are off.
  std::function<void(bool soundsOff)> SetSoundButtons = [](bool) {};
  // The hidden automatic-roll button, down while automatic rolls are off.
  std::function<void(bool autoRollOff)> SetAutoRollButton = [](bool) {};
  // The automatic-send button, down while automatic sending is off.
  std::function<void(bool autoSendOff)> SetAutoSendButton = [](bool) {};
  // The point numbers are drawn again.
  std::function<void()> InvalidateBoard = [] {};
  // The whole window is drawn again (the board turned round).
  std::function<void()> RefreshBoard = [] {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_OPTIONSBOARD_MEMBERS(X) \
  X(CoordinatesPossible) X(SetSoundButtons) X(SetAutoRollButton) X(SetAutoSendButton) X(InvalidateBoard) \
  X(RefreshBoard)
DICEBROOK_MEMBER_LIST(OptionsBoard, DICEBROOK_OPTIONSBOARD_MEMBERS);

// The radio index of a cube limit: 1 is "Aucun" (0), 128 the last (7).
// Limits below 1 count as none, above 128 as 128, others as the power of
// two below them.
int CubeLimitIndex(int vidoMax);
// The page a tab shows.
int PageOfTab(int tab);

class TOptionsDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // Without `translate` the form keeps its French texts (the translation
  // dump and check make it so).
  explicit TOptionsDlg(QWidget* owner = nullptr, bool translate = true);
  ~TOptionsDlg() override;

  Ui::TOptionsDlg* Form() const { return ui.get(); }
  void SetTab(int index);

  void TabSet1Change(int index);
  void CheckBox14Click();
  void CheckBox6Click();
  void Label5Click();
  void Label6Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate(bool translate);
  void FormActivate();

  std::unique_ptr<Ui::TOptionsDlg> ui;
  components::TTranslate* Translate1 = nullptr;
};

// Fills the dialog from the settings, shows it and, on OK, stores what it
// holds and applies what must change at once. The dialog's result.
int RunOptionsDialog(TOptionsDlg& dialog, const OptionsBoard& board, const PlaceDialogFn& place);

// An opener of the board window: the dialog on a tab (0 "Affichage", 1
// "Son", 2 "Aides"), run and freed.
int OpenOptionsDialog(QWidget* owner, int tab, const OptionsBoard& board, const PlaceDialogFn& place);

}  // namespace board
