// Browser launch with a stand-in browser that writes down its arguments:
// the desktop's browser is found from its desktop file, the address goes
// out as one argument, and the path question opens the page or gives up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "lobby/Browser.h"
#include "support/Patience.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed at the end of the
// statement, before chmod marks it runnable. A test can start the script straight away and find it
// complete. An existing file is overwritten.
void WriteExecutable(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  ::chmod(path.c_str(), 0755);
}

// A file that cannot be opened reads as an empty string, so WaitForFile can treat "not there" and
// "nothing in it" alike.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Waits (handling events) until the file has appeared with some text.
std::string WaitForFile(const fs::path& path) {
  // Existence alone is not enough: the shell creates the output file when it sets up the
  // redirection, before the loop echoes the first argument.
  if (QTest::qWaitFor([&] { return fs::exists(path) && !ReadAll(path).empty(); }, testsupport::kPatienceMs))
    return ReadAll(path);
  // Records the failure without leaving the test. The empty string returned then fails the
  // caller's comparison too.
  ADD_FAILURE() << "waited " << testsupport::kPatienceMs / 1000 << " s for the browser to write " << path;
  return {};
}

// Browser::Path and LauncherMs are global state that the tests change, so the fixture saves or
// resets both around each test. The script and its output live in a temporary folder of the test's
// own.
class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPath = engine::Settings::Browser::Path;
    // Static, so it holds for each TWebDlg created during the test. TearDown puts back 2000.
    lobby::TWebDlg::LauncherMs = 20;
    // Only the path is set here. The file appears when the fake browser runs, so its absence shows
    // that nothing was started.
    args = tmp.path() / "args.txt";
    browser = tmp.path() / "fake-browser";
    // One line per argument, so that a split or a shell would show.
    WriteExecutable(browser, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + args.string() + "'\n");
  }
  void TearDown() override {
    engine::Settings::Browser::Path = savedPath;
    lobby::TWebDlg::LauncherMs = 2000;
  }
  // Answers the next path question: types `path` and clicks the button.
  void AnswerQuestion(const QString& path, const char* button) {
    // Must be called before the code that opens the question, because that call does not return
    // until the dialog closes. The timer goes on ticking in the dialog's own event loop. qApp owns
    // it, so it is not tied to the end of this method.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [=, this] {
      auto* dlg = qobject_cast<lobby::TWebDlg*>(QApplication::activeModalWidget());
      // No dialog yet, another modal window, or a path edit still hidden: the timer stays alive
      // and looks again 10 ms later.
      if (!dlg || !dlg->findChild<QLineEdit*>("Edit1")->isVisible()) return;
      poll->deleteLater();
      // deleteLater only takes effect back in the event loop. Stopping now keeps a further tick
      // from answering, and counting, the same question twice while the keys and the click are
      // handled.
      poll->stop();
      ++questions;
      QLineEdit* edit = dlg->findChild<QLineEdit*>("Edit1");
      // Drops whatever path the dialog proposes, so that the edit holds only the typed one.
      edit->clear();
      QTest::keyClicks(edit, path);
      QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    poll->start(10);
  }

  TempFolder tmp;
  fs::path args, browser;
  std::string savedPath;
  // Raised by the poll in AnswerQuestion, once for each question it answers.
  int questions = 0;
};

TEST_F(Browser, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* address;
    bool web;
  };
  // The scheme is compared without regard to case. Apart from other schemes, the refusals cover a
  // leading dash, which a program could read as an option, and a blank or line break inside an
  // otherwise good address.
  const Case cases[] = {
      {"http://www.example.test/", true},
      {"HTTPS://www.example.test/a?b=c&d", true},
      {"ftp://example.test/", false},
      {"file:///etc/passwd", false},
      {"-http://x", false},
      {"http://x/a b", false},
      {"http://x/\n--new-window", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lobby::IsWebAddress(c.address), c.web) << c.address;
  // The browser is known and runnable, so the false below can only come from the address.
  engine::Settings::Browser::Path = browser.string();
  EXPECT_FALSE(lobby::RunBrowser("file:///etc/passwd"));
  EXPECT_FALSE(fs::exists(args));
}

TEST_F(Browser, AddressIsOneArgumentAndNoShellSeesIt) {
  engine::Settings::Browser::Path = browser.string();
  // Characters a shell would act on: a semicolon, $IFS standing for a blank, quotes and backticks.
  // Were the address parsed by a shell, touch would create the file "owned". There is no real
  // blank, as IsWebAddress refuses one.
  const std::string address = "http://ads.test/Compte.exe?x=1;touch$IFS'" + (tmp.path() / "owned").string() + "'&y=`id`";
  ASSERT_TRUE(lobby::RunBrowser(address));
  EXPECT_EQ(WaitForFile(args), "[" + address + "]\n");
  EXPECT_FALSE(fs::exists(tmp.path() / "owned"));
}

TEST_F(Browser, DesktopBrowserComesFromItsDesktopFile) {
  const fs::path bin = tmp.path() / "bin", apps = tmp.path() / "share" / "applications";
  fs::create_directories(bin);
  fs::create_directories(apps);
  // The bin folder goes to the front of PATH below, so this script answers in place of the
  // system's xdg-settings and names the desktop file the test writes.
  WriteExecutable(bin / "xdg-settings", "#!/bin/sh\necho fakebrowser.desktop\n");
  WriteExecutable(bin / "fakebrowser", "#!/bin/sh\n");
  // Outside the bin folder and with a blank in its name, so only a correctly read quoted path
  // leads to it.
  WriteExecutable(tmp.path() / "my browser", "#!/bin/sh\n");
  // Copied into a string, because a later setenv may invalidate the pointer that getenv returned.
  const std::string savedPathVar = std::getenv("PATH") ? std::getenv("PATH") : "";
  // After setenv this pointer serves only to tell "was unset" from "was set". The value itself is
  // restored from the copy.
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string savedDataVar = savedData ? savedData : "";
  ::setenv("PATH", (bin.string() + ":" + savedPathVar).c_str(), 1);
  ::setenv("XDG_DATA_HOME", (tmp.path() / "share").c_str(), 1);
  struct Case {
    const char* name;
    std::string exec;
    std::string program;
  };
  const Case cases[] = {
      {"a path, a blank and a parameter", (bin / "fakebrowser").string() + " %u", (bin / "fakebrowser").string()},
      {"a name found on the path", "fakebrowser --new-window %U", (bin / "fakebrowser").string()},
      {"a quoted path", "\"" + (tmp.path() / "my browser").string() + "\" %u", (tmp.path() / "my browser").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same desktop file. The temporary stream closes it before
    // FindDefaultBrowser reads it.
    std::ofstream(apps / "fakebrowser.desktop") << "[Desktop Entry]\nType=Application\nExec=" << c.exec << "\n";
    EXPECT_TRUE(lobby::FindDefaultBrowser());
    // Only the program is stored: parameters, field codes and quotes are gone, and a bare name has
    // become its full path on PATH.
    EXPECT_EQ(engine::Settings::Browser::Path, c.program);
  }
  ::setenv("PATH", savedPathVar.c_str(), 1);
  if (savedData) ::setenv("XDG_DATA_HOME", savedDataVar.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

// The Exec line read as the desktop entry format says: escapes, quotes and
// field codes; the address is one word wherever the line puts it.
TEST(ExecLine, WordsAndFieldCodes) {
  const QString url = "http://ads.test/a?b=1&c=2";
  struct Case {
    const char* name;
    QString exec;
    // No value is expected for a line that gives no command: an unclosed quote or nothing but
    // blanks.
    std::optional<QStringList> words;
  };
  // Escapes are undone in two passes, first those of the desktop file's strings, then those inside
  // quotes. In the escapes case four backslashes become two, then one, and the escaped quote
  // becomes a plain one, giving /opt/a\b"c. \s becomes a blank in the first pass, so only the
  // quotes keep "/opt/a b" one word. %i gives two words, the deprecated %d gives none, and %%
  // gives a percent sign.
  const Case cases[] = {
      {"a program and %u", "firefox %u", QStringList{"firefox", url}},
      {"several URLs", "/usr/bin/chromium --new-window %U", QStringList{"/usr/bin/chromium", "--new-window", url}},
      {"a flatpak wrapper", "/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=firefox --file-forwarding org.mozilla.firefox @@u %u @@",
       QStringList{"/usr/bin/flatpak", "run", "--branch=stable", "--arch=x86_64", "--command=firefox", "--file-forwarding",
                   "org.mozilla.firefox", "@@u", url, "@@"}},
      {"an env wrapper", "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox.desktop /snap/bin/firefox %u",
       QStringList{"env", "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox.desktop", "/snap/bin/firefox", url}},
      {"a quoted program with blanks", "\"/opt/My Browser/run\" --url=%u", QStringList{"/opt/My Browser/run", "--url=" + url}},
      {"escapes inside quotes", R"("/opt/a\\\\b\"c" %u)", QStringList{R"(/opt/a\b"c)", url}},
      {"a string escape, quoted", R"("/opt/a\sb" %u)", QStringList{"/opt/a b", url}},
      {"no field code: the address last", "browser --private", QStringList{"browser", "--private", url}},
      {"a file code", "viewer %f", QStringList{"viewer", url}},
      {"icon, name, file and deprecated codes", "web %i --class=%c %k %d %% %u",
       QStringList{"web", "--icon", "web-icon", "--class=Web", "/apps/web.desktop", "%", url}},
      {"an open quote", "\"/opt/browser %u", std::nullopt},
      {"nothing", "   ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last three arguments supply %i, %c and %k in that order.
    EXPECT_EQ(lobby::ExecArguments(c.exec, url, "web-icon", "Web", "/apps/web.desktop"), c.words);
  }
}

// A desktop browser started through a wrapper: the wrapper runs with its
// words and the address reaches the browser as one argument.
TEST_F(Browser, DesktopBrowserBehindAWrapperGetsThePage) {
  const fs::path bin = tmp.path() / "bin", apps = tmp.path() / "share" / "applications";
  fs::create_directories(bin);
  fs::create_directories(apps);
  WriteExecutable(bin / "xdg-settings", "#!/bin/sh\necho wrapped.desktop\n");
  const std::string savedPathVar = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string savedDataVar = savedData ? savedData : "";
  ::setenv("PATH", (bin.string() + ":" + savedPathVar).c_str(), 1);
  ::setenv("XDG_DATA_HOME", (tmp.path() / "share").c_str(), 1);
  // env consumes FAKE_HINT=1 and the quoted script path, so the script itself sees only --new-tab
  // and the address.
  std::ofstream(apps / "wrapped.desktop") << "[Desktop Entry]\nType=Application\nName=Wrapped\nExec=env FAKE_HINT=1 \""
                                           << browser.string() << "\" --new-tab %u\n";
  // Fills the operation tables of the engine and the lobby, so it has to come before LookUpBrowser
  // and OpenUrlInBrowser are called through them.
  lobby::InstallBrowser();
  engine::Settings::Browser::Path = engine::Ops.LookUpBrowser();
  // The setting holds just the first word's program. Running env with the address alone would
  // never reach the script, so the output checked below shows that the whole Exec line was used.
  EXPECT_EQ(fs::path(engine::Settings::Browser::Path).filename(), "env");
  EXPECT_TRUE(lobby::Actions.OpenUrlInBrowser("http://www.example.test/a?b=1&c=2"));
  EXPECT_EQ(WaitForFile(args), "[--new-tab]\n[http://www.example.test/a?b=1&c=2]\n");
  EXPECT_EQ(questions, 0);
  // Back to an empty table, so that the next tests do not call through this one's wiring.
  lobby::Actions = lobby::ActionOps{};
  ::setenv("PATH", savedPathVar.c_str(), 1);
  if (savedData) ::setenv("XDG_DATA_HOME", savedDataVar.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

TEST_F(Browser, ProgramsWiringOpensThePageWithTheKnownBrowser) {
  lobby::InstallBrowser();
  // Set after the installation, so that the script is the known browser whatever the desktop's own
  // may be.
  engine::Settings::Browser::Path = browser.string();
  EXPECT_TRUE(lobby::Actions.OpenUrlInBrowser("http://www.example.test/page"));
  EXPECT_EQ(WaitForFile(args), "[http://www.example.test/page]\n");
  EXPECT_EQ(questions, 0);
  lobby::Actions = lobby::ActionOps{};
}

TEST_F(Browser, UnknownBrowserAsksForItsPath) {
  // A path with no file behind it leads to the question, just as an empty one does in the cancel
  // test.
  engine::Settings::Browser::Path = (tmp.path() / "no-such-browser").string();
  AnswerQuestion(QString::fromStdString(browser.string()), "Button1");
  EXPECT_TRUE(lobby::OpenUrlInBrowser("http://www.example.test/", false));
  EXPECT_EQ(questions, 1);
  // The accepted path is stored in the settings.
  EXPECT_EQ(engine::Settings::Browser::Path, browser.string());
  EXPECT_EQ(WaitForFile(args), "[http://www.example.test/]\n");
}

TEST_F(Browser, CancelledPathQuestionOpensNothing) {
  engine::Settings::Browser::Path = "";
  // Some text is typed before cancelling, which shows that Button2 discards it: the setting is
  // still empty afterwards.
  AnswerQuestion("whatever", "Button2");
  // The user's choice: no failure to report.
  EXPECT_TRUE(lobby::OpenUrlInBrowser("http://www.example.test/", true));
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(engine::Settings::Browser::Path, "");
  EXPECT_FALSE(fs::exists(args));
}

TEST_F(Browser, PathQuestionTexts) {
  // The second argument selects English. It changes the window title, while Button2 keeps
  // "Annuler" in both.
  lobby::TWebDlg french(nullptr, false), english(nullptr, true);
  EXPECT_EQ(french.windowTitle(), "Navigateur");
  EXPECT_EQ(english.windowTitle(), "Browser");
  EXPECT_EQ(english.findChild<QPushButton*>("Button2")->text(), "Annuler");
}

}  // namespace
