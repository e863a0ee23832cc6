// TMesDLg2: the borderless timed notice of the message box's kind 0. It
// closes when its timer runs out or when it is clicked anywhere.
#pragma once

#include <QWidget>

#include <functional>

namespace Ui {
class TMesDLg2;
}
class QTimer;

namespace board {

class TMesDLg2 : public QWidget {
  Q_OBJECT
 public:
  explicit TMesDLg2(QWidget* owner = nullptr);
  ~TMesDLg2() override;

  // Shows the text for `ms` milliseconds, placed by Place (over the owner's
  // centre without it).
  void ShowNotice(const QString& text, int ms);
  std::function<void(QWidget* notice)> Place;

  void FormShow();
  void Timer1Timer();

  Ui::TMesDLg2* ui;
  QTimer* Timer1;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace board
