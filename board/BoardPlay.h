// The board window's play: its paint handler, the mouse and key handlers,
// the checker slide, the arrival marker and the side buttons, and the
// engine's board operations that reach them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

#include "board/BoardDrawing.h"
#include "board/BoardInput.h"

class QPainter;
class QWidget;

namespace board {

class TMainForm;

class BoardPlay : public QObject {
  Q_OBJECT
 public:
  explicit BoardPlay(TMainForm* form);
  ~BoardPlay() override;

  // Stops watching the window's input: the window is going away.
  void Detach();

  // Fills the engine's board, input and command-state operations.
  void InstallOperations();

  void PaintBoard(QPainter& p);
  void InvalidateBoardRect(const QRect& r);

  // Mouse and keys, as the board window receives them (board paint-box
  // coordinates for the mouse).
  void FormMouseUp(Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers modifiers);
  void MainPaintBoxMouseMove(QPoint pos, Qt::KeyboardModifiers modifiers);
  bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void FormKeyUp();

  // The arrival-point marker.
  void DrawArrivalMarker(QPoint pos, bool illegal, Qt::KeyboardModifiers modifiers);
  void EraseArrivalMarker();
  struct Marker {
    QPoint Position;
    bool Illegal = false;
  };
  const std::optional<Marker>& ArrivalMarker() const { return marker_; }

  // Slides a checker's sprite; the frames it drew (for the benchmark).
  int AnimateChecker(int entry, QPoint from, QPoint to, bool toTray);

  MoveView& View() { return view_; }
  void RefreshView();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeBackAfterRightClick();
  void SetTrayHints();
  // The pointer set again to its own place: the board reads a mouse move.
  void PointerAgain(Qt::KeyboardModifiers modifiers);
  void SideButtonEvent(QWidget* button, QEvent* event);
  void SideButtonUp(int number, bool inside);

  TMainForm* form_;
  MoveView view_;
  std::optional<Marker> marker_;
  struct Flight {
    int Entry = 0;
    QPoint Pos;
  };
  std::optional<Flight> flight_;
  std::uint64_t pressSerial_ = 0;
  bool pressSeen_ = false;
  bool ctrlAtClick_ = false;
  std::optional<QPoint> pointer_;  // the last pointer place over the board
  QWidget* capturedButton_ = nullptr;
  bool detached_ = false;
};

}  // namespace board
