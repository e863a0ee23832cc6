/*
 * Fills the board window's menus, tool page and popup from tables, connects them to their
 * handlers, and implements those handlers. Controls are found by object name and a missing one is
 * skipped silently, so BuildBoardCommands has to run before ConnectBoardCommands. One command can
 * have a menu item, a tool button and a side button; they share a handler here, and the enabling
 * functions keep them in step. Handlers act on engine state and settings directly, or go through
 * the hooks in BoardCommands, which are read at the moment of the click.
 */
#include "board/Commands.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

#include <filesystem>

#include "board/Dlgprint.h"
#include "board/FileQuestions.h"
#include "board/GamePhase.h"
#include "board/MainForm.h"
#include "board/Services.h"
#include "board/StartUpParts.h"
#include "components/LFImage.h"
#include "engine/Cube.h"
#include "engine/GameMessages.h"
#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "platform/Form.h"
#include "platform/Text.h"

namespace Settings = engine::Settings;

namespace board {

namespace {
// Null for any other widget, so each caller tests the result.
TMainForm* Board(QWidget* w) { return qobject_cast<TMainForm*>(w); }
}  // namespace

// These hooks are filled here, the others keep the struct's defaults until they are assigned.
// Designated initialisers must follow the order in which the struct declares its members.
BoardCommandHooks BoardCommands{
    .Print = [](QWidget* w) {
      if (TMainForm* f = Board(w)) f->Imprime1Click();
    },
    .PrinterSetup = [](QWidget* w) { RunPrinterSetup(w); },
    .ExportText = [](QWidget* w) {
      if (TMainForm* f = Board(w)) f->ExporterenTXT1Click();
    },
};
std::string ProductWebAddress = "https://www.dicebrook.net/";

namespace {

using engine::Game;

constexpr int kMsgUndoNotNow = 21;
constexpr int kMsgGameFileFilter = 65;

// Searches all descendants of the form. The type counts too: a name held by another kind of object
// gives null, as does a null form.
template <class T>
T* Find(QWidget* form, const char* name) {
  return form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// One menu item. kStoredActions leaves Text null, because only the shortcut and Tag of those items
// are applied; code that reads Text must stay with kNewActions.
struct ActionSpec {
  const char* Menu;
  const char* Name;
  const char* Text;
  const char* Shortcut;
  // Given to the action with platform::SetTag; EnableByTag, called by the engine with a group
  // number, is a reason to keep these consistent with the button table.
  int Tag;
  bool Visible;
};

// Items of the live menu that the stored layout does not hold, in menu order
// after the item named by `After` (nullptr: at the end).
const ActionSpec kNewActions[] = {
    {"Partie1", "Exporter1", "&Exporter dans Quillmarble....", "F2", kTagOnline, true},
    {"Partie1", "ExportercommeBMP1", "Exporter en BMP....", "", 0, false},
    {"Partie1", "ExporterenTXT1", "Exporter en TXT....", "", 0, true},
    {"Partie1", "Configurer1", "&Configurer l'imprimante...", "", kTagOnline, true},
    {"Partie1", "Imprimer1", "&Imprimer...", "Ctrl+I", kTagOnline, true},
    {"Actions1", "Evaluation1", "&Evaluation....", "Ctrl+E", kTagOnline, true},
    {"Actions1", "Matchsfinir1", "Matchs à finir ", "", 0, true},
    {"Actions1", "TempsdaccsServeur1", "Temps de réponse du serveur", "", 0, true},
    {"Actions1", "Master1", "Master", "", 0, false},
    {"Joueurs1", "Avecladversaire1", "&Avec l'adversaire...", "", kTagOnline, false},
    {"Joueurs1", "CalculdesElos1", "&Calcul des Elos...", "", kTagOnline, true},
    {"Joueurs1", "Tempsdaccs1", "Temps de réponse de l'adversaire", "", 0, true},
    {"Joueurs1", "Cartedevisite1", "&Carte de visite", "", 0, true},
};

// Shortcuts and Tags of the items the stored layout has.
const ActionSpec kStoredActions[] = {
    {"", "Arrt1", nullptr, "", kTagOnline, true},        {"", "UnMouvement2", nullptr, "Ctrl+P", kTagOnline, true},
    {"", "Double1", nullptr, "Ctrl+D", kTagOnline, true}, {"", "Abandonner1", nullptr, "", kTagOnline, true},
    {"", "Dialogue1", nullptr, "Ctrl+A", kTagOnline, true}, {"", "Affichage1", nullptr, "Ctrl+Alt+A", kTagOnline, true},
    {"", "Son1", nullptr, "Ctrl+Alt+S", kTagOnline, true}, {"", "AidesdeJeu1", nullptr, "Ctrl+Alt+I", kTagOnline, true},
    {"", "Index1", nullptr, "F1", kTagOnline, true},       {"", "Apropos1", nullptr, "", kTagOnline, true},
};

// One button of the tool page. The table's order is the order on screen, and a button that is not
// Visible takes no room but is still created, so that lookups by name find it.
struct ButtonSpec {
  const char* Name;
  const char* Hint;
  int Tag;
  bool Visible;
  // Toggle makes the button checkable. Qt then flips its checked state before it emits clicked,
  // and the handlers of the sound and automatic sending buttons depend on that.
  bool Toggle;
};

// The tool page "Net", left to right; the hidden ones last.
const ButtonSpec kButtons[] = {
    {"SpeedButton40", "Dialogue avec l'adversaire.", 0, true, false},
    {"SpeedButton31", "Dialogue entre joueurs.", 0, true, false},
    {"SpeedButton32", "Recule d'un mouvement.", kTagPlay, true, false},
    {"SpeedButton24", "Propose de doubler le vido.", kTagPlay, true, false},
    {"SpeedButton29", "Abandonne la partie ou le match.", kTagPlay, true, false},
    {"SpeedButton28", "Interrompre le match.", kTagPlay, true, false},
    {"SpeedButton35", "Impression de la position.", 0, true, false},
    {"SpeedButton36", "Calcul de elos.", 0, true, false},
    {"SpeedButton39", "Carte de visite", 0, true, false},
    {"SpeedButton25", "Active ou désactive les effets sonores.", 0, true, true},
    {"SpeedButton30", "Envoi automatique.", 0, true, true},
    {"SpeedButton26", "Options.", kTagPlay, true, false},
    {"SpeedButton27", "Index de l'aide.", 0, true, false},
    {"SpeedButton38", "", 0, false, false},
    {"SpeedButton34", "", 0, false, false},
    {"SpeedButton37", "", 0, false, false},
    {"SpeedButton41", "", 0, false, true},  // automatic roll, down when off
    {"SpeedButton42", "", 0, false, false},
};

// One item of the right-click menu; Name is what ConnectBoardCommands looks up later.
struct PopupSpec {
  const char* Name;
  const char* Text;
  const char* Shortcut;
};
const PopupSpec kPopup[] = {
    {"Envoyer1", "Envoyer", "Alt+S"},
    {"Effacer1", "Effacer", ""},
    {"Exporter2", "Exporter", ""},
    {"Cartedevisite2", "Carte de visite de l'adversaire", ""},
    {"Historiquedeladversaire1", "Historique de l'adversaire", ""},
    {"Tempsdaccs2", "Temps de réponse de l'adversaire", ""},
};

// Clicks on the pictures and labels that act as buttons.
class ClickFilter : public QObject {
 public:
  // The parent owns the filter. The callback gets the widget that was clicked, so one filter can
  // serve several.
  ClickFilter(QObject* parent, std::function<void(QObject*)> clicked) : QObject(parent), clicked_(std::move(clicked)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A double click arrives as release, double click, release, so the callback can run three
    // times for it and has to bear repetition. Setting ConfirmKey does.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
      clicked_(watched);
      return true;
    }
    return false;
  }

 private:
  std::function<void(QObject*)> clicked_;
};

// Takes a menu action of that name or, failing that, a tool button. The form is the connection's
// context object, so the connection ends with the form and the captured pointer is not used after
// it.
void Connect(QMainWindow* form, const char* name, void (*handler)(QWidget*)) {
  if (auto* a = Find<QAction>(form, name)) QObject::connect(a, &QAction::triggered, form, [form, handler] { handler(form); });
  else if (auto* b = Find<QToolButton>(form, name))
    QObject::connect(b, &QToolButton::clicked, form, [form, handler] { handler(form); });
}

// Takes a pointer to the member instead of the function in it: a copy made here would freeze the
// hook as it is now, while this way one assigned after connecting still takes effect. The hook
// must hold a function by the time of the click.
void ConnectHook(QMainWindow* form, const char* name, std::function<void(QWidget*)> BoardCommandHooks::*hook) {
  auto run = [form, hook] { (BoardCommands.*hook)(form); };
  if (auto* a = Find<QAction>(form, name)) QObject::connect(a, &QAction::triggered, form, run);
  else if (auto* b = Find<QToolButton>(form, name)) QObject::connect(b, &QToolButton::clicked, form, run);
}

// Menu items that open the same options window differ only in the page number handed to the hook.
void ConnectOptions(QMainWindow* form, const char* name, int page) {
  if (auto* a = Find<QAction>(form, name))
    QObject::connect(a, &QAction::triggered, form, [form, page] { BoardCommands.ShowOptions(form, page); });
}

// Side buttons, known by the prefix "Gbtn", are disabled and also drawn down; all other names go
// through SetCommandEnabled. BoardPlay raises a released side button only if it is still enabled,
// so those disabled here stay down.
void DisableAndPress(QWidget* form, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (QWidget* b = Find<QWidget>(form, name); b && QString(name).startsWith("Gbtn")) {
      SetSideButtonEnabled(b, false);
      SetSideButtonUp(b, false);
    } else {
      SetCommandEnabled(form, name, false);
    }
  }
}

}  // namespace

// Reuses the actions, buttons and label that exist and creates what is absent. The popup menu is
// made anew on each call, so this is meant to run once per form.
void BuildBoardCommands(QMainWindow* form) {
  for (const ActionSpec& s : kStoredActions)
    if (auto* a = Find<QAction>(form, s.Name)) {
      a->setShortcut(QKeySequence(QString::fromLatin1(s.Shortcut)));
      platform::SetTag(a, s.Tag);
    }
  for (const ActionSpec& s : kNewActions) {
    auto* menu = Find<QMenu>(form, s.Menu);
    // An item whose menu is absent cannot be placed, and one that exists already is left as it is.
    if (!menu || Find<QAction>(form, s.Name)) continue;
    // The form owns the action; QMenu::addAction with an existing action does not take ownership.
    auto* a = new QAction(QString::fromUtf8(s.Text), form);
    a->setObjectName(s.Name);
    a->setShortcut(QKeySequence(QString::fromLatin1(s.Shortcut)));
    a->setVisible(s.Visible);
    platform::SetTag(a, s.Tag);
    menu->addAction(a);
  }

  QWidget* page = Find<QWidget>(form, "Panel2");
  // Visible buttons are 24 wide and 26 apart, at x 4, 30, 56 and so on. The table's 13 visible
  // buttons bring x to 342, which puts Label10 at 350.
  int x = 4;
  for (const ButtonSpec& s : kButtons) {
    auto* b = Find<QToolButton>(form, s.Name);
    // A button from the stored layout is reused, and is still moved and given its Tag below.
    // Without the page a missing button cannot be made.
    if (!b && page) {
      b = new QToolButton(page);
      b->setObjectName(s.Name);
    }
    if (!b) continue;
    b->setCheckable(s.Toggle);
    if (*s.Hint) platform::SetHint(b, QString::fromUtf8(s.Hint));
    platform::SetTag(b, s.Tag);
    b->setVisible(s.Visible);
    // x advances for shown buttons alone, so hidden ones leave no gap.
    if (s.Visible) {
      b->setGeometry(x, 3, 24, 24);
      x += 26;
    }
  }
  if (page && !Find<QLabel>(form, "Label10")) {
    auto* label = new QLabel(page);
    label->setObjectName("Label10");
    label->setGeometry(x + 8, 7, 120, 16);
  }

  // Owned by the form and found again by its object name when the commands are connected.
  auto* popup = new QMenu(form);
  popup->setObjectName("PopupMenu1");
  for (const PopupSpec& s : kPopup) {
    auto* a = popup->addAction(QString::fromUtf8(s.Text));
    a->setObjectName(s.Name);
    a->setShortcut(QKeySequence(QString::fromLatin1(s.Shortcut)));
    // A menu that is not showing takes no keys: the shortcut belongs to the
    // controls that carry the menu and can hold the focus.
    if (!a->shortcut().isEmpty()) {
      // WidgetShortcut makes the key work when a widget that carries the action has the focus,
      // which is why the action is added to both controls below.
      a->setShortcutContext(Qt::WidgetShortcut);
      for (const char* name : {"ListBox1", "Memo1"})
        if (QWidget* w = Find<QWidget>(form, name)) w->addAction(a);
    }
  }
}

// Must run once per form: a second run would add every connection again, and one click would then
// run its handler twice. Names that are not found are passed over without a message, so a misspelt
// name shows only as a dead control.
void ConnectBoardCommands(QMainWindow* form) {
  Connect(form, "Arrt1", SpeedButton28Click);
  Connect(form, "SpeedButton28", SpeedButton28Click);
  Connect(form, "Exporter1", Sauve1Click);
  ConnectHook(form, "ExportercommeBMP1", &BoardCommandHooks::ExportBitmap);
  ConnectHook(form, "ExporterenTXT1", &BoardCommandHooks::ExportText);
  ConnectHook(form, "Configurer1", &BoardCommandHooks::PrinterSetup);
  ConnectHook(form, "SpeedButton34", &BoardCommandHooks::PrinterSetup);
  ConnectHook(form, "Imprimer1", &BoardCommandHooks::Print);
  ConnectHook(form, "SpeedButton35", &BoardCommandHooks::Print);
  Connect(form, "UnMouvement2", UnMouvement2Click);
  Connect(form, "SpeedButton32", UnMouvement2Click);
  Connect(form, "Double1", Double1Click);
  Connect(form, "SpeedButton24", Double1Click);
  Connect(form, "Abandonner1", SpeedButton29Click);
  Connect(form, "SpeedButton29", SpeedButton29Click);
  ConnectHook(form, "Evaluation1", &BoardCommandHooks::ShowEvaluation);
  ConnectHook(form, "SpeedButton39", &BoardCommandHooks::ShowEvaluation);
  ConnectHook(form, "Matchsfinir1", &BoardCommandHooks::UnfinishedMatches);
  ConnectHook(form, "TempsdaccsServeur1", &BoardCommandHooks::ServerResponseTime);
  ConnectHook(form, "Master1", &BoardCommandHooks::OperatorConsole);
  Connect(form, "Dialogue1", SpeedButton31Click);
  Connect(form, "SpeedButton31", SpeedButton31Click);
  ConnectHook(form, "CalculdesElos1", &BoardCommandHooks::EloCalculator);
  ConnectHook(form, "SpeedButton36", &BoardCommandHooks::EloCalculator);
  ConnectHook(form, "Tempsdaccs1", &BoardCommandHooks::OpponentResponseTime);
  ConnectHook(form, "Tempsdaccs2", &BoardCommandHooks::OpponentResponseTime);
  ConnectHook(form, "Cartedevisite1", &BoardCommandHooks::OpponentCard);
  ConnectHook(form, "Cartedevisite2", &BoardCommandHooks::OpponentCard);
  ConnectHook(form, "Historiquedeladversaire1", &BoardCommandHooks::OpponentHistory);
  ConnectHook(form, "Envoyer1", &BoardCommandHooks::SendChatLine);
  ConnectHook(form, "Effacer1", &BoardCommandHooks::ClearChat);
  ConnectHook(form, "Exporter2", &BoardCommandHooks::ExportChat);
  // The numbers are options pages; SpeedButton13Click opens page 0 as well.
  ConnectOptions(form, "Affichage1", 0);
  ConnectOptions(form, "Son1", 1);
  ConnectOptions(form, "AidesdeJeu1", 2);
  Connect(form, "SpeedButton26", SpeedButton13Click);
  Connect(form, "Index1", SpeedButton27Click);
  Connect(form, "SpeedButton27", SpeedButton27Click);
  // The button has already changed its checked state when clicked is emitted, so the handler reads
  // the new state.
  Connect(form, "SpeedButton25", SpeedButton1Click);
  Connect(form, "SpeedButton30", SpeedButton30Click);

  auto* popup = Find<QMenu>(form, "PopupMenu1");
  for (const char* name : {"ListBox1", "Memo1", "Label1", "Label2", "Label11", "Label13"})
    if (QWidget* w = Find<QWidget>(form, name)) {
      // Makes the widget emit the signal below instead of showing a context menu of its own, such
      // as a text field's editing menu.
      w->setContextMenuPolicy(Qt::CustomContextMenu);
      QObject::connect(w, &QWidget::customContextMenuRequested, form, [w, popup](const QPoint& at) {
        // The signal gives a place within the widget, while popup() needs one on the screen. The
        // menu is null if BuildBoardCommands has not run.
        if (popup) popup->popup(w->mapToGlobal(at));
      });
    }

  // These clicks set ConfirmKey and nothing more: 1 for Label16 and Image6, 2 for Label17 and
  // Image7. No step is run here; the value waits for the code that reads it.
  auto* clicks = new ClickFilter(form, [form](QObject* watched) {
    const QString name = watched->objectName();
    if (name == "Label16" || name == "Image6") engine::ConfirmKey = 1;
    else if (name == "Label17" || name == "Image7") engine::ConfirmKey = 2;
  });
  for (const char* name : {"Label16", "Label17", "Image6", "Image7"})
    if (QWidget* w = Find<QWidget>(form, name)) w->installEventFilter(clicks);
  // The banner's own click and double click, as on the lobby's banner.
  if (auto* banner = Find<components::TLFimage>(form, "LFImage1")) {
    banner->OnClick = [form] { BoardCommands.BannerLink(form); };
    banner->OnDblClick = [form] { BoardCommands.BannerLink(form); };
  }
}

// Called with true through the engine's EnableUndo operation; the matching switch-off in a remote
// game happens in UnMouvement2Click.
void EnableUndoControls(QWidget* form, bool enable) {
  SetCommandEnabled(form, "SpeedButton32", enable);
  // The menu item is enabled only when the opponent has a name, but can be disabled at any time.
  // With no name and enable true, the two buttons come on and the menu item stays as it was. The
  // resign and double controls follow the same rule.
  if (!Game.OpponentName.empty() || !enable) SetCommandEnabled(form, "UnMouvement2", enable);
  SetSideButtonState(form, "Gbtn1", enable);
}

// Covers the tool button, the menu item and Gbtn3. SpeedButton29Click also disables Gbtn4, which
// this does not bring back.
void EnableResignControls(QWidget* form, bool enable) {
  SetCommandEnabled(form, "SpeedButton29", enable);
  if (!Game.OpponentName.empty() || !enable) SetCommandEnabled(form, "Abandonner1", enable);
  SetSideButtonState(form, "Gbtn3", enable);
}

// Covers the tool button, the menu item and Gbtn2, all of which Double1Click disables.
void EnableDoubleControls(QWidget* form, bool enable) {
  SetCommandEnabled(form, "SpeedButton24", enable);
  if (!Game.OpponentName.empty() || !enable) SetCommandEnabled(form, "Double1", enable);
  SetSideButtonState(form, "Gbtn2", enable);
}

// Shared by the menu, the tool and side buttons, the right click on the board and the engine's
// UndoLastMove operation.
void UnMouvement2Click(QWidget* form) {
  if (Game.RemoteSide != engine::kNoSide) {
    // Against a remote side a step back is allowed in the moving phase alone, after at least one
    // part-move and if none has been taken back yet. A local game skips these tests and goes
    // straight to the replay.
    if (Game.GamePhase != engine::kPhaseMoving || Game.PartMoves < 1 || Game.SteppedBack) {
      engine::ShowNumberedMessage(kMsgUndoNotNow, engine::kKindOneButton);
      return;
    }
    // Disabled before the replay, so the step back cannot be asked for again until the engine
    // enables undo.
    DisableAndPress(form, {"UnMouvement2", "SpeedButton32", "Gbtn1"});
  }
  // The controls that ask for confirmation belong to the move being taken back, so they go first.
  for (const char* name : {"Image6", "Image7", "Label16", "Label17"})
    if (QWidget* w = Find<QWidget>(form, name)) w->hide();
  // Gives a confirmation that is still waiting the same answer as Escape, and is set before the
  // replay so that the old question is not answered with yes.
  engine::ConfirmKey = 2;
  engine::ReplayPrevious();
}

// Ignored while a step is running. GameStepBusy is held for the whole of StartTurn, so that
// neither a second click nor another caller that tests the flag starts a step inside it.
void Double1Click(QWidget* form) {
  if (engine::GameStepBusy) return;
  engine::GameStepBusy = true;
  // The resign, stop and undo buttons are disabled along with the double: none of them should be
  // used while the double is being dealt with.
  DisableAndPress(form, {"SpeedButton24", "SpeedButton32", "SpeedButton29", "SpeedButton39", "SpeedButton28",
                         "UnMouvement2", "Double1", "Gbtn1", "Gbtn2", "Gbtn3"});
  engine::StartTurn(true);
  engine::GameStepBusy = false;
}

// The controls are disabled before ResignGame, so that a further click cannot start a second
// resignation while the first is running.
void SpeedButton29Click(QWidget* form) {
  DisableAndPress(form, {"SpeedButton24", "SpeedButton32", "SpeedButton29", "SpeedButton39", "SpeedButton28",
                         "UnMouvement2", "Abandonner1", "Gbtn1", "Gbtn2", "Gbtn3", "Gbtn4"});
  engine::ResignGame();
}

void SpeedButton28Click(QWidget*) {
  // StopMatch may be unset, and the command then does nothing.
  if (Parts.StopMatch) Parts.StopMatch();
}

// Asks for a name, writes the game record, drops the mouse clicks made meanwhile, and then either
// reports the failure or remembers the folder.
void Sauve1Click(QWidget* form) {
  // A name typed without the extension gets it, so that the filter shows the
  // file afterwards.
  const std::optional<QString> chosen =
      AskSaveFileName(form, {platform::ToQString("Enregistre une partie"),
                             platform::ToQString(engine::MsgText(kMsgGameFileFilter) + ".QMB"), "QMB",
                             QString::fromStdString(Settings::Directories::Save), QString()});
  // Covers both a cancelled dialog and an accepted one without a name; nothing is written and the
  // remembered folder stays.
  if (!chosen || chosen->isEmpty()) return;
  const std::string file = chosen->toStdString();
  const std::error_code ec = engine::SaveGameRecord(engine::GameRecord, file, Game.PlayerName[0], Game.PlayerName[1],
                                                    Game.ComputerSide[0], Game.ComputerSide[1]);
  // Done on success and failure alike, before any message is shown. BoardPlay compares the purge
  // serial at press and release, so a click begun before this point does not reach the board.
  PurgeMouseClicks();
  // The text passed on contains a zero character between message and reason. It has to travel as a
  // std::string, because a C string would end there and lose the reason.
  if (ec) {
    // The message ends in a colon: the system's reason is its second line.
    engine::Ops.ShowMessage(engine::Ops.MessageText(engine::kMsgGameNotSaved) + '\0' + ec.message(), engine::kKindOneButton);
    return;
  }
  // Reached only after a successful save, so a folder that could not be written to does not become
  // the next starting folder.
  Settings::Directories::Save = std::filesystem::path(file).parent_path().string();
}

// Also called by side button 6 after it has flipped SpeedButton25 itself. The button is down when
// sound is off: if it has just gone down, Actif becomes false and Gbtn6 is drawn down as well.
void SpeedButton1Click(QWidget* form) {
  auto* sound = Find<QToolButton>(form, "SpeedButton25");
  auto* autoSend = Find<QToolButton>(form, "SpeedButton30");
  if (sound) Settings::Sound::Actif = !sound->isChecked();
  // Sets the other switch from its setting too, so it shows the right state even if AutoSend was
  // changed elsewhere.
  if (autoSend) autoSend->setChecked(!Settings::Help::AutoSend);
  if (QWidget* b = Find<QWidget>(form, "Gbtn6")) SetSideButtonUp(b, Settings::Sound::Actif);
}

// The two controls show the setting in opposite ways: SpeedButton30 is down when automatic sending
// is off, and Gbtn7 is down when it is on. With SpeedButton30 just pressed down, AutoSend becomes
// false and Gbtn7 comes up.
void SpeedButton30Click(QWidget* form) {
  if (auto* autoSend = Find<QToolButton>(form, "SpeedButton30")) Settings::Help::AutoSend = !autoSend->isChecked();
  if (QWidget* b = Find<QWidget>(form, "Gbtn7")) SetSideButtonUp(b, !Settings::Help::AutoSend);
}

void SpeedButton31Click(QWidget* form) { BoardCommands.ChatWindow(form); }
// The address is read at the click, so a change to the variable takes effect with the next one.
void SpeedButton27Click(QWidget*) { BoardCommands.OpenWebPage(ProductWebAddress); }
void SpeedButton13Click(QWidget* form) { BoardCommands.ShowOptions(form, 0); }

}  // namespace board
