// How a window is made from its stored layout.
//
// Each window has one Qt Designer file forms/<Unit>.ui, compiled by uic at
// build time (AUTOUIC finds it by the name of the "ui_<Unit>.h" include).
// The layouts use absolute geometry, no Qt layouts, so the designed pixel
// positions hold. Names:
//   - the .ui's class is the form class ("TLangDlg"), its root widget's name
//     the form's name without the T ("LangDlg");
//   - every component's objectName is its designed name ("Button1",
//     "SpeedButton25", "b1"); code and translations find components by it;
//   - the program's own controls are <customwidgets> ("components::THeaderSort").
// Properties the Qt classes lack are dynamic properties in the .ui
// (<property name="Tag" stdset="0">):
//   Tag          int     the component's number (groups of buttons, actions)
//   Hint         string  "short|long": the short part is the tooltip, the long
//                        part the status tip (both the whole text without "|")
//   ShowHint     bool    false keeps the tooltip off for it and its children
//   ModalResult  int     in a Dialog: a click ends exec() with that code
//   Cancel       bool    in a Dialog: Escape clicks it (only while enabled)
//   Tabs         string list  the tabs of a QTabBar
//   RadioGroup   bool    a QGroupBox whose radio buttons are one list
// The default button is Qt's own "default" property of a QPushButton. The
// own controls' properties are set by uic through set<Name> (setSorted).
// A form class declares Q_OBJECT: its class name is what translations and
// the French dump call it. A window with a translation registers in
// components/FormCatalog.h.
//
// A form's constructor runs ui.setupUi(this), then PrepareForm(this), which
// turns these properties into behaviour, then connects its handlers to the
// widget signals under their designed names (Button1Click...). Non-visual
// components (timers, file dialogs, the translator) are made in the
// constructor with their designed objectName and the form as parent.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform {

void PrepareForm(QWidget* form);
// Widens, about its centre and inside the form, every push button whose
// caption does not fit it in this machine's fonts.
void FitButtonCaptions(QWidget* form);

int Tag(const QObject* component);
void SetTag(QObject* component, int tag);

// The hint as stored ("short|long"); setting it also sets the tooltip (while
// hints are shown) and the status tip of a widget or an action.
QString Hint(const QObject* component);
void SetHint(QObject* component, const QString& hint);
QString ShortHint(const QString& hint);  // before the first "|", else all
QString LongHint(const QString& hint);   // after the first "|", else all
// Hint display of a widget and, unless they say otherwise, its children.
bool ShowHint(const QObject* component);
void SetShowHint(QObject* component, bool show);

// True while a modal window keeps `window` from taking input (Qt blocks such
// windows but, unlike the platform we replace, does not disable them).
bool IsBlockedByModal(const QWidget* window);

}  // namespace platform
