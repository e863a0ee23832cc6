// The language of the start, whether asked or forced, is the one of the
// lobby's windows, and what code writes there is in it too.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/support/ProgramRun.h"
#include "board/MainForm.h"
#include "lobby/Dlgserv.h"
#include "net/Connection.h"
#include "ui_Dlgserv.h"
#include "support/ModalScript.h"

namespace {

using testsupport::ModalScript;
using FirstStart = apptest::ProgramRun;

void Click(QWidget* w, const char* name) {
  auto* button = w->findChild<QAbstractButton*>(QLatin1String(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// The language settled at the start (asked when none is stored, English when
// the French messages are missing) is the lobby's too.
TEST_F(FirstStart, TheLanguageOfTheStartIsTheLobbysLanguage) {
  struct Case {
    const char* what;
    int stored;
    bool frenchMissing;
    int answer;  // the item chosen in the language dialog, -1 none
  } cases[] = {
      {"English chosen at the first start", 0, false, 1},
      {"the French messages missing", 1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings("Tester", c.stored);
    if (c.frenchMissing) std::filesystem::remove(program / "DATA" / "String.DAT");
    ModalScript script;
    if (c.answer >= 0)
      script.When("LangDlg", [&c](QWidget* w) {
        w->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(c.answer);
        Click(w, "Button1");
      });
    script.Start();
    std::string nickname, caption;
    const int code = Run([&] {
      nickname = lobby::ServDlg->findChild<QLabel*>("Label1")->text().toStdString();
      caption = lobby::ServDlg->windowTitle().toStdString();
    });
    EXPECT_NE(code, 99);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(nickname, "Nickname:") << fatal;
    EXPECT_EQ(caption, "Server connection");
  }
}

// A server that never answers: its one place in the queue of connections is
// taken, so a connection to it waits.
class SilentServer {
 public:
  SilentServer() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    socklen_t size = sizeof a;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 0) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      return;
    port_ = ntohs(a.sin_port);
    filler_ = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) port_ = 0;
  }
  ~SilentServer() {
    if (filler_ >= 0) close(filler_);
    if (listen_ >= 0) close(listen_);
  }
  int Port() const { return port_; }

 private:
  int listen_ = -1, filler_ = -1, port_ = 0;
};

// While a connection is made the lobby says so in the user's language, and
// the chat strip's clear button names itself in it.
TEST_F(FirstStart, TextsTheCodeWritesAreInTheUsersLanguage) {
  struct Case {
    int language;
    const char* waiting;
    const char* clear;
  } cases[] = {
      {2, "Waiting for the connection.....", "Clear"},
      {3, "Esperando la conexi\u00f3n.....", "Borrar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    net::Connected = 0;
    net::Connecting = false;
    net::ServerList.clear();
    SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    apptest::EnvVar server("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + std::to_string(silent.Port()));
    Settings("Tester", c.language);
    std::string waiting, clear;
    Run([&] {
      clear = board::MainForm->findChild<QLabel*>("Image8")->toolTip().toStdString();
      Ui::TServDlg& ui = *lobby::ServDlg->ui;
      ui.Edit1->setText("Tester");
      ui.Edit2->setText("secret");
      // The user reads the page while it waits, then gives up.
      QTimer look;
      QObject::connect(&look, &QTimer::timeout, [&] {
        if (!net::Connecting || ui.Label20->isHidden()) return;
        waiting = ui.Label20->text().toStdString();
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
      });
      look.start(20);
      QTest::mouseClick(ui.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(waiting, c.waiting) << fatal;
    EXPECT_EQ(clear, c.clear);
  }
}

}  // namespace
