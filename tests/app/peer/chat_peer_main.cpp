// A second user of the program, in its own process: the real program with
// its own installation, logged in from its lobby, who opens the chat window
// and follows a script, typing and clicking as a user does. After each step
// it writes what its two message lists show to the probe file.
//
//   app_chat_peer --nick NAME --probe FILE STEP...
//
// Steps: "wait-player NAME" (NAME in the chat window's player list),
// "wait-line TEXT" (a line holding TEXT in either message list),
// "all TEXT" (to every player), "to NAME TEXT" (to NAME from the player
// list), "reply TEXT" (to the last private line), "many N TEXT" (N lines
// "TEXT 1" to "TEXT N" to every player), "quit" (a picture of the window,
// then "&Quitte"). Probe: "3 <line>" for the general list, "2 <line>" for
// the private one, "rect 3|2 x y w h" (the lists in the picture),
// "shot FILE" and "step <k>" once k steps are done. The environment names
// the program folder, WIN.INI and the practice server.
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/support/ProgramMain.h"
#include "app/support/UserScript.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "platform/Text.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::ClickRow;
using apptest::ListHolds;
using apptest::TypeAndEnter;
using apptest::UserScript;

QString Q(const std::string& text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

Ui::TChatDlg& Chat() { return *lobby::ChatDlg->ui; }

bool ChatShowsPlayer(const std::string& name) {
  if (!lobby::ChatDlg) return false;
  for (const auto& line : lobby::ChatDlg->VisiblePlayers())
    if (line.Text == name) return true;
  return false;
}

void ShowPage(int page) { apptest::ClickTab(Chat().TabbedNotebook1, page); }

class Peer {
 public:
  explicit Peer(std::string probe) : probe_(std::move(probe)) {}

  void Write(std::size_t steps, bool withShot) {
    // Written aside and renamed, so that the test never reads half a probe.
    const std::string part = probe_ + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (lobby::ChatDlg) {
      for (const auto& [kind, list] : {std::pair{3, Chat().ListBox3}, std::pair{2, Chat().ListBox2}})
        for (const std::string& line : apptest::ListLines(list)) out << kind << " " << line << "\n";
      if (withShot) {
        const std::string shot = probe_ + ".png";
        lobby::ChatDlg->grab().save(Q(shot));
        out << "shot " << shot << "\n";
        for (const auto& [kind, list] : {std::pair{3, Chat().ListBox3}, std::pair{2, Chat().ListBox2}}) {
          const QPoint at = list->viewport()->mapTo(lobby::ChatDlg, QPoint(0, 0));
          out << "rect " << kind << " " << at.x() << " " << at.y() << " " << list->viewport()->width() << " "
              << list->viewport()->height() << "\n";
        }
      }
    }
    out << "step " << steps << "\n";
    out.close();
    std::filesystem::rename(part, probe_);
  }

  std::string probe_;
};

bool Script(UserScript& user, Peer& peer, const QStringList& words) {
  int i = 0;
  const auto next = [&]() -> std::string { return i < words.size() ? B(words[i++]) : std::string(); };
  // The probe counts the script's own steps, not the login before them.
  const std::size_t before = user.Size();
  const auto done = [&user, &peer, before](bool shot = false) { peer.Write(user.Done() - before, shot); };
  while (i < words.size()) {
    const std::string step = next();
    if (step == "wait-player") {
      const std::string name = next();
      user.When([name] { return ChatShowsPlayer(name); }, done);
    } else if (step == "wait-line") {
      const std::string text = next();
      user.When([text] { return ListHolds(Chat().ListBox2, text) || ListHolds(Chat().ListBox3, text); }, done);
    } else if (step == "all") {
      const std::string text = next();
      user.When([] { return true; }, [text, done] {
        ShowPage(0);
        TypeAndEnter(Chat().Edit3, text);
        done();
      });
    } else if (step == "many") {
      const int count = std::stoi(next());
      const std::string text = next();
      user.When([] { return true; }, [count, text, done] {
        ShowPage(0);
        for (int n = 1; n <= count; ++n) TypeAndEnter(Chat().Edit3, text + " " + std::to_string(n));
        done();
      });
    } else if (step == "to") {
      const std::string name = next();
      const std::string text = next();
      user.When([name] { return ChatShowsPlayer(name); }, [name, text, done] {
        ShowPage(1);
        const auto players = lobby::ChatDlg->VisiblePlayers();
        for (std::size_t row = 0; row < players.size(); ++row)
          if (players[row].Text == name) ClickRow(Chat().LListBox1, static_cast<int>(row));
        QTest::keyClicks(Chat().Edit2, Q(text));
        QTest::keyClick(Chat().Edit2, Qt::Key_Return);
        done();
      });
    } else if (step == "reply") {
      const std::string text = next();
      user.When([] { return Chat().ListBox2->count() > 0; }, [text, done] {
        ClickRow(Chat().ListBox2, Chat().ListBox2->count() - 1);
        QTest::keyClicks(Chat().Edit1, Q(text));
        QTest::keyClick(Chat().Edit1, Qt::Key_Return);
        done();
      });
    } else if (step == "quit") {
      user.When([] { return true; }, [done] {
        done(true);
        QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
      });
      user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments();
  std::string nick, probe;
  QStringList steps;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--nick" && i + 1 < args.size()) nick = B(args[++i]);
    else if (args[i] == "--probe" && i + 1 < args.size()) probe = B(args[++i]);
    else steps << args[i];
  }
  Peer peer(probe);
  UserScript user;
  apptest::LogInFromLobby(user, nick, "secret");
  // Once the session has started, "&Dialogue" opens the chat window.
  user.When([nick] { return lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox(nick) >= 0; },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn5, Qt::LeftButton); });
  if (nick.empty() || probe.empty() || !Script(user, peer, steps)) {
    std::fprintf(stderr, "usage: app_chat_peer --nick NAME --probe FILE STEP...\n");
    return 2;
  }
  user.Start();
  return apptest::RunTheProgram({"dicebrook"}, [](const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
}
