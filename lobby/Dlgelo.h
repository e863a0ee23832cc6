// TEloDlg: forecasts the ratings after a match with the server's formula,
// for the user against a chosen opponent ("Ce joueur") or for any two
// players ("Autre calcul"). It only computes; nothing is sent.
#pragma once

#include <memory>
#include <string>

#include "platform/Dialog.h"

namespace Ui {
class TEloDlg;
}

namespace lobby {

class TEloDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TEloDlg(QWidget* owner = nullptr);
  ~TEloDlg() override;

  std::unique_ptr<Ui::TEloDlg> ui;

  void SpinEdit7Change();  // the first page
  void SpinEdit1Change();  // the second page

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TEloDlg* EloDlg;

// TServDlg.ShowEloCalculator: the opponent's rating and experience, the
// match length; the user's own record comes from the lobby's nickname.
void ShowEloCalculator(int experience, int length, double rating);
// TMainForm.Elo1Click: the two players of the board's match and its length;
// the user's own page unless he watches.
void Elo1Click();

}  // namespace lobby
