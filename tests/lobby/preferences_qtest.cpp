// The preferences dialog as the lobby makes it: the favourite and excluded
// lists, the colours, the options that reach the settings and the lobby,
// the rating reset and the rename, the photo browser and the upload, each
// page shown in French and English.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "components/LFImage.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/ColorGrid.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgpref.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/OwnCard.h"
#include "lobby/base/PrivateFile.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Notices.h"
#include "net/Windows.h"
#include "support/TempFolder.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgpref.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;
namespace S = engine::Settings;
namespace fs = std::filesystem;

namespace {

// A solid picture of `colour` as a JPEG file.
void WritePhoto(const fs::path& file, QColor colour, QSize size = {40, 50}) {
  // The size matters only to tests that show the picture; the colour is what they look for later.
  // The format is named explicitly, so the file's own ending plays no part in how it is encoded. A
  // failed save is a fatal failure that leaves this helper, not the calling test.
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "JPG", 100));
}

// JPEG is lossy, so a photo's colour is compared with a tolerance on each channel. A red of 254
// against 255 passes; 231 against 255 differs by 24 and fails.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// Builds a whole lobby for each test with its data folder in a temporary place. The tests click
// the dialog's widgets and then compare settings, files, and the commands and messages recorded in
// `sent` and `shown`.
class PreferencesTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    Start(kLanguageFrench);
  }
  // Kept apart from SetUp so that a derived fixture can choose the language. The settings, the
  // language, the archive and the data folder must be in place before CreateLobby, because the
  // dialog is made there.
  void Start(int language) {
    engine::LoadSettings(platform::IniFile{});
    net::ResetServiceSettings();
    Prefs.Language = language;
    net::Connected = 1;
    testing_support::RecordLobbyTraffic(sent, shown);
    // Saved before the English archive may replace it, and put back in TearDown. These are
    // process-wide values, so a missed restore would carry over into the next test.
    savedArchive = components::ArchivePath;
    if (language == kLanguageEnglish) components::ArchivePath = (engine::ProgramFolder / "DATA" / "US.DAT").string();
    savedData = engine::DataFolder;
    // From here on, photos are looked for under the temporary IMAGES folder, so the deletion test
    // never touches the real data folder.
    engine::DataFolder = tmp.path();
    fs::create_directories(tmp.path() / "IMAGES");
    lobby = CreateLobby(nullptr, {"dicebrook"});
    // The login fields hold the name and password that later tests rely on: "Me" appears in the
    // reset and photo commands, and "secret" is what the password check compares with.
    lobby->ui->Edit1->setText("Me");
    lobby->ui->Edit2->setText("secret");
    // A failure here is fatal, so GoogleTest skips the test body and `ui`, still null, is not used
    // there. TearDown still runs.
    ASSERT_TRUE(PrefDlg);
    ui = PrefDlg->ui.get();
  }
  // The windows are deleted first, while the folders and settings they were made with are still in
  // force. The globals go back afterwards, and the base fixture is torn down last, mirroring the
  // order of SetUp.
  void TearDown() override {
    delete lobby;
    net::Connected = 0;
    net::Windows = net::ClientWindows{};
    net::ResetServiceSettings();
    engine::DataFolder = savedData;
    components::ArchivePath = savedArchive;
    engine::LoadSettings(platform::IniFile{});
    LobbyTest::TearDown();
  }
  // Answers the next password or name check with `text` (OK) or cancels it.
  void Answer(const QString& text, bool ok = true) {
    // Must be called before the click that opens the check: the check is modal, so the code after
    // that click does not run until it has been answered. The edit field named Edit6 tells this
    // window from other modal dialogs.
    testsupport::WhenTrue(
        &context,
        [] {
          QWidget* verify = QApplication::activeModalWidget();
          return qobject_cast<QDialog*>(verify) && verify->isVisible() && verify->findChild<QLineEdit*>("Edit6");
        },
        [text, ok] {
          QWidget* verify = QApplication::activeModalWidget();
          QTest::keyClicks(verify->findChild<QLineEdit*>("Edit6"), text);
          QTest::mouseClick(verify->findChild<QPushButton*>(ok ? "OKBtn" : "CancelBtn"), Qt::LeftButton);
        },
        "the password or name check to open");
  }
  // Picks `file` in the open dialog once it shows.
  void PickFile(const fs::path& file) {
    // Started before the button is clicked, and repeated every 20 ms. A tick with no visible file
    // dialog does nothing. The timer removes itself once Return has closed the dialog; otherwise
    // the next tick enters the name again, and setText replaces the earlier text instead of adding
    // to it.
    auto* poll = new QTimer(PrefDlg);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, file] {
      auto* dialog = PrefDlg->findChild<QFileDialog*>("OpenDialog1");
      if (!dialog || !dialog->isVisible()) return;
      EXPECT_EQ(dialog->windowTitle(), "Choix de la Photographie");
      // Typed in the name field, as a user does.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_TRUE(name);
      name->setText(QString::fromStdString(file.string()));
      QTest::keyClick(name, Qt::Key_Return);
      if (!dialog->isVisible()) poll->deleteLater();
    });
    poll->start(20);
  }
  // Shown afresh, as each opening of the modal dialog shows it.
  void ShowPage(int page) {
    // Showing a dialog that is already visible gives no new show event, so it is hidden first. The
    // page is chosen after the show, and the pending events are handled so that layout and
    // painting are done before a test looks.
    PrefDlg->hide();
    PrefDlg->show();
    ui->PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
  }
  TempFolder tmp;
  fs::path savedData;
  std::string savedArchive;
  // A check still awaited goes with the test.
  QObject context;
  // Owned by the fixture and deleted in TearDown. `ui` is merely borrowed from PrefDlg and must
  // not be used after that.
  TServDlg* lobby = nullptr;
  Ui::TPrefDlg* ui = nullptr;
  std::vector<std::string> sent, shown;
};

TEST_F(PreferencesTest, FavouriteAndExcludedListsTakeEachUpperCaseNameOnce) {
  ShowPage(kPagePlayers);
  // "ann" and "Ann" both become ANN, which is stored once; the blank name adds nothing. The field
  // is emptied in all four cases, even when no name was added.
  for (const char* typed : {"ann", "Ann", "  ", "bob"}) {
    QTest::keyClicks(ui->Edit1, typed);
    QTest::mouseClick(ui->Button1, Qt::LeftButton);
    EXPECT_TRUE(ui->Edit1->text().isEmpty());
  }
  QTest::keyClicks(ui->Edit2, "Cy");
  QTest::mouseClick(ui->Button5, Qt::LeftButton);
  EXPECT_EQ(Prefs.FavouritePlayers, (std::vector<std::string>{"ANN", "BOB"}));
  EXPECT_EQ(Prefs.ExcludedPlayers, (std::vector<std::string>{"CY"}));
  // Lookups ignore case and give the position in the list, or -1 when the name is absent. A name
  // in parentheses, such as "(Cy)", still matches the excluded CY.
  EXPECT_EQ(IndexOfFavourite("bob"), 1);
  EXPECT_EQ(IndexOfExcluded("cy"), 0);
  EXPECT_EQ(IndexOfExcluded("ann"), -1);
  EXPECT_TRUE(IsFavouritePlayer("Ann"));
  EXPECT_TRUE(IsIgnoredPlayer("(Cy)"));
  ASSERT_EQ(ui->ListBox1->count(), 2);

  // "Carte" and "Historique" act on the selected favourite, as the lobby's
  // player actions do.
  ui->ListBox1->setCurrentRow(1);
  QTest::mouseClick(ui->Button3, Qt::LeftButton);
  EXPECT_EQ(sent, (std::vector<std::string>{"@GetInfo:BOB"}));

  // Row 1 is still selected after the card request, so BOB is the one removed and ANN stays.
  QTest::mouseClick(ui->Button2, Qt::LeftButton);
  EXPECT_EQ(Prefs.FavouritePlayers, (std::vector<std::string>{"ANN"}));
  ui->ListBox2->setCurrentRow(0);
  QTest::mouseClick(ui->Button6, Qt::LeftButton);
  EXPECT_TRUE(Prefs.ExcludedPlayers.empty());
}

TEST_F(PreferencesTest, AColourChosenInTheGridGoesToTheSelectedEntry) {
  // Colours are stored with red in the lowest byte: 0x0000FE is a red of 254, and 0xFF0000 below
  // is pure blue. The value is not exactly a grid colour, so the grid has to mark the nearest one,
  // cell 9.
  S::Colors[3] = 0x0000FE;  // nearly red
  const int other = S::Colors[2];
  ShowPage(kPageColours);
  ui->ListBox3->setCurrentRow(3);
  EXPECT_EQ(ui->ColorGrid1->ForegroundIndex(), 9);  // red
  TColorGrid& grid = *ui->ColorGrid1;
  QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellCentre(12));  // blue
  EXPECT_EQ(S::Colors[3], 0xFF0000);
  // The neighbouring entry proves that the choice was written to the selected row alone. Selecting
  // row 0 afterwards must move the grid's mark to that row's own colour.
  EXPECT_EQ(S::Colors[2], other);
  ui->ListBox3->setCurrentRow(0);
  EXPECT_EQ(grid.ForegroundIndex(), TColorGrid::NearestIndex(S::Colors[0]));
}

TEST_F(PreferencesTest, OptionsReachTheSettingsAndTheLobby) {
  ShowPage(kPageMisc);
  // The table holds pointers, so each comparison reads the value as it is after the click. A null
  // mirror marks the three sound options, for which no copy in Prefs is checked.
  const struct {
    QCheckBox* box;
    const bool* setting;
    const bool* mirror;
  } cases[] = {
      {ui->CheckBox1, &S::Pref::Attente, &Prefs.HoldInvitations},
      {ui->CheckBox2, &S::Pref::Dial, &Prefs.OpenChatAtLogin},
      {ui->CheckBox4, &S::Pref::Class, &Prefs.RankingAtLogin},
      {ui->CheckBox6, &S::Pref::Localisation, &Prefs.ShowCardMap},
      {ui->CheckBox5, &S::Pref::Unfinished, &Prefs.NoticeUnfinishedOpponents},
      {ui->CheckBox9, &S::Sound::BeepM, nullptr},
      {ui->CheckBox10, &S::Sound::Beep, nullptr},
      {ui->CheckBox8, &S::Sound::BeepI, nullptr},
      {ui->CheckBox7, &S::Net::GetMess, &Prefs.AskOnPrivateMessage},
      {ui->CheckBox11, &S::Display::EloDec, &Prefs.EloDecimals},
  };
  for (const auto& c : cases) {
    // The box starts from the setting, and the lobby's copy with it.
    EXPECT_EQ(c.box->isChecked(), *c.setting) << c.box->objectName().toStdString();
    if (c.mirror) {
      EXPECT_EQ(*c.mirror, *c.setting) << c.box->objectName().toStdString();
    }
    // Two clicks test both directions and leave the option as it was, so the cases do not affect
    // one another.
    for (int click = 0; click < 2; ++click) {
      // The click is aimed 8 pixels from the left, on the box itself. The default point is the
      // widget's centre, which may lie beyond the text and then would not toggle it.
      QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(8, c.box->height() / 2));
      EXPECT_EQ(*c.setting, c.box->isChecked()) << c.box->objectName().toStdString();
      if (c.mirror) {
        EXPECT_EQ(*c.mirror, c.box->isChecked()) << c.box->objectName().toStdString();
      }
    }
  }
  QTest::mouseClick(ui->RadioButton5, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_FALSE(S::Players::OneWhite);
  EXPECT_FALSE(PrefDlg->PlaysWhite());
  QTest::mouseClick(ui->RadioButton4, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_TRUE(S::Players::OneWhite);
}

TEST_F(PreferencesTest, GeneralMessagesAreAskedForOnceAndTheChatWindowFollows) {
  ASSERT_TRUE(ChatDlg);
  ShowPage(kPageMisc);
  const bool before = ui->CheckBox3->isChecked();
  QTest::mouseClick(ui->CheckBox3, Qt::LeftButton, {}, QPoint(8, 10));
  // Exactly one command is expected although two boxes change. If messages were on before, the
  // click turns them off and sends "@Silent:F"; the chat window's box then follows without a
  // second request.
  EXPECT_EQ(sent, (std::vector<std::string>{before ? "@Silent:F" : "@Silent:T"}));
  EXPECT_EQ(ChatDlg->ui->CheckBox1->isChecked(), !before);
  // The chat window already in the new state: the dialog asks itself.
  sent.clear();
  // Signals are blocked so that preparing the chat box sends nothing itself. It now already has
  // the state that the next click asks for, so it will not change, and the command has to come
  // from the dialog.
  ChatDlg->ui->CheckBox1->blockSignals(true);
  ChatDlg->ui->CheckBox1->setChecked(before);
  ChatDlg->ui->CheckBox1->blockSignals(false);
  QTest::mouseClick(ui->CheckBox3, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(sent, (std::vector<std::string>{before ? "@Silent:T" : "@Silent:F"}));
  EXPECT_EQ(ui->CheckBox3->isChecked(), before);
}

TEST_F(PreferencesTest, TheLanguageForTheNextStartIsNoticedWhenItChanges) {
  ShowPage(kPageLanguage);
  EXPECT_TRUE(ui->RadioButton1->isChecked());
  // Clicking the language already chosen is no change, so no notice appears. A click on a flag
  // counts as a click on its radio button.
  QTest::mouseClick(ui->RadioButton1, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_TRUE(shown.empty());
  QTest::mouseClick(ui->Image3, Qt::LeftButton);  // the Spanish flag
  EXPECT_TRUE(ui->RadioButton3->isChecked());
  EXPECT_EQ(S::Display::NextLangage, kLanguageSpanish);
  EXPECT_EQ(shown, (std::vector<std::string>{"m263"}));
}

TEST_F(PreferencesTest, RatingResetNeedsThePassword) {
  // The last case cancels with the right password typed: no command goes out and no message is
  // shown, unlike a wrong password, which gives message 184.
  const struct {
    const char* typed;
    bool ok;
    std::vector<std::string> sent, shown;
  } cases[] = {
      {"secret", true, {"@ResetElo:Me"}, {"m307"}},
      {"SECRET", true, {}, {"m184"}},  // exactly the password, case and all
      {"other", true, {}, {"m184"}},
      {"secret", false, {}, {}},
  };
  for (const auto& c : cases) {
    sent.clear();
    shown.clear();
    // The answer is prepared first, since Button7Click does not return until the password check is
    // closed.
    Answer(c.typed, c.ok);
    PrefDlg->Button7Click();
    EXPECT_EQ(sent, c.sent) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
  }
}

TEST_F(PreferencesTest, RenameAsksAndRemembersTheNewName) {
  // A name the login would refuse is refused here, and said so.
  Answer("New:man|x");
  // The typed name contains ':' and '|', both of which also occur as separators in the commands
  // sent to the server.
  PrefDlg->Button8Click();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(shown.empty());
  shown.clear();
  // The present name in other capitals counts as the same name: message 327 appears and nothing is
  // sent.
  Answer("ME");
  PrefDlg->Button8Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"m327"}));
  EXPECT_TRUE(sent.empty());
  shown.clear();
  Answer("Newman");
  PrefDlg->Button8Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"m328 Newman?"}));
  EXPECT_EQ(sent, (std::vector<std::string>{"@RenameP:Newman"}));
  // The requested name is kept besides being sent, so it is still known when the request has left.
  EXPECT_EQ(net::RequestedNickname, "Newman");
}

TEST_F(PreferencesTest, ThePhotoBrowserListsOnlyPhotosOfTheFolder) {
  const fs::path images = tmp.path() / "IMAGES";
  WritePhoto(images / "b.jpg", Qt::red);
  WritePhoto(images / "a.gif.jpg", Qt::green);
  { std::ofstream(images / "c.GIF") << "GIF89a"; }
  { std::ofstream(images / "notes.txt") << "x"; }
  WritePhoto(images / ".hidden.jpg", Qt::blue);
  ShowPage(kPagePhoto);
  // The list is sorted by name and judged by the last ending, ignoring case: "a.gif.jpg" and
  // "c.GIF" are in, "notes.txt" is out. The hidden file is left out although it is a real JPEG.
  // "c.GIF" holds six bytes, so being listed does not depend on a complete picture.
  EXPECT_EQ(PrefDlg->BrowsedPhotos(), (std::vector<std::string>{"a.gif.jpg", "b.jpg", "c.GIF"}));
  EXPECT_EQ(ui->Label17->text(), "a.gif.jpg");
  EXPECT_FALSE(ui->Button9->isEnabled());
  QTest::mouseClick(ui->Button10, Qt::LeftButton);
  EXPECT_EQ(ui->Label17->text(), "b.jpg");
  EXPECT_TRUE(ui->Button9->isEnabled());
  // "Effacer" deletes the shown file and shows the one before it.
  QTest::mouseClick(ui->Button11, Qt::LeftButton);
  // The question carries the file's name after message 81. With b.jpg, the second of three, gone,
  // the browser steps back to a.gif.jpg.
  EXPECT_EQ(shown, (std::vector<std::string>{"m81b.jpg"}));
  EXPECT_FALSE(fs::exists(images / "b.jpg"));
  EXPECT_EQ(ui->Label17->text(), "a.gif.jpg");
  EXPECT_TRUE(fs::exists(images / ".hidden.jpg"));
  // Refused: the file stays.
  engine::Ops.ShowMessage = [](const std::string&, int) { return 2; };
  // The replaced handler now answers 2 to the question, which must leave the file on disk.
  QTest::mouseClick(ui->Button11, Qt::LeftButton);
  EXPECT_TRUE(fs::exists(images / "a.gif.jpg"));
}

TEST_F(PreferencesTest, TheChosenPhotoIsMeasuredAndSentWholeAndEscaped) {
  // 12 bytes, with a line feed and a bar among them.
  const fs::path file = tmp.path() / "me.jpg";
  { std::ofstream(file, std::ios::binary) << "AB\n|CDEFGHIJ"; }
  const fs::path big = tmp.path() / "big.jpg";
  { std::ofstream(big, std::ios::binary) << std::string(6000, 'x'); }
  ShowPage(kPagePhoto);
  // Reads the label's text colour when called, so the same check serves after each change of file
  // or limit.
  const auto red = [this] { return ui->Label18->palette().color(QPalette::WindowText) == QColor(255, 0, 0); };

  // The user picks the file in the open dialog.
  PickFile(file);
  QTest::mouseClick(ui->Button12, Qt::LeftButton);
  EXPECT_EQ(ui->Label18->text(), "12 octets");
  EXPECT_FALSE(red());
  // Fatal, because a click on a disabled button does nothing and the comparison of `sent` would
  // then fail for a misleading reason.
  ASSERT_TRUE(ui->Button13->isEnabled());
  QTest::mouseClick(ui->Button13, Qt::LeftButton);
  // The line feed (0x0A) and the bar (0x7C) are each sent as byte 1 followed by the value plus
  // 0x40: 0x4A, which is 'J', and 0xBC. The 12 bytes thus become 14, the length announced, and a
  // bare bar ends the command. The literal is split after \xBC because the following C, D, E and F
  // would otherwise be read as more hex digits.
  EXPECT_EQ(sent, (std::vector<std::string>{"@Img:JMe:14:AB\x01J\x01\xBC" "CDEFGHIJ|"}));
  EXPECT_FALSE(ui->Button13->isEnabled());

  // A smaller limit from the server turns the size red.
  net::OpenServiceSettings();
  // The 12-byte photo shown earlier is now over the limit of 10. The colour and the button must
  // change at once, without the file being chosen again.
  net::DispatchServerMessage("WebImgSize:10");
  EXPECT_EQ(ui->Label19->text(), "10 octets");
  EXPECT_TRUE(red());
  EXPECT_FALSE(ui->Button13->isEnabled());
  // Above 5120 bytes nothing is sent, whatever the server allows.
  net::DispatchServerMessage("WebImgSize:8000");
  // 6000 bytes are within the server's 8000 but over the fixed 5120, so the smaller limit decides.
  PrefDlg->ShowPhotoFile(big.string(), true);
  EXPECT_EQ(ui->Label18->text(), "6000 octets");
  EXPECT_TRUE(red());
  EXPECT_FALSE(ui->Button13->isEnabled());
  // The server forbids sending.
  PrefDlg->ShowPhotoFile(file.string(), true);
  // The same 12-byte file is allowed just before the server's refusal, so its size cannot be the
  // reason the button is disabled afterwards.
  EXPECT_TRUE(ui->Button13->isEnabled());
  net::DispatchServerMessage("CanSendPicture:");
  PrefDlg->ShowPhotoFile(file.string(), true);
  EXPECT_FALSE(ui->Button13->isEnabled());
  // A missing file leaves what was shown.
  PrefDlg->ShowPhotoFile((tmp.path() / "none.jpg").string(), true);
  EXPECT_EQ(ui->Label18->text(), "12 octets");
}

TEST_F(PreferencesTest, TheOwnCardShowsItsPhotoButOffersNothingToSend) {
  WritePhoto(tmp.path() / "IMAGES" / "me.jpg", Qt::red);
  // Set again before the second pair of answers below, so that both are taken as the player's own
  // card.
  OwnCardExpected = true;
  net::DispatchServerMessage("GetInfo:Me::::1500:3:TFFTT:FR");
  net::DispatchServerMessage("Summary:F0 O0 M0:01-01-26 00:00:1.2.3.4:me@x:10/20/3:me.jpg");
  // The card's flags reach the dialog too: this "TFFTT" must give white as the player's colour and
  // general messages off.
  EXPECT_TRUE(PrefDlg->PlaysWhite());
  EXPECT_FALSE(PrefDlg->SeesGeneralMessages());
  EXPECT_FALSE(ui->Label18->text().isEmpty());
  EXPECT_FALSE(ui->Button13->isEnabled());
  // A photo name that leaves the folder is not shown.
  PrefDlg->ui->Label18->clear();
  OwnCardExpected = true;
  net::DispatchServerMessage("GetInfo:Me::::1500:3:TFFTT:FR");
  net::DispatchServerMessage("Summary:F0 O0 M0:01-01-26 00:00:1.2.3.4:me@x:10/20/3:../QUILLM.INI");
  // The label was cleared beforehand, so any text here would mean that the path leading out of
  // IMAGES had been followed.
  EXPECT_TRUE(ui->Label18->text().isEmpty());
}

TEST_F(PreferencesTest, TheLobbyChatAndOwnCardCommandsOpenTheDialog) {
  const struct {
    QPushButton* button;
    int page;
  } cases[] = {
      {lobby->ui->BitBtn6, kPageLanguage},
      {ChatDlg ? ChatDlg->ui->Button6 : nullptr, kPageLanguage},
      {OwnCardPage->photo, kPagePhoto},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.button);
    // Each case starts from the language page, so the photo command has to change the page itself
    // to pass.
    ui->PageControl1->setCurrentIndex(kPageLanguage);
    bool seen = false;
    // Prepared before the click, which returns when OK has closed the modal dialog. That is why
    // `seen` can be captured by reference; if the dialog never opens, it stays false and the check
    // below fails.
    testsupport::WhenModal<TPrefDlg>(
        &context, PrefDlg,
        [this, &seen, page = c.page](TPrefDlg&) {
          seen = ui->PageControl1->currentIndex() == page;
          QTest::mouseClick(ui->OKBtn, Qt::LeftButton);
        },
        "the preferences to open");
    c.button->click();
    EXPECT_TRUE(seen) << c.button->objectName().toStdString();
    EXPECT_FALSE(PrefDlg->isVisible());
  }
}

// Each page in each language: the dialog's size, and on each page pixels
// that only its own drawing gives.
class PreferencesPictures : public PreferencesTest, public ::testing::WithParamInterface<int> {
 protected:
  // Calls the base fixture directly instead of PreferencesTest::SetUp, which would already have
  // created a French lobby.
  void SetUp() override {
    LobbyTest::SetUp();
    Start(GetParam());
  }
  // The saved file is for people to look at; the checks use the returned image. The fixed size
  // also confirms that one image pixel is one dialog pixel, which the coordinates below depend on.
  QImage Shot(const char* page) {
    QApplication::processEvents();
    const QImage shot = PrefDlg->grab().toImage();
    shot.save(testing_support::ScreenshotPath(QString("preferences_%1_%2.png")
                                                  .arg(page, GetParam() == kLanguageFrench ? "fr" : "en")));
    EXPECT_EQ(shot.size(), QSize(424, 338));
    return shot;
  }
  // The shot covers the whole dialog, so a point inside a widget is first converted to dialog
  // coordinates.
  QColor At(const QImage& shot, QWidget* widget, QPoint point) {
    return shot.pixelColor(widget->mapTo(PrefDlg, point));
  }
};

TEST_P(PreferencesPictures, EveryPage) {
  const bool english = GetParam() == kLanguageEnglish;
  EXPECT_EQ(PrefDlg->windowTitle(), english ? "Player preferences" : QString::fromUtf8("Préférences joueurs"));
  EXPECT_EQ(ui->PageControl1->tabText(kPagePhoto), "Photo");
  EXPECT_EQ(ui->Button13->text(), english ? "Send the photo to the server" : "Transferer l'image au serveur");
  EXPECT_EQ(ui->ListBox3->item(0)->text(), english ? "Free players" : "Joueurs libres");

  ShowPage(kPageLanguage);
  // The sample points are measured from the pixmap's width, not the label's, which may be wider.
  // An empty pixmap stops the test before any pixel is read.
  QImage shot = Shot("language");
  // The French flag: blue on the left, red on the right.
  const QRect flag = ui->Image1->pixmap().isNull() ? QRect() : QRect(QPoint(0, 0), ui->Image1->pixmap().size());
  ASSERT_FALSE(flag.isEmpty());
  const QColor left = At(shot, ui->Image1, {flag.left() + 2, ui->Image1->height() / 2});
  const QColor right = At(shot, ui->Image1, {flag.right() - 2, ui->Image1->height() / 2});
  EXPECT_GT(left.blue(), left.red());
  EXPECT_GT(right.red(), right.blue());

  // Set before the page is shown, so that the list is filled with both names and row 1 exists to
  // be selected.
  Prefs.FavouritePlayers = {"ANN", "BOB"};
  ShowPage(kPagePlayers);
  ui->ListBox1->setCurrentRow(1);
  shot = Shot("players");
  const QRect row = ui->ListBox1->visualItemRect(ui->ListBox1->item(1));
  // Sampled 4 pixels from the row's right end, clear of the short name, where the plain selection
  // colour shows.
  EXPECT_EQ(At(shot, ui->ListBox1->viewport(), {row.right() - 4, row.center().y()}),
            ui->ListBox1->palette().color(QPalette::Highlight));
  EXPECT_EQ(At(shot, ui->ListBox2->viewport(), {10, 10}), ui->ListBox2->palette().color(QPalette::Base));

  ShowPage(kPageColours);
  ui->ListBox3->setCurrentRow(4);
  shot = Shot("colours");
  TColorGrid& grid = *ui->ColorGrid1;
  // An eighth of the grid's width is half a cell, as there are four columns, and likewise for the
  // rows. Going back half a cell less 4 lands 4 pixels inside the corner: with a width of 160, the
  // first centre at 20 moves by 16 to 4.
  const auto cellTopLeft = [&grid](int i) { return grid.CellCentre(i) - QPoint(grid.width() / 8 - 4, grid.height() / 8 - 4); };
  EXPECT_EQ(At(shot, &grid, cellTopLeft(9)), QColor(255, 0, 0));
  EXPECT_EQ(At(shot, &grid, cellTopLeft(12)), QColor(0, 0, 255));
  EXPECT_EQ(At(shot, &grid, cellTopLeft(15)), QColor(255, 255, 255));

  ShowPage(kPageMisc);
  ui->CheckBox1->setChecked(false);
  const QImage unticked = Shot("misc");
  ui->CheckBox1->setChecked(true);
  const QImage ticked = PrefDlg->grab().toImage();
  const QRect box(ui->CheckBox1->mapTo(PrefDlg, QPoint(0, 0)), QSize(18, ui->CheckBox1->height()));
  EXPECT_NE(unticked.copy(box), ticked.copy(box));
  // An area of the same size 200 pixels to the right must be identical in both shots, so the
  // difference found above belongs to the tick box and not to a general repaint.
  EXPECT_EQ(unticked.copy(QRect(box.topLeft() + QPoint(200, 0), box.size())),
            ticked.copy(QRect(box.topLeft() + QPoint(200, 0), box.size())));

  WritePhoto(tmp.path() / "IMAGES" / "me.jpg", Qt::red, {100, 130});
  const fs::path big = tmp.path() / "big.jpg";
  // A JPEG reader stops at the end of the picture, so the 6000 bytes appended afterwards raise the
  // file above 5120 bytes while it still shows as blue.
  WritePhoto(big, Qt::blue, {100, 130});
  { std::ofstream(big, std::ios::binary | std::ios::app) << std::string(6000, 'x'); }
  ShowPage(kPagePhoto);
  PrefDlg->ShowPhotoFile(big.string(), true);
  shot = Shot("photo");
  // The two image areas must not be mixed up: the first shows the red photo from IMAGES, the
  // second the blue one chosen for sending.
  EXPECT_TRUE(Near(At(shot, ui->LFimage1, ui->LFimage1->rect().center()), Qt::red));
  EXPECT_TRUE(Near(At(shot, ui->LFimage2, ui->LFimage2->rect().center()), Qt::blue));
  // The size above the limit is written in red.
  bool redText = false;
  const QRect label(ui->Label18->mapTo(PrefDlg, QPoint(0, 0)), ui->Label18->size());
  // Text edges are blended with the background, so no fixed point can be tested. The whole label
  // is searched, and one clearly red pixel is enough.
  for (int y = label.top(); y <= label.bottom(); ++y)
    for (int x = label.left(); x <= label.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      redText |= c.red() > 200 && c.green() < 90 && c.blue() < 90;
    }
  EXPECT_TRUE(redText);
}

// The function supplies readable endings for the test names, where GoogleTest accepts just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, PreferencesPictures, ::testing::Values(kLanguageFrench, kLanguageEnglish),
                         [](const auto& info) { return info.param == kLanguageFrench ? "French" : "English"; });

}  // namespace
