// The program's first start, as a new user meets it: no nickname stored,
// so the welcome screen comes first; an account made there is the one the
// lobby then logs in with.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "board/MainForm.h"
#include "lobby/Install.h"
#include "lobby/Welcome.h"
#include "net/Connection.h"
#include "net/support/ServerProcess.h"
#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "support/ModalScript.h"
#include "ui_setup1.h"
#include "support/Patience.h"

namespace {

using apptest::ProgramRun;
using testsupport::ModalScript;
using FirstStart = ProgramRun;

// Looks the button up by object name among all descendants of the dialog. A missing name fails the
// test, but the assertion returns only from this helper, so the calling step carries on.
void Click(QWidget* w, const char* name) {
  auto* button = w->findChild<QAbstractButton*>(QLatin1String(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the whole content in one call instead of sending keystrokes, so text already in the
// field does not mix with the new one.
void Type(QWidget* w, const char* name, const QString& text) {
  auto* edit = w->findChild<QLineEdit*>(QLatin1String(name));
  ASSERT_NE(edit, nullptr) << name;
  edit->setText(text);
}

// One server in the settings: the practice service on `port`.
void OnlyServer(const std::filesystem::path& data, int port) {
  std::string ini = apptest::ReadFile(data / "QUILLM.INI");
  ini += "[Serveur]\r\n0=Practice," + std::string("127.0.0.1,") + std::to_string(port) + "\r\n";
  std::FILE* f = std::fopen((data / "QUILLM.INI").c_str(), "wb");
  std::fwrite(ini.data(), 1, ini.size(), f);
  std::fclose(f);
}

// A server, the only one in the settings, that sends `answer` to the first
// connection and closes it at once.
void AnswerOnceAndClose(nettest::ServerProcess& server, const std::filesystem::path& data, const std::string& answer) {
  net::Connected = 0;  // what an earlier run in this process left
  net::Connecting = false;
  const std::string script = server.Write(
      "script.json", R"({"steps": [{"op": "accept"}, {"op": "send", "data": ")" + answer + R"("}, {"op": "close"}]})");
  ASSERT_TRUE(server.Start("practice_server.py", {"--script", QString::fromStdString(script)}, "port"));
  OnlyServer(data, server.Port());
}

// The welcome screen's sign-up: Newcomer, his password and e-mail, the
// e-mail confirmed.
ModalScript& SignUp(ModalScript& script) {
  return script.When("PresDlg", [](QWidget* w) { Click(w, "BitBtn1"); })
      .When("Form1",
            [](QWidget* w) {
              Type(w, "Edit3", QStringLiteral("new@example.org"));
              Type(w, "Edit1", QStringLiteral("Newcomer"));
              Type(w, "Edit2", QStringLiteral("s3cret"));
              Click(w, "Button1");
            })
      .When("VerifDlg", [](QWidget* w) {
        Type(w, "Edit6", QStringLiteral("new@example.org"));
        Click(w, "OKBtn");
      });
}

TEST_F(FirstStart, WithoutANicknameTheWelcomeScreenComesAndQuittingEnds) {
  Settings("", 2);
  ModalScript script;
  bool reachedLobby = false;
  script.When("PresDlg", [](QWidget* w) {
    EXPECT_EQ(w->size(), QSize(632, 453));
    // With a height of 453 the last row is 452, so this samples a point near the lower left
    // corner.
    EXPECT_EQ(w->grab().toImage().pixel(4, 449), qRgb(255, 255, 255));
    Click(w, "BitBtn5");
  });
  script.Start();
  // The callback stands where the lobby would run, so the flag stays false only if quitting the
  // welcome screen ends the start before it.
  EXPECT_EQ(Run([&] { reachedLobby = true; }), 1) << fatal;  // still no nickname
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(reachedLobby);
}

// Sign-up and identification on the practice service, then the lobby's
// login with the new account.
TEST_F(FirstStart, ANewAccountIsTheLobbysLogin) {
  nettest::ServerProcess server;
  const std::string accounts = server.Write("accounts.json", R"({"accounts": {}})");
  ASSERT_TRUE(server.Start("practice_server.py",
                           {"--model", "--accounts", QString::fromStdString(accounts), "--log",
                            QString::fromStdString(server.Path("server.jsonl")), "--max-seconds", testsupport::kServerSeconds},
                           "game"));
  Settings("", 2, "", "");
  OnlyServer(data, server.Port());
  auto number = [&] {
    const std::string text = apptest::ReadFile(accounts);
    const std::size_t id = text.find("\"id\": \"");
    return id == std::string::npos ? std::string() : text.substr(id + 7, 8);
  };
  auto logged = [&] { return apptest::ReadFile(server.Path("server.jsonl")).find("#Err:0|") != std::string::npos; };

  ModalScript script;
  std::string lobbyNickname;
  SignUp(script)
      .When("Form3", [](QWidget* w) { Click(w, "Button3"); })
      .When([](QWidget* w) { return w->objectName() == QLatin1String("Form1") && !w->findChild<QLineEdit*>("Edit5")->isHidden(); },
            [&number](QWidget* w) {
              Type(w, "Edit5", QString::fromStdString(number()));
              Click(w, "Button1");
            })
      .When("Form2", [](QWidget* w) { Click(w, "Button1"); })
      .When("ServDlg",
            [&lobbyNickname](QWidget* w) {
              lobbyNickname = w->findChild<QLineEdit*>("Edit1")->text().toStdString();
              Type(w, "Edit2", QStringLiteral("s3cret"));
              Click(w, "Button1");
            })
      .When([&logged](QWidget* w) { return w->objectName() == QLatin1String("ServDlg") && logged(); },
            [](QWidget* w) { static_cast<QDialog*>(w)->done(2); })
      // Still connected, the board asks before the program ends.
      .When([](QWidget*) { return apptest::QuitQuestionShown(); },
            [](QWidget*) { apptest::AnswerQuitQuestion(true); }, "the quit question");
  script.Start();
  EXPECT_EQ(Run([] { lobby::RunLobbyCycle(board::MainForm); }), 0) << fatal;
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(lobbyNickname, "Newcomer");
  const std::string log = apptest::ReadFile(server.Path("server.jsonl"));
  EXPECT_NE(log.find("@Setup:Newcomer:********:new@example.org"), std::string::npos);
  EXPECT_NE(log.find("@New:Newcomer:********"), std::string::npos);
  EXPECT_TRUE(logged()) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
}

// The server answers the sign-up with an account made at once and closes
// the connection right after: the account is the login of the program,
// which goes on to the lobby in the language chosen in the wizard.
TEST_F(FirstStart, AnAccountMadeAtOnceStaysWhenTheServerClosesRightAfterItsAnswer) {
  Settings("", 3, "", "");
  nettest::ServerProcess server;
  AnswerOnceAndClose(server, data, "#Err:2000|");
  ModalScript script2;
  bool reachedLobby = false;
  SignUp(script2)
      .When("Form2", [](QWidget* w) { Click(w, "Button1"); });
  script2.Start();
  const int code = Run([&reachedLobby] { reachedLobby = true; });
  EXPECT_TRUE(script2.Done());
  EXPECT_EQ(code, 0) << fatal;  // not 1: a nickname is stored
  EXPECT_TRUE(reachedLobby);
  const std::string ini = apptest::ReadFile(data / "QUILLM.INI");
  EXPECT_NE(ini.find("Login=Newcomer"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Langage=3"), std::string::npos) << ini;
}

}  // namespace

namespace {

// The server mails the identification number and closes at once: the wizard
// still turns to asking for the number.
TEST_F(FirstStart, AMailedNumberIsAskedForWhenTheServerClosesRightAfterItsAnswer) {
  Settings("", 1, "", "");
  nettest::ServerProcess server;
  AnswerOnceAndClose(server, data, "#Err:1020|");
  ModalScript steps;
  bool askedForNumber = false;
  SignUp(steps)
      .When("Form3", [](QWidget* w) { Click(w, "Button3"); })
      .When([](QWidget* w) {
        return w->objectName() == QLatin1String("Form1") && !w->findChild<QLineEdit*>("Edit5")->isHidden();
      }, [&askedForNumber](QWidget* w) {
        askedForNumber = true;
        static_cast<QDialog*>(w)->done(2);
      })
      .When("PresDlg", [](QWidget* w) { Click(w, "BitBtn5"); });
  steps.Start();
  EXPECT_EQ(Run([] {}), 1) << fatal;  // no account yet: the program ends
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(askedForNumber);
}

}  // namespace
