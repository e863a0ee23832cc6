// The lobby's messages page and TMailDlg as the program installs them:
// fetched through the dispatcher, opened, protected, deleted, written to the
// store; new messages, replies and messages to one player.
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "components/Translate.h"
#include "engine/Folders.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgmail.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/LobbyOps.h"
#include "lobby/MessagesPage.h"
#include "lobby/base/MessageStore.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/ServerEvents.h"
#include "net/Windows.h"
#include "platform/Text.h"
#include "support/ModalScript.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgmail.h"
#include "ui_Dlgserv.h"
#include "ui_MessagesPage.h"

using namespace lobby;
namespace fs = std::filesystem;

namespace {

// Runs the messages page from server lines to the store file and back out as sent lines. The
// fixture points the data folder at a temporary one, creates the lobby and records what is sent
// and shown. Fetch plays one whole download, after which the tests act on the page and compare its
// list, its memo and the stored records. One list row can stand for several stored pieces, so row
// counts and record counts differ. The load flag, the stored lines and the window pointers are
// globals, so they are reset before a lobby is created.
const std::string J(1, kPieceJoin);

class MessagesPageTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so these captions are not overwritten by it. Entries left alone
    // show as their number, such as "m121", which the tests look for.
    LobbyTest::SetUp();
    messages[265] = "Proteger";
    messages[266] = "Ne plus proteger";
    messages[267] = "Reponse";
    messages[268] = "Nouveau message";
    testing_support::RecordLobbyTraffic(sent, shown);
    // The process id keeps test processes that run side by side apart. Tests of one process share
    // the name, so the folder is emptied before use.
    folder = fs::temp_directory_path() / ("dicebrook_mail_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "DATA");
    // Redirected before the lobby exists, so that the store it works with is the test's own.
    engine::DataFolder = folder;
    // This global outlives a test; left set, it would make the store count as already loaded.
    MessagesLoaded = false;
    net::Connected = 1;
    lobby = CreateLobby(nullptr, {"dicebrook"});
    Nickname = "Me";
    page = MessagesPage;
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    // CreateLobby also provides the chat window, which is deleted separately and before the lobby.
    delete ChatDlg;
    delete lobby;
    net::Connected = 0;
    // A fresh value drops whatever was installed for the windows just deleted, so the next test
    // does not inherit it.
    net::Windows = net::ClientWindows{};
    fs::remove_all(folder);
    LobbyTest::TearDown();
  }
  // The login was sent; then the server hands over the stored messages.
  void Fetch(const std::vector<std::string>& serverMessages) {
    // The store is loaded before the click, in the order of a real session. The button is checked
    // while the request is still open, before any reply is dispatched.
    Others.LoadMessages();
    QTest::mouseClick(page->ui->Button14, Qt::LeftButton);
    EXPECT_FALSE(page->ui->Button14->isEnabled());
    for (const std::string& m : serverMessages) net::DispatchServerMessage(m);
    // Ends the fetch; without it the button would stay disabled and no second request could be
    // made.
    net::DispatchServerMessage("GetMess:Endall");
  }
  // Lists the senders in display order, top row first. A message joined from several pieces counts
  // once, since it has one row.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < page->ui->ListBox9->count(); ++i)
      out.push_back(MessageSender(page->ui->ListBox9->item(i)->text().toStdString()));
    return out;
  }

  fs::path folder;
  TServDlg* lobby = nullptr;
  TMessagesPage* page = nullptr;
  std::vector<std::string> sent, shown;
};

// A join mark at the end of a piece says that more follows, one at its start that it continues the
// previous piece. Ann's three pieces of 200, 200 and 50 characters become one text of 450. Bob's
// mark stands in the middle, so it is plain text and must survive, as must the colon in "prix 5:".
TEST_F(MessagesPageTest, FetchedPiecesShowAsOneMessageAndReachTheStore) {
  Fetch({"GetMess:Ann:19/12/26:10:30:" + std::string(200, 'a') + J,
         "GetMess:Ann:19/12/26:10:30:" + J + std::string(200, 'b') + J,
         "GetMess:Ann:19/12/26:10:30:" + J + std::string(50, 'c'),
         "GetMess:Bob:19/12/26:11:00:prix 5:" + J + " net"});
  // One request brings all four pieces; none is asked for separately.
  EXPECT_EQ(sent, (std::vector<std::string>{"@GetMess:"}));
  EXPECT_TRUE(page->ui->Button14->isEnabled());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob", "Ann"}));  // newest first, pieces joined
  // The first line is opened by the rebuild.
  EXPECT_EQ(platform::FromQString(page->ui->Memo1->toPlainText()), "prix 5:" + J + " net");
  // The click goes to the viewport, the widget inside the list that receives the mouse. Row 1 is
  // Ann's, as Bob's 11:00 is newer than her 10:30.
  QTest::mouseClick(page->ui->ListBox9->viewport(), Qt::LeftButton, {},
                    page->ui->ListBox9->visualItemRect(page->ui->ListBox9->item(1)).center());
  EXPECT_EQ(page->ui->Memo1->toPlainText().toStdString(),
            std::string(200, 'a') + std::string(200, 'b') + std::string(50, 'c'));
  EXPECT_EQ(MessageFlag(page->SelectedLine()), 'T');
  // The store holds a record per piece; the session's end writes the reads.
  const auto stored = ReadMessageFile(MessageStorePath());
  ASSERT_TRUE(stored);
  // Three pieces from Ann and one from Bob: the store keeps them unjoined.
  EXPECT_EQ(stored->size(), 4u);
  // Opening a message marks it as read in memory; this call brings the mark to the file.
  SaveMessages();
  const auto again = ReadMessageFile(MessageStorePath());
  ASSERT_TRUE(again && again->size() == 4);
  // Records are stored newest first: Bob at 0, then Ann's pieces in reverse, so the first one
  // fetched is at 3.
  EXPECT_TRUE((*again)[3].Read);    // Ann's first piece, fetched first, stored last
  EXPECT_EQ((*again)[0].Sender, "Bob");

  // The connection closes, here while a fetch waits for its end: the lists
  // go, "Mettre à jour" can ask again, and the next login reads the store.
  page->ui->Button14->setEnabled(false);
  net::SocketOps.ClearMessageStoreLoaded();
  EXPECT_EQ(page->ui->ListBox9->count(), 0);
  EXPECT_TRUE(page->ui->Button14->isEnabled());
  // No server line is dispatched here, so both rows can only come from the file.
  Others.LoadMessages();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob", "Ann"}));
}

// Ann's message has two pieces, so protecting or keeping it must cover two records while the list
// shows one row.
TEST_F(MessagesPageTest, ProtectedMessagesSurviveDeleteAll) {
  Fetch({"GetMess:Ann:19/12/26:10:30:un" + J, "GetMess:Ann:19/12/26:10:30:" + J + "deux",
         "GetMess:Bob:19/12/26:11:00:trois", "GetMess:Carl:19/12/26:12:00:quatre"});
  ASSERT_EQ(Shown(), (std::vector<std::string>{"Carl", "Bob", "Ann"}));
  // Row 2 is Ann's, the oldest. Selecting it in code is followed by an explicit OpenSelected, in
  // place of the user's click.
  page->ui->ListBox9->setCurrentRow(2);
  page->OpenSelected();
  QTest::mouseClick(page->ui->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(page->ui->BitBtn1->text(), "Ne plus proteger");
  // While a protected message is open, the single delete is not offered.
  EXPECT_FALSE(page->ui->Button10->isEnabled());
  // The protected flag takes the place of the 'T' of a message that is only read.
  EXPECT_EQ(MessageFlag(page->SelectedLine()), 'A');
  // Index 3 is Ann's first piece, after Carl, Bob and her second piece. No SaveMessages is needed
  // for protection, unlike for read marks.
  EXPECT_TRUE((*ReadMessageFile(MessageStorePath()))[3].Protected);  // written at once

  // One deleted: Carl's.
  page->ui->ListBox9->setCurrentRow(0);
  page->OpenSelected();
  QTest::mouseClick(page->ui->Button10, Qt::LeftButton);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob", "Ann"}));
  // All (confirmed): the protected one stays with its piece.
  QTest::mouseClick(page->ui->Button16, Qt::LeftButton);
  // The recorder keeps the confirmation's text and lets it pass, as Bob's removal below shows.
  EXPECT_EQ(shown.back(), "m121");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ann"}));
  // Two lines for one visible row: both pieces of the protected message are kept.
  EXPECT_EQ(StoredMessageLines.size(), 2u);
  // With the other messages gone, the memo shows the surviving one, joined from "un" and "deux".
  EXPECT_EQ(page->ui->Memo1->toPlainText(), "undeux");
  EXPECT_EQ(ReadMessageFile(MessageStorePath())->size(), 2u);
}

TEST_F(MessagesPageTest, NewMessagesAndRepliesGoOutInPieces) {
  Fetch({"GetMess:Ann:19/12/26:10:30:salut"});
  // Drops the fetch's own request, so that the comparison below holds only outgoing messages.
  sent.clear();
  // Each click below stays inside its modal dialog until that closes, so the steps for both
  // dialogs are set up before the first click.
  testsupport::ModalScript script;
  script
      .When("MailDlg",
            [](QWidget* w) {
              auto& d = *static_cast<TMailDlg*>(w);
              EXPECT_EQ(d.windowTitle(), "Nouveau message");
              EXPECT_FALSE(d.ui->Button1->isEnabled());  // no recipient yet
              QTest::keyClicks(d.ui->Edit1, "Bob");
              EXPECT_TRUE(d.ui->Button1->isEnabled());
              // 450 characters do not fit one piece: they leave as 200, 200 and 50.
              d.ui->Memo1->setPlainText(QString(450, 'm'));
              QTest::mouseClick(d.ui->Button1, Qt::LeftButton);
            })
      // The reply's dialog, not the first one still closing: its recipient
      // is the sender of the message answered.
      .When([](QWidget* w) {
        return w->objectName() == QLatin1String("MailDlg") && static_cast<TMailDlg*>(w)->ui->Edit1->text() == "Ann";
      }, [](QWidget* w) {
        auto& d = *static_cast<TMailDlg*>(w);
        EXPECT_TRUE(d.ui->Edit1->isEnabled());
        EXPECT_EQ(d.ui->Memo1->toPlainText(), "\n-----------\nsalut");
        // The cursor stands before the quotation, so the typed "oui" lands above it.
        EXPECT_EQ(d.ui->Memo1->textCursor().position(), 0);
        QTest::keyClicks(d.ui->Memo1, "oui");
        QTest::mouseClick(d.ui->Button1, Qt::LeftButton);
      });
  script.Start();
  QTest::mouseClick(page->ui->Button15, Qt::LeftButton);
  // The reply answers the open message. Ann's is the only one, and the fetch has already opened
  // it.
  QTest::mouseClick(page->ui->Button21, Qt::LeftButton);
  EXPECT_TRUE(script.Done());
  const std::string m200(200, 'm');
  // The first piece ends with the mark, the middle one has it on both sides and the last one
  // starts with it. The short reply carries none, and its line breaks go out as "\r\n".
  EXPECT_EQ(sent, (std::vector<std::string>{"@Mess:Bob:" + m200 + J, "@Mess:Bob:" + J + m200 + J,
                                            "@Mess:Bob:" + J + std::string(50, 'm'),
                                            "@Mess:Ann:oui\r\n-----------\r\nsalut"}));
  // One notice per message, not per piece: four lines were sent but only two notices shown.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "m122"), 2);
}

// The same action takes two routes: to a connected player the text goes as a private chat line, to
// an absent one as a message for the server to keep.
TEST_F(MessagesPageTest, TheMessageActionWritesToAConnectedOrAnAbsentPlayer) {
  testing_support::AddLobbyPlayer("Ann", kStateFree);
  // FindPlayer looks up the player just added, so this line has to come second.
  ChatPlayers.Append("Ann", FindPlayer("Ann"));
  testsupport::ModalScript script;
  for (const char* text : {"on joue ?", "absent"}) {
    // The text is captured by value, because the step runs after the loop has moved on. Both steps
    // match the same dialog name and are used up in order.
    script.When("MailDlg", [text](QWidget* w) {
      auto& d = *static_cast<TMailDlg*>(w);
      EXPECT_FALSE(d.ui->Edit1->isEnabled());  // the recipient is fixed
      QTest::keyClicks(d.ui->Memo1, text);
      QTest::mouseClick(d.ui->Button1, Qt::LeftButton);
    });
  }
  script.Start();
  Others.WriteMessageTo("Ann");
  Others.WriteMessageTo("Zoe");
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(sent, (std::vector<std::string>{"@STo:Ann:>(Me)on joue ?", "@Mess:Zoe:absent"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"m309"}));
  // Only the line to the connected player is echoed in the chat window; the one to Zoe leaves no
  // row.
  ASSERT_EQ(ChatDlg->ui->ListBox2->count(), 1);
  EXPECT_EQ(ChatDlg->ui->ListBox2->item(0)->text(), "($Ann)on joue ?");
}

// The page as a user sees it in each language, and TMailDlg.
TEST_F(MessagesPageTest, ThePageAndTheDialogAreDrawnInFrenchAndEnglish) {
  messages[265] = "m265";  // the protect button's two captions
  messages[266] = "m266";
  // The captions stand in the order in which the button list below is built.
  struct Language {
    int language;
    const char* suffix;
    std::vector<const char*> buttons;  // Supprimer, Supprimer tous, Mettre a jour, Nouveau, Repondre
    std::vector<const char*> header;
    const char* send;
  };
  const std::vector<Language> languages = {
      {kLanguageFrench, "fr", {"&Supprimer", "Supprimer &tous", "Mettre à jour", "Nouveau message", "Repondre"},
       {"Message de", "Date"}, "Envoyer"},
      {kLanguageEnglish, "en", {"&Delete", "Delete &all", "Update", "New message", "Reply"}, {"From", "Date"}, "Send"},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE(l.suffix);
    // The lobby as the program makes it in that language.
    delete ChatDlg;
    delete lobby;
    // Language and archive are set before the lobby is created, since its captions are checked in
    // that language.
    Prefs.Language = l.language;
    if (l.language == kLanguageEnglish) components::ArchivePath = (engine::ProgramFolder / "DATA" / "US.DAT").string();
    // Flag, lines and folder are cleared together; otherwise the second language would start with
    // the messages of the first.
    MessagesLoaded = false;
    StoredMessageLines.clear();
    fs::remove_all(folder / "DATA");
    fs::create_directories(folder / "DATA");
    lobby = CreateLobby(nullptr, {"dicebrook"});
    // The former page went with its lobby, so the pointer has to be taken again.
    page = MessagesPage;
    ASSERT_NE(page, nullptr);
    // By time, Carl is row 0, Bob row 1 and Ann row 2. Ann's row is not opened below, whatever its
    // text says, so it stays unread.
    Fetch({"GetMess:Ann:19/12/26:10:30:lu", "GetMess:Bob:19/12/26:11:00:protege", "GetMess:Carl:19/12/26:12:00:nouveau"});
    page->ui->ListBox9->setCurrentRow(1);
    page->OpenSelected();
    page->BitBtn1Click();
    EXPECT_EQ(page->ui->BitBtn1->text(), "m266");
    // Moves the selection away from Bob's row, so that the padlock is drawn over a plain
    // background and not over the highlight.
    page->ui->ListBox9->setCurrentRow(0);
    page->OpenSelected();
    EXPECT_EQ(page->ui->Memo1->toPlainText(), "nouveau");
    EXPECT_EQ(page->ui->BitBtn1->text(), "m265");
    // A fixed window size gives the page the size expected below, on which the pixel positions
    // depend.
    lobby->resize(640, 480);
    lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabMessages);
    lobby->show();
    QApplication::processEvents();
    const std::vector<QPushButton*> buttons = {page->ui->Button10, page->ui->Button16, page->ui->Button14,
                                               page->ui->Button15, page->ui->Button21};
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(l.buttons[i]));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(page->ui->Header3->Sections().Get(i), QString::fromUtf8(l.header[static_cast<std::size_t>(i)]));
    EXPECT_EQ(page->ui->Header3->Sections().Width(0), 132);
    const QImage shot = page->grab().toImage();
    shot.save(testing_support::ScreenshotPath(QString("messages_page_%1.png").arg(l.suffix)));
    ASSERT_EQ(shot.size(), QSize(340, 352));
    // The padlock at the protected row's top-left corner (second row).
    const QPoint row = page->ui->ListBox9->viewport()->mapTo(page, page->ui->ListBox9->visualItemRect(page->ui->ListBox9->item(1)).topLeft());
    // Not selected: XOR-copied over the row's background.
    const QRgb back = shot.pixel(row + QPoint(page->ui->ListBox9->viewport()->width() - 3, 2));
    // On a white background, (200, 160, 0) becomes (55, 95, 255). XOR of two opaque pixels gives
    // alpha 0, so full alpha is put back before comparing.
    const QRgb xored = (qRgb(200, 160, 0) ^ back) | 0xFF000000u;
    int gold = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 14; ++x)
        if (shot.pixel(row + QPoint(x, y)) == xored) ++gold;
    // A lower bound is enough to tell that the padlock is there, without fixing its exact shape.
    EXPECT_GT(gold, 20);
    // The selected row (the newest message) is drawn in the highlight colour.
    const QPoint first = page->ui->ListBox9->viewport()->mapTo(page, QPoint(2, 2));
    EXPECT_EQ(shot.pixelColor(first), page->ui->ListBox9->palette().color(QPalette::Highlight));
    // Ann's line was never opened: unread, drawn bold.
    EXPECT_EQ(MessageFlag(page->ui->ListBox9->item(2)->text().toStdString()), 'F');
    EXPECT_EQ(MessageFlag(page->ui->ListBox9->item(0)->text().toStdString()), 'T');

    // Shown without a modal loop, so it can be grabbed directly and needs no script.
    TMailDlg d;
    d.ui->Edit1->setText("Ann");
    d.show();
    QApplication::processEvents();
    const QImage mail = d.grab().toImage();
    mail.save(testing_support::ScreenshotPath(QString("mail_dialog_%1.png").arg(l.suffix)));
    EXPECT_EQ(mail.size(), QSize(328, 228));
    // Close to the lower right corner of the 328 by 228 picture, where only the dialog's
    // background is drawn.
    EXPECT_EQ(mail.pixelColor(324, 224), d.palette().color(QPalette::Window));
    EXPECT_EQ(d.ui->Button1->text(), l.send);
    // Left set, the English archive would carry over into later tests.
    components::ArchivePath.clear();
  }
}

}  // namespace
