// A client for the end-to-end tests: the program's engine, computer player
// and network layers as the program installs them, with the windows replaced
// by a recording stand-in. It logs in to a practice server, takes a part in
// the lobby (invites, accepts, watches), plays its side of a match with the
// computer player, and writes what a user would have seen to a probe file.
//
//   net_harness --port P --nick NAME --probe FILE
//               [--invite NAME:LENGTH] [--cancel-after MS]
//               [--accept | --refuse TEXT | --cross] [--watch MATCH]
//               [--double-first] [--resign-first] [--strip TEXT] [--greet TEXT]
//               [--program-dir DIR]
//               [--data-dir DIR] [--max-seconds N] [--seed N] [--probe-waits]
//
// Probe lines: "notice <kind> <text>" (line breaks as "/", message n shows
// as "<n>"), "lobby <result>", "match <opponent> <remote side>",
// "game <score 1> <score 2> <board>", "board <board>" when it changed,
// "back <board>", "closed", "exit <code>", "strip <line>" for a line of the
// opponent's chat strip, "waiting" (with --probe-waits) when the network
// layer waits after the line before; a board is side 1's 26 counts. --strip sends one
// strip line to the opponent in answer to his first; --greet sends one as
// soon as the match has his session.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "computer/BearOff.h"
#include "computer/Player.h"
#include "engine/Cube.h"
#include "engine/Folders.h"
#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/PlayerFiles.h"
#include "engine/PointBoard.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "engine/support/FakeOps.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Outgoing.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Login.h"
#include "net/Relay.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "net/Windows.h"

namespace {

struct Options {
  int Port = 0;
  std::string Nick = "Ann";
  std::string Probe;
  std::string Invite;  // name
  int InviteLength = 3;
  int CancelAfterMs = -1;  // the sent invitation withdrawn that long after
  bool ProbeWaits = false;
  bool Accept = false;
  bool Refuse = false;
  bool Cross = false;  // invites back whoever invites him, as if at the same time
  std::string RefuseText;
  int WatchMatch = 0;
  bool DoubleFirst = false;
  bool ResignFirst = false;
  std::string Strip;  // a chat strip line for the opponent
  std::string Greet;  // a strip line sent first
  std::string ProgramDir;
  std::string DataDir;
  int MaxSeconds = 120;
  std::uint32_t Seed = 0;  // 0: from the clock
};

Options opt;
std::ofstream probe;
net::TSockets* serverSocket = nullptr;
bool lastProbeWasWait = false;
bool lobbyVisible = true;
bool inMatch = false;
bool quitting = false;
bool loginSent = false;
bool invited = false;
bool accepted = false;
bool watchAsked = false;
bool returning = false;
bool doubled = false;
bool resigned = false;
bool stripSent = false;
bool greetSent = false;
bool stripReceived = false;

void Probe(const std::string& line) {
  probe << line << "\n";
  probe.flush();
  lastProbeWasWait = false;
}

// With --probe-waits, a wait of the network layer says "waiting" once after
// the line before, so that a test can act while the client waits.
void ProbeWait() {
  if (!opt.ProbeWaits || lastProbeWasWait) return;
  Probe("waiting");
  lastProbeWasWait = true;
}

std::string Printable(std::string text) {
  for (char& c : text)
    if (c == '\0') c = '/';
  return text;
}

// Side 1's view of the board: 26 counts, side 2's checkers negative.
std::string BoardText() {
  const engine::PointBoard b = engine::MakePointBoard(engine::Game.Board, engine::kWhite);
  std::string out;
  for (int i = 0; i < 26; ++i) out += (i ? "," : "") + std::to_string(b[i]);
  return out;
}

void Finish(int code) {
  if (quitting) return;
  quitting = true;
  Probe("exit " + std::to_string(code));
  // The loop ends once what was last sent has left (the test's own bound
  // ends a connection that never drains).
  auto* drain = new QTimer(QCoreApplication::instance());
  QObject::connect(drain, &QTimer::timeout, [code] {
    if (serverSocket && net::Connected == 1 && serverSocket->PendingBytes(serverSocket->SocketHandle) > 0) return;
    QCoreApplication::exit(code);
  });
  drain->start(10);
}

// The result dialog's booking of a finished game and its report to the
// server; the next game follows unless the match has a winner.
int BookGame() {
  engine::GameState& g = engine::Game;
  if (!g.MatchMode) return 1;
  engine::MatchRecord r = g.CurrentMatchRecord;
  engine::FillMatchRecord(r);
  engine::ScoreMatchGame(r, g.SideToMove, g.GameValue, g.CubeValue);
  const bool over = engine::MatchWinner(r) != 0;
  Probe("game " + std::to_string(r.Score[0]) + " " + std::to_string(r.Score[1]) + " " + BoardText());
  if (!g.OpponentName.empty() && !g.Spectator) {
    int j = lobby::UpperCase(g.PlayerName[1]) == lobby::UpperCase(g.OpponentName) ? 2 : 1;
    if (g.OpponentStarts) j = 3 - j;
    net::SendEndGame(r.Score[j - 1], r.Score[2 - j], r.CrawfordState == 1, r.MatchLength);
  }
  engine::ShowMatchHeader(r);
  g.CrawfordGame = r.CrawfordState == 1;
  if (over) {
    engine::MatchLogContext context;
    context.LoginName = opt.Nick;
    engine::AppendMatchLog(r, context);
    engine::LeaveMatch();
  }
  g.NextGame = !over;
  return 1;
}

// --greet: the first line, as soon as the opponent's session is known.
void Greet() {
  const std::string& session = net::OpponentSessionId;
  if (greetSent || opt.Greet.empty() || session.empty() || session == "-1") return;
  greetSent = true;
  net::Outgoing.Raw(net::StripLineCommand(session, opt.Greet) + "|");
}

// The board window's lobby cycle after the lobby closed with a match.
void StartMatch() {
  engine::GameState& g = engine::Game;
  g.ComputerSide = {false, false};
  if (g.Spectator) {
    g.PlayerName = {net::SecondWatchedPlayer, g.OpponentName};
    g.RemoteSide = engine::kBlack;
  } else {
    g.PlayerName = {opt.Nick, g.OpponentName};
    g.RemoteSide = engine::kBlack;
    engine::GameStepBusy = true;
    net::RequestOpponentSession();
    engine::GameStepBusy = false;
    Greet();
    g.ComputerSide[0] = true;
    g.ComputerProfile[0] = engine::DefaultProfile;
    if (g.OpponentName == engine::kComputerOpponentName) {
      g.ComputerSide[1] = true;
      g.ComputerProfile[1] = engine::DefaultProfile;
    }
  }
  Probe("match " + g.OpponentName + " " + std::to_string(g.RemoteSide));
  engine::StartServerMatch();
  inMatch = true;
}

void BackToLobby() {
  engine::GameState& g = engine::Game;
  g.BackToLobby = false;
  inMatch = false;
  net::AnnounceAvailable();
  g.Spectator = false;
  g.OpponentName.clear();
  g.RemoteSide = engine::kNoSide;
  net::ResetGameQueue();
  lobbyVisible = true;
  Probe("back " + BoardText());
  Finish(0);
}

// The board's chat strip: one line to the opponent's session, in answer to
// his first.
void StripTurn() {
  const std::string& session = net::OpponentSessionId;
  if (stripSent || opt.Strip.empty() || !inMatch || !stripReceived || session.empty() || session == "-1") return;
  stripSent = true;
  net::Outgoing.Raw(net::StripLineCommand(session, opt.Strip) + "|");
}

void LobbyTurn() {
  using namespace net;
  if (!loginSent && Connected == 1) {
    loginSent = true;
    SendLogin();
  }
  if (!SessionStarted() || !lobbyVisible) return;
  if (!opt.Invite.empty() && !invited) {
    const auto p = lobby::FindPlayer(opt.Invite);
    if (p && p->State == lobby::kStateFree) {
      invited = true;
      SendInvitation(opt.Invite, opt.InviteLength, "");
      lobby::SentInvitations.Lines.push_back(opt.Invite + ":" + std::to_string(opt.InviteLength));
      if (opt.CancelAfterMs >= 0)
        QTimer::singleShot(opt.CancelAfterMs, [] { Outgoing.Command("@CancelInv:" + opt.Invite); });
    }
  }
  if (opt.Cross && !invited && !lobby::ReceivedInvitations.Lines.empty()) {
    const std::string& line = lobby::ReceivedInvitations.Lines.front();
    invited = true;
    SendInvitation(line.substr(0, line.find(" : ")), opt.InviteLength, "");
  }
  if ((opt.Accept || opt.Refuse) && !accepted && !lobby::ReceivedInvitations.Lines.empty()) {
    const std::string line = lobby::ReceivedInvitations.Lines.front();
    const std::size_t sep = line.find(" : ");
    const std::string name = line.substr(0, sep);
    const std::string rest = line.substr(sep + 3);
    const auto code = lobby::ParseInt(rest.substr(0, rest.find('$')));
    if (code) {
      accepted = true;
      if (opt.Refuse) SendRefuse(name, *code, opt.RefuseText);
      else SendPlay(name, *code, "");
    }
  }
  if (opt.WatchMatch > 0 && !watchAsked) {
    watchAsked = true;
    Outgoing.Command("@Watch:" + std::to_string(opt.WatchMatch));
  }
}

void Install() {
  using namespace engine;
  fake::Install();  // every setting at its default, the board input
  net::NetInitialization();
  for (int n = 0; n < kMessageCount; ++n) MsgTable[static_cast<std::size_t>(n)] = "<" + std::to_string(n) + ">";
  Ops.MessageText = [](int n) { return MsgText(n); };
  Ops.ShowMessage = [](const std::string& text, int kind) {
    Probe("notice " + std::to_string(kind) + " " + Printable(text));
    // Questions of the opponent are refused; everything else is confirmed.
    return kind == 67 || kind == 3 || kind == 12 ? 2 : 1;
  };
  Ops.RunMessageBox = [](const std::string& text, int kind) { return Ops.ShowMessage(text, kind); };
  Ops.ShowNotice = [](const std::string& text, int) { Probe("notice 0 " + Printable(text)); };
  Ops.PumpMessages = [] {
    ProbeWait();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  };
  Ops.Delay = [](int) {};
  Ops.DelayUnlessStopped = [](int) {};
  Ops.Quitting = [] { return quitting; };
  Ops.LobbyExists = [] { return true; };
  Ops.LobbyVisible = [] { return lobbyVisible; };
  Ops.IsConnected = [] { return net::Connected == 1; };
  Ops.ShowGameResult = BookGame;
  Ops.AskResign = [](const ResignQuestion&) { return opt.ResignFirst ? 1 : 0; };
  Ops.PairPlayersStatistics = [](bool, bool, bool) {};
  Ops.CloseBoardWindow = [] {
    Probe("closed");
    Finish(1);
  };
  Ops.PostOpenLobby = [] {
    if (returning) return;
    returning = true;
    QTimer::singleShot(0, [] {
      returning = false;
      BackToLobby();
    });
  };
  net::InstallNetworkClient();
  net::WaitForEvents = [wait = net::WaitForEvents] {
    ProbeWait();
    wait();
  };
  computer::InstallComputerOps();
  if (opt.DoubleFirst) {
    Ops.ComputerDoubles = [](const PointBoard&, Side side, Side) {
      if (doubled || side != kWhite) return false;
      doubled = true;
      return true;
    };
  }
  net::Windows.AddStripLine = [](const std::string& line) {
    Probe("strip " + line);
    stripReceived = true;
  };
  net::SocketOps.CloseLobby = [](int result) {
    Probe("lobby " + std::to_string(result));
    lobbyVisible = false;
    if (result == 1) QTimer::singleShot(0, StartMatch);
  };
  Settings::Help::AutoSend = true;
  Settings::Help::MesSpeed = 0;
  Settings::Players::OneWhite = true;
  lobby::Nickname = opt.Nick;
  net::LoginName = opt.Nick;
  net::LoginPassword = "pw";
  if (!opt.DataDir.empty()) {
    DataFolder = opt.DataDir;
    std::filesystem::create_directories(DataFolder / "DATA");
  }
  if (!opt.ProgramDir.empty()) {
    ProgramFolder = opt.ProgramDir;
    computer::LoadEndgameTable(DataFile(ProgramFolder, "ENDGAME.DAT").string(), nullptr);
  }
  DefaultProfile = ExpertProfile();
  // A given seed makes the whole run repeat: the games' seeds too.
  if (opt.Seed != 0) FixClockSeeds(opt.Seed);
  else SeedRunTimeRandom();
}

bool ParseArgs(const QStringList& args) {
  for (int i = 1; i < args.size(); ++i) {
    const std::string a = args[i].toStdString();
    auto next = [&]() { return i + 1 < args.size() ? args[++i].toStdString() : std::string(); };
    if (a == "--port") opt.Port = std::stoi(next());
    else if (a == "--nick") opt.Nick = next();
    else if (a == "--probe") opt.Probe = next();
    else if (a == "--invite") {
      const std::string v = next();
      opt.Invite = v.substr(0, v.find(':'));
      if (v.find(':') != std::string::npos) opt.InviteLength = std::stoi(v.substr(v.find(':') + 1));
    } else if (a == "--accept") opt.Accept = true;
    else if (a == "--refuse") {
      opt.Refuse = true;
      opt.RefuseText = next();
    } else if (a == "--cross") opt.Cross = true;
    else if (a == "--cancel-after") opt.CancelAfterMs = std::stoi(next());
    else if (a == "--probe-waits") opt.ProbeWaits = true;
    else if (a == "--watch") opt.WatchMatch = std::stoi(next());
    else if (a == "--double-first") opt.DoubleFirst = true;
    else if (a == "--resign-first") opt.ResignFirst = true;
    else if (a == "--strip") opt.Strip = next();
    else if (a == "--greet") opt.Greet = next();
    else if (a == "--program-dir") opt.ProgramDir = next();
    else if (a == "--data-dir") opt.DataDir = next();
    else if (a == "--max-seconds") opt.MaxSeconds = std::stoi(next());
    else if (a == "--seed") opt.Seed = static_cast<std::uint32_t>(std::stoul(next()));
    else return false;
  }
  return opt.Port > 0 && !opt.Probe.empty();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!ParseArgs(QCoreApplication::arguments())) {
    std::fprintf(stderr, "usage: net_harness --port P --nick NAME --probe FILE ...\n");
    return 2;
  }
  probe.open(opt.Probe);
  Install();

  auto* socket = new net::TSockets(&app);
  serverSocket = socket;
  net::BindServerSocket(*socket);
  socket->IPAddr = "127.0.0.1";
  socket->Port = std::to_string(opt.Port);
  socket->SConnect();

  QTimer lobbyTimer;
  QObject::connect(&lobbyTimer, &QTimer::timeout, LobbyTurn);
  lobbyTimer.start(20);
  // The board window's idle turn: one game step at a time.
  QTimer stepTimer;
  QObject::connect(&stepTimer, &QTimer::timeout, [] {
    if (!inMatch || quitting) return;
    StripTurn();
    if (opt.ResignFirst && !resigned && engine::Game.GamePhase == engine::kPhaseStartOfTurn &&
        engine::Game.SideToMove == engine::kWhite && !engine::GameStepBusy) {
      resigned = true;
      engine::ResignGame();
      return;
    }
    engine::GameStep();
    static std::string shown;
    if (inMatch && BoardText() != shown) {
      shown = BoardText();
      Probe("board " + shown);
    }
  });
  stepTimer.start(2);
  QTimer::singleShot(opt.MaxSeconds * 1000, [] {
    Probe("timeout");
    Finish(3);
  });
  const int code = QCoreApplication::exec();
  if (net::Connected == 1) {
    net::SendRaw("@Leave:");
    socket->SDisconnect();
  }
  return code;
}
