// The lobby's services around players: each window is made once under the
// lobby and its operations are joined to the tables of the dispatcher and
// of the lobby.
#include <QGroupBox>

#include "board/Commands.h"
#include "lobby/Countries.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlginv.h"
#include "platform/Text.h"
#include "ui_Dlginv.h"
#include "lobby/Dlgelo.h"
#include "lobby/Dlghist.h"
#include "lobby/Dlgpref.h"
#include "components/Translate.h"
#include "lobby/base/Preferences.h"
#include "ui_Dlgserv.h"
#include "lobby/Dlgmast.h"
#include "lobby/Dlgview.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/LobbyOps.h"
#include "lobby/base/PrivateFile.h"
#include "engine/Folders.h"
#include "lobby/OwnCard.h"
#include "lobby/Rankings.h"
#include "lobby/base/ActionNames.h"
#include "net/Login.h"
#include "net/PhotoDownload.h"
#include "net/ServerEvents.h"
#include "net/Windows.h"
#include "platform/Form.h"

namespace lobby {

namespace {
// Nothing before the program has its data folder.
std::filesystem::path PrivateFilePath() {
  // An empty path stands for a data folder that is not known yet. InstallPrivateFile tests for it
  // and then neither reads nor writes.
  return engine::DataFolder.empty() ? std::filesystem::path() : engine::DataFile(engine::DataFolder, "Private.dat");
}
}  // namespace

// Run this once for a lobby. The three dialogs are made only when missing, but the two pages are
// made anew by each call, and a hook that keeps its earlier handler would wrap itself and act
// twice.
void InstallCardWindows(TServDlg* lobby) {
  if (!EloDlg) EloDlg = new TEloDlg(lobby);
  Others.ShowEloCalculator = ShowEloCalculator;
  board::BoardCommands.EloCalculator = [](QWidget*) { Elo1Click(); };
  if (!CarteDlg) CarteDlg = new TCarteDlg(lobby);
  Others.RequestPlayerInfo = RequestPlayerInfo;
  // The capture is evaluated before the assignment, so "before" holds the handler that was set
  // earlier. It runs first, then the card is told the name.
  net::PhotoWindows.PhotoArrived = [before = net::PhotoWindows.PhotoArrived](const std::string& name) {
    before(name);
    if (CarteDlg) CarteDlg->PhotoArrived(name);
  };
  // One status text serves both the card and the invitation window, whichever exist. This hook
  // replaces its earlier handler instead of chaining to it.
  net::PhotoWindows.ShowPhotoStatus = [](const std::string& text) {
    if (CarteDlg) CarteDlg->ShowPhotoStatus(text);
    if (InvDlg) {
      InvDlg->ui->LabelD->setText(platform::ToQString(text));
      InvDlg->ui->LabelD->show();
    }
  };
  net::Windows.ShowCardAddress = [] {
    if (CarteDlg) CarteDlg->ShowAddress();
  };
  net::Windows.AddCountryEntry = [lobby](const std::string& entry) { AddCountryLine(*lobby->ComboBox3, entry); };
  net::Windows.ShowPlayerInfo = ShowPlayerInfo;
  net::LoginUi.OwnCardRequested = [before = net::LoginUi.OwnCardRequested](std::int64_t tick) {
    if (before) before(tick);
    // With the flag set, ShowPlayerInfo gives the next answer to the own card page instead of
    // opening the card window. CardRequested keeps the card commands off until that answer is
    // there.
    OwnCardExpected = true;
    CardRequested();
    // The session is open with the connection page's password: the own
    // card page takes it, so that an upload without a card asks nothing.
    if (OwnCardPage && ServDlg) OwnCardPage->Edit9->setText(ServDlg->ui->Edit2->text());
  };
  net::SocketOps.SetOwnCardFlag = [] { OwnCardExpected = true; };
  if (!HistDlg) HistDlg = new THistDlg(lobby);
  Others.ShowHistory = ShowHistory;
  net::Windows.AddHistoryLine = [](const std::string& line) {
    if (HistDlg) HistDlg->AddHistoryLine(line);
  };
  net::Windows.HistoryEnded = [] {
    if (HistDlg) HistDlg->HistoryEnded();
  };
  RankingPage = new TRankingPage(lobby);
  OwnCardPage = new TOwnCardPage(lobby);
  // The two pages came after the lobby's own translation.
  if (lobby->Translate1 && (Prefs.Language == kLanguageEnglish || Prefs.Language == kLanguageSpanish)) {
    lobby->Translate1->setTest(1);
    OwnCardPage->Button8->setText(lobby->ui->Button5->text());
    platform::FitButtonCaptions(OwnCardPage->GroupBox);
  }
  InstallPreferences(lobby);
  InstallInvitationCard();
  net::LoginUi.RequestRatingList = [] {
    if (RankingPage) RankingPage->SpeedButton1Click();
  };
  net::Windows.RankingChanged = [] {
    if (RankingPage) RankingPage->RankingChanged();
  };
  // Only kFromRankings is answered here, with an empty string when there is no page. Other sources
  // go to the handler set before, so that one has to be in place when this line runs.
  Others.SelectedLineOf = [others = Others.SelectedLineOf](int source) {
    if (source == kFromRankings) return RankingPage ? RankingPage->SelectedLine() : std::string();
    return others(source);
  };
  net::Windows.SetHistoryMaximum = [](int max) {
    if (HistDlg) HistDlg->SetMaximum(max);
  };
  InstallPreview(lobby);
  InstallOperatorConsole(lobby);
}

void InstallPrivateFile() {
  // The lambda captures nothing, so the copy kept in the hook below stays valid after this
  // function returns.
  const auto read = [] {
    if (const auto file = PrivateFilePath(); !file.empty()) ReadPrivateFile(file);
  };
  read();
  Others.SavePreferences = [] {
    if (const auto file = PrivateFilePath(); !file.empty()) WritePrivateFile(file);
  };
  // The file is read again at each request for the own card, after the earlier handlers have run.
  net::LoginUi.OwnCardRequested = [read, before = net::LoginUi.OwnCardRequested](std::int64_t tick) {
    before(tick);
    read();
  };
}

}  // namespace lobby
