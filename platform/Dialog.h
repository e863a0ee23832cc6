// The base of every dialog: exec() returns the dialog's modal result.
//   1 OK or accept, 2 cancel, 3 refuse, 4 and 5 the dialog's own results.
// A button with the ModalResult property ends exec() with it; a handler
// connected after PrepareForm may call SetModalResult(mrNone) to keep the
// dialog open (the result takes effect once the current event is handled,
// as the old modal loop checked it between messages).
// Escape clicks the button marked Cancel, and only while it is enabled and
// visible; without one Escape does nothing. Closing the window gives 2, and
// Qt's own reject() does too, so Qt's Rejected (0) never comes out of exec().
// A dialog is modal to the whole program unless SetModalToOwner() is
// called: then exec() blocks only its owner window (the parent) and the
// owner's owners, and other windows keep working.
#pragma once

#include <QDialog>

namespace platform {

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrRefuse = 3, mrResult4 = 4, mrResult5 = 5 };

class Dialog : public QDialog {
  Q_OBJECT
 public:
  explicit Dialog(QWidget* owner = nullptr, Qt::WindowFlags flags = {});

  int exec() override;
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  void SetModalToOwner();

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void EndIfResultSet();

  int modalResult_ = mrNone;
  bool endQueued_ = false;
};

}  // namespace platform
