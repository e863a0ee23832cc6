// TMasterDlg: the operator console. The operator picks a command on one of
// five pages and fills its parameters; the lobby turns the result into a
// server command (Master1Click). Made for each use, not translated.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace Ui {
class TMasterDlg;
}

namespace lobby {

class TServDlg;

class TMasterDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // `level`: the operator level the server granted.
  explicit TMasterDlg(int level, QWidget* owner = nullptr);
  ~TMasterDlg() override;

  std::unique_ptr<Ui::TMasterDlg> ui;
  std::vector<QRadioButton*> RadioButtons;  // in the order of the command table

  int CommandNumber() const { return number_; }
  std::string Result() const { return result_; }

  void ChooseCommand(QRadioButton* button);
  void PageChanged();
  void CheckOk();
  void Button1Click();  // "O&k"

 private:
  std::array<QLabel*, 3> labels_;
  std::array<QLineEdit*, 3> edits_;
  int number_ = -1;
  std::string result_;
};

// TServDlg.Master1Click: the console shown for a granted level; its result
// sent or acted on.
void Master1Click(QWidget* owner);
// What the lobby does with a console result ("number:arguments").
void ActOnConsoleResult(const std::string& result);

// The lobby's and the board's "Master" items, shown once the server grants
// a level, and the board's item joined to the console.
void InstallOperatorConsole(TServDlg* lobby);

}  // namespace lobby
