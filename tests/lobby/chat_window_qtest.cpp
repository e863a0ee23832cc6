// The chat window as the program installs it: lines that the dispatcher
// hands over, the cap, the lock, the sends, the export and the pages drawn.
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/FileQuestions.h"
#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/Settings.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/base/ChatLines.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "platform/Messages.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "ui_Dlgchat.h"

using namespace lobby;
namespace S = engine::Settings;

namespace {

// The same colours as SetUp puts into S::Colors, written the other way round: 0x0000C8 there is
// red 200 here. qRgb makes them opaque, as the pixels of a grabbed window are.
constexpr QRgb kSent = qRgb(0, 0, 255), kReceived = qRgb(200, 0, 0), kFavourite = qRgb(0, 160, 0);

std::vector<std::string> Lines(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

// Pixels of exactly that colour inside a widget of the grabbed window.
int CountColour(const QImage& shot, const QWidget* window, const QWidget* part, QRgb colour) {
  // The picture covers the whole window, so the part's rectangle is first moved into window
  // coordinates. This holds only when one picture pixel is one widget pixel, which Shot checks.
  const QRect area(part->mapTo(window, QPoint(0, 0)), part->size());
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.pixel(x, y) == colour) ++n;
  // Only exact matches count: blended pixels at the edges of smoothed letters do not.
  return n;
}

// Builds the lobby together with its chat window, records what is sent, and replaces the beep and
// the two indicators with counters and flags.
class ChatWindowTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // Texts taken from the message table: 78 and 79 begin received and own lines in the export,
    // 134 is the name in a line sent to all, 302 heads the private list while it is locked.
    messages[78] = "De ";
    messages[79] = "\xC0 ";
    messages[134] = "Tous";
    messages[302] = "Verrou";
    S::Colors[7] = 0xFF0000;  // 0x00BBGGRR: sent lines blue
    S::Colors[8] = 0x0000C8;  // received lines red
    S::Colors[3] = 0x00A000;  // favourites green
    S::Sound::BeepM = true;
    testing_support::RecordLobbyTraffic(sent, shown);
    net::Connected = 1;
    lobby = CreateLobby(nullptr, {"dicebrook"});
    Nickname = "Me";
    // The chat window is created along with the lobby and reached through the global ChatDlg.
    chat = ChatDlg;
    // Set after CreateLobby, so that nothing installed there takes their place.
    ChatOps.Beep = [this] { ++beeps; };
    ChatOps.ShowBoardIndicator = [this](bool on) { boardIndicator = on; };
    ChatOps.ShowLobbyIndicator = [this](bool on) { lobbyIndicator = on; };
    ASSERT_NE(chat, nullptr);
  }
  void TearDown() override {
    // The chat goes first, while the lobby still exists.
    delete chat;
    delete lobby;
    // These callbacks hold `this`, so they must be gone before the fixture is.
    ChatOps = ChatWindowOps{};
    net::Connected = 0;
    net::Windows = net::ClientWindows{};
    S::Sound::BeepM = false;
    LobbyTest::TearDown();
  }
  void Shot(const char* file) {
    const QImage image = chat->grab().toImage();
    image.save(testing_support::ScreenshotPath(file));
    // At a screen scale other than 1 the picture would be larger than the window and CountColour
    // would read the wrong places. `last` is replaced only after this check.
    ASSERT_EQ(image.size(), chat->size()) << file;
    last = image;
  }

  TServDlg* lobby = nullptr;
  TChatDlg* chat = nullptr;
  std::vector<std::string> sent, shown;
  int beeps = 0;
  bool boardIndicator = false, lobbyIndicator = false;
  // The latest picture taken by Shot, the one the tests count colours in.
  QImage last;
};

}  // namespace

TEST_F(ChatWindowTest, LinesKeepTheKindTheirFramingGives) {
  // Used as the sender of a private line that names none: ">#Err:9" becomes "(Opp)#Err:9".
  engine::Game.OpponentName = "Opp";
  // Names compare without regard to case, so this entry drops lines from both "Eve" and "eve".
  Prefs.ExcludedPlayers = {"EVE"};
  struct Case {
    std::string message;
    bool general;
    std::string line;  // empty: dropped
  };
  // A leading ">" marks a private line, shown in ListBox2, and "SMes:" with one letter a general
  // one, shown in ListBox3. In the sixth case \x01 and \x1b each become a blank. A "$" after the
  // bracket marks the user's own lines, so it is taken off a received one.
  const std::vector<Case> cases = {
      {">(Ann)salut", false, "(Ann)salut"},
      {">#Err:9", false, "(Opp)#Err:9"},       // looks like a control message, stays chat
      {">(Ann)>(Bob)x", false, "(Ann)>(Bob)x"},
      {">($Me)faux", false, "(Me)faux"},        // another's line never passes for the user's own
      {"SMes:A(Bob)bonjour", true, "(Bob)bonjour"},
      {"SMes:F(Bob)a\x01\x1b[2Jb", true, "(Bob)a  [2Jb"},
      {">(Eve)spam", false, ""},
      {"SMes:A(eve)spam", true, ""},
  };
  for (const Case& c : cases) {
    QListWidget* list = c.general ? chat->ui->ListBox3 : chat->ui->ListBox2;
    const int before = list->count();
    // Both lists are counted, because a line that should be dropped might turn up in the other
    // one.
    const int total = chat->ui->ListBox2->count() + chat->ui->ListBox3->count();
    const int beepsBefore = beeps;
    net::DispatchServerMessage(c.message);
    if (c.line.empty()) {
      EXPECT_EQ(chat->ui->ListBox2->count() + chat->ui->ListBox3->count(), total) << c.message;
      EXPECT_EQ(beeps, beepsBefore) << c.message;
      continue;
    }
    ASSERT_EQ(list->count(), before + 1) << c.message;
    EXPECT_EQ(list->item(before)->text().toStdString(), c.line) << c.message;
    EXPECT_EQ(beeps, beepsBefore + 1) << c.message;
  }
  // Of five private and three general cases, one each is dropped.
  EXPECT_EQ(chat->ui->ListBox2->count(), 4);
  EXPECT_EQ(chat->ui->ListBox3->count(), 2);
  // Hidden window: the lobby's indicator, and the board's for private lines.
  EXPECT_TRUE(lobbyIndicator);
  EXPECT_TRUE(boardIndicator);
  // An own line neither beeps nor shows an indicator.
  lobbyIndicator = boardIndicator = false;
  const int beepsBefore = beeps;
  // Kind 2 is the private list, kind 3 the general one. The "$" makes this an own line.
  chat->AddMessage(2, "($Ann)moi");
  EXPECT_EQ(beeps, beepsBefore);
  EXPECT_FALSE(lobbyIndicator || boardIndicator);
}

TEST_F(ChatWindowTest, TheHundredAndFiftyFirstLineDropsTheOldestAndTheSelectionFollows) {
  // The casts give the braced list a single element type. Both lists keep the same cap of 150.
  for (QListWidget* list : {static_cast<QListWidget*>(chat->ui->ListBox3), static_cast<QListWidget*>(chat->ui->ListBox2)}) {
    if (list == chat->ui->ListBox2) chat->ToggleLock();  // unlocked, so the selection follows
    const int kind = list == chat->ui->ListBox2 ? 2 : 3;
    for (int i = 0; i < 150; ++i) chat->AddMessage(kind, "(Ann)line " + std::to_string(i));
    list->setCurrentRow(149);
    chat->AddMessage(kind, "(Ann)line 150");
    ASSERT_EQ(list->count(), 150);
    EXPECT_EQ(list->item(0)->text(), "(Ann)line 1");
    // The row number is unchanged, but it now belongs to the new line: the selection went with the
    // newest line, not with the text it was on.
    EXPECT_EQ(list->currentRow(), 149);
    EXPECT_EQ(list->currentItem()->text(), "(Ann)line 150");
  }
}

TEST_F(ChatWindowTest, ALockedPrivateListFollowsOnlyTheSelectedCorrespondent) {
  ASSERT_TRUE(chat->Locked());  // the window starts locked
  EXPECT_EQ(chat->ui->Header2->Sections().Get(0), "Verrou");
  auto* list = chat->ui->ListBox2;
  chat->AddMessage(2, "(Ann)un");
  chat->AddMessage(2, "(Bob)deux");
  // Selects Bob's line, which makes Bob the correspondent the locked list follows.
  list->setCurrentRow(1);
  chat->AddMessage(2, "(Carl)trois");
  EXPECT_EQ(list->currentRow(), 1);  // another correspondent: the selection stays
  chat->AddMessage(2, "(Bob)quatre");
  EXPECT_EQ(list->currentRow(), 3);  // the selected one's: to the newest line
  chat->ToggleLock();
  EXPECT_FALSE(chat->Locked());
  // The heading shows the lock's text only while the list is locked.
  EXPECT_TRUE(chat->ui->Header2->Sections().Get(0).isEmpty());
}

// "Effacer" deletes the selected private line inside an update bracket, the
// first visible line staying where it was.
TEST_F(ChatWindowTest, ErasingAPrivateLineKeepsTheFirstVisibleLine) {
  auto* list = chat->ui->ListBox2;
  chat->ToggleLock();
  // Sixty lines make the list long enough to scroll, and each text is different, so the erased one
  // can be looked up afterwards.
  for (int i = 0; i < 60; ++i) chat->AddMessage(2, "(Ann)ligne " + std::to_string(i));
  chat->show();
  list->verticalScrollBar()->setValue(20);
  const int top = list->verticalScrollBar()->value();
  ASSERT_GT(top, 0);
  // NoUpdate makes row 40 current without changing the selection. This may scroll the list, so the
  // next line puts the scroll position back.
  list->setCurrentRow(40, QItemSelectionModel::NoUpdate);
  list->verticalScrollBar()->setValue(top);
  std::vector<int> brackets;
  // Notes the wParam of each list update message: 0 opens the bracket, 1 closes it. Returning
  // false lets the list handle the message as well.
  struct Watch : QObject {
    std::vector<int>& seen;
    explicit Watch(std::vector<int>& s) : seen(s) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == platform::WM_LISTUPDATE) seen.push_back(static_cast<int>(static_cast<platform::PrivateMessage*>(e)->wParam));
      return false;
    }
  } watch(brackets);
  // Installed after the list was filled, so that only the deletion is seen.
  list->installEventFilter(&watch);
  // Taken beforehand, as another line has row 40 once this one is gone.
  const std::string erased = Lines(list)[40];
  chat->findChild<QAction*>("Effacer1")->trigger();
  // The end of the bracket is posted: it comes when the loop runs.
  QDeadlineTimer bound(60000);
  while (brackets.size() < 2 && !bound.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  list->removeEventFilter(&watch);
  // Exactly one opening followed by one closing, so the list is not left with its updates off.
  EXPECT_EQ(brackets, (std::vector<int>{0, 1}));
  EXPECT_EQ(list->count(), 59);
  const std::vector<std::string> left = Lines(list);
  EXPECT_EQ(std::count(left.begin(), left.end(), erased), 0);
  EXPECT_EQ(list->verticalScrollBar()->value(), top);
}

TEST_F(ChatWindowTest, TheEditsSendToAllToAPlayerAndAsAReply) {
  testing_support::AddLobbyPlayer("Ann", kStateFree, 1600, 20);
  ChatPlayers.Append("Ann", FindPlayer("Ann"));
  chat->show();
  // The server queue arms the refresh after a batch.
  net::QueueOps.ArmRefreshTimers();
  // Shows that the queue's refresh reaches this window. The handler is then called directly,
  // without waiting for the timer.
  EXPECT_TRUE(chat->Timer1->isActive());
  chat->Timer1Timer();
  ASSERT_EQ(chat->ui->LListBox1->count(), 1);

  // To all: Enter in the edit; the button waits for a change.
  EXPECT_FALSE(chat->ui->Button1->isEnabled());
  chat->ui->Edit3->setFocus();
  // Selects the text already in the edit, so that typing replaces it. That change is also what
  // enables the button.
  QTest::keyClick(chat->ui->Edit3, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(chat->ui->Edit3, "bonjour");
  QTest::keyClick(chat->ui->Edit3, Qt::Key_Return);
  EXPECT_FALSE(chat->ui->Button1->isEnabled());
  QTest::keyClick(chat->ui->Edit3, Qt::Key_Return);  // nothing while disabled

  // To the player selected in the mirror.
  chat->ui->TabbedNotebook1->setCurrentIndex(1);
  // Needs page 1 in front, since the list is on it. The point lies in the first row, Ann's, and
  // selecting a player enables the button.
  QTest::mouseClick(chat->ui->LListBox1->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_TRUE(chat->ui->Button3->isEnabled());
  chat->ui->Edit2->clear();
  QTest::keyClicks(chat->ui->Edit2, "une partie ?");
  QTest::mouseClick(chat->ui->Button3, Qt::LeftButton);

  // A reply to the selected private line.
  net::DispatchServerMessage(">(Bob)oui");
  // Row 0 is the own line just sent to Ann, row 1 is Bob's. The reply goes to the name in the
  // selected line.
  chat->ui->ListBox2->setCurrentRow(1);
  chat->ui->Edit1->clear();
  QTest::keyClicks(chat->ui->Edit1, "ok");
  QTest::keyClick(chat->ui->Edit1, Qt::Key_Return);

  // A message to all carries no name, while a private one names the receiver and then holds the
  // line as that player will see it, with the sender in brackets.
  EXPECT_EQ(sent, (std::vector<std::string>{"@SMes:All:bonjour", "@STo:Ann:>(Me)une partie ?", "@STo:Bob:>(Me)ok"}));
  // Own lines are added locally with "$" and the receiver's name, "Tous" for a message to all.
  // There is one line only: the second Enter sent nothing.
  EXPECT_EQ(Lines(chat->ui->ListBox3), (std::vector<std::string>{"($Tous)bonjour"}));
  EXPECT_EQ(Lines(chat->ui->ListBox2), (std::vector<std::string>{"($Ann)une partie ?", "(Bob)oui", "($Bob)ok"}));
}

TEST_F(ChatWindowTest, ThePlayerActionsReadTheChatListsByTheirTags) {
  chat->AddMessage(2, "(Ann)salut");
  chat->AddMessage(3, "(Bob)hello");
  chat->ui->ListBox2->setCurrentRow(0);
  chat->ui->ListBox3->setCurrentRow(0);
  chat->ui->Edit4->setText("Carl");
  // The tag tells where the name comes from: 602 the selected private line, 1202 the selected
  // general line, 1302 the text in Edit4.
  for (const auto& [tag, name] : std::vector<std::pair<int, std::string>>{{602, "Ann"}, {1202, "Bob"}, {1302, "Carl"}}) {
    sent.clear();
    lobby->Cartedevisite(tag);
    EXPECT_EQ(sent, (std::vector<std::string>{"@GetInfo:" + name})) << tag;
  }
}

TEST_F(ChatWindowTest, TheExportWritesTheChosenFileWithItsCheckValue) {
  // The process number keeps test runs side by side from writing the same file.
  const auto file = std::filesystem::temp_directory_path() / ("chat_export_" + std::to_string(::getpid()) + ".txt");
  // Captured by reference, so resetting it later turns the same callback into a cancelled
  // question.
  std::optional<QString> answer = QString::fromStdString(file.string());
  board::AskSaveFileName = [&answer](QWidget*, const board::SaveFileQuestion& q) {
    EXPECT_EQ(q.ProposedName, "Chat.txt");
    return answer;
  };
  // Opened without text mode, so the "\r\n" line ends are compared as they stand in the file.
  const auto read = [&file] {
    QFile in(QString::fromStdString(file.string()));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll().toStdString();
  };
  chat->ExportList(chat->ui->ListBox2);
  // An empty list still writes its last line, the check value, which is then just the seed.
  EXPECT_EQ(read(), std::to_string(kChatExportSeed) + "\r\n");

  chat->AddMessage(2, "(Ann)ab");
  chat->AddMessage(2, "($Ann)c d");
  chat->ExportList(chat->ui->ListBox2);
  // The brackets are replaced on export: "(Ann)ab" becomes message 78, the name, " : " and the
  // text. The "$" selects message 79 instead.
  const std::string first = "De Ann : ab", second = "\xC0 Ann : c d";
  // The value is carried from line to line in order, so swapping or changing lines changes the
  // number at the end.
  EXPECT_EQ(read(), first + "\r\n" + second + "\r\n" +
                        std::to_string(FoldCheckValue(FoldCheckValue(kChatExportSeed, first), second)) + "\r\n");
  // By hand for one line: every non-blank byte after the first, code times
  // its position.
  std::uint32_t byHand = kChatExportSeed;
  // For "De Ann : ab" the D is skipped, e counts 101 * 2 = 202, the blank is left out, and A
  // counts 65 * 4 = 260. A blank adds nothing but still takes up a position.
  for (std::size_t i = 1; i < first.size(); ++i)
    if (first[i] != ' ') byHand ^= static_cast<unsigned char>(first[i]) * static_cast<std::uint32_t>(i + 1);
  EXPECT_EQ(FoldCheckValue(kChatExportSeed, first), byHand);

  // Cancelled: the file stays as it was.
  std::filesystem::remove(file);
  // The file has just been removed, so a write after the cancelled question would be noticed.
  answer.reset();
  chat->ExportList(chat->ui->ListBox2);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The callback refers to the local `answer`, so it must not outlive this test.
  board::AskSaveFileName = nullptr;
}

TEST_F(ChatWindowTest, ThePagesAreDrawnWithTheLineColours) {
  testing_support::AddLobbyPlayer("Ann", kStateFree, 1600, 20);
  testing_support::AddLobbyPlayer("Bob", kStateBusy, 1450.5, 3, "F TBE");
  ChatPlayers.Append("Ann", FindPlayer("Ann"));
  ChatPlayers.Append("Bob", FindPlayer("Bob"));
  // The literal is split after \xE0, because the 0 that follows would otherwise be read as part of
  // the hex escape.
  LiveMatches = {"--3: Bob/Carl >1\xE0" "0[5]1600"};
  // In capitals, while the lines say "Carl": favourites match without regard to case.
  Prefs.FavouritePlayers = {"CARL"};
  chat->resize(420, 460);
  chat->show();
  chat->Timer1Timer();
  chat->ToggleLock();
  chat->AddMessage(3, "(Ann)Bonjour \xE0 tous, une partie en 5 points ?");
  chat->AddMessage(3, "($Tous)Bonne chance a tous et bon jeu, que le meilleur gagne cette fois encore");
  chat->AddMessage(2, "(Carl)Salut !");
  chat->AddMessage(2, "($Carl)Salut Carl");
  // With no current row, the highlight cannot cover the line colours that are counted below.
  chat->ui->ListBox2->setCurrentRow(-1);
  chat->ui->ListBox3->setCurrentRow(-1);
  QApplication::processEvents();
  const char* names[] = {"chat_all_fr.png", "chat_players_fr.png", "chat_matches_fr.png", "chat_misc_fr.png"};
  for (int page = 0; page < 4; ++page) {
    chat->ui->TabbedNotebook1->setCurrentIndex(page);
    QApplication::processEvents();
    Shot(names[page]);
    // The private list under the splitter: a favourite's line green, an
    // own line blue, on every page.
    EXPECT_GT(CountColour(last, chat, chat->ui->ListBox2->viewport(), kFavourite), 0) << page;
    EXPECT_GT(CountColour(last, chat, chat->ui->ListBox2->viewport(), kSent), 0) << page;
    // Carl's received line has the favourite's green in place of the usual red, while the own line
    // to him stays blue.
    EXPECT_EQ(CountColour(last, chat, chat->ui->ListBox2->viewport(), kReceived), 0) << page;
  }
  chat->ui->TabbedNotebook1->setCurrentIndex(0);
  QApplication::processEvents();
  Shot("chat_all_fr.png");
  // Ann is no favourite, so her line is red. The own line beside it is blue.
  EXPECT_GT(CountColour(last, chat, chat->ui->ListBox3->viewport(), kReceived), 0);
  EXPECT_GT(CountColour(last, chat, chat->ui->ListBox3->viewport(), kSent), 0);
  // The long own line wraps: its row is taller than one line of text.
  const QRect row = chat->ui->ListBox3->visualItemRect(chat->ui->ListBox3->item(1));
  // The 420 pixel wide window cannot hold the sentence on one line.
  EXPECT_GT(row.height(), chat->ui->ListBox3->fontMetrics().height());
}

TEST_F(ChatWindowTest, TheEnglishWindowIsTranslated) {
  // The French window from SetUp goes first. The new one is stored in the same field, so TearDown
  // deletes it.
  delete chat;
  Prefs.Language = kLanguageEnglish;
  // Needed only while the window is created, and cleared right after, so that windows made later
  // are not translated from this archive.
  components::ArchivePath = (engine::ProgramFolder / "DATA" / "US.DAT").string();
  chat = CreateChatWindow();
  components::ArchivePath.clear();
  EXPECT_EQ(ChatDlg, chat);
  chat->resize(420, 460);
  chat->show();
  chat->AddMessage(2, "(Carl)Hi!");
  chat->AddMessage(2, "($Carl)Hello Carl");
  chat->ui->ListBox2->setCurrentRow(-1);
  QApplication::processEvents();
  EXPECT_EQ(chat->ui->Button1->text(), "Message to all");
  EXPECT_EQ(chat->ui->TabbedNotebook1->tabText(3), "Other");
  EXPECT_EQ(chat->ui->GroupBox2->title(), "Private messages");
  EXPECT_EQ(chat->ui->Edit1->text(), "<your text>");
  Shot("chat_all_en.png");
  // No favourite is set in this test, so Carl's line has the received colour here.
  EXPECT_GT(CountColour(last, chat, chat->ui->ListBox2->viewport(), kReceived), 0);
  EXPECT_GT(CountColour(last, chat, chat->ui->ListBox2->viewport(), kSent), 0);
  chat->ui->TabbedNotebook1->setCurrentIndex(1);
  QApplication::processEvents();
  Shot("chat_players_en.png");
  EXPECT_EQ(chat->ui->Button3->text(), "Send");
}

// A player who watches the user's own match, the one the server numbered at
// its start, has the colour and the state text of a watcher of the user.
TEST_F(ChatWindowTest, AWatcherOfTheUsersMatchHasItsOwnColour) {
  S::Colors[5] = 0xFF00FF;  // watchers of the user's match magenta
  messages[291] = "Vous regarde";
  testing_support::AddLobbyPlayer("Me", kStateBusy, 1500, 0);
  testing_support::AddLobbyPlayer("Cy", kStateWatching, 1500, 0);
  // The user's own entry does not give the match number, so the watcher can be recognised only by
  // comparing 812 with Game.ServerMatchId.
  FindPlayer("Me")->WatchedMatch = 0;  // what the server gave with the busy state
  FindPlayer("Cy")->WatchedMatch = 812;
  ChatPlayers.Append("Cy", FindPlayer("Cy"));
  engine::Game.OpponentName = "Bob";
  engine::Game.ServerMatchId = 812;
  chat->resize(420, 460);
  chat->show();
  chat->Timer1Timer();
  chat->ui->TabbedNotebook1->setCurrentIndex(1);
  // Cy's row must not be highlighted, or the magenta would be covered.
  chat->ui->LListBox1->setCurrentRow(-1);
  QApplication::processEvents();
  Shot("chat_watcher_of_the_user_fr.png");
  EXPECT_GT(CountColour(last, chat, chat->ui->LListBox1->viewport(), qRgb(0xFF, 0x00, 0xFF)), 0);
  engine::Game.OpponentName.clear();
}
