// Two users of the program chat through the practice server: the user here
// (the program in this process) and Bob (the program in a process of its
// own, tests/app/peer). Both type in their chat windows; each side's lists
// are read back, and their pictures show the own and received colours.
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/support/OnlineProgram.h"
#include "app/support/ProgramMain.h"
#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "board/MainForm.h"
#include "components/Frame.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/support/ServerProcess.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace {

namespace fs = std::filesystem;
using apptest::ClickRow;
using apptest::EnvVar;
using apptest::ListHolds;
using apptest::ListLines;
using apptest::TypeAndEnter;
using apptest::UserScript;
using nettest::ServerProcess;

// Sent lines blue (entry 7), received lines dark red (entry 8).
const std::string kColours = "[Color]\r\n8=16711680\r\n9=200\r\n";
constexpr QRgb kOwn = qRgb(0, 0, 255);
constexpr QRgb kReceived = qRgb(200, 0, 0);

QRect AreaIn(QWidget* window, const QWidget* list) {
  return {list->mapTo(window, QPoint(0, 0)), list->size()};
}

// The other user: the program in its own folders, following `steps`.
class ChatPeer {
 public:
  ChatPeer(const fs::path& root, int port, const std::string& nick, const QStringList& steps) {
    const apptest::ProgramFolders folders = apptest::MakeProgramFolders(root);
    apptest::WriteSettings(folders.data, nick, 1, kColours);
    probe_ = (root / "probe.txt").string();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DICEBROOK_PROGRAM_DIR", QString::fromStdString(folders.program.string()));
    env.insert("DICEBROOK_WININI", QString::fromStdString(folders.winIni.string()));
    env.insert("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + QString::number(port));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(DICEBROOK_CHAT_PEER,
                   QStringList{"--nick", QString::fromStdString(nick), "--probe", QString::fromStdString(probe_)} + steps);
  }
  ~ChatPeer() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  std::string Probe() const { return apptest::ReadFile(probe_); }
  bool Reached(int step) const { return Probe().find("step " + std::to_string(step) + "\n") != std::string::npos; }
  // The lines of one list ('3' general, '2' private), in their order.
  std::vector<std::string> Lines(char kind) const {
    std::vector<std::string> lines;
    std::istringstream in(Probe());
    for (std::string line; std::getline(in, line);)
      if (line.size() > 2 && line[0] == kind && line[1] == ' ') lines.push_back(line.substr(2));
    return lines;
  }
  std::string Field(const std::string& key) const {
    std::istringstream in(Probe());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
    return {};
  }
  // The peer's exit code once it has ended, -1 while it runs or after a crash.
  int ExitCode(int ms) {
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(ms);
    if (process_.state() != QProcess::NotRunning || process_.exitStatus() != QProcess::NormalExit) return -1;
    return process_.exitCode();
  }

 private:
  std::string probe_;
  QProcess process_;
};

class ChatOnline : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    OnlineProgram::SetUp();
    Settings("Tester", 1, kColours);
  }
  void TearDown() override {
    lobby::Prefs.ExcludedPlayers.clear();
    ProgramRun::TearDown();
  }
  static Ui::TChatDlg& Chat() { return *lobby::ChatDlg->ui; }
};

// A private line's picture and the general one's, each with an own and a
// received line.
struct Shot {
  QImage image;
  QSize window;
  QRect general, privateList;
  QRect frames[2];
  QImage skin;  // the frames' model's
  bool modelIsTheBoards = false;
};

TEST_F(ChatOnline, TwoProgramsChatToAllAndToOneWithTheCapAndAnExcludedSender) {
  ChatPeer bob(tmp.path() / "bob", server.Port(), "Bob",
               {"wait-player", "Tester", "all", "bonjour a tous", "to", "Tester", "salut Tester",  // 1-3
                "wait-line", "bonsoir Bob", "wait-line", "ca va Bob", "many", "155", "ligne",      // 4-6
                "wait-line", "stop", "all", "apres exclusion", "to", "Tester", "prive apres exclusion",  // 7-9
                "quit"});                                                                          // 10
  std::vector<std::string> firstGeneral, firstPrivate, cappedGeneral, lastGeneral, lastPrivate;
  int cappedSelection = -1;
  Shot shot;

  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  user.When([] { return lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox("Tester") >= 0; },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn5, Qt::LeftButton); });
  // Bob's two lines: the general one answered to all, the private one by
  // "Repondre" on it.
  user.When([] { return ListHolds(Chat().ListBox2, "salut Tester") && ListHolds(Chat().ListBox3, "bonjour"); }, [&] {
    firstGeneral = ListLines(Chat().ListBox3);
    firstPrivate = ListLines(Chat().ListBox2);
    EXPECT_EQ(Chat().TabbedNotebook1->currentIndex(), 1);  // "&Dialogue" shows the players
    apptest::ClickTab(Chat().TabbedNotebook1, 0);
    TypeAndEnter(Chat().Edit3, "bonsoir Bob");
    ClickRow(Chat().ListBox2, 0);
    QTest::keyClicks(Chat().Edit1, "ca va Bob");
    QTest::keyClick(Chat().Edit1, Qt::Key_Return);
    Chat().ListBox2->setCurrentRow(-1);
    Chat().ListBox3->setCurrentRow(-1);
    QApplication::processEvents();
    shot.image = lobby::ChatDlg->grab().toImage();
    shot.window = lobby::ChatDlg->size();
    shot.general = AreaIn(lobby::ChatDlg, Chat().ListBox3->viewport());
    shot.privateList = AreaIn(lobby::ChatDlg, Chat().ListBox2->viewport());
    shot.frames[0] = AreaIn(lobby::ChatDlg, Chat().Frame1);
    shot.frames[1] = AreaIn(lobby::ChatDlg, Chat().Frame2);
    auto* model = board::MainForm->findChild<components::TCustomFrame*>("Frame1");
    shot.modelIsTheBoards = model && Chat().Frame1->Model() == model && Chat().Frame2->Model() == model;
    if (model) shot.skin = model->Bitmap();
    shot.image.save(apptest::ScreenshotPath("chat_two_programs_fr.png"));
    ClickRow(Chat().ListBox3, Chat().ListBox3->count() - 1);  // the selection on the newest line
  });
  // Bob's 155 lines: the list keeps the last 150. Then Bob is excluded from
  // the general list's menu, and told to go on.
  user.When([] { return ListHolds(Chat().ListBox3, "(Bob)ligne 155"); }, [&] {
    cappedGeneral = ListLines(Chat().ListBox3);
    cappedSelection = Chat().ListBox3->currentRow();
    QListWidget* general = Chat().ListBox3;
    ClickRow(general, general->count() - 1);
    const QPoint at = general->visualItemRect(general->item(general->count() - 1)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, general->viewport()->mapToGlobal(at));
    QApplication::sendEvent(general->viewport(), &menuEvent);
    QMenu* menu = lobby::ChatDlg->PopupMenu4;
    QAction* exclude = menu->findChild<QAction*>("General1204");
    if (menu->isVisible() && exclude) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exclude).center());
    ClickRow(Chat().ListBox2, Chat().ListBox2->count() - 1);
    QTest::keyClicks(Chat().Edit1, "stop");
    QTest::keyClick(Chat().Edit1, Qt::Key_Return);
  });
  // Bob's lines after the exclusion came before his leaving, on the same
  // connection.
  user.When([&bob] { return bob.Reached(10) && lobby::ServDlg->IndexInLListBox("Bob") < 0; }, [&] {
    lastGeneral = ListLines(Chat().ListBox3);
    lastPrivate = ListLines(Chat().ListBox2);
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
  });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(apptest::RunTheProgram({"dicebrook"}, [this](const QString& text) { fatal = text.toStdString(); }),
            0)
      << fatal;
  EXPECT_EQ(user.Done(), user.Size()) << bob.Probe();

  // Here: kinds by list, in order.
  EXPECT_EQ(firstGeneral, (std::vector<std::string>{"(Bob)bonjour a tous"}));
  EXPECT_EQ(firstPrivate, (std::vector<std::string>{"(Bob)salut Tester"}));
  std::vector<std::string> capped;
  for (int n = 6; n <= 155; ++n) capped.push_back("(Bob)ligne " + std::to_string(n));
  EXPECT_EQ(cappedGeneral, capped);
  EXPECT_EQ(cappedSelection, 149);  // the selection followed the newest line
  EXPECT_EQ(lastGeneral, capped);    // "apres exclusion" dropped
  EXPECT_EQ(lastPrivate,
            (std::vector<std::string>{"(Bob)salut Tester", "($Bob)ca va Bob", "($Bob)stop"}));
  EXPECT_TRUE(lobby::IsIgnoredPlayer("Bob"));

  // There: Bob's lists in order, his own lines marked.
  const std::string own134 = "($" + lobby::MessageText(134) + ")";
  EXPECT_EQ(bob.ExitCode(20000), 0);
  const std::vector<std::string> bobPrivate = bob.Lines('2');
  EXPECT_EQ(bobPrivate, (std::vector<std::string>{"($Tester)salut Tester", "(Tester)ca va Bob", "(Tester)stop",
                                                  "($Tester)prive apres exclusion"}));
  const std::vector<std::string> bobGeneral = bob.Lines('3');
  ASSERT_EQ(bobGeneral.size(), 150u);
  EXPECT_EQ(bobGeneral.back(), own134 + "apres exclusion");
  EXPECT_EQ(bobGeneral[149 - 1], own134 + "ligne 155");
  EXPECT_EQ(bobGeneral.front(), own134 + "ligne 7");  // with "bonjour" and "bonsoir" before: 158 lines

  // The pictures: each list has an own line in blue and a received one in red.
  ASSERT_FALSE(shot.image.isNull());
  EXPECT_EQ(shot.image.size(), shot.window);
  EXPECT_GT(shot.general.height(), 40);
  for (const QRect& area : {shot.general, shot.privateList}) {
    EXPECT_GT(apptest::CountPixels(shot.image, area, kOwn), 10);
    EXPECT_GT(apptest::CountPixels(shot.image, area, kReceived), 10);
  }
  // Around each list the board's frame skin: its corners as they are.
  EXPECT_TRUE(shot.modelIsTheBoards);
  ASSERT_GE(shot.skin.width(), 8);
  EXPECT_NE(shot.skin.pixel(1, 1), shot.image.pixel(0, 0));  // the skin, not the window's face
  for (const QRect& frame : shot.frames) {
    EXPECT_GT(frame.width(), 200);
    EXPECT_EQ(shot.image.pixel(frame.topLeft() + QPoint(1, 1)), shot.skin.pixel(1, 1));
    EXPECT_EQ(shot.image.pixel(frame.bottomRight() - QPoint(1, 1)),
              shot.skin.pixel(shot.skin.width() - 2, shot.skin.height() - 2));
    EXPECT_TRUE(frame.contains(frame == shot.frames[0] ? shot.general : shot.privateList));
  }
  const QImage bobShot(QString::fromStdString(bob.Field("shot")));
  ASSERT_FALSE(bobShot.isNull());
  bobShot.save(apptest::ScreenshotPath("chat_two_programs_peer_fr.png"));
  std::istringstream rect(bob.Field("rect 2"));
  int x = 0, y = 0, w = 0, h = 0;
  rect >> x >> y >> w >> h;
  ASSERT_GT(w, 100);
  ASSERT_LE(x + w, bobShot.width());
  ASSERT_LE(y + h, bobShot.height());
  EXPECT_GT(apptest::CountPixels(bobShot, QRect(x, y, w, h), kOwn), 10);
  EXPECT_GT(apptest::CountPixels(bobShot, QRect(x, y, w, h), kReceived), 10);
}

}  // namespace
