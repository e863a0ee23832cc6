/*
 * Runs the lobby's ranking page: a button or another caller hands Request a server command, and
 * the page shows the pending line until RankingLines is filled and RankingChanged is called.
 * RankingLines is the shared state: RankingChanged copies it into the list box and DrawItem looks
 * up each row's place in it. The flag countries_, set by Request, picks the visible header, closes
 * the popup menu to country rows and changes how names are coloured. The request buttons are
 * disabled by Request and enabled again by RankingChanged. The Web button takes no part in this,
 * as it opens a page of the web site.
 */
#include "lobby/Rankings.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "lobby/Actions.h"
#include "lobby/Countries.h"
#include "lobby/Dlgserv.h"
#include "lobby/RowDrawing.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Rankings.h"
#include "lobby/base/Text.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgserv.h"

namespace lobby {

// The destructor clears this when it still points to the page being destroyed, so a null here
// means there is no page to update.
TRankingPage* RankingPage = nullptr;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// The callers step x by 66, which leaves 4 pixels between buttons 62 wide: 4, 70, 136, 202, 268.
// The page, as Qt parent, deletes the button.
QToolButton* Button(QWidget* page, const char* name, const QString& text, int x) {
  auto* button = new QToolButton(page);
  button->setObjectName(name);
  button->setText(text);
  button->setGeometry(x, 34, 62, 24);
  return button;
}

components::THeaderSort* Header(QWidget* page, const char* name, const QStringList& sections) {
  auto* header = new components::THeaderSort(page);
  header->setObjectName(name);
  header->setGeometry(4, 62, 330, 18);
  header->setSectionList(sections);
  return header;
}

}  // namespace

TRankingPage::TRankingPage(TServDlg* lobby) : QObject(lobby), lobby_(lobby) {
  QWidget* page = lobby->ui->TabRanking;
  SpeedButton1 = Button(page, "SpeedButton1", "Elo", 4);
  SpeedButton2 = Button(page, "SpeedButton2", "Exp.", 70);
  SpeedButton3 = Button(page, "SpeedButton3", "Pays", 136);
  SpeedButton5 = Button(page, "SpeedButton5", "Un pays", 202);
  SpeedButton4 = Button(page, "SpeedButton4", "Web", 268);
  Header2 = Header(page, "Header2",
                   {"35|Place", "31|Pays", "86|Joueurs", "63|Points Elo", "65|Expérience", "43|Matchs"});
  Header1 = Header(page, "Header1",
                   {"35|Place", "31|Drap.", "87|Pays", "62|Points Elo", "65|Joueurs", "43|Matchs"});
  // Both headers lie on the same rectangle and only one may show. Players come first, in step with
  // countries_ starting as false.
  Header1->hide();
  ListBox5 = new components::TLListBox(page);
  ListBox5->setObjectName("ListBox5");
  ListBox5->setGeometry(4, 80, 330, 290);
  ListBox5->setItemHeight(14);
  QFont font = ListBox5->font();
  font.setPixelSize(11);
  ListBox5->setFont(font);
  PopupMenu = new QMenu(lobby);
  PopupMenu->setObjectName("PopupMenu5");
  const struct {
    const char* name;
    const char* text;
    int tag;
  } items[] = {{"MenuItem10", "Message", 401}, {"MenuItem12", "Carte de visite", 402}, {"MenuItem11", "Historique", 406}};
  for (const auto& item : items) {
    QAction* action = PopupMenu->addAction(QString::fromUtf8(item.text));
    action->setObjectName(item.name);
    platform::SetTag(action, item.tag);
    // The tag is captured by value, because item is gone when the action fires. The lobby is the
    // context object, so the connection ends with it.
    connect(action, &QAction::triggered, lobby, [lobby, tag = item.tag] { lobby->Cartedevisite(tag); });
  }
  ListBox5->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListBox5, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu's actions are about a player, and the rows of a country ranking name none.
    if (countries_) return;
    // A right click selects the row under it first, so that the action applies to the line pointed
    // at. Below the last row the selection stays as it was.
    if (QListWidgetItem* item = ListBox5->itemAt(at)) ListBox5->setCurrentItem(item);
    PopupMenu->popup(ListBox5->viewport()->mapToGlobal(at));
  });
  ListBox5->OnDrawItem = [this](components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
    DrawItem(box, index, rect, state);
  };
  // The columns follow Header2, whichever header shows.
  Header1->OnSized = [this](components::THeaderSort*, int section, int width) {
    // DrawItem takes its column edges from Header2 alone, so a width dragged on the countries
    // header has to be copied there to move the columns.
    Header2->SetSectionWidth(section, width);
    ListBox5->viewport()->update();
  };
  Header2->OnSized = [this](components::THeaderSort*, int, int) { ListBox5->viewport()->update(); };
  connect(SpeedButton1, &QToolButton::clicked, this, &TRankingPage::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { Request("@ClassE:20", false); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { Request("@ClassM:", true); });
  connect(SpeedButton5, &QToolButton::clicked, this, &TRankingPage::SpeedButton5Click);
  connect(SpeedButton4, &QToolButton::clicked, this, &TRankingPage::SpeedButton4Click);
}

TRankingPage::~TRankingPage() {
  if (RankingPage == this) RankingPage = nullptr;
}

// SpeedButton4 is left out: it sends nothing to the server, so it can stay usable during a
// request.
void TRankingPage::EnableButtons(bool on) {
  for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton5}) button->setEnabled(on);
}

// countries_ and the headers change before the lines do, so the pending line and the rows that
// follow are drawn in the new mode. The old ranking is dropped at once, not when the answer comes.
void TRankingPage::Request(const std::string& command, bool countries) {
  countries_ = countries;
  Header1->setVisible(countries);
  Header2->setVisible(!countries);
  EnableButtons(false);
  RankingLines = {PendingListText};
  RankingChanged();
  // RankingChanged enables the buttons on both of its paths, so they are disabled again here and
  // stay so until its next call.
  EnableButtons(false);
  net::Outgoing.Command(command);
}

void TRankingPage::SpeedButton1Click() { Request("@Class:20", false); }

// The code is what follows the bar in the chosen item's data: "France|fr" would send "@ClassP:FR".
// Data without a bar, or with only blanks after it, sends nothing.
void TRankingPage::SpeedButton5Click() {
  const std::string line = B(lobby_->ComboBox5->currentData().toString());
  const std::size_t bar = line.find('|');
  const std::string code = bar == std::string::npos ? std::string() : UpperCase(Trim(line.substr(bar + 1)));
  if (code.empty()) return;
  Request("@ClassP:" + code, false);
}

// French is the fallback for a language that is neither English nor Spanish.
void TRankingPage::SpeedButton4Click() {
  const char* page = Prefs.Language == kLanguageEnglish   ? "/link/Classement_us.html"
                     : Prefs.Language == kLanguageSpanish ? "/link/Classement_sp.html"
                                                          : "/link/Classement.html";
  OpenWebPage(net::WebSiteAddress + page);
}

void TRankingPage::RankingChanged() {
  // A line added at the end, as each "Class:" brings one: only that line
  // goes in, so that a long ranking costs its lines and no more.
  const int have = ListBox5->count();
  if (have > 0 && static_cast<std::size_t>(have) <= RankingLines.size() &&
      B(ListBox5->item(0)->text()) == RankingLines.front() &&
      B(ListBox5->item(have - 1)->text()) == RankingLines[static_cast<std::size_t>(have - 1)]) {
    for (std::size_t i = static_cast<std::size_t>(have); i < RankingLines.size(); ++i) ListBox5->addItem(Q(RankingLines[i]));
    EnableButtons(true);
    return;
  }
  // The selection is kept by text, since clear() drops it and the line may come back at another
  // row. If several lines are equal, the last one is selected.
  const std::string selected = SelectedLine();
  ListBox5->setUpdatesEnabled(false);
  ListBox5->clear();
  for (const std::string& line : RankingLines) ListBox5->addItem(Q(line));
  for (int i = 0; i < ListBox5->count(); ++i)
    if (!selected.empty() && B(ListBox5->item(i)->text()) == selected) ListBox5->setCurrentRow(i);
  ListBox5->setUpdatesEnabled(true);
  EnableButtons(true);
}

// The pending line counts as no selection, so a caller does not take its text for a player.
std::string TRankingPage::SelectedLine() const {
  const QListWidgetItem* item = ListBox5->currentItem();
  if (!item) return {};
  std::string line = B(item->text());
  return line == PendingListText ? std::string() : line;
}

// Field 0 is not drawn: the place comes from RankingPlaceShown, which is given all the lines.
// Fields 1 to 4 fill columns 2 to 5 and field 5 gives the flag in column 1. Each later field is
// tested for, so a short line leaves columns blank.
void TRankingPage::DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  ListRow row = BeginListRow(box, index, rect, state);
  if (row.done) return;
  QPainter& p = *row.painter;
  const auto f = SplitFields(row.line, 6);
  const auto& header = *Header2;
  // starts[i] is the left edge of column i, and the seventh entry closes the last column. From a
  // left edge of 0, widths 35, 31 and 86 give 0, 35, 66 and 152.
  int starts[7] = {rect.left()};
  for (int i = 0; i < 6; ++i) starts[i + 1] = starts[i] + header.GetSectionWidth(i);
  p.setPen(row.own);
  DrawClipped(p, rect.left() + 2, rect, starts[1], RankingPlaceShown(RankingLines, static_cast<std::size_t>(index)));
  const std::string name = f.size() > 1 ? std::string(f[1]) : std::string();
  QColor colour = row.own;
  // A selected row keeps its highlight colour. Otherwise the user's own name is red, tested first
  // so that it wins over the blue of a name IndexOfPlayer finds.
  if (!row.selected) {
    if (UpperCase(name) == UpperCase(Nickname)) colour = QColor(255, 0, 0);
    else if (!countries_ && IndexOfPlayer(name) >= 0) colour = QColor(0, 0, 255);
  }
  p.setPen(colour);
  DrawClipped(p, starts[2], rect, starts[3], name);
  p.setPen(row.own);
  if (f.size() > 2) DrawClipped(p, starts[3], rect, starts[4], std::string(f[2]));
  if (f.size() > 4) {
    DrawClipped(p, starts[4], rect, starts[5], std::string(f[3]));
    DrawClipped(p, starts[5], rect, rect.right() + 1, FormatRankingMatches(f[4]));
    if (f.size() > 5) {
      // The flag is centred in height: one 11 pixels high in a row of 14 starts 1 pixel down. A
      // code without a picture leaves the column empty.
      const QPixmap flag = FlagPicture(Trim(f[5]));
      if (!flag.isNull()) p.drawPixmap(starts[1], rect.top() + (rect.height() - flag.height()) / 2, flag);
    }
  } else if (f.size() > 3) {
    // With exactly four fields there is no match count, so the last one may use the width of
    // columns 4 and 5 together.
    DrawClipped(p, starts[4], rect, rect.right() + 1, std::string(f[3]));
  }
}

}  // namespace lobby
