// Program-wide services of the board window: the message pump, the waits
// that keep the loop running, the purge of queued messages, the file copy,
// the display's colour count and size, list-line deletion, and the on-screen
// tests of windows.
#pragma once

#include <QEvent>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <functional>

class QListWidget;
class QObject;
class QWidget;

namespace board {

// Lets the application handle every pending event once.
void PumpMessages();
// Sleeps until an event comes (50 ms at most), then handles what came.

// The millisecond tick of the waits (steady clock, wraps at 2^32). Tests may
// replace it; an empty function restores the clock.
std::uint32_t TickCount();
void SetTickSource(std::function<std::uint32_t()> source);

// Waits `ms` milliseconds (at most 65535) while handling events. Elapsed
// time is the unsigned difference of two ticks, so a wrap of the counter
// changes nothing. A wait of 0 checks once and returns without handling
// events. Every wait also ends when the program is quitting.
void Delay(unsigned ms);
// The same, ending as soon as the game has been stepped back.
void DelayUnlessStopped(unsigned ms);

// Removes every posted event of that type not yet delivered to `receiver`.
void PurgeMessages(QObject* receiver, QEvent::Type type);
// Makes the board ignore the mouse clicks that are already on their way:
// a release is only taken when its press came after the last purge.
void PurgeMouseClicks();
std::uint64_t ClickPurgeSerial();

// Copies a file in blocks of 2048 bytes, creating or overwriting the
// destination; false, copying nothing, when the source cannot be opened or
// the destination cannot be created.
bool CopyFileData(const std::filesystem::path& source, const std::filesystem::path& destination);

// 2 to the power of the display's bits per pixel (32 counts as 24).
// DICEBROOK_SCREEN_COLORS overrides it for tests.
long long ScreenColorCount();
// The primary screen's size; DICEBROOK_SCREEN_SIZE ("640x480") overrides it.
QSize ScreenSize();

// Deletes one line of a list box and keeps its first visible line. A
// TLListBox is told before (sent) and after (posted) with WM_LISTUPDATE;
// other lists stop updating meanwhile. An index out of range does nothing.
void DeleteListLine(QListWidget* list, int index);

// The window's left is left of the screen's right edge, its right edge not
// left of 0, its top above the screen's bottom, and its caption not above 0.
bool FormIsOnScreen(const QWidget* form);

}  // namespace board
