// The real program against the practice server as an operator: the preview
// of a live match asked for from the lobby, the operator console's pages and
// commands, each answered by the server through the program's own wiring.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/support/OnlineProgram.h"
#include "board/MainForm.h"
#include "components/LListBox.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgmast.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Dlgserv.h"
#include "lobby/Dlgview.h"
#include "lobby/base/Players.h"
#include "platform/Form.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgmast.h"
#include "ui_Dlgrmatc.h"
#include "ui_Dlgserv.h"
#include "ui_Dlgview.h"

namespace {

using apptest::ScreenshotPath;
using apptest::Steps;

// Black to move and the cube of 2 with black; seen from white: white on
// 5, 6, 8, 13 and 24, black on 1, 12, 17, 19 and 20.
constexpr const char* kLivePosition = "1PNPPPRTPSPPPLTPPPMPLNPPPRP!#:2:12345";

const QColor kSilver(0xC0, 0xC0, 0xC0);

// Each test scripts a user as a list of steps, with these helpers as conditions and actions. Many
// steps share a condition, such as an open console, so the script depends on the steps being taken
// in order.
class PreviewConsole : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    // The arguments are filled in before the base SetUp runs. The match is Ann against Joann, to 5
    // points, at 1 to 3, followed by the position and the date; the preview's labels are checked
    // against these same values.
    serverArguments = {"--live", QString("Ann,Joann,5,1,3,") + kLivePosition + ",14/03/99"};
    OnlineProgram::SetUp();
  }

  // The lobby dialog is used without a null check, so this condition belongs after a step that has
  // already seen the dialog on screen.
  static bool LiveMatchListed() {
    if (!lobby::ServDlg->OnLobbyPage()) return false;
    const QListWidget& list = *lobby::ServDlg->ui->LListBox2;
    for (int i = 0; i < list.count(); ++i)
      if (list.item(i)->text().contains("801: Ann/Joann")) return true;
    return false;
  }

  // The user picks the match on the matches tab and presses "Aperçu".
  static void AskForPreview() {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.TabbedNotebook1->setCurrentWidget(ui.TabMatch);
    for (int i = 0; i < ui.LListBox2->count(); ++i)
      if (ui.LListBox2->item(i)->text().contains("801:")) ui.LListBox2->setCurrentRow(i);
    // The controls are refreshed by hand after the row is selected, so that the button's state
    // matches the selection before the click; a disabled button would ignore it.
    lobby::ServDlg->UpdateControls();
    // The click is posted, not made here, so the step ends before a preview with its own event
    // loop can open.
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button5, Qt::LeftButton); });
  }

  // The diagram's pixels where the live position puts its pieces: a black
  // checker on 12 (lower left) and on 17 (upper left), empty dark points on
  // 14 and 10 and a light one on 15.
  static void ExpectLiveDiagram(const QImage& diagram) {
    // The coordinates below hold for this size alone, hence the fatal check first. Neighbouring
    // points are 17 pixels apart: along the top, 13 is at x = 56, 14 at 73, 15 at 90 and 17 at 56
    // + 4 * 17 = 124; along the bottom, 12 is at 56 and 10 at 90.
    ASSERT_EQ(diagram.size(), QSize(319, 256));
    EXPECT_EQ(diagram.pixelColor(56, 210), QColor(Qt::black));
    EXPECT_EQ(diagram.pixelColor(124, 47), QColor(Qt::black));
    EXPECT_EQ(diagram.pixelColor(73, 44), kSilver);
    EXPECT_EQ(diagram.pixelColor(90, 212), kSilver);
    EXPECT_EQ(diagram.pixelColor(90, 44), QColor(Qt::white));
    // The white checkers on 13 are outlined in black.
    EXPECT_EQ(diagram.pixelColor(56, 47), QColor(Qt::white));
  }

  static lobby::TMasterDlg* Console() {
    // The cast yields null both when no modal window is open and when another one is on top, so
    // the same call serves as a step's condition and as access to the console.
    return qobject_cast<lobby::TMasterDlg*>(QApplication::activeModalWidget());
  }

  // A click on the choice's round button.
  static void Choose(lobby::TMasterDlg* console, const char* caption) {
    // The button is found by its exact caption on whichever page it sits. The click goes 6 pixels
    // in from the left, on the round mark itself. An unknown caption records a failure but does
    // not stop the step.
    for (QRadioButton* b : console->RadioButtons)
      if (b->text() == caption) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked()) << caption;
        return;
      }
    ADD_FAILURE() << "no choice " << caption;
  }

  static void OpenConsole() {
    QAction* master = lobby::ServDlg->PopupMenu1->findChild<QAction*>("Master1");
    ASSERT_TRUE(master);
    EXPECT_TRUE(master->isVisible());
    // The board window's item follows the lobby's.
    QAction* boards = board::MainForm ? board::MainForm->findChild<QAction*>("Master1") : nullptr;
    ASSERT_TRUE(boards);
    EXPECT_TRUE(boards->isVisible());
    // Triggering the action may not return until the console closes, so it is posted; the next
    // step can then find the console open.
    QTimer::singleShot(0, [master] { master->trigger(); });
  }

  static void ShowPage(lobby::TMasterDlg* console, int page) {
    QTabBar* tabs = console->ui->Notebook1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
  }

  // The server's answer comes back as an ordinary notice.
  static bool NoticeShown() {
    // The notice is recognised by its object name, not by its text, so this works in either
    // language and for whichever answer the server sends.
    QWidget* box = QApplication::activeModalWidget();
    return box && box->objectName() == "MessageDlg";
  }
  static void CloseNotice() {
    // The dialog is ended through its result code, with no need to know its buttons. With no modal
    // dialog open, the cast gives null and nothing happens.
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->done(1);
  }
};

TEST_F(PreviewConsole, AnOperatorPreviewsALiveMatchAndSendsConsoleCommands) {
  Steps user;
  // The flags are set inside the steps and checked after the run; without them, a step that never
  // ran would leave its expectations untested and unnoticed.
  bool previewSeen = false, pagesSeen = false, typedSeen = false;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Warden"); });
  user.When(LiveMatchListed, AskForPreview);
  user.When([] { return lobby::ViewDlg && lobby::ViewDlg->isVisible(); }, [&previewSeen] {
    Ui::TViewDlg& ui = *lobby::ViewDlg->ui;
    EXPECT_EQ(lobby::ViewDlg->State(), lobby::PreviewState::Shown);
    EXPECT_EQ(ui.Label3->text(), "Ann");
    EXPECT_EQ(ui.Label4->text(), "Joann");
    EXPECT_EQ(ui.Label5->text(), "1");
    EXPECT_EQ(ui.Label6->text(), "3");
    EXPECT_EQ(ui.Label8->text(), "5");
    EXPECT_EQ(ui.Label16->text(), "14/03/99");
    EXPECT_EQ(ui.Label12->text(), "Noir");
    EXPECT_EQ(ui.Label11->text(), "2 pour Noir");
    EXPECT_TRUE(ui.Button2->isEnabled());
    // The full level shows the operator's position entry.
    EXPECT_TRUE(ui.Edit1->isVisible());
    const QImage shot = lobby::ViewDlg->grab().toImage();
    shot.save(ScreenshotPath("preview_live_match_fr.png"));
    EXPECT_EQ(shot.size(), QSize(553, 294));
    // This is the black checker on 12 again, now sought in the whole dialog: the diagram's corner
    // is at (221, 25), so its pixel (56, 210) becomes (277, 235). It proves the diagram's place as
    // well as its content.
    EXPECT_EQ(shot.pixelColor(221 + 56, 25 + 210), QColor(Qt::black));
    ExpectLiveDiagram(ui.PaintBox1->grab().toImage());
    previewSeen = true;
    QTest::mouseClick(ui.Button1, Qt::LeftButton);
  });
  user.When([] { return !lobby::ViewDlg->isVisible(); }, OpenConsole);
  user.When([] { return Console() != nullptr; }, [&pagesSeen] {
    lobby::TMasterDlg* console = Console();
    EXPECT_EQ(console->windowTitle(), "Controle à distance");
    EXPECT_EQ(console->ui->Notebook1->currentIndex(), 4);  // "Main"
    // Nothing has been chosen yet, so there is no command to send and the button must be disabled.
    EXPECT_FALSE(console->ui->Button1->isEnabled());
    for (int page = 0; page < 5; ++page) {
      ShowPage(console, page);
      const QImage shot = console->grab().toImage();
      shot.save(ScreenshotPath(QString("console_%1_fr.png").arg(console->ui->Notebook1->tabText(page))));
      EXPECT_EQ(shot.size(), QSize(430, 304));
      // The dialog's plain ground below the notebook, at the labels' left.
      EXPECT_EQ(shot.pixelColor(4, 300), console->palette().color(QPalette::Window));
    }
    pagesSeen = true;
    ShowPage(console, 4);
    // This command takes no argument: the first entry is disabled, its label is empty and the send
    // button is enabled at once. The server must log it as "@Master:13:|", with nothing after the
    // number.
    Choose(console, "be Invisible");
    EXPECT_FALSE(console->ui->Edit1->isEnabled());
    EXPECT_EQ(console->ui->Label1->text(), "");
    ASSERT_TRUE(console->ui->Button1->isEnabled());
    QTest::mouseClick(console->ui->Button1, Qt::LeftButton);
  });
  user.When(NoticeShown, [] {
    EXPECT_NE(QApplication::activeModalWidget()->findChildren<QWidget*>().size(), 0);
    CloseNotice();
    OpenConsole();
  });
  // The three entries go out in order, joined by colons: 12, 3 and 1 become "@Master:11:12:3:1|"
  // in the log checked at the end.
  user.When([] { return Console() != nullptr; }, [] {
    lobby::TMasterDlg* console = Console();
    ShowPage(console, 0);
    Choose(console, "Change the match score");
    EXPECT_EQ(console->ui->Label2->text(), "Score 1");
    QTest::keyClicks(console->ui->Edit1, "12");
    QTest::keyClicks(console->ui->Edit2, "3");
    EXPECT_FALSE(console->ui->Button1->isEnabled());  // the third score is still empty
    QTest::keyClicks(console->ui->Edit3, "1");
    QTest::mouseClick(console->ui->Button1, Qt::LeftButton);
  });
  user.When(NoticeShown, [] {
    CloseNotice();
    OpenConsole();
  });
  user.When([] { return Console() != nullptr; }, [] {
    lobby::TMasterDlg* console = Console();
    ShowPage(console, 0);
    Choose(console, "See position");
    // The letters that place the checkers are those of the live position, so the same diagram
    // check applies. What differs is the leading 0 instead of 1 and the tail after the letters,
    // which change the player to move and the cube.
    QTest::keyClicks(console->ui->Edit1, "0PNPPPRTPSPPPLTPPPMPLNPPPRP\"!:1:7");
    QTest::mouseClick(console->ui->Button1, Qt::LeftButton);
  });
  user.When([] { return lobby::ViewDlg->isVisible(); }, [&typedSeen] {
    Ui::TViewDlg& ui = *lobby::ViewDlg->ui;
    // "1:" and the view flag "0": as typed, white to move, the cube free.
    EXPECT_EQ(lobby::ViewDlg->State(), lobby::PreviewState::Shown);
    EXPECT_EQ(ui.Label16->text(), "");
    EXPECT_EQ(ui.Label12->text(), "Blanc");
    EXPECT_EQ(ui.Label11->text(), "1");
    ExpectLiveDiagram(ui.PaintBox1->grab().toImage());
    typedSeen = true;
    // A double click on the diagram closes the preview.
    QTest::mouseDClick(ui.PaintBox1, Qt::LeftButton);
  });
  // The operator follows Ann's matches and previews one from the
  // unfinished-matches dialog, then asks for it again.
  user.When([] { return !lobby::ViewDlg->isVisible(); }, OpenConsole);
  user.When([] { return Console() != nullptr; }, [] {
    lobby::TMasterDlg* console = Console();
    Choose(console, "See match of a player");
    QTest::keyClicks(console->ui->Edit1, "Ann");
    QTest::mouseClick(console->ui->Button1, Qt::LeftButton);
  });
  // The list is seen from Ann's side, so the entry for match 801 begins with her opponent, Joann.
  // Waiting for it ensures that the server's reply has arrived before the dialog is opened.
  user.When([] { return Console() == nullptr && !lobby::UnfinishedMatches.empty() &&
                        lobby::UnfinishedMatches.front().starts_with("801: Joann"); },
            [] { QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button25, Qt::LeftButton); }); });
  user.When([] { return lobby::RMatchDlg && lobby::RMatchDlg->isVisible(); }, [] {
    Ui::TRMatchDlg& ui = *lobby::RMatchDlg->ui;
    ASSERT_EQ(ui.ListBox3->count(), 1);
    ui.ListBox3->setCurrentRow(0);
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::RMatchDlg->ui->Button4, Qt::LeftButton); });
  });
  user.When([] { return lobby::ViewDlg->isVisible(); }, [] {
    Ui::TViewDlg& ui = *lobby::ViewDlg->ui;
    EXPECT_EQ(ui.Label4->text(), "Joann");
    EXPECT_EQ(ui.Label16->text(), "14/03/99");
    ExpectLiveDiagram(ui.PaintBox1->grab().toImage());
    // This button asks for the match again and leaves the preview open. The next step waits until
    // the button is enabled before it closes the preview.
    QTest::mouseClick(ui.Button2, Qt::LeftButton);
  });
  user.When([] { return lobby::ViewDlg->ui->Button2->isEnabled(); },
            [] { QTest::mouseClick(lobby::ViewDlg->ui->Button1, Qt::LeftButton); });
  user.When([] { return !lobby::ViewDlg->isVisible(); }, [] { QTest::keyClick(lobby::RMatchDlg, Qt::Key_Escape); });
  user.When([] { return !lobby::RMatchDlg || !lobby::RMatchDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  // An exit code of 0 does not show that the whole script was played, so the number of steps done
  // is compared as well.
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_TRUE(previewSeen);
  EXPECT_TRUE(pagesSeen);
  EXPECT_TRUE(typedSeen);
  const std::string log = server.Read("server.jsonl");
  // The bar directly after the number sets this request, made from the lobby, apart from the later
  // one that adds the player's name, "@SeePos:801:ANN|".
  EXPECT_NE(log.find("@SeePos:801|"), std::string::npos);
  EXPECT_NE(log.find("@Master:13:|"), std::string::npos);
  EXPECT_NE(log.find("@Master:11:12:3:1|"), std::string::npos);
  EXPECT_EQ(log.find("@Master:50"), std::string::npos);  // the console shows it itself
  EXPECT_NE(log.find("@Match:Ann|"), std::string::npos);
  // The operator's preview names the followed player; "&Rafraichir" asks again.
  const std::size_t first = log.find("@SeePos:801:ANN|");
  // This check must be fatal: npos + 1 wraps to 0, and the search for a second request would then
  // start from the beginning of the log.
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find("@SeePos:801:ANN|", first + 1), std::string::npos);
}

// A new account made from the console: its password is typed masked and
// traced masked; the server gets it as typed.
TEST_F(PreviewConsole, ANewAccountsPasswordIsNeverShownNorTraced) {
  Steps user;
  bool typedSeen = false;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Warden"); });
  // Being on the lobby page is not enough: the operator level must have arrived too, since
  // OpenConsole expects the menu items to be visible.
  user.When([] { return lobby::ServDlg->OnLobbyPage() && net::OperatorLevel == 1; }, [] {
    // Tracing has to be on before the command goes out, or the trace would hold no line to
    // examine.
    net::ConnectDlg->CheckBox2->setChecked(true);  // "Messages": sent lines are traced
    OpenConsole();
  });
  user.When([] { return Console() != nullptr; }, [&typedSeen] {
    lobby::TMasterDlg* console = Console();
    ShowPage(console, 4);
    Choose(console, "Create an user account");
    EXPECT_EQ(console->ui->Label2->text(), "Password");
    QTest::keyClicks(console->ui->Edit1, "Newbie");
    QTest::keyClicks(console->ui->Edit2, "s3cretPW");
    QTest::keyClicks(console->ui->Edit3, "FR");
    EXPECT_EQ(console->ui->Edit2->echoMode(), QLineEdit::Password);
    // displayText is what the field paints, whereas text would return the password as typed.
    EXPECT_FALSE(console->ui->Edit2->displayText().contains("s3cret"));
    console->grab().toImage().save(ScreenshotPath("console_new_account_fr.png"));
    typedSeen = true;
    QTest::mouseClick(console->ui->Button1, Qt::LeftButton);
  });
  // The wait looks for the command's number alone; the complete line, with the password as typed,
  // is checked once the program has ended.
  user.When([this] { return Console() == nullptr && server.Read("server.jsonl").find("@Master:10:") != std::string::npos; }, [] {
    const QString trace = net::ConnectDlg->Memo1->toPlainText();
    EXPECT_TRUE(trace.contains("S: @Master:10:Newbie:********:FR")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("s3cret"));
    // A notice may or may not be up at this moment. If one is, it has to go first, because a modal
    // box keeps clicks from the lobby behind it.
    if (NoticeShown()) CloseNotice();
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
  });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_TRUE(typedSeen);
  EXPECT_NE(server.Read("server.jsonl").find("@Master:10:Newbie:s3cretPW:FR|"), std::string::npos);
}

// In English, a level-2 operator: the date as English writes it, no
// position entry, and the console's full-level commands out of reach.
TEST_F(PreviewConsole, ALevelTwoOperatorInEnglish) {
  // The level and the language are set before the program is run, so that start-up and login
  // already use them.
  Settings("Deputy", 2);
  Steps user;
  bool previewSeen = false, consoleSeen = false;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Deputy"); });
  user.When(LiveMatchListed, AskForPreview);
  user.When([] { return lobby::ViewDlg && lobby::ViewDlg->isVisible(); }, [&previewSeen] {
    Ui::TViewDlg& ui = *lobby::ViewDlg->ui;
    EXPECT_EQ(lobby::ViewDlg->windowTitle(), "Match preview");
    EXPECT_EQ(ui.Label16->text(), "03/14/99");
    EXPECT_EQ(ui.Label12->text(), "Black");
    EXPECT_EQ(ui.Label11->text(), "2 owned by Black");
    EXPECT_EQ(ui.Button2->text(), "&Refresh");
    EXPECT_FALSE(ui.Edit1->isVisible());
    const QImage shot = lobby::ViewDlg->grab().toImage();
    shot.save(ScreenshotPath("preview_live_match_en.png"));
    EXPECT_EQ(shot.size(), QSize(553, 294));
    ExpectLiveDiagram(ui.PaintBox1->grab().toImage());
    previewSeen = true;
    QTest::keyClick(lobby::ViewDlg, Qt::Key_Return);  // "Ok" is the default
  });
  // This time from the board window's menu.
  user.When([] { return !lobby::ViewDlg->isVisible(); }, [] {
    QAction* item = board::MainForm->findChild<QAction*>("Master1");
    ASSERT_TRUE(item && item->isVisible());
    QTimer::singleShot(0, [item] { item->trigger(); });
  });
  user.When([] { return Console() != nullptr; }, [&consoleSeen] {
    lobby::TMasterDlg* console = Console();
    // A command's reach is told by the size of its tag, whatever its sign: below 100 it is open to
    // level 2, from 100 upwards it is not.
    for (QRadioButton* b : console->RadioButtons)
      EXPECT_EQ(b->isEnabled(), std::abs(platform::Tag(b)) < 100) << b->text().toStdString();
    const QImage shot = console->grab().toImage();
    shot.save(ScreenshotPath("console_Main_level2_en.png"));
    EXPECT_EQ(shot.size(), QSize(430, 304));
    // The rows out of reach are drawn greyed: no dark ink in their captions.
    for (QRadioButton* b : console->RadioButtons) {
      // Buttons on the other notebook pages are hidden and do not appear in the grabbed picture,
      // so there is nothing of theirs to measure.
      if (!b->isVisible()) continue;
      const QRect row(b->mapTo(console, QPoint(0, 0)), b->size());
      // The search starts from white and keeps the darkest grey found. A caption with no ink would
      // stay at 255 and so fail the check for an enabled row.
      int darkest = 255;
      for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left() + 24; x < row.left() + 120; ++x) {
          const QRgb ink = shot.pixel(x, y);
          // The page's ground is left transparent by the style: ink only.
          if (qAlpha(ink) > 200) darkest = std::min(darkest, qGray(ink));
        }
      // The two limits leave a gap from 80 to 110, so a shade in between fails for either kind of
      // row.
      if (b->isEnabled()) EXPECT_LT(darkest, 80) << b->text().toStdString();
      else EXPECT_GT(darkest, 110) << b->text().toStdString();
    }
    consoleSeen = true;
    // Choose is not used here because it expects the button to end up checked. This click must
    // have no effect, so the console still reports -1, no command.
    for (QRadioButton* b : console->RadioButtons)
      if (b->text() == "Debug") QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    EXPECT_EQ(console->CommandNumber(), -1);
    // A ping is sent as a message to the player, "@STo:Ann:#Ping:Deputy:", not as an operator
    // command, which is why the log must hold no "@Master:" line at all.
    Choose(console, "Ping a player");
    QTest::keyClicks(console->ui->Edit1, "Ann");
    QTest::mouseClick(console->ui->Button1, Qt::LeftButton);
  });
  // The chat window's match list previews the same match.
  user.When([] { return Console() == nullptr; },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn5, Qt::LeftButton); });
  // The list has to hold an entry before a row can be picked, so a visible chat window alone is
  // not enough.
  user.When([] { return lobby::ChatDlg && lobby::ChatDlg->isVisible() && lobby::ChatDlg->ui->ListBox4->count() > 0; },
            [] {
              Ui::TChatDlg& ui = *lobby::ChatDlg->ui;
              for (int i = 0; i < ui.ListBox4->count(); ++i)
                if (ui.ListBox4->item(i)->text().contains("801:")) ui.ListBox4->setCurrentRow(i);
              QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ChatDlg->ui->Button5, Qt::LeftButton); });
            });
  user.When([] { return lobby::ViewDlg->isVisible(); }, [] {
    EXPECT_EQ(lobby::ViewDlg->ui->Label3->text(), "Ann");
    EXPECT_EQ(lobby::ViewDlg->State(), lobby::PreviewState::Shown);
    QTest::mouseClick(lobby::ViewDlg->ui->Button1, Qt::LeftButton);
  });
  user.When([] { return !lobby::ViewDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_TRUE(previewSeen);
  EXPECT_TRUE(consoleSeen);
  const std::string log = server.Read("server.jsonl");
  // The preview is asked for twice, from the lobby and then from the chat window, and both
  // requests have the same form. The second is searched for one character past the first.
  const std::size_t first = log.find("@SeePos:801|");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find("@SeePos:801|", first + 1), std::string::npos);
  EXPECT_NE(log.find("@STo:Ann:#Ping:Deputy:"), std::string::npos);
  EXPECT_EQ(log.find("@Master:"), std::string::npos);
}

}  // namespace
