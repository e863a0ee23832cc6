// The program's private window messages, as Qt events. Each type number is
// QEvent::User + the message's own number, so the numbers the program was
// built around stay greppable. A message carries two integers (wParam,
// lParam); PostPrivateMessage queues it, SendPrivateMessage delivers it now.
// The receiver handles it in customEvent(), e.g.
//   void TMainForm::customEvent(QEvent* e) {
//     if (e->type() == platform::WM_LOADBOARD) LoadBoardStage();
//   }
// Qt drops the posted events of a receiver that is deleted, so posting to a
// window that may go away in between is safe.
#pragma once

#include <QEvent>

class QObject;

namespace platform {

constexpr QEvent::Type PrivateMessageType(int number) { return static_cast<QEvent::Type>(QEvent::User + number); }

inline constexpr QEvent::Type WM_LOADBOARD = PrivateMessageType(0x4FD);      // start-up stage 2
inline constexpr QEvent::Type WM_CREATEDIALOGS = PrivateMessageType(0x4FE);  // start-up stage 3
inline constexpr QEvent::Type WM_SHOWMARKER = PrivateMessageType(0x4FF);     // arrival marker: wParam 1 = illegal, lParam x | y << 16
inline constexpr QEvent::Type WM_OPENLOBBY = PrivateMessageType(0x500);      // back to the lobby
inline constexpr QEvent::Type WM_ERASEMARKER = PrivateMessageType(0x501);
inline constexpr QEvent::Type WM_RELAYOUT = PrivateMessageType(0x502);       // display changed
inline constexpr QEvent::Type WM_LISTUPDATE = PrivateMessageType(0x508);     // list box: wParam 0 begin, 1 end

class PrivateMessage : public QEvent {
 public:
  PrivateMessage(QEvent::Type type, long long wParam = 0, long long lParam = 0)
      : QEvent(type), wParam(wParam), lParam(lParam) {}
  const long long wParam;
  const long long lParam;
};

void PostPrivateMessage(QObject* receiver, QEvent::Type type, long long wParam = 0, long long lParam = 0);
// Delivers at once (through the receiver's event filters); returns whether
// the receiver accepted the event.
bool SendPrivateMessage(QObject* receiver, QEvent::Type type, long long wParam = 0, long long lParam = 0);

// Sleeps until the next event, or 50 ms at most, so that a wait looks at its
// condition again even when nothing happens; a wait never spins.
void WaitForEvents();
// Drops the posted messages of that type not yet delivered to the receiver.
void RemovePostedMessages(QObject* receiver, QEvent::Type type);

}  // namespace platform
