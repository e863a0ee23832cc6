// The real program against the practice server's game service: it logs in
// from the lobby's connection page, shows the players, invites the computer
// opponent, and the lobby hands the match to the board window; closing the
// lobby ends the program. Each step is checked in the server's log.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "app/ProgramOperations.h"
#include "app/support/ProgramRun.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "engine/GameState.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgserv.h"
#include "net/support/ServerProcess.h"
#include "ui_Dlginv.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::EnvVar;
using apptest::ProgramRun;
using nettest::ServerProcess;

// Steps run one after the other from the event loop, each once its
// condition holds.
class UserScript {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  void When(std::function<bool()> ready, std::function<void()> act) { steps_.push_back({ready, act}); }
  void Start() { QTimer::singleShot(50, [this] { Next(); }); }
  std::size_t Done() const { return next_; }

 private:
  void Next() {
    if (next_ == steps_.size()) return;
    if (steps_[next_].ready()) steps_[next_++].act();
    QTimer::singleShot(50, [this] { Next(); });
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

class LobbyOnline : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    ASSERT_TRUE(server.Start("practice_server.py",
                             {"--model", "--log", QString::fromStdString(server.Path("server.jsonl")),
                              "--max-seconds", "60"},
                             "game"));
    practice = std::make_unique<EnvVar>("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + std::to_string(server.Port()));
  }
  // The program as main() runs it, with the real lobby; the lobby's results
  // are noted and the program ends once the first one comes back.
  int RunProgram() {
    board::InitGlobalUnit();
    app::InstallProgramOperations();
    board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
    const auto lobby = board::Parts.RunLobby;
    board::Parts.RunLobby = [this, lobby](QWidget* board) {
      const int result = lobby(board);
      results.push_back(result);
      if (result == 1) {
        opponent = engine::Game.OpponentName;
        names = engine::Game.PlayerName;
        computerSide = engine::Game.ComputerSide;
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      }
      return result;
    };
    board::TMainForm form({"dicebrook"}, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
      return std::nullopt;
    });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
  }
  bool Logged(const std::string& direction, const std::string& text) {
    const std::string log = server.Read("server.jsonl");
    return log.find("\"dir\": \"" + direction + "\"") != std::string::npos && log.find(text) != std::string::npos;
  }
  static bool LobbyShowsPlayer(const char* name) {
    return lobby::ServDlg && lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox(name) >= 0;
  }
  void LogIn(UserScript& user) {
    user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] {
      Ui::TServDlg& ui = *lobby::ServDlg->ui;
      ui.Edit1->setText("Tester");
      QTest::keyClicks(ui.Edit2, "secret");
      QTest::mouseClick(ui.Button1, Qt::LeftButton);
    });
  }

  ServerProcess server;
  std::unique_ptr<EnvVar> practice;
  std::vector<int> results;
  std::string opponent;
  std::array<std::string, 2> names;
  std::array<bool, 2> computerSide{};
};

}  // namespace

TEST_F(LobbyOnline, ALoginReachesTheLobbyAndAnInvitationOfTheComputerStartsTheMatch) {
  UserScript user;
  LogIn(user);
  user.When([] { return LobbyShowsPlayer("Quillmarble"); }, [] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.LListBox1->setCurrentRow(lobby::ServDlg->IndexInLListBox("Quillmarble"));
    lobby::ServDlg->UpdateControls();
    QTimer::singleShot(0, [&ui] { QTest::mouseClick(ui.Button24, Qt::LeftButton); });
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    Ui::TInvDlg& ui = *lobby::InvDlg->ui;
    EXPECT_FALSE(ui.RadioButton2->isEnabled());  // never rated against the computer
    ui.RadioButton3->setChecked(true);
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 4u);
  EXPECT_EQ(results, (std::vector<int>{1}));
  EXPECT_TRUE(Logged("C>S", "@New:Tester:")) << server.Read("server.jsonl");
  EXPECT_TRUE(Logged("S>C", "#Err:0|"));
  EXPECT_TRUE(Logged("C>S", "@Play:Quillmarble:9999$"));
  EXPECT_EQ(opponent, "Quillmarble");
  EXPECT_EQ(names[0], "Tester");
  EXPECT_EQ(names[1], "Quillmarble");
  EXPECT_EQ(computerSide, (std::array<bool, 2>{false, true}));  // the computer plays the opponent's side
}

TEST_F(LobbyOnline, QuittingTheLobbyEndsTheProgram) {
  UserScript user;
  LogIn(user);
  user.When([] { return LobbyShowsPlayer("Tester"); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 2u);
  EXPECT_EQ(results, (std::vector<int>{2}));
  EXPECT_TRUE(Logged("C>S", "@See:|"));
}
