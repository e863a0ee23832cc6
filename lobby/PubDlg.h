// TPubDlg: the hidden window that fetches the advertising banner. Every few
// minutes it asks the advertising server for a page over HTTP/1.0, takes
// the page's first picture and first link, fetches the picture (unless it
// is cached), shows it on the lobby's banner control when that is visible,
// else on the board window's, with the effect the page names, and builds
// the address a click on the banner opens.
//
// The page, the headers and the picture come from the network: each is
// bounded, a broken reply is dropped whole and the banner shown stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/base/Members.h"

class QTimer;

namespace Ui {
class TPubDlg;
}
namespace components {
class TLFimage;
}
namespace net {
class TSockets;
}

namespace lobby {

// Where ShowBanner puts the picture. The lobby fills LobbyBanner with its
// banner control when its window is made.
struct BannerControls {
  std::function<components::TLFimage*()> LobbyBanner = [] { return nullptr; };
  std::function<components::TLFimage*()> BoardBanner = [] { return nullptr; };
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_BANNERCONTROLS_MEMBERS(X) \
  X(LobbyBanner) X(BoardBanner)
DICEBROOK_MEMBER_LIST(BannerControls, DICEBROOK_BANNERCONTROLS_MEMBERS);

extern BannerControls BannerOps;

// The address a click on a banner opens.
extern std::string BannerClickUrl;

class TPubDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TPubDlg(QWidget* owner = nullptr);
  ~TPubDlg() override;

  // "ServPub:": the advertising address, the period and the web site.
  void SetServer(const std::string& address);
  void SetPeriod(int minutes);
  void SetWebSite(const std::string& address);
  // The identification text, set when the user's own card arrives.
  void SetIdent(const std::string& ident);
  // Starts the minute timer (the lobby does when it shows).
  void StartTimer();

  // The picture file shown last, in the data folder's DATA folder.
  std::string CurrentPicture() const { return currentPicture_; }
  // Loads the current picture into a banner control.
  void ShowCurrentBanner(components::TLFimage& control) const;
  // The fetch state: "page", "Img", "Affiche", "Ok", or empty when idle.
  std::string State() const;
  bool Fetching() const;
  std::string Text(const char* control) const;
  std::vector<std::string> Cookies() const { return cookies_; }
  net::TSockets& Socket() { return *Sockets1; }

  void Edit1Change();
  void Timer1Timer();
  void Button1Click();
  void Sockets1SessionConnected(net::TSockets& sender, int socket);
  void Sockets1DataAvailable(net::TSockets& sender, int socket);
  void Sockets1SessionClosed(net::TSockets& sender, int socket);
  void Sockets1ErrorOccurred(net::TSockets& sender, int error, const std::string& text);

  // A fetch that has not ended after this long is given up.
  static int FetchTimeoutMs;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ScanAdPage(const std::string& page);
  void PageArrived();
  void PictureArrived();
  void ShowBanner();
  void Abandon();
  void EndSocket();
  void Connect(const std::string& host);
  std::string DataFile(const std::string& name) const;

  Ui::TPubDlg* ui;
  QTimer* Timer1;
  net::TSockets* Sockets1;
  int phase_ = 0;
  int minutes_ = 0;
  int period_ = 5;
  unsigned fetchSerial_ = 0;
  bool fetching_ = false;
  std::vector<std::string> cookies_;
  std::string pictureAddress_, link_, effectText_;
  std::string currentPicture_ = "INIT.GIF";
  std::string pictureFile_;
  std::string page_;
  std::string header_;
  bool headerEnded_ = false;
  std::string body_;
};

extern TPubDlg* PubDlg;

// The lobby's banner control: ShowBanner's lobby target; on each showing of
// the lobby the current banner is set up (when BannerPalette is still 0)
// and, while connected, the minute timer starts; a click opens the banner's
// address when a banner with a link is shown.
void ConnectLobbyBanner(components::TLFimage& control);
// TServDlg.LFImage1DblClick, also the board banner's click: the shown
// banner's address, once a banner with a link has been shown.
void BannerLinkClick();
// Sets BannerPalette from the display and shows the current banner.
void SetUpLobbyBanner(components::TLFimage& control);

// Makes the banner window and joins it to the dispatcher's "ServPub:" and
// to the board window's banner control.
void InstallBanner(QWidget* board);

}  // namespace lobby
