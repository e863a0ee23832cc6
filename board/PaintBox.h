// TPaintBox: a plain area that its owner paints (the board, the side
// buttons, the tray hint boxes). Without a painter it shows what lies under it.
#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

namespace board {

class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!OnPaint) return;
    QPainter p(this);
    OnPaint(p);
  }
};

}  // namespace board
