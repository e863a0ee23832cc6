// The modal box of the program's messages: one centred label per line, one
// or two buttons, laid out by the engine (LayOutMessageBox) in the dialog's
// font.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Dialog.h"
#include "platform/base/Members.h"

namespace Ui {
class TMessageDlg;
}

namespace components {

class TMessageDlg : public platform::Dialog {
 public:
  explicit TMessageDlg(QWidget* owner = nullptr);
  ~TMessageDlg() override;

  // Builds the box for a text (lines separated by NUL) and a kind; Run also
  // shows it modally and returns 1 (Button1) or 2 (Button2, Esc, close).
  void Prepare(const std::string& text, int kind);
  int Run(const std::string& text, int kind);

  std::unique_ptr<Ui::TMessageDlg> ui;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// What the box takes from the program's windows: its place once it has its
// size (by default centred over its owner, else on the screen). It takes
// the dialog font before it is measured.
struct MessageBoxParts {
  std::function<void(QWidget* box)> Place;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_MESSAGEBOXPARTS_MEMBERS(X) \
  X(Place)
DICEBROOK_MEMBER_LIST(MessageBoxParts, DICEBROOK_MESSAGEBOXPARTS_MEMBERS);

extern MessageBoxParts MessageBoxOps;

// Makes the engine's message boxes real windows.
void InstallMessageBox();

}  // namespace components
