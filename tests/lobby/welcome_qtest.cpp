// The welcome screen and the sign-up wizard, driven as a new user would,
// against the practice server's sign-up desk and scripted answers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Welcome.h"
#include "lobby/base/Registration.h"
#include "net/Connection.h"
#include "net/FirstConnection.h"
#include "net/support/PracticeServer.h"
#include "net/support/ServerProcess.h"
#include "net/Sockets.h"
#include "platform/Secret.h"
#include "platform/base/Cp1252.h"
#include "platform/Text.h"
#include "platform/base/IniFile.h"
#include "support/ModalScript.h"
#include "support/TempFolder.h"
#include "ui_DlgPres.h"
#include "ui_Dlgverif.h"
#include "ui_Setup2.h"
#include "ui_Setup3.h"
#include "ui_setup1.h"

using namespace lobby;
using testsupport::ModalScript;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// A missing child is reported by name and comes back as null, which Click, Type and Text check
// before they use it.
template <typename T>
T* Child(QWidget* w, const char* name) {
  T* child = w->findChild<T*>(QLatin1String(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

void Click(QWidget* w, const char* name) {
  auto* button = Child<QAbstractButton>(w, name);
  if (button) QTest::mouseClick(button, Qt::LeftButton);
}

// Sends real key presses rather than setting the text, so the field reacts as it does to a user.
// The old text is cleared first, or the new one would be added to it.
void Type(QWidget* w, const char* name, const QString& text) {
  auto* edit = Child<QLineEdit>(w, name);
  if (!edit) return;
  edit->clear();
  QTest::keyClicks(edit, text);
}

QString Text(QWidget* w, const char* name) {
  auto* label = Child<QLabel>(w, name);
  return label ? label->text() : QString();
}

// Saves the window's picture for a look, and checks its size and a pixel
// that the design fixes.
QImage Screenshot(QWidget& window, const char* name) {
  // The picture is taken even when no program folder is set and nothing is saved, because the
  // callers check its size and pixels themselves.
  const QImage image = window.grab().toImage();
  const char* program = std::getenv("DICEBROOK_PROGRAM_DIR");
  if (program) {
    const QString folder = QString::fromLocal8Bit(program) + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name)));
  }
  return image;
}

// Binary mode keeps line ends as they are. A file that does not exist reads as an empty string, so
// a caller can poll for one that another process has yet to write.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The identification number the desk made for an account ("id" of the
// accounts file).
std::string PendingNumber(const std::string& accounts, const std::string& nick) {
  // Searches the text instead of parsing it: the first "id" after the quoted name is taken, which
  // holds as long as no account further on in the file has one when this one does not. Empty when
  // the name or the id is not found.
  const std::string text = ReadFile(accounts);
  const std::size_t at = text.find("\"" + nick + "\"");
  if (at == std::string::npos) return {};
  const std::size_t id = text.find("\"id\": \"", at);
  if (id == std::string::npos) return {};
  // The 7 skips the characters of "id": " up to the value, which runs to the next quote. For "id":
  // "12345678" the result is 12345678.
  return text.substr(id + 7, text.find('"', id + 7) - id - 7);
}

// Gives each test its own folder for settings and data, the program's real secret protection, and
// message boxes that are recorded instead of shown. The tests add a server, real or scripted, and
// drive the dialogs through a ModalScript.
class Welcome : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the configuration folder into the temporary one, so the tests leave the user's own
    // settings alone.
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    engine::Ops = engine::EngineOps{};
    // The real functions are used because the sign-up test checks the form in which passwords
    // reach the settings file.
    engine::Ops.ProtectSecret = platform::ProtectSecret;
    engine::Ops.UnprotectSecret = platform::UnprotectSecret;
    // Answers at once with 1, so a message box cannot hold up a test; the texts stay in `shown`
    // for checking.
    engine::Ops.ShowMessage = [this](const std::string& text, int kind) {
      shown.push_back(text);
      (void)kind;
      return 1;
    };
    const char* program = std::getenv("DICEBROOK_PROGRAM_DIR");
    engine::ProgramFolder = program ? program : ".";
    engine::DataFolder = folder.path();
    components::ArchivePath = (engine::ProgramFolder / "DATA" / "US.DAT").string();
    // 2 is English, which the texts expected below rely on; the language test shows 1 as French
    // and 3 as Spanish.
    engine::Settings::Display::Langage = 2;
    // The sign-up test expects to find the password stored under "Pass".
    net::SavePassword = true;
  }
  // The ShowMessage hook holds this fixture's `this`, so it must not outlive the test.
  void TearDown() override {
    net::FirstConnectionUi = net::FirstConnectionScreens{};
    engine::Ops = engine::EngineOps{};
  }

  // Settings with one server, the practice server on `port`.
  void WriteSettings(int port, int language = 2) {
    // The server entry is one value under key "0": name, host and port joined by commas.
    platform::IniFile ini(engine::SettingsPath());
    ini.WriteString("Serveur", "0", "Practice,127.0.0.1," + std::to_string(port));
    ini.WriteInteger("Display", "Langage", language);
    ini.UpdateFile();
  }

  // A wizard in registration mode, made as the flow makes it.
  std::unique_ptr<TForm1> RegistrationWizard() {
    // FormCreate is called by hand, as the constructor is not relied on for it. Edit5, the field
    // for the identification number, is hidden in registration mode, and the sign-up test tells
    // the two modes apart by it.
    auto wizard = std::make_unique<TForm1>();
    wizard->FormCreate();
    wizard->ui->Label13->hide();
    wizard->ui->Edit5->hide();
    return wizard;
  }

  TempFolder folder;
  std::vector<std::string> shown;
};

TEST_F(Welcome, LanguageButtonsTranslateBothScreens) {
  WriteSettings(5000);
  TForm1 wizard;
  wizard.FormCreate();
  EXPECT_TRUE(wizard.ui->RadioButton2->isChecked());
  // The wizard is declared before the welcome screen that is given its address, so it is destroyed
  // after it.
  TPresDlg welcome(&wizard);
  welcome.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome, testsupport::kPatienceMs)) << "the wizard to show";

  // The screens start in English, so the English flag comes last: the clicks go from 2 to 3, 1 and
  // back to 2, and each one has to change the language.
  struct Case {
    const char* flag;
    const char* headline;
    const char* wizardButton;
    const char* wizardTitle;
    int language;
    const char* png;
    QRgb flagPixel;
  } cases[] = {
      {"Image6", "¡Descubra el servidor de Backgammon más popular de Internet!", "RadioButton3",
       "Bienvenido a DiceBrook", 3, "welcome-es.png", qRgb(170, 21, 27)},
      {"Image5", "Découvrez le plus populaire serveur de Backgammon sur Internet !", "RadioButton1",
       "Bienvenue sur DiceBrook", 1, "welcome-fr.png", qRgb(0, 35, 149)},
      {"Image4", "Discover the most popular Backgammon server on the Internet!", "RadioButton2",
       "Welcome to DiceBrook", 2, "welcome-en.png", qRgb(60, 59, 110)},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(Child<QLabel>(&welcome, c.flag), Qt::LeftButton);
    EXPECT_EQ(welcome.ui->Label8->text(), Utf8(c.headline)) << c.flag;
    EXPECT_TRUE(Child<QRadioButton>(&wizard, c.wizardButton)->isChecked()) << c.flag;
    // The choice has to reach three places: the welcome screen's own text, the wizard's radio
    // button and title, and the shared language number.
    EXPECT_EQ(WizardLanguage, c.language);
    EXPECT_EQ(wizard.ui->Label12->text(), Utf8(c.wizardTitle));
    const QImage image = Screenshot(welcome, c.png);
    EXPECT_EQ(image.size(), QSize(632, 453));
    // The white ground, and the flag beside its button.
    EXPECT_EQ(image.pixel(4, 449), qRgb(255, 255, 255));
    const QWidget* flag = Child<QLabel>(&welcome, c.flag);
    // One pixel in from the flag's corner. x() and y() count from the parent widget, so the flag
    // has to sit directly in the window for them to fit the grabbed picture.
    EXPECT_EQ(image.pixel(flag->x() + 1, flag->y() + 1), c.flagPixel) << c.flag;
  }
}

TEST_F(Welcome, NoticeBlinksFiveSecondsOnAndHalfASecondOff) {
  TPresDlg welcome;
  welcome.show();
  EXPECT_EQ(welcome.Timer1->interval(), 5000);
  EXPECT_TRUE(welcome.Timer1->isActive());
  // The timer's handler is called directly, so the test need not wait five seconds. Each call
  // switches the label and sets the length of the phase it begins: hidden for 500 ms, then shown
  // for 5000.
  welcome.Timer1Timer();
  EXPECT_TRUE(welcome.ui->Label5->isHidden());
  EXPECT_EQ(welcome.Timer1->interval(), 500);
  welcome.Timer1Timer();
  EXPECT_FALSE(welcome.ui->Label5->isHidden());
  EXPECT_EQ(welcome.Timer1->interval(), 5000);
}

// A new user signs up in English, gets the number by e-mail, types it, and
// the program takes the account over as its login.
TEST_F(Welcome, SignUpThenIdentifyStoresTheLogin) {
  nettest::ServerProcess desk;
  // The desk starts with one foreign account that has no id, so a number found later can only be
  // the one made for Ann.
  const std::string accounts = desk.Write("accounts.json", R"({"accounts": {"Bob": {"password": "x", "email": "bob@example.org"}}})");
  ASSERT_TRUE(desk.Start("registration_desk.py", {"--accounts", QString::fromStdString(accounts), "--transcript",
                                                  QString::fromStdString(desk.Path("transcript.json"))},
                         "game"));
  // The port is known only once the desk is running, so the settings are written after it has
  // started.
  WriteSettings(desk.Port());
  InstallFirstConnectionScreens();

  // The steps are taken in the order given, each when its dialog is up. They are written down
  // first because RunFirstConnection stays inside the dialogs until the flow is over.
  ModalScript script;
  script.When("PresDlg", [](QWidget* w) { Click(w, "BitBtn1"); })
      .When("Form1",
            [](QWidget* w) {
              auto& form = static_cast<TForm1&>(*w);
              // A hidden Edit5 means registration: no number has been given out yet.
              EXPECT_FALSE(form.ui->Edit5->isVisible());
              EXPECT_EQ(form.ui->Button1->text(), QStringLiteral("Ask your ID number"));
              Type(w, "Edit3", QStringLiteral("ann@example.org"));
              Type(w, "Edit1", QStringLiteral("Ann"));
              Type(w, "Edit2", QStringLiteral("s3cret"));
              const QImage image = Screenshot(*w, "wizard-registration-en.png");
              EXPECT_EQ(image.pixel(w->width() - 3, w->height() - 3), qRgb(255, 255, 255));
              Click(w, "Button1");
            })
      .When("VerifDlg",
            [](QWidget* w) {
              EXPECT_EQ(Text(w, "Label1"), QStringLiteral("Enter your email address again"));
              EXPECT_EQ(Text(w, "Label7"), QStringLiteral("Email"));
              // The address was first typed in small letters. The second typing differs only in
              // case and must still count as the same.
              Type(w, "Edit6", QStringLiteral("ANN@Example.ORG"));
              EXPECT_EQ(Screenshot(*w, "verification-en.png").size(), w->size());
              Click(w, "OKBtn");
            })
      .When("Form3",
            [](QWidget* w) {
              EXPECT_EQ(Text(w, "Label9"), QStringLiteral("Your identification number has been sent to you by e-mail."));
              EXPECT_EQ(Screenshot(*w, "wizard-number-sent-en.png").size(), w->size());
              Click(w, "Button3");
            })
      .When(
          [](QWidget* w) { return w->objectName() == QLatin1String("Form1") && !w->findChild<QLineEdit*>("Edit5")->isHidden(); },
          [this, &accounts](QWidget* w) {
            // The window is called Form1 in both modes, so this step waits for Edit5 to be
            // unhidden; the name alone would also fit the registration page.
            auto& form = static_cast<TForm1&>(*w);
            // The first answer made the wizard keep what was typed.
            const platform::IniFile ini(engine::SettingsPath());
            EXPECT_EQ(ini.ReadString("Net", "Logintemp", ""), "Ann");
            // The password typed is kept between the two exchanges, but only in protected form: it
            // carries the prefix P1: and reads back as "s3cret" through ReadPassword.
            const std::string passtemp = ini.ReadString("Net", "Passtemp", "");
            EXPECT_TRUE(passtemp.starts_with("P1:")) << passtemp;
            EXPECT_EQ(engine::ReadPassword(ini, "Net", "Passtemp"), "s3cret");
            EXPECT_TRUE(form.ui->Edit5->text().isEmpty());
            EXPECT_TRUE(form.ui->Edit3->isHidden());
            // The button's caption follows the number field: with the field empty it calls the
            // number invalid, and a full number turns it into "Validate".
            EXPECT_EQ(form.ui->Button1->text(), QStringLiteral("invalid ID number"));
            const std::string number = PendingNumber(accounts, "Ann");
            ASSERT_EQ(number.size(), 8u);
            // The spaces imitate a number pasted from a mail; with eight characters between them
            // it must still be accepted.
            Type(w, "Edit5", QString::fromStdString(" " + number + " "));
            EXPECT_EQ(form.ui->Button1->text(), QStringLiteral("Validate"));
            Screenshot(*w, "wizard-identification-en.png");
            Click(w, "Button1");
          })
      .When("Form2", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ann"));
        EXPECT_EQ(Text(w, "Label1"), QStringLiteral("Identification accepted"));
        Screenshot(*w, "wizard-accepted-en.png");
        Click(w, "Button1");
      });
  // Has to come before RunFirstConnection, which would otherwise wait in its first dialog with
  // nobody to click.
  script.Start();
  net::RunFirstConnection(true);
  EXPECT_TRUE(script.Done());

  // The temporary entries have become the login, both in the running program and in the settings
  // file.
  EXPECT_EQ(net::LoginName, "Ann");
  EXPECT_EQ(net::LoginPassword, "s3cret");
  const platform::IniFile ini(engine::SettingsPath());
  EXPECT_EQ(ini.ReadString("Net", "Login", ""), "Ann");
  EXPECT_NE(ini.ReadString("Net", "Pass", "").find("P1:"), std::string::npos);
  // The default comes back only when the key is missing, so "gone" shows that the temporary
  // entries were removed and not just emptied.
  EXPECT_EQ(ini.ReadString("Net", "Logintemp", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("Net", "Passtemp", "gone"), "gone");
  EXPECT_EQ(ini.ReadInteger("Display", "Langage", 0), 2);
  // The secret is nowhere in the clear.
  EXPECT_EQ(ReadFile(engine::SettingsPath().string()).find("s3cret"), std::string::npos);

  // The account is ready for the login desk; the server saw the two
  // exchanges, each on its own connection.
  EXPECT_TRUE(PendingNumber(accounts, "Ann").empty());
  // Accepting the number takes away the id but keeps the account itself.
  EXPECT_NE(ReadFile(accounts).find("\"Ann\""), std::string::npos);
  // The desk is a separate process and may write its transcript a little after the wizard has
  // finished, so the test waits for the second exchange before it compares the whole file.
  EXPECT_TRUE(nettest::WaitUntil(
      [&] { return ReadFile(desk.Path("transcript.json")).find("@Id:") != std::string::npos; }))
      << "the login desk's transcript to hold the second exchange";
  // Each inner list is one connection. The greeting @Lgn:US opens only the sign-up; the
  // identification goes out on a new connection without it, and the secrets appear as stars.
  EXPECT_EQ(ReadFile(desk.Path("transcript.json")),
            R"({"connections": [["@Lgn:US", "@Setup:Ann:******:ann@example.org"], ["@Id:Ann:**********"]]})");
}

// Each refusal shows its message, keeps the wizard open with its button
// back, and sends nothing more.
TEST_F(Welcome, RefusalsShowTheirMessage) {
  // Code 77 stands for one the wizard has no text for and must end in the general message. In a
  // #Display answer the byte \xB5 separates lines and is shown as a line break.
  struct Case {
    std::string answer;
    const char* message;
  } cases[] = {
      {"#Err:8|", "Error : the password is incorrect\r\nor the pseudonym has already been used by another player"},
      {"#Err:1070|", "E-Mail already registered"},
      {"#Err:1040|", "Player does not exist"},
      {"#Err:1050|", "Invalid identification"},
      {"#Err:2001|", "Access denied"},
      {"#Display:First line\xB5Second line|", "First line\r\nSecond line"},
      {"#Err:77|", "The server's answer could not be read."},
  };
  for (const Case& c : cases) {
    nettest::Script steps;
    // ExpectEof after the answer is what checks that the wizard sends nothing more and closes the
    // connection.
    steps.Accept().Expect("@Lgn:US|@Setup:Ann:pw:ann@example.org|").Send(c.answer).ExpectEof();
    nettest::PracticeServer server(steps);
    ASSERT_GT(server.Port(), 0);
    // Each case has its own server and so its own port; the settings are rewritten before the new
    // wizard is made.
    WriteSettings(server.Port());
    auto wizard = RegistrationWizard();
    wizard->ui->Edit3->setText(QStringLiteral("ann@example.org"));
    wizard->ui->Edit1->setText(QStringLiteral("Ann"));
    wizard->ui->Edit2->setText(QStringLiteral("pw"));

    QString boxText;
    ModalScript script;
    script.When("Form1", [](QWidget* w) { Click(w, "Button1"); })
        .When("VerifDlg",
              [](QWidget* w) {
                Type(w, "Edit6", QStringLiteral("ann@example.org"));
                Click(w, "OKBtn");
              })
        .When("Form2",
              [&boxText](QWidget* w) {
                // The text is copied while the box is open and compared after exec has returned.
                boxText = Text(w, "Label1");
                Click(w, "Button1");
              })
        .When("Form1", [](QWidget* w) {
          auto& form = static_cast<TForm1&>(*w);
          // The wizard is ready for another try: its button works again and Label7 is hidden.
          // Button2 then ends it with mrCancel.
          EXPECT_TRUE(form.ui->Button1->isEnabled());
          EXPECT_TRUE(form.ui->Label7->isHidden());
          Click(w, "Button2");
        });
    script.Start();
    EXPECT_EQ(wizard->exec(), platform::mrCancel) << c.answer;
    EXPECT_TRUE(script.Done()) << c.answer;
    // Both sides are compared as code page 1252 bytes, the message table here being written in
    // UTF-8.
    EXPECT_EQ(platform::FromQString(boxText), platform::Utf8ToCp1252(c.message)) << c.answer;
    // Zero means that the server's script went through to its end; otherwise its own errors are
    // printed.
    EXPECT_EQ(server.Finish(), 0) << c.answer << server.Errors();
  }
}

// A silent server, a cut answer and no server at all each end with a
// message, never with a wizard waiting for good.
TEST_F(Welcome, BrokenExchangesEndWithAMessage) {
  // Each case gives what the server does after the sign-up request, and the message and result the
  // wizard must end with. An empty message means that any text will do.
  struct Case {
    const char* name;
    bool listening;
    std::string send;  // then the server closes
    int sleepMs;
    const char* message;
    int result;
  } cases[] = {
      {"silent", true, "", 1500, "The server does not answer. Try again later.", platform::mrCancel},
      {"cut", true, "#Err:10", 0, "The connection to the server was cut.", platform::mrCancel},
      {"nobody", false, "", 0, "", platform::mrCancel},
  };
  for (const Case& c : cases) {
    nettest::Script steps;
    steps.Accept().Expect("@Lgn:US|@Setup:Ann:pw:ann@example.org|");
    // The silence lasts 1500 ms against the wizard's limit of 500 ms set below, so the wizard
    // gives up while the connection is still open, and its message is about the missing answer and
    // not about a cut.
    if (c.sleepMs) steps.Sleep(c.sleepMs);
    // "#Err:10" lacks the closing bar that ends an answer, so the close that follows leaves it
    // incomplete.
    if (!c.send.empty()) steps.Send(c.send);
    steps.Close();
    std::unique_ptr<nettest::PracticeServer> server;
    if (c.listening) server = std::make_unique<nettest::PracticeServer>(steps);
    // With nobody listening the port is an unused one, and the connection itself fails.
    WriteSettings(server ? server->Port() : nettest::UnusedPort());
    auto wizard = RegistrationWizard();
    // Shortened so that the silent case ends quickly; it has to stay well below the server's sleep
    // of 1500 ms.
    wizard->AnswerTimeoutMs = 500;
    wizard->ui->Edit3->setText(QStringLiteral("ann@example.org"));
    wizard->ui->Edit1->setText(QStringLiteral("Ann"));
    wizard->ui->Edit2->setText(QStringLiteral("pw"));

    QString boxText;
    bool cut = std::string(c.name) == "cut";
    ModalScript script;
    script.When("Form1", [](QWidget* w) { Click(w, "Button1"); })
        .When("VerifDlg",
              [](QWidget* w) {
                Type(w, "Edit6", QStringLiteral("ann@example.org"));
                Click(w, "OKBtn");
              })
        .When("Form2", [&boxText](QWidget* w) {
          boxText = Text(w, "Label1");
          Click(w, "Button1");
        });
    if (!cut)  // the cut closes the wizard by itself
      script.When("Form1", [](QWidget* w) {
        // After the other two failures the wizard stays open with its button enabled, and the
        // script has to cancel it.
        EXPECT_TRUE(static_cast<TForm1*>(w)->ui->Button1->isEnabled());
        Click(w, "Button2");
      });
    script.Start();
    EXPECT_EQ(wizard->exec(), c.result) << c.name;
    EXPECT_TRUE(script.Done()) << c.name;
    // The wording of a failed connection depends on the system, so only some text is asked for.
    if (*c.message) EXPECT_EQ(boxText, QString::fromUtf8(c.message)) << c.name;
    else EXPECT_FALSE(boxText.isEmpty()) << c.name;  // the socket's own words
    if (server) server->Finish();
  }
}

// Bad entries are refused before any connection is made.
TEST_F(Welcome, EntriesAreCheckedBeforeAnythingIsSent) {
  // Nothing listens on this port: an entry that slipped through would end in a connection error
  // instead of the message expected.
  WriteSettings(nettest::UnusedPort());
  // One of `box` and `note` is set in each case, and it selects both the script's steps and the
  // final check. The bad pseudonyms hold a space and a letter outside ASCII; the bad address has
  // no @.
  struct Case {
    const char* pseudonym;
    const char* email;
    const char* again;  // the e-mail typed a second time
    const char* box;    // in the wizard's own box, or
    const char* note;   // in the program's message box
  } cases[] = {
      {"An n", "ann@example.org", "ann@example.org", "Invalid log in name", nullptr},
      {"Ann\xC3\xA9", "ann@example.org", "ann@example.org", "Invalid log in name", nullptr},
      {"Ann", "annexample.org", "annexample.org", "Invalid E-Mail", nullptr},
      {"Ann", "ann@example.org", "other@example.org", nullptr, "The address is not the same"},
  };
  for (const Case& c : cases) {
    // The fixture is shared by all the cases, so messages of the one before are dropped.
    shown.clear();
    auto wizard = RegistrationWizard();
    wizard->ui->Edit3->setText(QString::fromUtf8(c.email));
    wizard->ui->Edit1->setText(QString::fromUtf8(c.pseudonym));
    wizard->ui->Edit2->setText(QStringLiteral("pw"));
    QString boxText, boxTitle;
    ModalScript script;
    script.When("Form1", [](QWidget* w) { Click(w, "Button1"); })
        .When("VerifDlg", [&c](QWidget* w) {
          // The address is asked for again even when the pseudonym is bad: the refusals come only
          // after this dialog.
          Type(w, "Edit6", QString::fromUtf8(c.again));
          Click(w, "OKBtn");
        });
    // The differing address is reported through the ShowMessage hook, which opens no window, so a
    // step waiting for Form2 would never be done in that case.
    if (c.box)
      script.When("Form2", [&](QWidget* w) {
        boxText = Text(w, "Label1");
        boxTitle = w->windowTitle();
        Click(w, "Button1");
      });
    script.When("Form1", [](QWidget* w) {
      auto& form = static_cast<TForm1&>(*w);
      // The refusal must come before any socket is opened.
      EXPECT_EQ(form.Sockets1->OpenConnections(), 0);
      EXPECT_TRUE(form.ui->Button1->isEnabled());
      Click(w, "Button2");
    });
    script.Start();
    wizard->exec();
    EXPECT_TRUE(script.Done()) << c.pseudonym;
    if (c.box) {
      EXPECT_EQ(boxText, QString::fromUtf8(c.box));
      EXPECT_EQ(boxTitle, QStringLiteral("Error"));
    } else {
      // Compares the whole list, so a second message would fail the test as well.
      EXPECT_EQ(shown, std::vector<std::string>{platform::Utf8ToCp1252(c.note)});
    }
  }
}

// Cancelling the wizard leaves the welcome screen open and writes nothing.
TEST_F(Welcome, CancelledWizardWritesNothing) {
  WriteSettings(nettest::UnusedPort());
  // Taken after WriteSettings, so the comparison at the end covers only what the dialogs do.
  const std::string before = ReadFile(engine::SettingsPath().string());
  // Made without RegistrationWizard, because here the welcome screen's buttons choose the mode.
  TForm1 wizard;
  wizard.FormCreate();
  TPresDlg welcome(&wizard);
  ModalScript script;
  // BitBtn2 opens the wizard for identification and BitBtn1 for registration. Each cancel must
  // bring the welcome screen back, or the next PresDlg step would find no window; BitBtn5 finally
  // closes it.
  script.When("PresDlg", [](QWidget* w) { Click(w, "BitBtn2"); })
      .When("Form1",
            [](QWidget* w) {
              // Identification mode: no e-mail, no password, and no
              // second asking of the address.
              auto& form = static_cast<TForm1&>(*w);
              EXPECT_TRUE(form.ui->Edit3->isHidden());
              EXPECT_TRUE(form.ui->Edit2->isHidden());
              Click(w, "Button2");
            })
      .When("PresDlg", [](QWidget* w) { Click(w, "BitBtn1"); })
      .When("Form1", [](QWidget* w) { Click(w, "Button2"); })
      .When("PresDlg", [](QWidget* w) { Click(w, "BitBtn5"); });
  script.Start();
  EXPECT_EQ(welcome.exec(), platform::mrCancel);
  EXPECT_TRUE(script.Done());
  // The file has to be the same byte for byte, so even a rewrite with the same values in another
  // order would show.
  EXPECT_EQ(ReadFile(engine::SettingsPath().string()), before);
}

}  // namespace
