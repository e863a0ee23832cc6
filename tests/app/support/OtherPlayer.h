// The other player of the online tests: the network client of the
// end-to-end tests (tests/net/harness) in its own process, logged in as
// `nick`, inviting, accepting or chatting; and the match notice that the
// user answers once a match with him starts. A test that includes this
// defines DICEBROOK_NET_HARNESS (see tests/app/CMakeLists.txt).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/support/UserScript.h"
#include "support/Patience.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgserv.h"

namespace apptest {

class OtherPlayer {
 public:
  OtherPlayer(int port, const std::string& nick, const QStringList& role) {
    char pattern[] = "/tmp/dicebrook-other-XXXXXX";
    if (::mkdtemp(pattern)) dir_ = pattern;
    QStringList args{"--port", QString::number(port), "--nick", QString::fromStdString(nick), "--probe",
                     QString::fromStdString(dir_ + "/probe.txt"), "--data-dir", QString::fromStdString(dir_),
                     "--max-seconds", testsupport::kServerSeconds};
    if (const char* program = std::getenv("DICEBROOK_PROGRAM_DIR")) args << "--program-dir" << program;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(DICEBROOK_NET_HARNESS, args + role);
  }
  ~OtherPlayer() {
    process_.kill();
    process_.waitForFinished(5000);
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // What the client has written to its probe file so far.
  std::string Probe() const {
    std::ifstream in(dir_ + "/probe.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string dir_;
  QProcess process_;
};

// The match's notice ("Match en 3 points contre Bob."), answered.
inline void AnswerTheMatchNotice(UserScript& user, const QString& opponent) {
  user.When([] {
    QWidget* box = QApplication::activeModalWidget();
    return box && box != lobby::ServDlg && box != lobby::InvDlg;
  }, [opponent] {
    QWidget* box = QApplication::activeModalWidget();
    bool notice = false;
    for (QLabel* label : box->findChildren<QLabel*>()) notice |= label->text().contains(opponent);
    EXPECT_TRUE(notice);
    static_cast<QDialog*>(box)->done(1);
  });
}

}  // namespace apptest
