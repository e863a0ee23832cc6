// THistDlg: the last matches a player played on the server, asked for by
// name, coloured by the result and sorted by a column.
#pragma once

#include <memory>
#include <string>

#include "platform/Dialog.h"

class QMenu;

namespace Ui {
class THistDlg;
}
namespace components {
class TLListBox_;
}

namespace lobby {

class THistDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit THistDlg(QWidget* owner = nullptr);
  ~THistDlg() override;

  std::unique_ptr<Ui::THistDlg> ui;
  QMenu* PopupMenu1;

  void Button1Click();  // "Demande"
  void AddHistoryLine(const std::string& serverLine);
  void HistoryEnded();
  void SetMaximum(int max);
  std::string SelectedOpponent() const;

 private:
  void ListBox1DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state);
  void Sort(int column);
};

extern THistDlg* HistDlg;

// The player action "history": the list cleared, the name filled, the
// request sent, the dialog shown when hidden.
void ShowHistory(const std::string& name);

}  // namespace lobby
