// The real program against a practice server that sends what the user never
// asked for, or asks for the login again, while the lobby shows.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/support/OnlineProgram.h"
#include "app/support/ServerLog.h"
#include "engine/GameState.h"
#include "lobby/Dlgserv.h"
#include "platform/Text.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::UserScript;

std::size_t CountStarting(const std::vector<std::string>& messages, const std::string& prefix) {
  return apptest::Starting(messages, prefix).size();
}

bool LobbyShows(const char* player) { return apptest::LobbyShowsPlayer(player); }

class HostileServer : public apptest::OnlineProgram {
 protected:
  // `text` follows the server's answer to the lobby's "@See:".
  explicit HostileServer(const std::string& text) {
    serverArguments << "--hostile" << QString::fromStdString("@See:=" + text);
  }
  std::vector<std::string> SentByTester() { return apptest::LoggedMessages(server.Read("server.jsonl"), "C>S"); }
  void TearDown() override {
    if (getenv("HOSTILE_LOG") && HasFailure()) fprintf(stderr, "%s\n", server.Read("server.jsonl").c_str());
    OnlineProgram::TearDown();
  }
  static void QuitFromLobby(UserScript& user) {
    user.When([] { return LobbyShows("Marker") && QApplication::activeModalWidget() == lobby::ServDlg; },
              [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
    user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  }
};

// The server asks for the login again in the lobby: the same nickname and
// password go again, once, and the user stays in the lobby.
struct LoginAskedAgain : HostileServer {
  LoginAskedAgain() : HostileServer("#Err:1060|#Add:Marker:1500/0:M TFR|") {}
};

TEST_F(LoginAskedAgain, TheSameLoginGoesAgainAndTheUserStaysInTheLobby) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  bool stayed = false;
  user.When([] { return LobbyShows("Marker"); }, [&stayed] { stayed = lobby::ServDlg->OnLobbyPage(); });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_TRUE(stayed);
  const auto sent = SentByTester();
  const auto firstNew = std::find_if(sent.begin(), sent.end(), [](const std::string& m) { return m.rfind("@New:", 0) == 0; });
  ASSERT_NE(firstNew, sent.end());
  EXPECT_EQ(CountStarting(sent, "@New:"), 2u);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), *firstNew), 2);
  // Left only when the user quits.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(CountStarting(sent, "@Leave:"), 1u);
  EXPECT_EQ(sent.back().rfind("@Leave:", 0), 0u);
}

// Match starts that answer nothing of the user's: no invitation, an empty
// opponent, numbers that are none, a name too long, a resume nobody asked
// for; and previews nobody asked for. None shows a box or leaves the
// lobby, and nothing is sent for them.
struct UnaskedStarts : HostileServer {
  UnaskedStarts()
      : HostileServer("#Play:Bob:5:812:0$Bonne chance|#Play::5:813:0$|#Play:Bob:x:814:0$|#Play:" +
                      std::string(60, 'B') + ":5:815:0$|#Replay:Bob:0:3:1:7:N:816:" +
                      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:539793813$|"
                      "#SetPos:1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:539793813|"
                      "#SeePos:1:1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:539793813|#Add:Marker:1500/0:M TFR|") {}
};

TEST_F(UnaskedStarts, NoneShowsABoxOrLeavesTheLobby) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  bool boxSeen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&boxSeen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != lobby::ServDlg && !boxSeen) {
      boxSeen = true;
      for (QLabel* label : modal->findChildren<QLabel*>()) ADD_FAILURE() << "box: " << label->text().toStdString();
    }
  });
  watch.start(10);
  user.When([] { return LobbyShows("Marker"); }, [&watch] { watch.stop(); });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_FALSE(boxSeen);
  EXPECT_TRUE(engine::Game.OpponentName.empty());
  const auto sent = SentByTester();
  EXPECT_EQ(CountStarting(sent, "@Purge:"), 0u);
  EXPECT_EQ(CountStarting(sent, "@GetS:"), 0u);
}

// A server notice stays open while more of the server's data comes: the
// program sleeps meanwhile, waking for its timers and the data only.
std::string NoticeAndMore() {
  std::string text = "#Display:Bienvenue|";
  for (int i = 0; i < 50; ++i) text += "#Add:Late" + std::to_string(i) + ":1500/0:M TFR|";
  return text + "#Add:Marker:1500/0:M TFR|";
}

struct NoticeOpen : HostileServer {
  NoticeOpen() : HostileServer(NoticeAndMore()) {}
};

TEST_F(NoticeOpen, TheProgramSleepsWhileItWaits) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  int wakes = 0, ticks = 0;
  QObject counting;  // ends the count with the test
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counting,
                   [&wakes] { ++wakes; });
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  const auto noticeOpen = [] {
    QWidget* box = QApplication::activeModalWidget();
    return box && box->objectName() == "MessageDlg" && box->isVisible();
  };
  int wakesAtOpen = 0;
  user.When(noticeOpen, [&] {
    wakesAtOpen = wakes;
    ticks = 0;
    ticker.start(20);
  });
  // Forty of the ticker's beats with the notice open: a sleeping loop wakes
  // a few times for each, a spinning one thousands of times.
  int wakesWhileOpen = 0;
  user.When([&ticks] { return ticks >= 40; }, [&] {
    wakesWhileOpen = wakes - wakesAtOpen;
    ticker.stop();
    QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_LT(wakesWhileOpen, 40 * 20) << wakesWhileOpen << " wake-ups in 40 beats";
  if (getenv("HOSTILE_LOG")) fprintf(stderr, "wakes %d\n", wakesWhileOpen);
}

}  // namespace
