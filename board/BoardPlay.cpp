/*
 * Turns the board window's mouse and key events into engine state and paints what the engine
 * changes. The event filter records click positions, click flags and ConfirmKey, and a board click
 * or Enter then runs engine::GameStep. The engine answers through the operations set in
 * InstallOperations, which mostly mark rectangles of the paint box as dirty, and PaintBoard later
 * draws them from the state of Game. The sliding checker (flight_) and the arrival marker
 * (marker_) are kept here and drawn over the position. Once Detach has run, the filter lets every
 * event pass.
 */
#include "board/BoardPlay.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cmath>

#include "board/BoardView.h"
#include "board/Commands.h"
#include "board/GamePhase.h"
#include "board/MainForm.h"
#include "board/PaintBox.h"
#include "board/Services.h"
#include "board/Sounds.h"
#include "board/ThinkingCanvas.h"
#include "engine/GameMessages.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Main.h"

namespace Settings = engine::Settings;

namespace board {
namespace {

using engine::Game;

// Message numbers, looked up through engine::Ops.MessageText when needed rather than kept as
// texts.
constexpr int kMsgLowerMark = 2;
constexpr int kMsgUpperMark = 3;
constexpr int kMsgTrayCount = 320;

// The pointer is hidden while a checker slides, and shown again however the
// slide ends.
class HiddenCursor {
 public:
  // Qt keeps override cursors on a stack, so each push here needs exactly one pop in the
  // destructor.
  HiddenCursor() { QGuiApplication::setOverrideCursor(Qt::BlankCursor); }
  ~HiddenCursor() { QGuiApplication::restoreOverrideCursor(); }
  // A copy would pop the cursor stack twice and could take away an override set elsewhere.
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;
};

// The modifier keys held once the key event is through: a Shift or Ctrl key
// of its own is not yet (or no longer) in the event's modifiers everywhere.
Qt::KeyboardModifiers HeldAfter(const QKeyEvent& ke, bool press) {
  Qt::KeyboardModifiers held = ke.modifiers();
  // Other keys give NoModifier, and the event's own modifiers are then returned unchanged.
  const Qt::KeyboardModifier own = ke.key() == Qt::Key_Shift     ? Qt::ShiftModifier
                                   : ke.key() == Qt::Key_Control ? Qt::ControlModifier
                                                                 : Qt::NoModifier;
  // Pressing Shift alone may come with no modifiers and gives Shift here; releasing it while the
  // event still reports Shift gives none.
  if (own != Qt::NoModifier) held = press ? held | own : held & ~own;
  return held;
}

// False without a remote side, whatever SideToMove holds.
bool RemoteToMove() { return Game.RemoteSide != engine::kNoSide && Game.SideToMove == Game.RemoteSide; }

}  // namespace

// The form is the QObject parent, so it also deletes this object. The callbacks in view_ capture
// this, which is sound because view_ is a member and ends with it.
BoardPlay::BoardPlay(TMainForm* form) : QObject(form), form_(form) {
  Ui::TMainForm* ui = form_->ui;
  // Without tracking, Qt reports moves only while a button is held, and the marker could not
  // follow a free pointer.
  ui->MainPaintBox->setMouseTracking(true);
  ui->MainPaintBox->installEventFilter(this);
  for (QWidget* b : {ui->Gbtn1, ui->Gbtn2, ui->Gbtn3, ui->Gbtn4, ui->Gbtn5, ui->Gbtn6, ui->Gbtn7, ui->Gbtn8, ui->Gbtn9})
    b->installEventFilter(this);
  // Keys go to whichever child has the focus, so they are caught at the application and narrowed
  // to this window in eventFilter.
  qApp->installEventFilter(this);
  view_.Invalidate = [this](const QRect& r) { InvalidateBoardRect(r); };
  view_.Animate = [this](int entry, QPoint from, QPoint to, bool toTray) { AnimateChecker(entry, from, to, toTray); };
  view_.DieMarksChanged = [this] {
    if (const BoardSkin* skin = form_->Skin())
      for (const QRect& r : DiceRects(skin->Layout, Game.SideToMove)) InvalidateBoardRect(r);
  };
  view_.TrayChanged = [this](int side) {
    if (const BoardSkin* skin = form_->Skin()) InvalidateBoardRect(OffTrayRect(skin->Layout, side));
    SetTrayHints();
  };
  // A refusal is shown only with tool hints on and a side to move that is not the computer's.
  view_.ReportError = [](int message) {
    if (Settings::Help::ToolHint && !engine::IsComputerSide(Game.SideToMove))
      engine::Ops.ShowMessage(engine::Ops.MessageText(message), engine::kKindNotice);
  };
}

// The window's widgets may be gone already (a start-up that gave up):
// only the application's filter is taken back here.
BoardPlay::~BoardPlay() {
  // qApp is null once the application object is gone, hence the test.
  detached_ = true;
  if (qApp) qApp->removeEventFilter(this);
}

// Must run while the widgets still exist, because it reaches them through ui. A second call does
// nothing.
void BoardPlay::Detach() {
  if (detached_) return;
  detached_ = true;
  if (qApp) qApp->removeEventFilter(this);
  Ui::TMainForm* ui = form_->ui;
  ui->MainPaintBox->removeEventFilter(this);
  for (QWidget* b : {ui->Gbtn1, ui->Gbtn2, ui->Gbtn3, ui->Gbtn4, ui->Gbtn5, ui->Gbtn6, ui->Gbtn7, ui->Gbtn8, ui->Gbtn9})
    b->removeEventFilter(this);
}

// view_ holds a plain pointer to the skin and copies of two settings, so they go stale when the
// skin or a setting changes. The move operation therefore calls this before each attempt; other
// users of View() need the same.
void BoardPlay::RefreshView() {
  view_.Skin = form_->Skin();
  view_.Mirrored = Settings::Display::Inverse;
  view_.Drag = Settings::Display::Drag;
}

// The operations capture this object, so they may be called only while it lives. Most of them just
// invalidate: what appears or vanishes is decided by Game when the paint runs, so the order of
// state change and call matters only for rectangles computed from Game.
void BoardPlay::InstallOperations() {
  engine::EngineOps& ops = engine::Ops;
  // Asked anew at each call, since the form may have no skin yet or a different one by then.
  auto skin = [this] { return form_->Skin(); };
  auto side = [] { return Game.SideToMove; };
  // update() queues the paint and merges repeated requests; nothing is drawn before the event loop
  // runs or a repaint is forced.
  ops.RedrawBoard = [this] { form_->ui->MainPaintBox->update(); };
  ops.RedrawDice = [this, skin, side] {
    if (skin())
      for (const QRect& r : DiceRects(skin()->Layout, side())) InvalidateBoardRect(r);
  };
  ops.EraseDice = [this, skin, side] {
    if (!skin()) return;
    for (const QRect& r : DiceRects(skin()->Layout, side())) InvalidateBoardRect(r);
    for (const QRect& r : DoubletCountRects(skin()->Layout, side())) InvalidateBoardRect(r);
  };
  // Covers one die of the side to move at the time of the call.
  ops.EraseDie = [this, skin, side](int die) {
    if (skin()) InvalidateBoardRect(DieRect(skin()->Layout, side(), die));
  };
  ops.RedrawDoubletCount = [this, skin, side] {
    if (!skin()) return;
    for (const QRect& r : DoubletCountRects(skin()->Layout, side())) InvalidateBoardRect(r);
    for (const QRect& r : DiceRects(skin()->Layout, side())) InvalidateBoardRect(r);
  };
  ops.RedrawCube = [this, skin] {
    // The owner may just have changed: the cube's three places.
    if (skin())
      for (int owner = 0; owner <= 2; ++owner) InvalidateBoardRect(CubeRect(skin()->Layout, owner));
  };
  // The rectangle comes from the checker's present place in Game.Board. A checker that changes
  // place needs one call before the change and one after it, or its old image stays.
  ops.RedrawChecker = [this, skin](int entry) {
    if (skin() && entry >= 1 && entry <= 30)
      InvalidateBoardRect(CheckerRect(*skin(), Game.Board[entry], Settings::Display::Inverse));
  };
  ops.ShowCup = [this, skin](bool) {
    if (!skin()) return;
    // Both cups are refreshed, so a change of the side to move leaves no cup behind. With Notation
    // on, the numbering is painted as fixed and the numbers need no refresh.
    for (int s = 1; s <= 2; ++s) InvalidateBoardRect(CupRect(skin()->Layout, s));
    if (Settings::Display::Coord && !Settings::Rules::Notation)
      for (const QRect& r : PointNumberRects()) InvalidateBoardRect(r);
  };
  ops.ShowConfirmControls = [this](bool show) {
    // Send and cancel sit side by side over the middle of the bar.
    if (const BoardSkin* s = form_->Skin(); s && show) {
      // Layout positions count from the paint box's corner; adding its pos() turns them into its
      // parent's coordinates, in which the labels are placed.
      const QPoint centre = QPoint(s->Layout.F[5], s->Layout.F[8]) + form_->ui->MainPaintBox->pos();
      // With the centre at x 300 and a label 60 wide, Label16 starts at 236 and ends 4 pixels
      // before the centre, and Label17 starts at 304.
      form_->ui->Label16->move(centre.x() - form_->ui->Label16->width() - 4, centre.y() - 8);
      form_->ui->Label17->move(centre.x() + 4, centre.y() - 8);
    }
    // Outside the skin test, so the labels can be hidden or shown without a skin too.
    form_->ui->Label16->setVisible(show);
    form_->ui->Label17->setVisible(show);
  };
  ops.TryHumanMove = [this](bool given, int zone, int point, int die) {
    RefreshView();
    return board::TryHumanMove(view_, given, zone, point, die);
  };
  // Clears Game.DoubleOffered on every call, even when no click is waiting, and then tests the
  // last click against the cube.
  ops.CubeAtMouse = [skin] {
    Game.DoubleOffered = false;
    if (!engine::BoardClicked || !skin()) return false;
    return CubeAt(skin()->Layout, Game, engine::ClickX, engine::ClickY);
  };
  // The state kept by FormMouseUp, not the keyboard's present one: Ctrl may have been released
  // since the click.
  ops.CtrlHeldAtClick = [this] { return ctrlAtClick_; };
  ops.SetBoardCursor = [this](int cursor) { SetBoardCursor(form_, cursor); };
  ops.PlayGameSound = [](int number, int category, bool wait) { PlayGameSound(number, category, wait); };
  ops.RefreshForPhase = [this](int phase) {
    PhaseHooks hooks;
    hooks.SetStatusText = [this](const std::string& text) { form_->SetStatusText(text); };
    hooks.EraseMarker = [this] { EraseArrivalMarker(); };
    hooks.Connected = [] { return engine::Ops.IsConnected(); };
    RefreshForPhase(form_, phase, hooks);
  };
  ops.EnableByTag = [this](int group, bool enable) { EnableByTag(form_, enable, group); };
  ops.EnableUndo = [this] { EnableUndoControls(form_, true); };
  ops.EnableResignControls = [this](bool enable) { EnableResignControls(form_, enable); };
  ops.EnableDoubleCommand = [this](bool enable) { EnableDoubleControls(form_, enable); };
  ops.UndoLastMove = [this] { UnMouvement2Click(form_); };
}

void BoardPlay::InvalidateBoardRect(const QRect& r) { form_->ui->MainPaintBox->update(r); }

// The trays' hints say what the trays show, whatever changed the counts (a
// new game, an undo, a position read back).
void BoardPlay::SetTrayHints() {
  Ui::TMainForm* ui = form_->ui;
  const std::string pattern = engine::Ops.MessageText(kMsgTrayCount);
  // Boxes and counts cross over: PaintBox2 takes index 1 and PaintBox3 index 0.
  ui->PaintBox2->setToolTip(platform::ToQString(TrayHint(pattern, Game.OffCount[1])));
  ui->PaintBox3->setToolTip(platform::ToQString(TrayHint(pattern, Game.OffCount[0])));
}

// Draws from the bottom up: position, checker in flight, marker. Without a skin nothing is
// painted.
void BoardPlay::PaintBoard(QPainter& p) {
  const BoardSkin* skin = form_->Skin();
  if (!skin) return;
  PaintOptions o;
  o.Mirrored = Settings::Display::Inverse;
  o.Coord = Settings::Display::Coord;
  o.FixedNumbering = Settings::Rules::Notation;
  o.LowerMark = engine::Ops.MessageText(kMsgLowerMark);
  o.UpperMark = engine::Ops.MessageText(kMsgUpperMark);
  o.UnderDice = [](QPainter& painter) { PaintThinkingDisplay(painter); };
  board::PaintBoard(p, *skin, Game, o);
  SetTrayHints();
  // Entries count from 1, so entry 1 takes the sprite kChecker1 itself.
  if (flight_) p.drawImage(flight_->Pos, (*skin)[kChecker1 + flight_->Entry - 1]);
  // A marker left from the moving phase is dropped here, so ending the phase needs no call of its
  // own.
  if (Game.GamePhase != engine::kPhaseMoving) marker_.reset();
  if (marker_) {
    const int x = marker_->Position.x(), y = marker_->Position.y();
    p.save();
    if (marker_->Illegal) {
      p.setPen(QColor(255, 0, 0));
      // Two diagonals in a 6 by 6 square: i = -3 sets (x-3, y-3) and (x+2, y-3), i = 2 sets (x+2,
      // y+2) and (x-3, y+2).
      for (int i = -3; i <= 2; ++i) {
        p.drawPoint(x + i, y + i);
        p.drawPoint(x - i - 1, y + i);
      }
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 255, 0));
      p.drawEllipse(QRect(x - 3, y - 3, 5, 5));
    }
    p.restore();
  }
}

// Blocks until the slide is over and returns the number of frames drawn, or 0 without a skin or
// for an entry outside 1 to 30.
int BoardPlay::AnimateChecker(int entry, QPoint from, QPoint to, bool toTray) {
  const BoardSkin* skin = form_->Skin();
  if (!skin || entry < 1 || entry > 30) return 0;
  HiddenCursor hidden;
  const int P = skin->Layout.P();
  const int steps = AnimationSteps(from, to, Settings::Display::DragSpeed);
  QWidget* box = form_->ui->MainPaintBox;
  QRect previous;
  // With 3 steps, j runs from 0 to 4: five frames, the last at the destination, and 5 is returned.
  for (int j = 0; j <= steps + 1; ++j) {
    const QPoint pos = AnimationFrame(from, to, steps, j);
    // Set before the repaint, because PaintBoard takes the sprite's place from flight_.
    flight_ = Flight{entry, pos};
    const QRect current(pos, QSize(P, P));
    // repaint() draws at once, without waiting for the event loop. The old and new rectangles are
    // joined so that one pass both erases the last frame and draws the next.
    box->repaint(previous.isNull() ? current : previous.united(current));
    previous = current;
  }
  // Cleared before the repaint below, which would otherwise draw the sprite once more over the
  // tray.
  flight_.reset();
  // The tray draws a borne-off checker itself.
  if (toTray) box->repaint(previous);
  return steps + 2;
}

// Position, Ctrl state and click flag are stored before GameStep so that the step finds them
// complete.
void BoardPlay::FormMouseUp(Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers modifiers) {
  EraseArrivalMarker();
  engine::ClickX = pos.x();
  engine::ClickY = pos.y();
  // Ctrl by itself: Ctrl with Shift does not count.
  ctrlAtClick_ = modifiers == Qt::ControlModifier;
  if (button == Qt::LeftButton) engine::BoardClicked = true;
  if (button == Qt::RightButton) engine::BoardRightClicked = true;
  engine::GameStep();
  if (button == Qt::RightButton) TakeBackAfterRightClick();
  // The step may have changed the board under a resting pointer, so the marker is worked out
  // again.
  PointerAgain(modifiers);
}

// Does nothing after Detach, when the widgets may be going, or when the pointer has left the
// board.
void BoardPlay::PointerAgain(Qt::KeyboardModifiers modifiers) {
  if (detached_ || !pointer_ || !form_->ui->MainPaintBox->rect().contains(*pointer_)) return;
  MainPaintBoxMouseMove(*pointer_, modifiers);
}

// While the finished move waits to be confirmed or sent, the turn driver is
// busy and cannot take the click: the last part-move is taken back here.
// Once stepped back, no part-move is left to take back.
void BoardPlay::TakeBackAfterRightClick() {
  if (Game.GamePhase != engine::kPhaseMoving || Game.SteppedBack || Game.PartMoves == 0 || Game.Spectator ||
      !engine::IsLocalHumanSide(Game.SideToMove))
    return;
  const int selected = Game.SelectedDie == 2 ? 1 : 0;
  // The turn still has a part-move to play, so the driver can take the click itself. With
  // SelectedDie 1, Dice[0] 5 and one part-move this returns; with Dice[0] 0, or after four
  // part-moves, it goes on.
  if (Game.Dice[selected] != 0 && Game.PartMoves < 4) return;
  UnMouvement2Click(form_);
  Game.SelectedDie = 2;
  // Consumed: the step that was waiting must not read it again.
  engine::BoardRightClicked = false;
}

void BoardPlay::MainPaintBoxMouseMove(QPoint pos, Qt::KeyboardModifiers modifiers) {
  // Kept before the early returns, so that PointerAgain knows the place even if no marker may be
  // shown now.
  pointer_ = pos;
  const BoardSkin* skin = form_->Skin();
  if (!skin || Game.GamePhase != engine::kPhaseMoving || Game.Spectator || BoardCursor() == kCursorComputerShape) return;
  if (!Game.OpponentName.empty() && RemoteToMove()) return;
  // ClickX and ClickY follow plain moves as well; BoardClicked tells whether a click is waiting.
  engine::ClickX = pos.x();
  engine::ClickY = pos.y();
  const MarkerTarget t = ArrivalMarkerTarget(skin->Layout, Game, pos.x(), pos.y(), Settings::Display::Inverse,
                                             modifiers & Qt::ControlModifier);
  if (!t.Valid) {
    EraseArrivalMarker();
    return;
  }
  DrawArrivalMarker(t.Position, t.Illegal, modifiers);
}

// Shows a marker when HelpPoint is on or Shift is held, and the side to move is played by hand at
// this machine.
void BoardPlay::DrawArrivalMarker(QPoint pos, bool illegal, Qt::KeyboardModifiers modifiers) {
  if (Game.GamePhase != engine::kPhaseMoving || Game.Spectator) return;
  // Moves within one target give the same position and cause no repaint.
  if (marker_ && marker_->Position == pos) return;
  if (!Settings::Help::HelpPoint && !(modifiers & Qt::ShiftModifier)) return;
  if (engine::IsComputerSide(Game.SideToMove) || Game.AutoFinish || RemoteToMove()) return;
  EraseArrivalMarker();
  marker_ = Marker{pos, illegal};
  // The 9 by 9 square from 4 pixels up and left covers both the cross and the dot; a larger marker
  // needs a larger square here and in EraseArrivalMarker.
  InvalidateBoardRect(QRect(pos.x() - 4, pos.y() - 4, 9, 9));
}

void BoardPlay::EraseArrivalMarker() {
  if (!marker_) return;
  // Copied first, since reset() destroys the marker that holds it.
  const QPoint pos = marker_->Position;
  marker_.reset();
  InvalidateBoardRect(QRect(pos.x() - 4, pos.y() - 4, 9, 9));
}

// Returns true when the key is used up; eventFilter passes that on, so the focused widget does not
// get the key. ConfirmKey 1 and 2 are also what clicks on Label16 and Label17 give.
bool BoardPlay::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  bool handled = true;
  if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
    // The key counts as handled even when HeldStates.ForceMove forbids the request.
    if (HeldStates.ForceMove) engine::ForceMoveRequested = true;
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // Left unhandled so that Enter still reaches the text field.
    if (!form_->ui->ImageBoard->isVisible() || focus == form_->ui->Memo1) return false;
    engine::ConfirmKey = 1;
    // Enter stands for a left click as well as a confirmation; a waiting right click is dropped so
    // that the step does not see both.
    engine::BoardClicked = true;
    engine::BoardRightClicked = false;
    engine::ClickX = engine::ClickY = 0;
    engine::GameStep();
  } else if (key == Qt::Key_Space && QApplication::focusWidget() != form_->ui->Memo1) {
    // Space and Escape run no step here; ConfirmKey waits for the code that reads it.
    engine::ConfirmKey = 1;
  } else if (key == Qt::Key_Escape) {
    engine::ConfirmKey = 2;
  } else if (key == Qt::Key_T && modifiers == Qt::ControlModifier) {
    // A test die of 7: offline only, where no opponent rolls from the same seed.
    const QPoint p = QCursor::pos();
    if (p.x() + p.y() == 0 && !engine::Ops.IsConnected() && Game.RemoteSide == engine::kNoSide)
      engine::TestDieSeven = true;
  } else {
    handled = false;
  }
  return handled;
}

// With HelpPoint off, the marker depends on Shift. Releasing a key removes it, and the
// PointerAgain that follows restores it if Shift is still down.
void BoardPlay::FormKeyUp() {
  if (!Settings::Help::HelpPoint) EraseArrivalMarker();
}

bool BoardPlay::eventFilter(QObject* watched, QEvent* event) {
  if (detached_) return false;
  Ui::TMainForm* ui = form_->ui;
  const QEvent::Type type = event->type();
  if (watched == ui->MainPaintBox) {
    // Only mouse events are read as such.
    auto* me = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                   ? static_cast<QMouseEvent*>(event)
                   : nullptr;
    if (type == QEvent::MouseButtonPress) {
      // The purge serial at the press; a different one at the release means clicks were purged in
      // between.
      pressSerial_ = ClickPurgeSerial();
      pressSeen_ = true;
    } else if (type == QEvent::MouseButtonRelease) {
      // A release whose press came before a purge belongs to what was purged.
      const bool fresh = pressSeen_ && pressSerial_ == ClickPurgeSerial();
      pressSeen_ = false;
      if (fresh) FormMouseUp(me->button(), me->position().toPoint(), me->modifiers());
      // Consumed: the application's filter runs before the paint box's own, which would otherwise
      // handle the same release again.
      return true;
    } else if (type == QEvent::MouseMove) {
      MainPaintBoxMouseMove(me->position().toPoint(), me->modifiers());
    } else if (type == QEvent::Leave) {
      // A key pressed later must not bring back the marker at a place the pointer has left.
      pointer_.reset();
    }
    return false;
  }
  if (auto* button = qobject_cast<TPaintBox*>(watched); button && button->objectName().startsWith("Gbtn")) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
      SideButtonEvent(button, event);
      // Consumed for a further reason: a press flips the Tag's sign, and a second pass through the
      // button's own filter would flip it back.
      return true;
    }
    return false;
  }
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys of other windows pass, as do all keys while a modal dialog is open.
    if (!w || w->window() != form_ || !w->isWidgetType() || QApplication::activeModalWidget()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (w != QApplication::focusWidget() && w != form_) return false;  // once per key
    if (type == QEvent::KeyPress) {
      const bool handled = FormKeyDown(ke->key(), ke->modifiers());
      // Shift and Ctrl change the marker without any mouse movement, so the last place is
      // evaluated again with the keys now held.
      PointerAgain(HeldAfter(*ke, true));
      return handled;
    }
    FormKeyUp();
    PointerAgain(HeldAfter(*ke, false));
  }
  return false;
}

void BoardPlay::SideButtonEvent(QWidget* button, QEvent* event) {
  auto* me = static_cast<QMouseEvent*>(event);
  // The Tag's sign is the look (negative is down) and the last two digits of its size are the
  // button's number: -203 is button 3, down.
  const int number = std::abs(platform::Tag(button)) % 100;
  const int S = button->width();
  const QPoint p = me->position().toPoint();
  const bool inside = p.x() >= 0 && p.x() <= S && p.y() >= 0 && p.y() <= S;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (!SideButtonEnabled(button)) return;
      capturedButton_ = button;
      // For buttons 6 and 7 this flip is the new lasting state; the others come up again at the
      // release.
      platform::SetTag(button, -platform::Tag(button));
      button->update();
      break;
    case QEvent::MouseMove:
      if (capturedButton_ != button || number == 6 || number == 7) return;
      // Acts only on a change: pressed and then left, inside is false while the Tag is negative,
      // so the button comes up, and coming back presses it again.
      if (inside != (platform::Tag(button) < 0)) SetSideButtonUp(button, !inside);
      break;
    case QEvent::MouseButtonRelease:
      if (!SideButtonEnabled(button) || capturedButton_ != button) return;
      capturedButton_ = nullptr;
      SideButtonUp(number, inside);
      // Enabled is tested again because the command may have disabled the button and left it down
      // on purpose.
      if (number != 6 && number != 7 && SideButtonEnabled(button)) SetSideButtonUp(button, true);
      break;
    default: break;
  }
}

void BoardPlay::SideButtonUp(int number, bool inside) {
  Ui::TMainForm* ui = form_->ui;
  // Buttons 6 and 7 are switches and act wherever the pointer is released; the others need a
  // release inside.
  if (number == 6) {
    ui->SpeedButton25->setChecked(!ui->SpeedButton25->isChecked());
    // Reads the checked state just flipped, so the two lines must keep this order.
    SpeedButton1Click(form_);
    return;
  }
  if (number == 7) {
    Settings::Help::AutoSend = !Settings::Help::AutoSend;
    ui->SpeedButton30->setChecked(!Settings::Help::AutoSend);
    return;
  }
  if (!inside) return;
  switch (number) {
    case 1: UnMouvement2Click(form_); break;
    case 2: Double1Click(form_); break;
    case 3: SpeedButton29Click(form_); break;
    case 4: SpeedButton28Click(form_); break;
    case 5: SpeedButton31Click(form_); break;
    case 8: SpeedButton13Click(form_); break;
    case 9: SpeedButton27Click(form_); break;
    default: break;
  }
}

}  // namespace board
