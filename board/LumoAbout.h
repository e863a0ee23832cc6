// TLumoAbout: the About box. A Ctrl-click on the logo shows (and hides) the
// scrolling credits; Ctrl+M with a click on the credits picture swaps it.
#pragma once

#include <QSet>

#include "platform/Dialog.h"

namespace Ui {
class TLumoAbout;
}
class QTimer;

namespace board {

class TLumoAbout : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TLumoAbout(QWidget* owner = nullptr);
  ~TLumoAbout() override;

  void FormCreate();
  void Image3Click(Qt::KeyboardModifiers modifiers);
  void Timer1Timer();
  void Image5Click(Qt::KeyboardModifiers modifiers);

  bool CreditsShown() const;
  int CreditsTop() const;

  Ui::TLumoAbout* ui;
  QTimer* Timer1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void ResetScroller();
  bool mHeld_ = false;
  bool firstTick_ = true;
};

}  // namespace board
