// The program's start as main() runs it, up to the lobby filled after a
// login against the practice server, then, in a big world, the lobby's
// refreshes and a flood of messages. Each line is "<mark> <value>": times in
// nanoseconds of CLOCK_REALTIME, sizes in kB, durations in nanoseconds.
//   bench/lobby.sh (runs it against the practice server)
// DICEBROOK_PROBE_WORLD=PLAYERS,MATCHES: the world's size, awaited in the
// lists; with 1000 players or more the scale marks follow.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ProgramOperations.h"
#include "board/Artwork.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "lobby/Dlgserv.h"
#include "lobby/base/Players.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
#include "Marks.h"
#include "ui_Dlgserv.h"

namespace {

using probe::Mark;
using probe::Now;

long long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

// What the user does and what is awaited, step by step on a short poll.
class Script : public QObject {
 public:
  Script(std::size_t players, std::size_t matches) : players_(players), matches_(matches) {
    connect(&poll_, &QTimer::timeout, this, [this] { Step(); });
    poll_.setTimerType(Qt::PreciseTimer);
    poll_.start(1);
  }

 private:
  static bool ListsFilled(std::size_t players, std::size_t matches) {
    using namespace lobby;
    if (!ServDlg || !ServDlg->OnLobbyPage() || AllPlayers.Size() < players || LiveMatches.size() < matches)
      return false;
    for (const PlayerLine& line : ServDlg->VisiblePlayers())
      if (IsPlaceholderLine(line.Text)) return false;
    return !ServDlg->VisiblePlayers().empty() &&
           ServDlg->ui->LListBox1->count() == static_cast<int>(ServDlg->VisiblePlayers().size()) &&
           ServDlg->ui->LListBox2->count() >= static_cast<int>(matches);
  }

  void Step() {
    using lobby::ServDlg;
    const long long now = Now();
    if (stage_ == 0 && ServDlg && ServDlg->isVisible() && !ServDlg->OnLobbyPage()) {
      Mark("rss-idle-kb", ResidentKb());
      ServDlg->ui->Edit1->setText("Tester");
      ServDlg->ui->Edit2->setText("secret");
      Mark("login-click", Now());
      ServDlg->ui->Button1->click();
      stage_ = 1;
    } else if (stage_ == 1 && ListsFilled(players_, matches_)) {
      ServDlg->repaint();
      Mark("lobby-drawn", Now());
      Mark("rss-world-kb", ResidentKb());
      if (players_ < 1000) std::_Exit(0);
      // One deferred refresh per header section and direction: the sort,
      // the lists filled again and the visible rows drawn.
      for (int section = 1; section <= 6; ++section)
        for (const int sorted : {section, -section}) {
          const long long start = Now();
          ServDlg->Header8Sorted(sorted);
          ServDlg->ui->LListBox1->viewport()->repaint();
          const std::string what = "refresh" + std::to_string(sorted);
          Mark(what.c_str(), Now() - start);
        }
      WatchQueueSteps();
      net::Outgoing.Command("@Flood:20000");
      Mark("flood-asked", Now());
      stage_ = 2;
    } else if (stage_ == 2) {
      if (last_ && now - last_ > longest_) longest_ = now - last_;
      if (lobby::FindPlayer("FloodEnd")) {
        Mark("flood-done", now);
        Mark("flood-longest-block", longest_);
        for (const QueueStep& step : steps_) {
          Mark(("flood-longest-" + step.name).c_str(), step.longest);
          Mark(("flood-total-" + step.name).c_str(), step.total);
        }
        std::_Exit(0);
      }
    }
    // From the end of this step: the probe's own work above (the logins, the
    // twelve refreshes before the flood) is no block of the program's.
    last_ = Now();
  }

  // The longest and the whole time of each step of the queue's drain, to
  // tell what a long block is made of.
  struct QueueStep {
    std::string name;
    long long longest = 0, total = 0;
  };
  void WatchQueueSteps() {
    const auto watch = [this](const char* name, std::function<void()>& op) {
      steps_.push_back({name});
      const std::size_t at = steps_.size() - 1;
      op = [this, at, inner = op] {
        const long long start = Now();
        inner();
        const long long spent = Now() - start;
        steps_[at].total += spent;
        if (spent > steps_[at].longest) steps_[at].longest = spent;
      };
    };
    watch("sort-players", net::QueueOps.SortPlayers);
    watch("sort-chat", net::QueueOps.SortChatPlayers);
    watch("refresh-controls", net::QueueOps.RefreshLobbyControls);
    watch("arm-timers", net::QueueOps.ArmRefreshTimers);
    steps_.push_back({"dispatch"});
    const std::size_t at = steps_.size() - 1;
    net::QueueOps.DispatchServerMessage = [this, at, inner = net::QueueOps.DispatchServerMessage](const std::string& m) {
      const long long start = Now();
      inner(m);
      const long long spent = Now() - start;
      steps_[at].total += spent;
      if (spent > steps_[at].longest) steps_[at].longest = spent;
    };
  }
  std::vector<QueueStep> steps_;

  std::size_t players_, matches_;
  QTimer poll_;
  int stage_ = 0;
  long long last_ = 0, longest_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Mark("main", Now());
  std::size_t players = 1, matches = 0;
  if (const char* world = std::getenv("DICEBROOK_PROBE_WORLD"))
    std::sscanf(world, "%zu,%zu", &players, &matches);
  QApplication app(argc, argv);
  board::ApplicationTitle = "DICEBROOK32";
  QApplication::setWindowIcon(board::MainIcon());
  board::InitGlobalUnit();
  app::InstallProgramOperations();
  probe::FirstPaint firstPaint;
  app.installEventFilter(&firstPaint);
  Script script(players, matches);
  QTimer::singleShot(60000, [] {
    Mark("timeout", Now());
    std::_Exit(2);
  });
  try {
    board::TMainForm form(QApplication::arguments());
    return QApplication::exec();
  } catch (const board::StartupAbort& abort) {
    Mark("aborted", Now());
    return abort.Code;
  }
}
