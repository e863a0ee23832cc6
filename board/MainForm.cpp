/*
 * Runs the board window from start-up to exit. The constructor hooks the window into engine::Ops
 * and runs FormCreate; each later stage is reached by a posted private message that customEvent
 * dispatches: skin and tables, then dialogs, then the lobby. After that, idle passes and Timer3
 * drive engine::GameStep, and the engine calls back through Ops. A skin is read into pendingSkin_
 * and moved to skin_ by LoadBoardSkin, after which LayoutBoard places the controls from its
 * numbers. FormDestroy undoes the hooks and frees the resources once.
 */
#include "board/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "board/Artwork.h"
#include "board/BoardCommands.h"
#include "board/BoardPlay.h"
#include "board/BoardView.h"
#include "board/Commands.h"
#include "board/GamePhase.h"
#include "board/CubeDialogs.h"
#include "board/GameDialogs.h"
#include "board/LumoAbout.h"
#include "board/MesDlg2.h"
#include "board/PaintBox.h"
#include "board/Services.h"
#include "board/Splash.h"
#include "board/StartUpParts.h"
#include "board/ThinkingCanvas.h"
#include "board/WindowOperations.h"
#include "components/DialogFont.h"
#include "components/FormCatalog.h"
#include "components/LangDlg.h"
#include "computer/Install.h"
#include "computer/Player.h"
#include "components/MessageDlg.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "platform/Form.h"
#include "platform/IdleDriver.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "platform/base/Files.h"
#include "ui_Main.h"

namespace fs = std::filesystem;
namespace Settings = engine::Settings;

namespace board {

// Replaced in FormCreate by a title that carries the version.
QString ApplicationTitle = "DICEBROOK32";
bool DialogFontRegistered = false;
// Set by the full constructor alone; a layout-only instance leaves it pointing at the real window.
TMainForm* MainForm = nullptr;

namespace {

constexpr int kMsgSendLabel = 293;
constexpr int kMsgCancelLabel = 294;

QString Version() { return QString::fromLatin1(kVersionText.data(), static_cast<int>(kVersionText.size())); }

// The skin at start when the settings leave it to the display: 4 on 16
// colours or fewer, else 1 on screens wider than 640 pixels, else 2.
int AutomaticSkin() {
  if (ScreenColorCount() <= 16) return 4;
  return ScreenSize().width() > 640 ? 1 : 2;
}

// The per-nickname work file: the first eight characters of the nickname,
// reduced to characters that cannot leave the folder.
std::string WorkFileName(const std::string& nickname) {
  // The name is cut to eight bytes first and cleaned afterwards: "ab/c.defghij" becomes "ab/c.def"
  // and then "ab_c_def.Dat". An empty nickname gives an empty name, which the caller takes as
  // nothing to delete.
  std::string name;
  // The unsigned type matters: std::isalnum is undefined for negative values, which accented bytes
  // would have as plain char.
  for (unsigned char c : nickname.substr(0, 8))
    name += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
  return name.empty() ? std::string() : name + ".Dat";
}

}  // namespace

TMainForm::TMainForm(QStringList arguments, DataFolderQuestion askDataFolder)
    : QMainWindow(nullptr), ui(new Ui::TMainForm), arguments_(std::move(arguments)),
      askDataFolder_(std::move(askDataFolder)) {
  // Set before anything else, so that code reached during the construction can already find the
  // window.
  MainForm = this;
  ui->setupUi(this);
  BuildBoardCommands(this);
  platform::PrepareForm(this);
  setWindowIcon(MainIcon());
  Timer3 = new QTimer(this);
  Timer3->setObjectName("Timer3");
  Timer3->setInterval(5000);
  connect(Timer3, &QTimer::timeout, this, &TMainForm::Timer3Timer);
  Timer3->start();
  // Created here but not started; CreateDialogsStage starts it once the dialogs exist.
  Timer4 = new QTimer(this);
  Timer4->setObjectName("Timer4");
  Timer4->setInterval(5000);
  connect(Timer4, &QTimer::timeout, this, [] { Parts.TickerStep(); });
  Splash1 = new TSplash(this);
  Splash1->SetResource("SPLASH");
  Splash1->SetDelay(1000);
  Splash1->Loaded();

  // All ten items share one slot, which tells them apart by sender().
  for (int k = 1; k <= 10; ++k) {
    QAction* item = SkinItem(k);
    connect(item, &QAction::triggered, this, &TMainForm::b10Click);
  }
  connect(ui->Apropos1, &QAction::triggered, this, &TMainForm::SpeedButton37Click);
  TPaintBox* buttons[] = {ui->Gbtn1, ui->Gbtn2, ui->Gbtn3, ui->Gbtn4, ui->Gbtn5, ui->Gbtn6, ui->Gbtn7, ui->Gbtn8, ui->Gbtn9};
  // `k` is captured by value, so each box keeps its own number after the loop has ended.
  for (int k = 1; k <= 9; ++k) buttons[k - 1]->OnPaint = [this, k](QPainter& p) { PaintSideButton(k, p); };
  play_ = new BoardPlay(this);
  ConnectBoardCommands(this);
  ui->MainPaintBox->OnPaint = [this](QPainter& p) {
    // Paint events draw nothing until CreateDialogsStage sets the flag and, in the same stage,
    // puts the checkers in their initial position.
    if (paintInstalled_) play_->PaintBoard(p);
  };
  // A change of the display lays the board out again once it has settled.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    connect(screen, &QScreen::geometryChanged, this, [this] { platform::PostPrivateMessage(this, platform::WM_RELAYOUT); });
  // Has to come after play_ is created, because it calls play_->InstallOperations, and before
  // FormCreate, whose engine calls may already need these operations, for example to show a
  // notice.
  InstallOperations();
  ConnectDialogCommands(*this);
  try {
    FormCreate();
  } catch (...) {
    // A start-up that gives up leaves no destructor of ours to run: the
    // board's input must stop listening before the widgets go.
    if (play_) play_->Detach();
    if (qApp) qApp->removeEventFilter(this);
    throw;
  }
}

// Builds the widgets and commands without timers, engine operations or the global pointer. The
// form registration below creates such an instance when the form "Main.US" is asked for.
TMainForm::TMainForm(LayoutOnly) : QMainWindow(nullptr), ui(new Ui::TMainForm), layoutOnly_(true) {
  ui->setupUi(this);
  BuildBoardCommands(this);
  platform::PrepareForm(this);
  Timer3 = Timer4 = nullptr;
  Splash1 = nullptr;
}

static const components::FormRegistration registration{
    {"Main.US"}, [] { return std::make_unique<TMainForm>(TMainForm::LayoutOnly{}); }};

TMainForm::~TMainForm() {
  // A layout-only instance has to skip this: FormDestroy resets engine::Ops and frees shared
  // resources that the real window may still be using.
  if (!layoutOnly_) FormDestroy();
  if (MainForm == this) MainForm = nullptr;
  delete ui;
}

// Gives null when no item has that name.
QAction* TMainForm::SkinItem(int n) const {
  return findChild<QAction*>(QString("b%1").arg(n));
}

// Entry 0 of an argument list is by convention the program itself, so the first real argument is
// entry 1; without one the result is an empty string.
QString TMainForm::FirstArgument() const { return arguments_.size() > 1 ? arguments_[1] : QString(); }

// Most of these callbacks capture this window, so the table must not outlive it; FormDestroy
// replaces the whole table for that reason.
void TMainForm::InstallOperations() {
  engine::Ops.PumpMessages = [] { PumpMessages(); };
  engine::Ops.WaitForEvents = platform::WaitForEvents;
  // Negative times are raised to 0 before the conversion; -1 as a 32-bit unsigned number would be
  // a wait of some 49 days.
  engine::Ops.Delay = [](int ms) { Delay(static_cast<unsigned>(std::max(ms, 0))); };
  engine::Ops.DelayUnlessStopped = [](int ms) { DelayUnlessStopped(static_cast<unsigned>(std::max(ms, 0))); };
  engine::Ops.Quitting = [this] { return quitting_; };
  // The flag and the code are stored before the loop is told to stop, so a closeEvent that follows
  // accepts without asking the user and exits with the same code.
  engine::Ops.ExitProgram = [this](int code) {
    quitting_ = true;
    exitCode_ = code;
    QCoreApplication::exit(code);
  };
  // These redraw operations all ask for the whole paint box. update() queues the paint, so several
  // requests made in one game step merge into a single repaint.
  engine::Ops.RedrawBoard = [this] { ui->MainPaintBox->update(); };
  engine::Ops.RedrawDice = [this] { ui->MainPaintBox->update(); };
  engine::Ops.RedrawCube = [this] { ui->MainPaintBox->update(); };
  engine::Ops.RedrawChecker = [this](int) { ui->MainPaintBox->update(); };
  engine::Ops.ShowCup = [this](bool) { ui->MainPaintBox->update(); };
  engine::Ops.ShowStatusText = [this](const std::string& text) { SetStatusText(text); };
  // The label is looked up by name on each call and may be absent. RefreshForPhase hides it again
  // while there is no connection.
  engine::Ops.ShowRelayStatus = [this](const std::string& text) {
    if (auto* label = findChild<QLabel*>("Label10")) {
      label->setText(platform::ToQString(text));
      label->show();
    }
  };
  // There is room for one held notice: a second one before the notice window exists replaces the
  // first.
  engine::Ops.ShowNotice = [this](const std::string& text, int ms) {
    if (MesDLg2) MesDLg2->ShowNotice(platform::ToQString(text), ms);
    // Before the notice window exists (the start-up's file checks), the
    // notice waits for the lobby.
    else heldNotice_ = {text, ms};
  };
  engine::Ops.NoticeVisible = [this] { return MesDLg2 && MesDLg2->isVisible(); };
  engine::Ops.HideNotice = [this] {
    if (MesDLg2) MesDLg2->Timer1Timer();
  };
  // Posted rather than called, so the engine function that asks for the lobby returns before the
  // lobby's loop starts.
  engine::Ops.PostOpenLobby = [this] { platform::PostPrivateMessage(this, platform::WM_OPENLOBBY); };
  engine::Ops.CloseBoardWindow = [this] { close(); };
  engine::Ops.SaveSettings = [] { engine::SaveSettings(); };
  // The position is stored just while the window is visible and on screen. Otherwise the parking
  // place at x = -10000 could end up in the settings.
  engine::Ops.GatherWindowSettings = [this] {
    if (isVisible() && FormIsOnScreen(this)) {
      Settings::Display::Xprinc = x();
      Settings::Display::Yprinc = y();
    }
  };
  engine::Ops.ScreenHeight = [] { return ScreenSize().height(); };
  components::InstallMessageBox();
  computer::InstallLegalPlayOps();
  computer::InstallComputerOps();
  // A function is passed instead of a skin, because no skin is loaded yet and SwitchSkin replaces
  // it later.
  HostThinkingDisplay(ui->MainPaintBox, [this] { return Skin(); });
  InstallWindowOperations(*this);
  play_->InstallOperations();
}

// ---------------------------------------------------------------- stage 1

void TMainForm::FormCreate() {
  // StagesRun records the stages in the order they run. Stage 4 is added again each time the lobby
  // opens.
  StagesRun.push_back(1);
  ui->Frame1->show();  // the banner's frame stays; its picture comes with each match
  ui->Frame2->setModel(ui->Frame1);  // the chat edit wears the banner frame's skin
  ui->LFImage1->hide();
  ui->LFImage1->setToolTip(platform::ShortHint(platform::Hint(ui->LFImage1)));
  ui->ImageBoard->clear();
  // Stays true through the start-up until CreateDialogsStage clears it.
  engine::GameStepBusy = true;

  // StartupAbort leaves through the constructor, which detaches the input and passes the exception
  // on.
  if (SettingsMissing && !SetUpDataFolder(askDataFolder_)) throw StartupAbort{1};

  // Parks the window off screen while it is being built. The move is repeated at the end, after
  // the window flag and the size have changed.
  move(-10000, y());
  ApplicationTitle = "Dicebrook " + Version();
  QCoreApplication::setApplicationName(ApplicationTitle);

  const fs::path font1 = engine::DataFile(engine::ProgramFolder, "FONT.DAT");
  const fs::path font2 = engine::DataFile(engine::ProgramFolder, "FONT2.DAT");
  // addApplicationFont returns -1 on failure. Both ids are kept because FormDestroy needs them to
  // remove the fonts.
  fontId1_ = QFontDatabase::addApplicationFont(QString::fromStdString(font1.string()));
  fontId2_ = QFontDatabase::addApplicationFont(QString::fromStdString(font2.string()));
  DialogFontRegistered = fontId2_ >= 0;
  // From here on every dialog, and a message box of the start-up, takes it.
  components::DialogFontFamily =
      DialogFontRegistered ? QFontDatabase::applicationFontFamilies(fontId2_).value(0) : QString();

  engine::ShowPlainTitle();
  for (QToolButton* b : findChildren<QToolButton*>()) b->setGeometry(b->x(), 3, 24, 24);
  MarkerBitmap = QImage(10, 10, QImage::Format_RGB32);

  // The login, language, skin and sound choices below all read these settings, so loading has to
  // come first.
  engine::LoadSettings();
  Parts.SettingsLoaded();

  // An operation that was not supplied counts as having no sockets.
  if (!Parts.SocketsAvailable || !Parts.SocketsAvailable()) {
    Parts.ShowFatal(QString::fromUtf8("Winsock.dll non trouvé / not found"));
    throw StartupAbort{1};
  }
  if (Settings::Net::Login.empty()) {
    // The login is tested again afterwards: if it is still empty, the start-up ends here.
    Parts.RunFirstConnection();
    if (Settings::Net::Login.empty()) throw StartupAbort{1};
  }
  // 0 stands for a language not yet chosen.
  if (Settings::Display::Langage == 0) Settings::Display::Langage = components::AskLanguage(this);

  // Has to precede the MsgText calls below. The failure text is written out in two languages
  // because the table that would supply it did not load.
  if (!engine::InitMessageTable(Settings::Display::Langage)) {
    Parts.ShowFatal(QString::fromUtf8("Fichier de messages introuvable (DATA/String.DAT).\n"
                                      "Message file not found (DATA/StringUS.DAT)."));
    throw StartupAbort{1};
  }
  Parts.MessagesLoaded();
  const int language = Settings::Display::Langage;
  // Language 3 takes SP.DAT and every other value US.DAT, but the translation itself runs for
  // languages 2 and 3 alone.
  components::ArchivePath = engine::DataFile(engine::ProgramFolder, language == 3 ? "SP.DAT" : "US.DAT").string();
  if (language == 2 || language == 3) {
    auto* translate = new components::TTranslate(this);
    translate->FileName = (engine::ProgramFolder / "US" / "Main.US").string();
    translate->setTest(1);
  }

  // A number outside the range of skins means the display decides. The automatic choice is not
  // written back to ResolutionN; SwitchSkin does that when the user picks a skin.
  skinNumber_ = Settings::Display::ResolutionN;
  if (skinNumber_ < kFirstSkin || skinNumber_ > kLastSkin) skinNumber_ = AutomaticSkin();

  ui->Label16->setText(platform::ToQString(engine::MsgText(kMsgSendLabel)));
  ui->Label17->setText(platform::ToQString(engine::MsgText(kMsgCancelLabel)));

  // Stays on across the stages. Override cursors form a stack, so each way out needs its own
  // restore: CreateDialogsStage does it normally, and the branch without a usable board does it
  // before its message.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Parts.LoadSounds();

  ui->MainMenu2->hide();
  setWindowFlag(Qt::FramelessWindowHint, true);
  resize(640, 480);
  // Both buttons are inverted: checked means the option is off. RefreshForPhase reads them that
  // way for the side buttons.
  ui->SpeedButton25->setChecked(!Settings::Sound::Actif);
  ui->SpeedButton30->setChecked(!Settings::Help::AutoSend);

  ScanBoardSkins();

  // The skin's files are read and checked whole now, so that a damaged
  // skin falls back like a missing one.
  std::string why;
  pendingSkin_ = OpenSkin(skinNumber_, &why);
  if (!pendingSkin_) {
    const int first = skinNumber_;
    // One fallback is tried: 2 falls back to 1 and any other skin to 2, so a damaged skin 5 gives
    // skin 2. If that fails as well, the message reports both reasons.
    skinNumber_ = first == 2 ? 1 : 2;
    std::string why2;
    pendingSkin_ = OpenSkin(skinNumber_, &why2);
    if (!pendingSkin_) {
      QGuiApplication::restoreOverrideCursor();
      Parts.ShowFatal(QString::fromUtf8("Aucun plateau utilisable / No usable board:\n") +
                      QString::fromStdString("DATA/" + SpriteFileName(first) + ": " + why + "\nDATA/" +
                                             SpriteFileName(skinNumber_) + ": " + why2));
      throw StartupAbort{1};
    }
  }
  if (QAction* item = SkinItem(skinNumber_)) item->setChecked(true);
  ui->Panel1->hide();
  PurgeMouseClicks();
  // Posting lets the constructor finish before the next stage starts from the event loop.
  platform::PostPrivateMessage(this, platform::WM_LOADBOARD);
  move(-10000, y());
}

// Reads a skin without touching the one in use, so both the start-up and SwitchSkin can test a
// skin first. `why` must not be null, as the failure branches write through it.
std::optional<BoardSkin> TMainForm::OpenSkin(int n, std::string* why) const {
  const fs::path data = engine::ProgramFolder / "DATA";
  SpriteStream stream;
  if (!stream.Open(platform::FindFileIgnoringCase(data, SpriteFileName(n)).string())) {
    *why = "missing";
    return std::nullopt;
  }
  // The sprite records are read in sequence; this one has to be consumed so that LoadBoardSkin
  // starts at the record after it.
  if (!stream.ReadRecord()) {  // the title picture
    *why = "no title record";
    return std::nullopt;
  }
  return board::LoadBoardSkin(platform::FindFileIgnoringCase(data, LayoutFileName(n)).string(), stream, why);
}

// ---------------------------------------------------------------- stage 2

void TMainForm::LoadBoardStage() {
  StagesRun.push_back(2);
  ui->ImageBoard->show();
  // Takes over the skin that FormCreate has already read into pendingSkin_, so the files are not
  // read again.
  LoadBoardSkin();
  Parts.LoadBearOffTable();
  engine::CreateStatisticsFiles();
  // The two players of the settings file, until a match names its own.
  engine::Game.PlayerName = {Settings::Players::White, Settings::Players::Black};
  // Championship records are never matched, so the pair's record is an
  // ordinary one whatever the tournament setting says.
  engine::SelectPlayersStatistics(Settings::Players::ComputerW, Settings::Players::ComputerB, false);
  // Created after the skin and the tables, so that no idle pass steps the game before they are
  // loaded.
  idle_ = std::make_unique<platform::IdleDriver>([this] { AppIdle(); });
  // Installed on the application so that status tips meant for any object reach AppHint.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) AppActivate();
  });
  ui->Panel1->hide();
  ui->MainMenu2->show();
  // Changing a window flag hides the window in Qt; OpenLobbyStage shows it again when a match
  // starts.
  setWindowFlag(Qt::FramelessWindowHint, false);
  // Laid out a second time because the window's height includes the menu bar, which was still
  // hidden when LoadBoardSkin did it.
  LayoutBoard();
  PurgeMouseClicks();
  update();
  platform::PostPrivateMessage(this, platform::WM_CREATEDIALOGS);
}

// ---------------------------------------------------------------- stage 3

void TMainForm::CreateDialogsStage() {
  StagesRun.push_back(3);
  paintInstalled_ = true;
  TransparentColor = qRgb(255, 0, 255);  // true colour: the nearest colour is itself
  engine::SetInitialPosition();
  engine::GameRecord.Init();
  engine::NewGame();
  // From here on ShowNotice uses this window directly instead of holding the notice back.
  MesDLg2 = new TMesDLg2(this);
  // Over the visible lobby, else over the board's centre.
  MesDLg2->Place = [this](QWidget* notice) { MoveDialog(notice); };
  // These dialogs get PlaceDialog, which sets the dialog font as well, while the notice above is
  // just moved.
  InstallCubeDialogs(this, [this](QWidget* dialog) { PlaceDialog(dialog); });
  InstallGameDialogs(this, [this](QWidget* dialog) { PlaceDialog(dialog); });
  QGuiApplication::restoreOverrideCursor();
  PurgeMouseClicks();
  Parts.CreateDialogs(this);
  Timer4->start();
  // The message is merely queued, so GameStepBusy is already false when the lobby stage runs.
  platform::PostPrivateMessage(this, platform::WM_OPENLOBBY);
  engine::GameStepBusy = false;
  ui->MainPaintBox->update();
}

// ---------------------------------------------------------------- stage 4

void TMainForm::OpenLobbyStage() {
  // A request that arrives while a modal dialog is open is dropped, not postponed.
  if (QApplication::activeModalWidget() || platform::IsBlockedByModal(this)) return;
  StagesRun.push_back(4);
  if (heldNotice_ && MesDLg2) {
    // Shown once the lobby's own loop runs, over the lobby.
    QTimer::singleShot(0, MesDLg2, [this, notice = *heldNotice_] {
      MesDLg2->ShowNotice(platform::ToQString(notice.first), notice.second);
    });
    // Can be cleared at once, since the lambda holds its own copy of the notice. This also keeps
    // the next lobby from showing it again.
    heldNotice_.reset();
  }
  // The lobby cycle moves the board off screen and back for a match.
  const int result = Parts.RunLobby ? Parts.RunLobby(this) : platform::mrCancel;
  // A missing RunLobby counts as a cancel. mrOk keeps the program running and shows the board,
  // centred first if it is still parked off screen; any other result leads to the end of the
  // program.
  if (result == platform::mrOk) {
    if (!FormIsOnScreen(this))
      move(std::max(0, (ScreenSize().width() - width()) / 2), std::max(0, (ScreenSize().height() - height()) / 2));
    show();
    return;
  }
  const std::string work = WorkFileName(Settings::Net::Login);
  // The error_code form of remove is used so that a file that is absent or locked does not throw.
  if (!work.empty()) {
    std::error_code ec;
    fs::remove(platform::FindFileIgnoringCase(engine::DataFolder / "DATA", work), ec);
  }
  engine::Game.Spectator = false;
  // The program ends through the window's close, which writes the
  // settings; a close the user refuses brings the lobby back.
  if (!close()) platform::PostPrivateMessage(this, platform::WM_OPENLOBBY);
}

// Each stage posts the message for the next one, and all of them arrive here from the event loop.
// Other event types go on to the base class.
void TMainForm::customEvent(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == platform::WM_LOADBOARD) LoadBoardStage();
  else if (type == platform::WM_CREATEDIALOGS) CreateDialogsStage();
  else if (type == platform::WM_OPENLOBBY) OpenLobbyStage();
  else if (type == platform::WM_RELAYOUT) LayoutBoard();
  else if (type == platform::WM_ERASEMARKER) {
    if (play_) play_->EraseArrivalMarker();
  }
  else QMainWindow::customEvent(event);
}

// ---------------------------------------------------------------- loop handlers

void TMainForm::AppIdle() {
  // The server's messages are handled first, so the game step below already sees their effect. The
  // click flags are cleared so that the step does not start with a click left from earlier.
  Parts.ProcessServerQueue();
  engine::BoardClicked = false;
  engine::BoardRightClicked = false;
  engine::GameStep();
}

// Steps the game every five seconds, independently of the idle driver; unlike AppIdle it does not
// process the server queue.
void TMainForm::Timer3Timer() {
  engine::BoardClicked = false;
  engine::BoardRightClicked = false;
  engine::GameStep();
}

// A hint temporarily covers the status line, red when this window is not the active one. An empty
// hint brings back statusText_, or clears the label while another window is active.
void TMainForm::AppHint(const QString& hint) {
  const bool active = QApplication::activeWindow() == this;
  if (!hint.isEmpty()) {
    QPalette pal = ui->Label3->palette();
    pal.setColor(QPalette::WindowText, active ? Qt::black : Qt::red);
    ui->Label3->setPalette(pal);
    ui->Label3->setText(hint);
  } else if (active) {
    ui->Label3->setPalette(QPalette());
    ui->Label3->setText(platform::ToQString(statusText_));
  } else {
    ui->Label3->clear();
  }
}

void TMainForm::AppActivate() {
  if (QWidget* w = QApplication::activeWindow()) w->raise();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The tip is only observed; the event still goes on to its receiver.
  if (event->type() == QEvent::StatusTip) AppHint(static_cast<QStatusTipEvent*>(event)->tip());
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetStatusText(const std::string& text) {
  // Kept apart from the label so that AppHint can restore it after a hint.
  statusText_ = text;
  ui->Label3->setText(platform::ToQString(text));
}

// ---------------------------------------------------------------- closing

bool TMainForm::FormCloseQuery() {
  // Closing during a match stops the match and refuses the close, so it takes a further close to
  // end the program. Without a match the user is asked.
  if (Parts.MatchInProgress()) {
    Parts.StopMatch();
    return false;
  }
  return engine::ConfirmQuit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // An exit already under way skips the question, and with it the refusal during a match.
  if (quitting_ || FormCloseQuery()) {
    quitting_ = true;
    event->accept();
    // An end already asked for keeps its code.
    QCoreApplication::exit(exitCode_);
  } else {
    event->ignore();
  }
}

void TMainForm::FormDestroy() {
  // Guards against a second run, which would free the shared resources twice.
  if (destroyed_) return;
  destroyed_ = true;
  quitting_ = true;
  // Input, the event filter and the idle driver go first, so that none of them can start a game
  // step while the sprites, sounds and tables are being freed.
  if (play_) play_->Detach();
  if (qApp) qApp->removeEventFilter(this);
  idle_.reset();
  FreeBoardSprites();
  Parts.FreeSounds();
  Parts.FreeBearOffTable();
  Parts.FreeMessageRings();
  if (fontId1_ >= 0) QFontDatabase::removeApplicationFont(fontId1_);
  if (fontId2_ >= 0) QFontDatabase::removeApplicationFont(fontId2_);
  fontId1_ = fontId2_ = -1;
  components::DialogFontFamily.clear();
  // The engine's operations must not reach this window any more.
  engine::Ops = engine::EngineOps{};
}

// ---------------------------------------------------------------- skins

void TMainForm::LoadBoardSkin() {
  if (pendingSkin_) {
    skin_ = std::move(pendingSkin_);
    // Needed because a moved-from optional still holds a value; without the reset the next call
    // would take the emptied skin.
    pendingSkin_.reset();
  }
  if (!skin_) return;
  LayoutBoard();
  ui->ImageBoard->setPixmap(QPixmap::fromImage(skin_->Board));
  ui->Frame1->setBitmap((*skin_)[kFrameSkin]);
  // Faces count from 1, so offsets 5 and 6 are faces 6 and 7, as in PaintSideButton.
  ui->SpeedButton25->setIcon(QPixmap::fromImage((*skin_)[kButtonFace1 + 5]));
  ui->SpeedButton30->setIcon(QPixmap::fromImage((*skin_)[kButtonFace1 + 6]));
  engine::Game.Board[engine::kTrayEntry1] = engine::CheckerEntry{0, engine::kZoneTray, 0, engine::kWhite};
  engine::Game.Board[engine::kTrayEntry2] = engine::CheckerEntry{0, engine::kZoneTray, 0, engine::kBlack};
}

void TMainForm::FreeBoardSprites() { skin_.reset(); }

void TMainForm::ScanBoardSkins() {
  const fs::path data = engine::ProgramFolder / "DATA";
  const long long colours = ScreenColorCount();
  const int width = ScreenSize().width();
  const bool english = Settings::Display::Langage == 2 || Settings::Display::Langage == 3;
  for (int n = kFirstSkin; n <= kLastSkin; ++n) {
    QAction* item = SkinItem(n);
    const fs::path file = platform::FindFileIgnoringCase(data, LayoutFileName(n));
    // A skin without a layout file keeps its menu item as it was, since the lines that show it are
    // skipped.
    if (!item || !fs::exists(file)) continue;
    const BoardLayout l = ReadBoardLayout(file.string());
    item->setText(platform::ToQString(english ? l.NameEn : l.NameFr));
    item->setVisible(true);
    // A skin the display cannot carry is listed but cannot be chosen.
    item->setEnabled(colours >= l.MinColors && width >= l.MinWidth);
  }
}

void TMainForm::b10Click() {
  const auto* item = qobject_cast<QAction*>(sender());
  if (!item) return;
  // The items carry 100 plus the skin number: Tag 103 selects skin 3.
  const int n = platform::Tag(item) - 100;
  if (!SwitchSkin(n)) {
    // Keep the check mark on the skin in use.
    for (int k = kFirstSkin; k <= kLastSkin; ++k) SkinItem(k)->setChecked(k == skinNumber_);
  }
}

void TMainForm::N16Couleurs1Click() {
  // The test avoids reading the skin in use all over again.
  if (skinNumber_ != 2) SwitchSkin(2);
}

void TMainForm::N256Couleurs1Click() {
  if (skinNumber_ != 1) SwitchSkin(1);
}

bool TMainForm::SwitchSkin(int n) {
  // The new skin is read whole before the old one goes, so that a skin that
  // cannot be read leaves the board as it was.
  std::string why;
  auto next = OpenSkin(n, &why);
  if (!next) return false;
  for (int k = kFirstSkin; k <= kLastSkin; ++k) SkinItem(k)->setChecked(k == n);
  skinNumber_ = n;
  // Makes the choice the one FormCreate starts from next time, once the settings are saved.
  Settings::Display::ResolutionN = n;
  FreeBoardSprites();
  // Handing the skin over through pendingSkin_ lets LoadBoardSkin work just as it does at
  // start-up.
  pendingSkin_ = std::move(next);
  LoadBoardSkin();
  update();
  ui->MainPaintBox->update();
  engine::Ops.RefreshForPhase(engine::Game.GamePhase);
  return true;
}

bool TMainForm::CompactLayout() const {
  // Compact on a screen at most 480 pixels high, or when the first argument is "480". A screen
  // 1080 high is compact with that argument and not without it.
  return !(ScreenSize().height() > 480 && FirstArgument() != "480");
}

// Recomputes every position from the skin's numbers in F, so it can be run again at any time:
// after a skin change, a change of the display or the appearance of the menu bar.
void TMainForm::LayoutBoard() {
  if (!skin_) return;
  const BoardLayout& l = skin_->Layout;
  const auto& f = l.F;
  const int L = l.L(), P = l.P(), T = l.T(), S = l.S();
  int clientWidth = f[2];
  bool toolBar = Settings::Display::ToolBar, statusBar = Settings::Display::StatusBar;
  if (CompactLayout()) {
    clientWidth = 640;
    toolBar = false;
    statusBar = false;
    // The status bar and Coord are switched off in the settings themselves, while the tool bar is
    // hidden through the local variable alone.
    Settings::Display::StatusBar = false;
    Settings::Display::Coord = false;
  }
  ui->Panel2->setVisible(toolBar);
  ui->Panel1->setVisible(statusBar);
  // A hidden bar takes no room. With f[3] = 480, a tool bar of 30 and a status bar of 20, the
  // board starts at 30, the status bar at 510 and the client area is 530 high.
  const int toolHeight = toolBar ? ui->Panel2->height() : 0;
  const int statusHeight = statusBar ? ui->Panel1->height() : 0;
  const int clientHeight = f[3] + toolHeight + statusHeight;

  ui->Panel2->setGeometry(0, 0, clientWidth, ui->Panel2->height());
  ui->BoardPanel->setGeometry(0, toolHeight, clientWidth, f[3]);
  ui->Panel1->setGeometry(0, toolHeight + f[3], clientWidth, ui->Panel1->height());
  LayOutStatusPanels(*ui, !ui->Panel5->isHidden());
  ui->centralwidget->setFixedSize(clientWidth, clientHeight);
  // The menu bar counts whether or not the window is on screen yet.
  setFixedSize(clientWidth, clientHeight + (ui->MainMenu2->isHidden() ? 0 : ui->MainMenu2->sizeHint().height()));

  ui->Frame1->move(f[5] - f[1] - ui->Frame1->width() / 2 - 15, f[3] - ui->Frame1->height() - 4);
  ui->MainPaintBox->setGeometry(-L - 1, -15, L + 800, 600);
  ui->ImageBoard->setGeometry(-L, -15, L + 800, 600);
  ui->PaintBox1->move(clientWidth - 82, f[3] - 62);

  TPaintBox* buttons[] = {ui->Gbtn1, ui->Gbtn2, ui->Gbtn3, ui->Gbtn4, ui->Gbtn5, ui->Gbtn6, ui->Gbtn7, ui->Gbtn8, ui->Gbtn9};
  // The buttons form a column with step f[49]: with f[48] = 100 and f[49] = 40 the first three
  // tops are 90, 130 and 170.
  for (int k = 1; k <= 9; ++k) buttons[k - 1]->setGeometry(f[45], (k - 1) * f[49] + f[48] - 10, S, S);

  // The side panel: chat strip and the two players' labels.
  const int B = f[52] + f[54], Tp = f[52];
  const int h = ui->Label2->height(), F = ui->Frame2->height();
  const int left = f[51] - L;
  const int width = std::max(0, f[53] - 5);
  // What is left after two labels, the edit frame and the gaps. With Tp = 100, B = 400, h = 16 and
  // F = 40 the list is 218 high and covers 106 to 324; the bevel follows at 325, the frame at 329
  // and the lower label at 370. The lower limit of 0 keeps a short panel from giving a negative
  // height.
  const int listHeight = std::max(0, B - Tp - 2 * h - F - 10);
  ui->Frame2->setGeometry(left, B - 15 - F - h, width, F);
  ui->ListBox1->setGeometry(left, Tp + h - 10, width, listHeight);
  ui->Label2->setGeometry(left, Tp - 10, ui->Label2->width(), h);
  ui->Label1->setGeometry(left, B - 14 - h, ui->Label1->width(), h);
  ui->Bevel2->setGeometry(left, Tp + h + listHeight - 9, width, ui->Bevel2->height());
  // These labels are aligned on the right, so their left edge depends on their present width.
  ui->Label13->move(f[51] + f[53] - ui->Label13->width() - L - 20, ui->Label1->y());
  ui->Label11->move(f[51] + f[53] - ui->Label11->width() - L - 20, ui->Label2->y());
  ui->Memo1->setGeometry(3, 3, std::max(0, width - 6), std::max(0, F - 6));
  ui->Image8->move(f[51] + f[53] - L - 18, B - 30);
  // The connection log window, a developer's view, keeps the chat open.
  const auto tops = QApplication::topLevelWidgets();
  const bool logShown = std::any_of(tops.begin(), tops.end(), [](const QWidget* w) {
    return w->objectName() == "ConnectDlg" && w->isVisible();
  });
  // The same test as `talk` in RefreshForPhase, widened by the log window.
  const bool chat = (!engine::Game.Spectator && engine::Game.OpponentName != "Quillmarble") || logShown;
  ui->Memo1->setEnabled(chat);
  ui->ListBox1->setEnabled(chat);
  ui->Image8->setVisible(chat);

  ui->PaintBox3->setGeometry(f[39] - L - 1, f[40] - T, P - 1, 15 * T);
  // Placed from its lower end, which lies at f[41] - T + 1, while PaintBox3 above is placed from
  // its top.
  ui->PaintBox2->setGeometry(f[39] - L - 1, f[41] - 16 * T + 1, P - 1, 15 * T);

  ShowOnlineMenus(this, true);
  // The test matters: without it KeepOnScreen would pull a window parked at x = -10000 back to 0
  // and so into view.
  if (FormIsOnScreen(this)) KeepOnScreen();
}

void TMainForm::PaintSideButton(int k, QPainter& p) {
  if (!skin_) return;
  TPaintBox* buttons[] = {ui->Gbtn1, ui->Gbtn2, ui->Gbtn3, ui->Gbtn4, ui->Gbtn5, ui->Gbtn6, ui->Gbtn7, ui->Gbtn8, ui->Gbtn9};
  const int tag = platform::Tag(buttons[k - 1]);
  // Undoes the encoding of SetSideButtonEnabled and SetSideButtonUp: 3, -3, 103 and -103 are all
  // face 3. A Tag that gives no face from 1 to 9 draws nothing.
  const int face = (std::abs(tag) % 100);
  if (face < 1 || face > 9) return;
  // Pressed and disabled look alike: of the four forms of face 3, just the plain 3 gets the normal
  // picture.
  const bool alternate = tag < 0 || tag > 50;
  p.drawImage(0, 0, (*skin_)[(alternate ? kButtonFaceAlt1 : kButtonFace1) + face - 1]);
}

// Paints at once, unlike the redraw operations, which wait for the event loop.
void TMainForm::RepaintBoard() { ui->MainPaintBox->repaint(); }

// ---------------------------------------------------------------- placing windows

QPoint TMainForm::DialogCentre(const QWidget* form) const {
  // A visible ServDlg is preferred to the board as the centre, unless it is the very window being
  // placed.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "ServDlg" && w->isVisible() && w != form) return w->geometry().center();
  // Without a skin, 320 and 240 stand in, the middle of the 640 by 480 start-up window.
  const int bx = skin_ ? skin_->Layout.F[5] : 320, by = skin_ ? skin_->Layout.F[8] : 240;
  return ui->MainPaintBox->mapToGlobal(QPoint(bx - 4, by));
}

void TMainForm::PlaceMessageBox(QWidget* box) {
  // Takes the larger of the framed and the bare size in each direction.
  const QSize size = box->frameGeometry().size().expandedTo(box->size());
  const QPoint centre = DialogCentre(box);
  const QPoint corner(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
  // A negative left edge, as when the board is parked off screen, sends the box to the middle of
  // the screen: centre 100 and width 300 would give -50.
  if (corner.x() >= 0) {
    box->move(corner);
    return;
  }
  const QSize screen = ScreenSize();
  box->move((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

void TMainForm::PlaceDialog(QWidget* form) {
  if (!form) return;
  // Comes before the move, because a new font may change the size from which the position is
  // worked out.
  components::SetDialogFont(form);
  MoveDialog(form);
}

void TMainForm::MoveDialog(QWidget* form) {
  if (!form) return;
  // Placing moves the window; its size is its own.
  const QSize size = form->frameGeometry().size().expandedTo(form->size());
  // A dialog over the board hides where the pointer was.
  platform::PostPrivateMessage(this, platform::WM_ERASEMARKER);
  const QWidget* welcome = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "PresDlg" && w != form) welcome = w;
  // An existing PresDlg takes precedence over DialogCentre, and the position is then used without
  // the limits applied below.
  if (welcome) {
    const QPoint c = welcome->geometry().center();
    form->move(c.x() - size.width() / 2, c.y() - size.height() / 2);
    return;
  }
  const QPoint centre = DialogCentre(form);
  const QSize screen = ScreenSize();
  int x = centre.x() - size.width() / 2, y = centre.y() - size.height() / 2;
  // The inner limit keeps the right edge on the screen, the outer one the left: on a screen 1024
  // wide, a dialog of 400 wanted at 800 goes to 624. A dialog wider than the screen starts at 0,
  // so its left edge stays in reach.
  x = std::max(0, std::min(x, screen.width() - size.width()));
  y = std::max(0, std::min(y, screen.height() - size.height()));
  form->move(x, y);
}

void TMainForm::KeepOnScreen() {
  const QSize screen = ScreenSize();
  int x = this->x(), y = this->y();
  if (x + width() >= screen.width()) x = screen.width() - width();
  // Leaves 60 pixels free below when the window has to move up: with a screen 768 high, a window
  // of 600 at y = 200 goes to 108.
  if (y + height() >= screen.height()) y = screen.height() - height() - 60;
  move(std::max(0, x), std::max(0, y));
}

void TMainForm::SpeedButton37Click() {
  // Lives on the stack, so each click gets a fresh dialog that is gone when exec returns.
  TLumoAbout about(this);
  PlaceDialog(&about);
  about.exec();
}

}  // namespace board
