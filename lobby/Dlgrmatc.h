// TRMatchDlg: the user's unfinished matches with the presence of each
// opponent; resume one (an invitation), write to the opponent, preview the
// position, or delete a match that does not count for the rating.
#pragma once

#include <memory>
#include <string>

#include "platform/Dialog.h"

class QMenu;

namespace Ui {
class TRMatchDlg;
}
namespace components {
class TLListBox_;
}

namespace lobby {

class TRMatchDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TRMatchDlg(QWidget* owner = nullptr);
  ~TRMatchDlg() override;

  std::unique_ptr<Ui::TRMatchDlg> ui;
  QMenu* PopupMenu1;

  void LoadLines();  // UnfinishedMatches, through the filter when it is ticked
  std::string SelectedLine() const;  // empty for none or a placeholder
  void UpdateButtons();
  void RedrawPlayerRows(const std::string& name);
  void CheckBox1Click();
  void Button3Click();  // message
  void Button5Click();  // delete
  void Apperu1Click();
  // The board window's list-only mode: "Annuler" reads "O&k".
  void SetListOnly();

 private:
  void ListBox3DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state);
};

extern TRMatchDlg* RMatchDlg;

// TServDlg.Button25Click: shows the dialog for the lobby's selected player
// and resumes the chosen match.
void ShowUnfinishedMatches(QWidget* owner, const std::string& selectedPlayer);
void InstallUnfinishedHooks();

}  // namespace lobby
