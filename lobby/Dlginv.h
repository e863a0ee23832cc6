// TInvDlg: one invitation, composed, waited for, received, and its outcome
// (cancelled, refused, accepted), on six pages. The lobby makes it for one
// proposal and frees it when its modal run ends; the dispatcher turns its
// pages and closes it from outside.
#pragma once

#include <memory>
#include <string>

#include "platform/Dialog.h"

class QTimer;

namespace Ui {
class TInvDlg;
}

namespace lobby {

enum InvitationPage : int {
  kPageCompose = 0,
  kPageReceived = 1,
  kPageWaiting = 2,
  kPageCancelled = 3,
  kPageRefused = 4,
  kPageAccepted = 5,
};

class TInvDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TInvDlg(QWidget* owner = nullptr);
  ~TInvDlg() override;

  std::unique_ptr<Ui::TInvDlg> ui;
  QTimer* Timer1;  // crossing invitations, every second
  QTimer* Timer2;  // excluded players, once after each activation
  bool CounterProposal = false;
  bool Resuming = false;  // composing the resume of ResumeLine

  void SetPage(int page);  // Notebook1PageChanged: the page's size
  int Page() const;
  void UpdateRatedChoice();
  void Button4Click();   // send
  void Button6Click();   // cancel while waiting
  void Button9Click();   // counter-proposal
  void Button12Click();  // "Autres...."
  void Timer1Timer();
  void timer();
  // Fills ComboBox1 with the unfinished matches against `name`.
  int FillResumableMatches(const std::string& name);
  void UpdateCounters();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RadioButtonClick(QObject* ticked);
};

// The program-wide reference while the dialog exists.
extern TInvDlg* InvDlg;
// The unfinished-match line chosen in the unfinished-matches dialog.
extern std::string ResumeLine;

// TServDlg.Button24Click: composes and sends an invitation to `invited`
// (empty: the selected player), or resumes ResumeLine.
void ComposeInvitation(QWidget* owner, const std::string& invited);
// TServDlg.Timer1Timer: shows the first received invitation and answers it.
void PollInvitations(QWidget* owner);
// Installs the dialog's side of the lobby's hooks.
void InstallInvitationHooks();

}  // namespace lobby
