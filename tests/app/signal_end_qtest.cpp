// A program that has played a sound still ends on SIGTERM and SIGINT, as a
// logout or Ctrl+C in a terminal ends it. The program runs with its own
// installation in a process of its own (this test binary, started again),
// waits in its lobby once a sound went to SDL's dummy audio driver, and is
// sent the signal.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/support/ProgramRun.h"
#include "board/Sounds.h"
#include "engine/Operations.h"
#include "support/Patience.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kReadyVariable = "DICEBROOK_SIGNAL_READY";

using SignalEnd = apptest::ProgramRun;

TEST_F(SignalEnd, TheProgramEndsOnTheSignalAfterASound) {
  if (const char* ready = std::getenv(kReadyVariable)) {
    // The other process.
    fs::copy_file(fs::path(DICEBROOK_TEST_PROGRAM_DIR) / "DATA" / "SOUND.DAT", program / "DATA" / "SOUND.DAT");
    Run([ready] {
      engine::Ops.PlayGameSound(1009, 0, true);  // as the options' sample button plays it
      std::ofstream(ready) << (board::AudioAvailable() ? "audio" : "no audio");
      QEventLoop lobby;
      lobby.exec();
    });
    return;
  }
  struct Case {
    const char* what;
    int signal;
  } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path ready = tmp.path() / (std::string("ready-") + c.what);
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kReadyVariable, QString::fromStdString(ready.string()));
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The killed program leaves its folders inside this test's own.
    env.insert("TMPDIR", QString::fromStdString(tmp.path().string()));
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SignalEnd.TheProgramEndsOnTheSignalAfterASound"});
    ASSERT_TRUE(other.waitForStarted(60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(ready) && fs::file_size(ready) > 0; }, testsupport::kPatienceMs))
        << "the other program did not reach its lobby";
    EXPECT_EQ(apptest::ReadFile(ready), "audio");
    ASSERT_EQ(::kill(static_cast<pid_t>(other.processId()), c.signal), 0);
    // Without the signal the other program would wait in its lobby until
    // its own bound ends it normally.
    ASSERT_TRUE(other.waitForFinished(testsupport::kPatienceMs));
    EXPECT_EQ(other.exitStatus(), QProcess::CrashExit) << "exit code " << other.exitCode();
  }
}

}  // namespace
