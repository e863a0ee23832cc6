// The real program against the practice server, whose "ServPub:" names the
// practice advertising server: the banner's minute timer runs from that
// message on, the web site's address makes the first banner clickable, a
// fetched banner opens its click-through address as it stands, and the
// browser is the desktop's, started through its desktop file's Exec line.
// With no browser at all, giving up the path question reports nothing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/support/OnlineProgram.h"
#include "components/LFImage.h"
#include "data/pictures/GifWriter.h"
#include "lobby/Browser.h"
#include "lobby/Dlgserv.h"
#include "lobby/PubDlg.h"
#include "lobby/base/Text.h"
#include "ui_Dlgserv.h"

namespace {

namespace fs = std::filesystem;
using apptest::EnvVar;
using apptest::ScreenshotPath;
using apptest::Steps;

constexpr QRgb kRed = 0xFFFF0000;

std::string OneColourGif(int w, int h, QRgb colour) {
  pictures::GifImage image;
  image.pixels.assign(static_cast<std::size_t>(w) * h, 0);
  return pictures::WriteGif(w, h, {colour & 0xFFFFFF}, {image}, false);
}

void WriteExecutable(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  ::chmod(path.c_str(), 0755);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The question the program asks before it opens a page (message 316).
QWidget* OpenPageQuestion() {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || box->objectName() != "MessageDlg") return nullptr;
  const auto* line = box->findChild<QLabel*>("Label1");
  return line && line->text() == platform::ToQString(lobby::MessageText(316)) ? box : nullptr;
}

bool ErrorBoxShown() {
  QWidget* box = QApplication::activeModalWidget();
  return box && box->objectName() == "MessageDlg";
}

lobby::TWebDlg* PathQuestion() {
  auto* dlg = qobject_cast<lobby::TWebDlg*>(QApplication::activeModalWidget());
  return dlg && dlg->findChild<QLineEdit*>("Edit1")->isVisible() ? dlg : nullptr;
}

void ClickLobbyBanner() {
  QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->LFImage1, Qt::LeftButton, {}, QPoint(100, 20)); });
}

void Answer(QWidget* box, const char* button) {
  QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
}

class BannerOnline : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    // The advertising server: a page naming a picture and a link with a
    // query of its own, then the picture.
    const std::string page = "<HTML><BODY><IMG SRC=\"http://localhost/img/a.gif\" EFFECT=\"Spray\">"
                             "<A HREF=\"http://adv.example/p?x=1\">go</A></BODY></HTML>";
    ads.Write("files/a.gif", OneColourGif(242, 42, kRed));
    const std::string replies = ads.Write(
        "replies.json", "{\"replies\": [{\"text\": " + nettest::JsonQuoted(page) + ", \"headers\": [\"ID: 42\"]}, "
                        "{\"file\": \"a.gif\", \"type\": \"image/gif\", \"length\": true}]}");
    ASSERT_TRUE(ads.Start("banner_server.py",
                          {"--folder", QString::fromStdString(ads.Path("files")), "--replies", QString::fromStdString(replies),
                           "--transcript", QString::fromStdString(ads.Path("requests.json")), "--max-seconds", "60"},
                          "http"));
    adsPort = std::make_unique<EnvVar>("DICEBROOK_BANNER_PORT", std::to_string(ads.Port()));
    serverArguments = {"--after-login", "#ServPub:localhost/pub/ad.php?:1:www.site.example/home|"};
    OnlineProgram::SetUp();
    // The desktop: its default browser comes from xdg-settings and its
    // desktop file, and nothing else on the path can open a page.
    bin = tmp.path() / "bin";
    fs::create_directories(bin);
    fs::create_directories(tmp.path() / "share" / "applications");
    fs::create_symlink("/usr/bin/env", bin / "env");
    args = tmp.path() / "args.txt";
    path = std::make_unique<EnvVar>("PATH", bin.string());
    dataHome = std::make_unique<EnvVar>("XDG_DATA_HOME", (tmp.path() / "share").string());
  }
  // The desktop's browser: a stand-in that writes down its arguments, one
  // a line, started through an env wrapper as snap entries do.
  void DesktopBrowser() {
    WriteExecutable(bin / "xdg-settings", "#!/bin/sh\necho wrapped.desktop\n");
    const fs::path browser = tmp.path() / "web browser";
    WriteExecutable(browser, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + args.string() + "'\n");
    std::ofstream(tmp.path() / "share" / "applications" / "wrapped.desktop")
        << "[Desktop Entry]\nType=Application\nName=Web\nExec=env WEB_HINT=1 \"" << browser.string() << "\" --new-tab %u\n";
  }
  bool BrowserGot(const std::string& prefix) const {
    const std::string text = ReadAll(args);
    return text.rfind(prefix, 0) == 0 && text.ends_with("]\n");
  }

  nettest::ServerProcess ads;
  std::unique_ptr<EnvVar> adsPort, path, dataHome;
  fs::path bin, args;
};

QTimer* BannerTimer() { return lobby::PubDlg->findChild<QTimer*>("Timer1"); }

TEST_F(BannerOnline, ServPubStartsTheBannerAndItsClicksOpenTheirAddressesAsTheyStand) {
  Settings("Tester", 1, {}, "IdPub=7\r\n");
  DesktopBrowser();
  Steps user;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  // Logged in, the lobby shown only once: the minute timer runs and the
  // first banner links to the web site.
  user.When([] { return lobby::ServDlg->OnLobbyPage() && BannerTimer()->isActive(); }, [] {
    EXPECT_EQ(lobby::PubDlg->Text("Label6"), "http://www.site.example/home");
    EXPECT_EQ(lobby::PubDlg->Text("Edit1"), "localhost/pub/ad.php?");
    ClickLobbyBanner();
  });
  user.When([] { return OpenPageQuestion() != nullptr; }, [] { Answer(OpenPageQuestion(), "Button1"); });
  user.When([this] { return BrowserGot("[--new-tab]\n[http://localhost/pub/Compte.exe?http://www.site.example/home&7-"); },
            [] {
              // A minute has passed: the banner is fetched and shown.
              lobby::PubDlg->Timer1Timer();
            });
  user.When([] {
    const auto* banner = lobby::ServDlg->ui->LFImage1;
    return lobby::PubDlg->State() == "Ok" && !banner->Revealing() && banner->Canvas().pixel(100, 20) == kRed;
  }, [this] {
    const QImage shot = lobby::ServDlg->grab().toImage();
    shot.save(ScreenshotPath("banner_fetched_lobby_fr.png"));
    const QRect at(lobby::ServDlg->ui->LFImage1->mapTo(lobby::ServDlg, QPoint(0, 0)), lobby::ServDlg->ui->LFImage1->size());
    EXPECT_EQ(apptest::CountPixels(shot, at, kRed), 242 * 42);  // the whole picture
    EXPECT_EQ(lobby::PubDlg->Text("Label6"), "http://adv.example/p?x=1");
    fs::remove(args);
    ClickLobbyBanner();
  });
  user.When([] { return OpenPageQuestion() != nullptr; }, [] { Answer(OpenPageQuestion(), "Button1"); });
  user.When([this] { return BrowserGot("[--new-tab]\n[http://localhost/pub/Compte.exe?http://adv.example/p?x=1&42-DB-FR-1-40-"); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size()) << ReadAll(args);
  ads.Finish();
  EXPECT_NE(ads.Read("requests.json").find("GET /pub/ad.php?ID:7:DB-FR-1-40 HTTP/1.0"), std::string::npos);
}

TEST_F(BannerOnline, GivingUpThePathQuestionReportsNothing) {
  Settings("Tester", 1);
  Steps user;
  bool errorShown = true;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  user.When([] { return lobby::ServDlg->OnLobbyPage() && !lobby::PubDlg->Text("Label6").empty(); }, [] { ClickLobbyBanner(); });
  user.When([] { return OpenPageQuestion() != nullptr; }, [] { Answer(OpenPageQuestion(), "Button1"); });
  // No browser anywhere: the launch fails and the path is asked.
  user.When([] { return PathQuestion() != nullptr; }, [] {
    const QImage shot = PathQuestion()->grab().toImage();
    shot.save(ScreenshotPath("browser_path_question_fr.png"));
    // The question is read whole.
    const auto* label = PathQuestion()->findChild<QLabel*>("Label1");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                  : label->sizeHint().width() <= label->width())
        << label->text().toStdString();
    Answer(PathQuestion(), "Button2");
  });
  // Whatever follows the question comes at once, before the lobby is the
  // window in front again.
  user.When([] { return PathQuestion() == nullptr; }, [&errorShown] {
    errorShown = ErrorBoxShown();
    if (errorShown) Answer(QApplication::activeModalWidget(), "Button1");
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
  });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_FALSE(errorShown);
}

}  // namespace
