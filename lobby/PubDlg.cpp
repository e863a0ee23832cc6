/*
 * Fetches an advertising page at intervals, finds its first picture and link, gets the picture
 * from the cache or by a second request, and shows it in the lobby or on the board. Timer1 counts
 * minutes and starts a fetch; phase_ tells the socket handlers whether the page (0) or the picture
 * (1) is under way. The server's closing of the connection marks the end of each answer. Abandon
 * is the common way out of a failure. The dialog's own controls hold the working values, read by
 * name through Text.
 */
#include "lobby/PubDlg.h"

#include <QBuffer>
#include <QEvent>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "components/Effects.h"
#include "components/LFImage.h"
#include "board/Commands.h"
#include "board/Services.h"
#include "engine/Folders.h"
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "lobby/base/Banner.h"
#include "lobby/base/HtmlParser.h"
#include "net/Connection.h"
#include "net/Sockets.h"
#include "net/Windows.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "platform/base/Files.h"
#include "ui_Html1.h"

namespace lobby {

BannerControls BannerOps;
std::string BannerClickUrl;
TPubDlg* PubDlg = nullptr;
// Applies to each connection separately, so the page and the picture have a minute each. It can be
// changed while the program runs.
int TPubDlg::FetchTimeoutMs = 60000;

namespace {

namespace fs = std::filesystem;

// With this address in Edit1 the timer fetches nothing.
constexpr const char* kNoFetchAddress = "127.0.0.1";
constexpr int kReadMax = 1024;

// The advertising server's port; tests point it elsewhere with
// DICEBROOK_BANNER_PORT.
std::string BannerPort() {
  const char* port = std::getenv("DICEBROOK_BANNER_PORT");
  // A variable that is set but empty counts as not set.
  return port && *port ? port : "80";
}

// A picture that the image readers take whole.
bool Decodes(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(platform::kImageAllocationMb);
  // The size is read from the picture's header, so one that is too large is refused before its
  // pixels are decoded. A format that does not tell its size is refused as well.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > platform::kImageSideMax || size.height() > platform::kImageSideMax) return false;
  QImage image;
  return reader.read(&image) && !image.isNull();
}

int RandomBelow100() {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99)(random);
}

}  // namespace

TPubDlg::TPubDlg(QWidget* owner) : platform::Dialog(owner), ui(new Ui::TPubDlg) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  ui->Memo1->setReadOnly(true);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // One tick a minute; minutes_ counts them up to period_.
  Timer1->setInterval(60000);
  connect(Timer1, &QTimer::timeout, this, &TPubDlg::Timer1Timer);
  Sockets1 = new net::TSockets(this);
  Sockets1->setObjectName("Sockets1");
  Sockets1->Port = BannerPort();
  Sockets1->OnSessionConnected = [this](net::TSockets& s, int socket) { Sockets1SessionConnected(s, socket); };
  Sockets1->OnDataAvailable = [this](net::TSockets& s, int socket) { Sockets1DataAvailable(s, socket); };
  Sockets1->OnSessionClosed = [this](net::TSockets& s, int socket) { Sockets1SessionClosed(s, socket); };
  Sockets1->OnErrorOccurred = [this](net::TSockets& s, int e, const std::string& t) { Sockets1ErrorOccurred(s, e, t); };
  connect(ui->Edit1, &QLineEdit::textChanged, this, &TPubDlg::Edit1Change);
  connect(ui->Button1, &QPushButton::clicked, this, &TPubDlg::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &QWidget::hide);
  // Derives host and path from the form's initial address, since textChanged has not been raised
  // for it.
  Edit1Change();
}

TPubDlg::~TPubDlg() {
  if (PubDlg == this) PubDlg = nullptr;
  delete ui;
}

// An edit field is looked for before a label; an unknown name gives an empty text.
std::string TPubDlg::Text(const char* control) const {
  if (auto* edit = findChild<QLineEdit*>(control)) return platform::FromQString(edit->text());
  if (auto* label = findChild<QLabel*>(control)) return platform::FromQString(label->text());
  return {};
}

std::string TPubDlg::State() const { return Text("Label3"); }
bool TPubDlg::Fetching() const { return fetching_; }

std::string TPubDlg::DataFile(const std::string& name) const {
  const fs::path folder = engine::DataFolder / "DATA";
  return platform::FindFileIgnoringCase(folder, name).string();
}

void TPubDlg::changeEvent(QEvent* event) {
  platform::Dialog::changeEvent(event);
  // Modal dialogs elsewhere must not stop the banner.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) setEnabled(true);
}

void TPubDlg::SetServer(const std::string& address) {
  ui->Edit3->setText("Dicebrook");
  ui->Edit4->setText(platform::ToQString(engine::Settings::Net::IdPub));
  ui->Edit1->setText(platform::ToQString(address));
  // The settings are there: the next minute fetches.
  Timer1->start();
}

void TPubDlg::SetPeriod(int minutes) {
  // A zero or negative period becomes 5. With 10, minutes_ starts at 9, so the first tick reaches
  // 10 and fetches; later fetches wait the full ten.
  period_ = minutes > 0 ? minutes : 5;
  minutes_ = period_ - 1;
}

void TPubDlg::SetWebSite(const std::string& address) {
  ui->Label6->setText(platform::ToQString(address));
  // Until a banner brings its own link, a click leads to this address.
  BannerClickUrl = BuildClickUrl(Text("Edit1"), address, Text("Edit4"), Text("Edit2"), RandomBelow100());
}

void TPubDlg::SetIdent(const std::string& ident) { ui->Edit2->setText(platform::ToQString(ident)); }

void TPubDlg::StartTimer() { Timer1->start(); }

void TPubDlg::Edit1Change() {
  const AdAddress address = SplitAdAddress(Text("Edit1"));
  ui->Label4->setText(platform::ToQString(address.host));
  ui->Label5->setText(platform::ToQString(address.path));
  minutes_ = period_ - 1;
}

void TPubDlg::Timer1Timer() {
  if (Text("Edit1") == kNoFetchAddress) return;
  if (++minutes_ < period_) return;
  // Stopped for the length of the fetch, so that no tick breaks into it. Abandon and ShowBanner
  // start it again.
  Timer1->stop();
  minutes_ = 0;
  EndSocket();
  Button1Click();
}

// Ends an earlier connection before opening the next. fetching_ must be set before connecting,
// because the data and close handlers ignore what arrives without it.
void TPubDlg::Connect(const std::string& host) {
  EndSocket();
  Sockets1->IPAddr = host;
  Sockets1->Port = BannerPort();
  fetching_ = true;
  const unsigned serial = ++fetchSerial_;
  QTimer::singleShot(FetchTimeoutMs, this, [this, serial] {
    // A single shot cannot be called back, so it compares serials: if the page was fetch 7 and the
    // picture is fetch 8, the page's late timeout finds 8 and does nothing.
    if (fetching_ && serial == fetchSerial_) Abandon();
  });
  Sockets1->SConnect();
}

void TPubDlg::Button1Click() {
  phase_ = 0;
  const std::string host = Text("Label4");
  // A host with a colon is refused; the port comes from BannerPort.
  if (!IsRequestText(host) || host.find(':') != std::string::npos) return;
  Connect(host);
  // Later fetches then connect to the resolved address, until a change of Edit1 puts the name
  // back.
  if (!net::ResolvedAddressText.empty()) ui->Label4->setText(platform::ToQString(net::ResolvedAddressText));
  ui->Label3->setText("page");
}

void TPubDlg::Sockets1SessionConnected(net::TSockets& sender, int socket) {
  sender.SocketHandle = socket;
  if (phase_ == 0) {
    const std::string path = Text("Label5");
    const std::string request = PageRequest(path, Text("Edit4"), Text("Edit2"));
    // Checks what lies between the method and the version: in "GET /a HTTP/1.0" the version starts
    // at 6, so two characters from 4 on, "/a", are tested.
    if (!IsRequestText(request.substr(4, request.find(" HTTP/1.0") - 4))) {
      Abandon();
      return;
    }
    ui->Memo1->clear();
    page_.clear();
    sender.SetText(request);
    return;
  }
  header_.clear();
  body_.clear();
  headerEnded_ = false;
  const std::string upper = [&] {
    std::string u = pictureAddress_;
    // toupper is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  // The extension may stand anywhere in the address, so one followed by a query is recognised too.
  // IMG.TMP is provisional: PictureArrived may rename it from the answer's header.
  if (upper.find(".BMP") != std::string::npos) pictureFile_ = "IMG.BMP";
  else if (upper.find(".JPG") != std::string::npos || upper.find(".JPEG") != std::string::npos) pictureFile_ = "IMG.JPG";
  else pictureFile_ = "IMG.TMP";
  sender.SetText(PictureRequest(pictureAddress_, cookies_));
}

void TPubDlg::Sockets1DataAvailable(net::TSockets& sender, int socket) {
  if (!fetching_) return;
  // The page is collected with its response header, which PageArrived reads from the same text.
  if (phase_ == 0) {
    page_ += sender.GetText();
    if (page_.size() > kBannerPageMax) Abandon();
    return;
  }
  char buffer[kReadMax];
  int length = kReadMax;
  const int n = sender.SReceive(socket, buffer, length);
  if (n <= 0) return;
  if (headerEnded_) {
    body_.append(buffer, static_cast<std::size_t>(n));
  } else {
    header_.append(buffer, static_cast<std::size_t>(n));
    const std::size_t end = header_.find("\r\n\r");
    // The search stops at three characters, so the fourth must have arrived before the cut. Found
    // at 100, the header is 104 bytes long and the rest of this read already belongs to the
    // picture.
    if (end != std::string::npos && end + 4 <= header_.size() && end + 4 <= kBannerHeaderMax) {
      headerEnded_ = true;
      body_ = header_.substr(end + 4);
      header_.resize(end + 4);
    } else if (header_.size() >= kBannerHeaderMax) {
      Abandon();  // a header that does not fit its buffer
      return;
    }
  }
  if (body_.size() > kBannerPictureMax) Abandon();
}

void TPubDlg::Sockets1ErrorOccurred(net::TSockets&, int, const std::string&) { Abandon(); }

void TPubDlg::EndSocket() {
  Sockets1->SDisconnect();
  Sockets1->SocketHandle = -1;
}

// Drops what was received and starts the timer again; the banner on screen stays. After a fetch
// started by the timer minutes_ is 0, so the next attempt comes a full period later.
void TPubDlg::Abandon() {
  EndSocket();
  fetching_ = false;
  page_.clear();
  header_.clear();
  body_.clear();
  ui->Label3->clear();
  Timer1->start();
}

void TPubDlg::Sockets1SessionClosed(net::TSockets&, int) {
  EndSocket();
  // After Abandon a late close finds fetching_ false and must not treat the emptied buffers as an
  // answer.
  if (!fetching_) return;
  if (phase_ == 0) PageArrived();
  else PictureArrived();
}

// Picture and link are taken independently, the first of each with an address, so they need not
// belong together on the page. The effect is read from the chosen picture's own tag.
void TPubDlg::ScanAdPage(const std::string& page) {
  pictureAddress_.clear();
  link_.clear();
  effectText_.clear();
  THtmlParser parser(page);
  for (int i = 0; i < parser.Count(); ++i) {
    TLinkParam link;
    if (!parser.GetLink(i, link)) continue;
    if (link.kind == kTagImg && pictureAddress_.empty() && !link.main.value.empty()) {
      pictureAddress_ = link.main.value;
      TTagParam effect;
      if (parser.ReadAttribute("EFFECT", i, effect)) effectText_ = effect.value;
    } else if (link.kind == kTagA && link_.empty() && !link.main.value.empty()) {
      link_ = link.main.value;
    }
  }
}

void TPubDlg::PageArrived() {
  const std::string page = std::move(page_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  page_.clear();
  std::error_code ignored;
  fs::create_directories(engine::DataFolder / "DATA", ignored);
  platform::WriteFileAtomically(engine::DataFolder / "DATA" / "TEMP.HTM", page);
  ui->Memo1->setPlainText(platform::ToQString(page));
  ScanAdPage(page);
  const ResponseHeader header = ReadResponseHeaders(page, cookies_, true);
  if (!header.clientId.empty()) {
    ui->Edit4->setText(platform::ToQString(header.clientId));
    // Kept in the settings as well, from where SetServer puts it back into Edit4.
    engine::Settings::Net::IdPub = header.clientId;
  }
  ui->ListBox1->clear();
  for (const std::string& cookie : cookies_) ui->ListBox1->addItem(platform::ToQString(cookie));
  ui->Label1->setText(platform::ToQString(pictureAddress_));
  ui->Label2->setText(platform::ToQString(link_));
  if (pictureAddress_.empty() || link_.empty()) {
    // Nothing to show: the timer waits for the lobby to be shown again.
    fetching_ = false;
    ui->Label3->clear();
    return;
  }
  // Has to come before the host and path are taken, since the page may give an address relative to
  // its own.
  pictureAddress_ = ResolvePicture(pictureAddress_, SplitAdAddress(Text("Edit1")));
  const std::string host = PictureHost(pictureAddress_);
  if (!IsRequestText(PicturePath(pictureAddress_)) || !IsRequestText(host) || host.find(':') != std::string::npos) {
    Abandon();
    return;
  }
  const std::string cached = FindCachedImage(engine::DataFolder, pictureAddress_);
  // The cache's record is not enough: the file must still be there, otherwise the picture is
  // fetched again.
  if (!cached.empty() && fs::exists(DataFile(cached))) {
    currentPicture_ = cached;
    CacheImage(engine::DataFolder, pictureAddress_);
    fetching_ = false;
    ShowBanner();
    return;
  }
  // Set before connecting, because Sockets1SessionConnected chooses the request by it.
  phase_ = 1;
  ui->Label3->setText("Img");
  Connect(host);
}

void TPubDlg::PictureArrived() {
  fetching_ = false;
  // Works on a copy, so the cookies of a picture that is then refused are not kept.
  std::vector<std::string> cookies = cookies_;
  const ResponseHeader header = ReadResponseHeaders(header_, cookies, false);
  // A negative length means none was announced, and any size passes. With 5000 announced and 4200
  // received, the picture is refused.
  const bool whole = headerEnded_ && header.ok && (header.contentLength < 0 || header.contentLength == static_cast<long long>(body_.size()));
  if (!whole || !Decodes(body_)) {
    Abandon();
    return;
  }
  cookies_ = std::move(cookies);
  const fs::path folder = engine::DataFolder / "DATA";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  platform::WriteFileAtomically(folder / "TEMP.HTM", header_);
  // A true result is a failure here.
  if (platform::WriteFileAtomically(folder / pictureFile_, body_)) {
    Abandon();
    return;
  }
  body_.clear();
  std::string current = pictureFile_;
  if (!header.pictureName.empty() && pictureFile_ == "IMG.TMP") {
    const std::string name = header.pictureName == "IMG.GIF" ? CacheImage(engine::DataFolder, pictureAddress_) : header.pictureName;
    std::error_code error;
    if (!name.empty()) {
      fs::remove(folder / name, error);
      // This call overwrites error, so a missing old file does not count as a failure. If the
      // renaming fails, the picture is shown under its provisional name.
      fs::rename(folder / pictureFile_, folder / name, error);
      if (!error) current = name;
    }
  }
  currentPicture_ = current;
  ShowBanner();
}

void TPubDlg::ShowCurrentBanner(components::TLFimage& control) const {
  control.SetFlags(components::fFixedPalette | components::fMultiImage | components::fTransparent);
  control.LoadFromFile(DataFile(currentPicture_));
}

// Just one window gets the picture: the lobby's while visible, otherwise the board's. With
// neither, currentPicture_ still holds it for the next time the lobby's banner is set up.
void TPubDlg::ShowBanner() {
  ui->Label3->setText("Affiche");
  ui->Label6->setText(platform::ToQString(link_));
  BannerClickUrl = BuildClickUrl(Text("Edit1"), link_, Text("Edit4"), Text("Edit2"), RandomBelow100());
  components::TLFimage* lobby = BannerOps.LobbyBanner();
  components::TLFimage* target = lobby && lobby->isVisible() ? lobby : BannerOps.BoardBanner();
  if (target) {
    target->SetEffect(components::EffectFromName(effectText_));
    ShowCurrentBanner(*target);
  }
  Timer1->start();
  ui->Label3->setText("Ok");
}

void SetUpLobbyBanner(components::TLFimage& control) {
  if (!PubDlg) return;
  // True colour: there is no palette to share.
  components::BannerPalette = board::ScreenColorCount() > 256 ? 1 : platform::LIGetFixedPalette();
  control.show();
  PubDlg->ShowCurrentBanner(control);
}

namespace {

// Sets the banner up as the lobby shows.
class LobbyShowWatch : public QObject {
 public:
  // The control is the parent, so the watch goes with it and its reference does not outlive the
  // control.
  LobbyShowWatch(components::TLFimage& control) : QObject(&control), control_(control) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (components::BannerPalette == 0) SetUpLobbyBanner(control_);
      // Gets the timer going again after a page with nothing to show. A timer already running
      // begins its minute anew.
      if (net::Connected && PubDlg) PubDlg->StartTimer();
    }
    return false;
  }

 private:
  components::TLFimage& control_;
};

}  // namespace

void BannerLinkClick() {
  if (PubDlg && !PubDlg->Text("Label6").empty()) OpenWebPage(BannerClickUrl);
}

void ConnectLobbyBanner(components::TLFimage& control) {
  // The pointer turns null when the control is destroyed, and ShowBanner then falls back to the
  // board.
  const QPointer<components::TLFimage> guarded(&control);
  BannerOps.LobbyBanner = [guarded] { return guarded.data(); };
  control.OnClick = BannerLinkClick;
  control.OnDblClick = BannerLinkClick;
  control.window()->installEventFilter(new LobbyShowWatch(control));
}

void InstallBanner(QWidget* board) {
  PubDlg = new TPubDlg(board);
  PubDlg->hide();
  engine::Settings::BannerWindowExists = true;
  net::Windows.SetBannerServer = [](const std::string& host) {
    // Tested at each call, since the hook can outlive the dialog, whose destructor clears PubDlg.
    if (PubDlg) PubDlg->SetServer(host);
  };
  net::Windows.SetBannerInterval = [](int minutes) {
    if (PubDlg) PubDlg->SetPeriod(minutes);
  };
  net::Windows.SetWebSite = [](const std::string& address) {
    if (PubDlg) PubDlg->SetWebSite(address);
  };
  // Without a board, or a board without this control, BoardBanner keeps its earlier value.
  if (auto* banner = board ? board->findChild<components::TLFimage*>("LFImage1") : nullptr) {
    const QPointer<components::TLFimage> guarded(banner);
    BannerOps.BoardBanner = [guarded] { return guarded.data(); };
  }
  board::BoardCommands.BannerLink = [](QWidget*) { BannerLinkClick(); };
}

}  // namespace lobby
