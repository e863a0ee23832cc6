/*
 * Shows a player's card and leads each card answer from the server to its place. A request turns
 * off the commands that ask for cards; the answer turns them on again, is parsed, and goes either
 * to the own card page or to the single card window, which is refilled for each player and run as
 * a modal dialog. On the user's own card the map marker can be dragged, and its place is read back
 * from the widget when the card closes. An answer that arrives during the modal run is parked, and
 * the open card is closed to make way for it.
 */
#include "lobby/Dlgcarte.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>

#include "board/MainForm.h"
#include "components/FormCatalog.h"
#include "engine/Folders.h"
#include "lobby/Countries.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlghist.h"
#include "lobby/Dlgpref.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Dlgserv.h"
#include "lobby/OwnCard.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/ActionNames.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "net/PhotoDownload.h"
#include "net/Sockets.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgcarte.h"

namespace lobby {

// Null until the lobby makes the window, and null again once the destructor has run.
TCarteDlg* CarteDlg = nullptr;
// Set by whoever asks for the own card and cleared by ShowPlayerInfo, so it holds for one answer.
bool OwnCardExpected = false;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

constexpr int kTopHeight = 168;
constexpr int kMapHeight = 184;
constexpr int kPanelHeight = 34;
constexpr QPoint kNoPosition{178, 92};
constexpr int kMsgPhotoNone = 344, kMsgPhotoChecked = 345, kMsgPhotoLoading = 346, kMsgPhotoFetching = 347;
const QColor kCardColour(255, 255, 200);  // 13172735

// Appending an absolute path would replace the folder altogether, so callers check the name with
// IsSafePhotoName before they use this path.
std::filesystem::path PhotoPath(const std::string& photo) { return engine::DataFolder / "IMAGES" / photo; }

QPixmap SexIcon(bool female) {
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(female ? QColor(200, 0, 120) : QColor(0, 0, 200), 2));
  if (female) {
    p.drawEllipse(4, 1, 8, 8);
    p.drawLine(8, 9, 8, 15);
    p.drawLine(5, 12, 11, 12);
  } else {
    p.drawEllipse(1, 6, 8, 8);
    p.drawLine(8, 7, 14, 1);
    p.drawLine(10, 1, 14, 1);
    p.drawLine(14, 1, 14, 5);
  }
  return icon;
}

QPixmap MemberIcon() {
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setBrush(QColor(230, 180, 0));
  p.setPen(QColor(140, 90, 0));
  const QPoint star[] = {{8, 1}, {10, 6}, {15, 6}, {11, 9}, {13, 15}, {8, 11}, {3, 15}, {5, 9}, {1, 6}, {6, 6}};
  p.drawPolygon(star, 10);
  return icon;
}

QPixmap MarkerPicture() {
  QPixmap marker(13, 13);
  marker.fill(Qt::transparent);
  QPainter p(&marker);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 0, 0));
  p.drawEllipse(1, 1, 10, 10);
  p.setPen(Qt::white);
  p.drawPoint(6, 6);
  return marker;
}

// A player action that asks for a card: its Tag names a list and the card.
bool IsCardTag(const QObject* command) {
  const int tag = platform::Tag(command);
  // The hundreds give the list and the last two digits the action, so 312 means list 3 and action
  // 12. Tags below 100 name no list and do not count.
  return tag >= 100 && tag % 100 == kActionCard;
}

// Every command that asks for a card, in every window that has one, off
// while an answer is awaited: a second answer must not land in the open
// card.
void EnableCardCommands(bool on) {
  // A command is matched by its tag or by its object name, so one without such a tag has to be
  // named here. The preferences window needs no names, only the tag test. Windows that do not
  // exist yet are skipped.
  const std::pair<QWidget*, std::vector<const char*>> windows[] = {
      {ServDlg, {"Button9", "Button19", "Cartedevisite1", "Cartedevisitedusecondjoueur1"}},
      {ChatDlg, {"Button4", "Cartedevisite1", "Cartedevisitedusecondjoueur1"}},
      {board::MainForm, {"Cartedevisite1"}},
      {RMatchDlg, {"Cartedevisite1"}},
      {HistDlg, {"Cartedevisite1"}},
      {PrefDlg, {}},
  };
  for (const auto& [window, names] : windows) {
    if (!window) continue;
    const auto named = [&names](const QObject* o) {
      return std::any_of(names.begin(), names.end(), [o](const char* n) { return o->objectName() == n; });
    };
    for (QAction* action : window->findChildren<QAction*>())
      if (IsCardTag(action) || named(action)) action->setEnabled(on);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      if (IsCardTag(button) || named(button)) button->setEnabled(on);
  }
}

// An answer that came while a card is open: shown once that card closes.
std::optional<PlayerCard> NextCard;

}  // namespace

static const components::FormRegistration registration{{"CARTE.US"}, [] { return std::make_unique<TCarteDlg>(); }};

TCarteDlg::TCarteDlg(QWidget* owner)
    : platform::Dialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      ui(std::make_unique<Ui::TCarteDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  // Everything on the card comes from another player: never markup.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  TranslateLobbyWindow(this, "CARTE.US");
  for (QWidget* area : {static_cast<QWidget*>(ui->Shape1), static_cast<QWidget*>(ui->Panel1)}) {
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, kCardColour);
    area->setPalette(palette);
  }
  QFont font = ui->Label1->font();
  font.setPixelSize(17);
  font.setBold(true);
  ui->Label1->setFont(font);
  ui->Image1->setPixmap(SexIcon(true));
  ui->Image2->setPixmap(SexIcon(false));
  ui->Image6->setPixmap(MemberIcon());
  ui->Image5->setPixmap(MarkerPicture());
  // The marker and the map are siblings, so the marker must be raised to lie above the map.
  ui->Image5->raise();
  ui->Image3->setScaledContents(true);
  ui->LFimage1->SetStretched(components::stImgRatio);
  ui->LFimage1->SetCenter(true);
  ui->LabeliP->hide();
  ui->LabeliP->setCursor(Qt::PointingHandCursor);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  // A stranger's marker blinks every half second. The own marker stays visible, so that it can be
  // taken hold of and dragged.
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (!own_) ui->Image5->setVisible(!ui->Image5->isVisible());
  });
  connect(ui->Button1, &QPushButton::clicked, this, &TCarteDlg::NextMap);
  connect(ui->Button2, &QPushButton::clicked, this, &TCarteDlg::Button2Click);
  // Installed last, when all children exist, so that a click on any of them reaches the filter and
  // can close the card.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TCarteDlg::~TCarteDlg() {
  if (CarteDlg == this) CarteDlg = nullptr;
}

void TCarteDlg::Fill(const PlayerCard& card) {
  // A name of blanks only counts as missing too.
  ui->Label1->setText(Q(TrimCopy(card.FullName).empty() ? std::string("??????") : card.FullName));
  ui->Label4->setText(Q(card.Nickname));
  ui->LabeliP->setText(Q(card.Address));
  // Only a granted operator sees it; level 10 (history only) is none.
  ui->LabeliP->setVisible(net::OperatorLevel != 0 && net::OperatorLevel != 10);
  ui->Label2->setText(Q(card.Text1));
  ui->Label5->setText(Q(card.Text2));
  ui->Label10->setText(Q(card.Further));
  ui->Image6->setVisible(card.Member());
  ui->Label12->setText(Q(FormatGameCounts(card.Summary)));
  SetPhotoAndFlag(card.Country, card.Photo);
  ui->Label7->setText(Q(FormatServerDate(card.Summary)));
  ui->Label9->setText(Q(FormatRating(card.Rating) + " / " + std::to_string(card.Experience)));
  // Any value other than "F" or "M" hides both icons.
  ui->Image1->setVisible(card.Sex == "F");
  ui->Image2->setVisible(card.Sex == "M");
  // Upper and lower case are not told apart, and a card without a nickname is never the own one.
  // The result decides whether the marker can be moved.
  const bool own = !card.Nickname.empty() && UpperCase(card.Nickname) == UpperCase(Nickname);
  ShowLocation(card.Position, own);
}

void TCarteDlg::SetPhotoAndFlag(const std::string& country, const std::string& photo) {
  // Kept for PhotoArrived and for a click on the picture, which both need to know what photo this
  // card wants.
  photo_ = photo;
  ui->LabelD->setText(Q(MessageText(photo.empty()    ? kMsgPhotoNone
                                    : photo == "X" ? kMsgPhotoChecked
                                                   : kMsgPhotoLoading)));
  ui->LabelD->show();
  // A name that could leave the photo folder is no photo.
  if (net::IsSafePhotoName(photo) && std::filesystem::is_regular_file(PhotoPath(photo)) &&
      ui->LFimage1->LoadFromFile(PhotoPath(photo).string())) {
    ui->LabelD->hide();
  } else {
    // The window is reused, so the previous player's photo has to be removed. The flag below is
    // cleared for the same reason.
    ui->LFimage1->SetPicture("");
  }
  const QPixmap flag = FlagPicture(country);
  if (flag.isNull()) ui->Image3->clear();
  else ui->Image3->setPixmap(flag);
}

void TCarteDlg::PhotoArrived(const std::string& name) {
  // A download may end after another card has been opened. Only the photo that the present card
  // names is shown.
  if (name != photo_ || !net::IsSafePhotoName(name)) return;
  if (ui->LFimage1->LoadFromFile(PhotoPath(name).string())) ui->LabelD->hide();
}

void TCarteDlg::ShowPhotoStatus(const std::string& text) {
  ui->LabelD->setText(Q(text));
  ui->LabelD->show();
}

void TCarteDlg::ShowAddress() {
  ui->LabeliP->show();
}

bool TCarteDlg::LoadMap(int number) {
  QPixmap map;
  // On failure the old map stays on show, and ShowLocation then keeps its map number as well.
  if (!map.load(QString::fromStdString(engine::DataFile(engine::ProgramFolder, "M" + std::to_string(number) + ".BMP").string())))
    return false;
  ui->Image4->setPixmap(map);
  return true;
}

void TCarteDlg::SetHeight() {
  ui->Label211->setText(mapShown_ ? "-" : "+");
  ui->Panel1->setVisible(mapShown_ && own_);
  ui->Image4->setVisible(mapShown_);
  // The card is 168 high with the map folded away, 168 + 184 = 352 with it, and 386 on the own
  // card, which adds the button panel.
  const int height = kTopHeight + (mapShown_ ? kMapHeight + (own_ ? kPanelHeight : 0) : 0);
  setFixedSize(width(), height);
  // Placed again because the height may have changed.
  if (board::MainForm) board::MainForm->PlaceDialog(this);
  if (mapShown_) Timer1->start();
  else Timer1->stop();
}

void TCarteDlg::ShowLocation(const std::string& position, bool own) {
  own_ = own;
  mapShown_ = Prefs.ShowCardMap;
  ui->Button2->setVisible(own);
  MapPosition at{kNoPosition.x(), kNoPosition.y(), 0};
  if (!position.empty()) {
    at = ParseMapPosition(position);
    ui->Image5->show();
  } else {
    // Without a position the marker appears only on the own card, where it must be there to be
    // dragged to a place.
    ui->Image5->setVisible(own);
  }
  // Map 0 means that no map was named, and map 4 is taken. A number outside 1 to 4 loads nothing
  // and leaves the last map in place.
  if (at.Map == 0) at.Map = 4;
  if (at.Map >= 1 && at.Map <= 4 && LoadMap(at.Map)) map_ = at.Map;
  SetHeight();
  // SetHeight may just have started the timer, so this has to come after it. Otherwise the
  // blinking would bring up a marker that has no place.
  if (position.empty() && !own) Timer1->stop();
  CentreMarker({at.X, at.Y});
}

// The marker stays on the map, whatever the position said.
void TCarteDlg::CentreMarker(QPoint onMap) {
  const QRect map = ui->Image4->geometry();
  const int x = std::clamp(onMap.x(), 0, map.width() - 1);
  const int y = std::clamp(onMap.y(), 0, map.height() - 1);
  // Half the marker's size is taken off so that its centre, not its corner, lies on the point.
  ui->Image5->move(map.left() + x - ui->Image5->width() / 2, map.top() + y - ui->Image5->height() / 2);
}

std::string TCarteDlg::GetLocation() const {
  const QRect map = ui->Image4->geometry();
  // This undoes CentreMarker. With a marker 13 wide, x = 100 puts its left edge at 94 from the
  // map's left, and the centre is read back as 100. An odd size is what makes the two agree
  // exactly.
  const QPoint centre = ui->Image5->geometry().center();
  return MapPositionText({centre.x() - map.left(), centre.y() - map.top(), map_});
}

void TCarteDlg::ToggleMap() {
  // Only this window's state changes, not the preference, from which the next card starts again.
  mapShown_ = !mapShown_;
  SetHeight();
}

void TCarteDlg::NextMap() {
  // Counts 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
  map_ = map_ % 4 + 1;
  LoadMap(map_);
}

void TCarteDlg::Button2Click() {
  SetOwnCardPosition(GetLocation());
  UploadOwnCard();
}

bool TCarteDlg::eventFilter(QObject* watched, QEvent* event) {
  auto* mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                        event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick
                    ? static_cast<QMouseEvent*>(event)
                    : nullptr;
  // Push buttons keep their own mouse handling, so a click on one does not close the card.
  if (!mouse || qobject_cast<QPushButton*>(watched)) return platform::Dialog::eventFilter(watched, event);
  const bool onMap = watched == ui->Image4 || watched == ui->Image5;
  // Going through global coordinates gives the same point whether the map or the marker on top of
  // it got the event.
  const QPoint inMap = ui->Image4->mapFrom(this, mapFromGlobal(mouse->globalPosition().toPoint()));
  // On the own card the map swallows all its mouse events, so a click or the end of a drag there
  // never closes the window.
  if (onMap && own_) {
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      dragging_ = true;
      CentreMarker(inMap);
    } else if (event->type() == QEvent::MouseMove && dragging_ && (mouse->buttons() & Qt::LeftButton)) {
      CentreMarker(inMap);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      dragging_ = false;
    }
    return true;
  }
  // Elsewhere only the release acts. Presses and double clicks are swallowed, and moves are passed
  // on.
  if (event->type() != QEvent::MouseButtonRelease) return event->type() != QEvent::MouseMove;
  if (watched == ui->Label211 || watched == ui->Image3 || watched == ui->Image6) {
    ToggleMap();
  } else if (watched == ui->LFimage1 || watched == ui->LabelD) {
    // A photo is fetched only when the card names one and the status label still shows, which
    // means that no picture has been loaded.
    if (!photo_.empty() && photo_ != "X" && ui->LabelD->isVisible()) {
      ui->LabelD->setText(Q(MessageText(kMsgPhotoFetching)));
      net::DownloadPhoto(photo_);
    }
  } else if (watched == ui->LabeliP) {
    // The name is looked up in this very call, so the window does not respond until it returns;
    // hence the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->LabeliP->setText(Q(net::TSockets::HostNameOfAddress(B(ui->LabeliP->text()))));
    QApplication::restoreOverrideCursor();
  } else {
    // A click on any other part closes the card, as a click on the bare window or a key press
    // does.
    SetModalResult(platform::mrOk);
  }
  return true;
}

void TCarteDlg::mouseReleaseEvent(QMouseEvent*) { SetModalResult(platform::mrOk); }

void TCarteDlg::keyPressEvent(QKeyEvent*) { SetModalResult(platform::mrOk); }

void CardRequested() { EnableCardCommands(false); }

void RequestPlayerInfo(const std::string& name) {
  // The commands stay off until ShowPlayerInfo runs for the answer.
  EnableCardCommands(false);
  net::Outgoing.Command("@GetInfo:" + name);
  net::CardInfoText.clear();
  net::CardInfo2Text.clear();
}

void ShowPlayerInfo() {
  PlayerCard card = ParsePlayerCard(net::CardInfoText, net::CardInfo2Text, net::CardSummaryText);
  // This answer's lines are used up: the next answer brings its own.
  net::CardInfoText.clear();
  net::CardInfo2Text.clear();
  EnableCardCommands(true);
  if (OwnCardExpected) {
    // Cleared before the page is filled, so that the next answer opens the card window again.
    OwnCardExpected = false;
    FillOwnCard(card);
    return;
  }
  if (!CarteDlg) return;
  // exec below runs its own event loop, so this function can be entered again while a card is
  // open.
  if (CarteDlg->isVisible()) {
    // The open card closes as it would (the own card keeps its marker's
    // place) and this one follows.
    NextCard = std::move(card);
    // This ends the exec of the outer call, whose loop then finds NextCard and shows it. There is
    // one slot: a further answer before that replaces the parked card.
    CarteDlg->SetModalResult(platform::mrOk);
    return;
  }
  for (;;) {
    CarteDlg->Fill(card);
    // Noted before the card runs, as it decides whether the marker's place is worth keeping
    // afterwards.
    const bool own = CarteDlg->Draggable();
    CarteDlg->exec();
    CarteDlg->Timer1->stop();
    if (!CarteDlg) return;
    // Closing the own card stores the marker's place but uploads nothing; that takes the button on
    // the card.
    if (own) SetOwnCardPosition(CarteDlg->GetLocation());
    if (!NextCard) return;
    // The card is moved out and the slot emptied before the next round, so that an answer arriving
    // during that exec can be parked in turn.
    card = std::move(*NextCard);
    NextCard.reset();
  }
}

}  // namespace lobby
