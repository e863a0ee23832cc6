// The inviter's card on the invitation dialog's received page: the answer
// marked "I" to the card request, shown in the dialog's small card panel.
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <filesystem>

#include "engine/Folders.h"
#include "lobby/Countries.h"
#include "lobby/Dlginv.h"
#include "lobby/Icons.h"
#include "lobby/Install.h"
#include "lobby/base/Cards.h"
#include "lobby/base/Text.h"
#include "components/LFImage.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "net/PhotoDownload.h"
#include "net/Windows.h"
#include "platform/Text.h"
#include "ui_Dlginv.h"

namespace lobby {

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }

constexpr int kMsgPhotoNone = 344, kMsgPhotoChecked = 345, kMsgPhotoLoading = 346, kMsgPhotoFetching = 347;

// The photo named by the card shown.
std::string CardPhoto;

std::filesystem::path PhotoFile(const std::string& photo) { return engine::DataFolder / "IMAGES" / photo; }

// A double click on the photo or its status: the photo is fetched when it
// is known, checked and not here yet.
void FetchCardPhoto() {
  if (!InvDlg) return;
  Ui::TInvDlg& ui = *InvDlg->ui;
  if (CardPhoto.empty() || CardPhoto == "X" || !ui.LabelD->isVisible()) return;
  ui.LabelD->setText(Q(MessageText(kMsgPhotoFetching)));
  net::DownloadPhoto(CardPhoto);
}

class DoubleClickWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) FetchCardPhoto();
    return false;
  }
};

// The rest of the card beside the photo; made once per dialog.
QLabel* DetailsLabel(Ui::TInvDlg& ui) {
  // Found again by object name, so repeated cards reuse one label instead of stacking new ones on
  // the panel.
  if (auto* label = ui.Panel7->findChild<QLabel*>("Label24")) return label;
  auto* label = new QLabel(ui.Panel7);
  label->setObjectName("Label24");
  label->setGeometry(88, 24, 58, 100);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font = label->font();
  font.setPixelSize(10);
  label->setFont(font);
  // A child added to a panel that is already visible stays hidden until it is shown.
  label->show();
  return label;
}

// The sex and member marks of the lobby's lists, side by side.
QPixmap Marks(const PlayerCard& card) {
  QPixmap marks(36, 16);
  marks.fill(Qt::transparent);
  QPainter painter(&marks);
  int x = 0;
  // A sex other than "F" or "M" gives an empty name, for which ListIcon returns a null picture; it
  // is skipped and takes no room.
  for (const char* name : {card.Sex == "F" ? "iGirl" : card.Sex == "M" ? "Iboy" : "", card.Member() ? "IMEMBER" : ""}) {
    const QPixmap icon = ListIcon(name);
    if (icon.isNull()) continue;
    painter.drawPixmap(x, (16 - icon.height()) / 2, icon);
    // Icons are 12 pixels wide, so a second one starts at 14 and ends at 26, within the 36
    // available. A member mark alone starts at 0.
    x += icon.width() + 2;
  }
  return marks;
}

QLabel* MarksLabel(Ui::TInvDlg& ui) {
  if (auto* label = ui.Panel7->findChild<QLabel*>("Image2")) return label;
  auto* label = new QLabel(ui.Panel7);
  label->setObjectName("Image2");
  label->setGeometry(4, 136, 40, 16);
  label->show();
  return label;
}

// TInvDlg's photo-and-flag step: a name that could leave IMAGES/ is no photo.
void ShowCardPhotoAndFlag(Ui::TInvDlg& ui, const std::string& country, const std::string& photo) {
  ui.LabelD->setText(Q(MessageText(photo.empty() ? kMsgPhotoNone : photo == "X" ? kMsgPhotoChecked : kMsgPhotoLoading)));
  ui.LabelD->show();
  ui.LFimage1->SetStretched(components::stImgRatio);
  ui.LFimage1->SetCenter(true);
  CardPhoto = photo;
  ui.LFimage1->OnDblClick = FetchCardPhoto;
  if (!ui.LabelD->findChild<DoubleClickWatch*>()) ui.LabelD->installEventFilter(new DoubleClickWatch(ui.LabelD));
  const std::filesystem::path file = PhotoFile(photo);
  std::error_code error;
  if (net::IsSafePhotoName(photo) && std::filesystem::is_regular_file(file, error) &&
      ui.LFimage1->LoadFromFile(file.string())) {
    ui.LabelD->hide();
  } else {
    ui.LFimage1->SetPicture("");
  }
  const QPixmap flag = FlagPicture(country);
  if (flag.isNull()) ui.Image3->clear();
  else ui.Image3->setPixmap(flag);
}

// A click on the card panel asks for the card while none is shown.
class CardClicks : public QObject {
 public:
  explicit CardClicks(TInvDlg& dialog) : QObject(&dialog), dialog_(dialog) {
    Ui::TInvDlg& ui = *dialog.ui;
    for (QWidget* w : ui.Panel7->findChildren<QWidget*>()) w->installEventFilter(this);
    ui.Panel7->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    Ui::TInvDlg& ui = *dialog_.ui;
    if (event->type() == QEvent::MouseButtonRelease && ui.Label17->text().isEmpty()) {
      net::InviterInfoText.clear();
      net::InviterInfo2Text.clear();
      net::InviterSummaryText.clear();
      net::Outgoing.Command("@GetInfo2:" + TrimCopy(platform::FromQString(ui.Label4->text())));
    }
    return false;
  }

 private:
  TInvDlg& dialog_;
};

}  // namespace

void InstallInvitationCardClicks(TInvDlg& dialog) {
  new CardClicks(dialog);
  // A card that came before the dialog is shown at once.
  const PlayerCard card = ParsePlayerCard(net::InviterInfoText, net::InviterInfo2Text, net::InviterSummaryText);
  if (!net::InviterSummaryText.empty() &&
      UpperCase(TrimCopy(card.Nickname)) == UpperCase(TrimCopy(platform::FromQString(dialog.ui->Label4->text()))))
    ShowInvitationPlayerInfo();
}

void ShowInvitationPlayerInfo() {
  const PlayerCard card = ParsePlayerCard(net::InviterInfoText, net::InviterInfo2Text, net::InviterSummaryText);
  if (!InvDlg) return;
  Ui::TInvDlg& ui = *InvDlg->ui;
  ui.Label17->setText(Q(TrimCopy(card.FullName).empty() ? std::string("??????") : card.FullName));
  ShowCardPhotoAndFlag(ui, card.Country, card.Photo);
  DetailsLabel(ui)->setText(Q(card.Nickname + "\n" + FormatRating(card.Rating) + " / " + std::to_string(card.Experience)));
  QLabel* marks = MarksLabel(ui);
  marks->setPixmap(Marks(card));
  // The rest of the card, in view: counts, last connection, both free
  // texts and the further text.
  std::string rest = FormatGameCounts(card.Summary) + "\n" + FormatServerDate(card.Summary);
  for (const std::string* text : {&card.Text1, &card.Text2, &card.Further})
    if (!TrimCopy(*text).empty()) rest += "\n" + *text;
  ui.Memo6->setPlainText(Q(rest));
}

void InstallInvitationCard() {
  net::Windows.ShowInvitationPlayerInfo = ShowInvitationPlayerInfo;
  net::PhotoWindows.PhotoArrived = [before = net::PhotoWindows.PhotoArrived](const std::string& name) {
    before(name);
    if (!InvDlg || name != CardPhoto || !net::IsSafePhotoName(name)) return;
    if (InvDlg->ui->LFimage1->LoadFromFile(PhotoFile(name).string())) InvDlg->ui->LabelD->hide();
  };
  net::Windows.InvitationCardShown = [] { return InvDlg && !InvDlg->ui->Label17->text().isEmpty(); };
}

}  // namespace lobby
