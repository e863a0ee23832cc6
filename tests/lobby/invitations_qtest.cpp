// Invitations through the lobby as the program installs it: composing and
// sending, the waiting page and its outcomes, a received proposal accepted
// or refused, crossing invitations, the computer opponent, excluded players.
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/base/Text.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/PhotoDownload.h"
#include "platform/Text.h"
#include "net/Outgoing.h"
#include "net/ServerEvents.h"
#include "net/Windows.h"
#include "platform/Text.h"
#include "support/TempFolder.h"
#include "ui_Dlginv.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;

namespace {

// Runs the steps one after the other, each once the dialog is open (a new
// dialog for each step that asks for it), from the event loop of the modal
// runs.
class Script {
 public:
  using Step = std::function<void(TInvDlg&)>;
  void Then(Step step) { steps_.push_back({std::move(step), false}); }
  // A step for the next dialog, once the one before has closed.
  void ThenNext(Step step) { steps_.push_back({std::move(step), true}); }
  void Start() {
    QTimer::singleShot(10, &context_, [this] { Next(); });
    // A step that never finds its dialog fails the test, saying which, and
    // the modal window is cancelled so that the test goes on to its end.
    watch_.setSingleShot(true);
    QObject::connect(&watch_, &QTimer::timeout, &context_, [this] {
      if (Done()) return;
      ADD_FAILURE() << "invitation script: step " << next_ + 1 << " waited " << testsupport::kPatienceMs / 1000
                    << " s for the invitation window";
      steps_.resize(next_);
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(-1);
    });
    watch_.start(testsupport::kPatienceMs);
  }
  bool Done() const { return next_ == steps_.size(); }

 private:
  void Next() {
    if (Done()) return;
    if (!InvDlg || !InvDlg->isVisible() || (steps_[next_].second && InvDlg == last_)) {
      QTimer::singleShot(10, &context_, [this] { Next(); });
      return;
    }
    last_ = InvDlg;
    watch_.start(testsupport::kPatienceMs);
    steps_[next_++].first(*last_);
    QTimer::singleShot(10, &context_, [this] { Next(); });
  }
  // The pending step goes with the script, never into the next test.
  QObject context_;
  QTimer watch_;
  std::vector<std::pair<Step, bool>> steps_;
  std::size_t next_ = 0;
  TInvDlg* last_ = nullptr;
};

class InvitationsTest : public testing_support::ConnectedLobbyTest {
 protected:
  // The texts are set before the lobby opens, so that the labels can be compared with known words.
  // A message left unset shows as "m" and its number, such as "m337" in the tests below.
  void SetUp() override {
    LobbyTest::SetUp();
    messages[83] = "points";
    messages[84] = "Aucune invitation";
    messages[187] = "%d invitation(s)";
    engine::Settings::Display::SortMember = false;
    OpenLobby();
    testing_support::AddLobbyPlayer("Me", kStateFree, 1500, 10);
    testing_support::AddLobbyPlayer("Ann", kStateFree, 1600, 20);
    testing_support::AddLobbyPlayer("Eve", kStateFree, 1400, 3);
    testing_support::AddLobbyPlayer("Quillmarble", kStateFree, 1800, 999);
    ShowLobby();
  }
  // Moves the selection by code and then calls UpdateControls, so that the invite button matches
  // the chosen player before a test presses it.
  void Select(const char* name) {
    lobby->ui->LListBox1->setCurrentRow(lobby->IndexInLListBox(name));
    lobby->UpdateControls();
  }
  // Saves the picture before comparing, so that it is there to look at when a check fails. The
  // checks need the exact page size, since each page gives the dialog its own.
  void Grab(TInvDlg& d, const char* file, QSize size) {
    const QImage shot = d.grab().toImage();
    shot.save(testing_support::ScreenshotPath(file));
    EXPECT_EQ(shot.size(), size) << file;
    // The page's background, away from every control.
    EXPECT_EQ(shot.pixelColor(size.width() - 3, size.height() - 3), d.palette().color(QPalette::Window)) << file;
  }

};

}  // namespace

// The whole exchange fits in one step because each click changes the page at once, inside the
// dialog that is already open.
TEST_F(InvitationsTest, AnInvitationIsSentWaitedForAndRefused) {
  Select("Ann");
  Script script;
  script.Then([&](TInvDlg& d) {
    EXPECT_EQ(d.Page(), kPageCompose);
    EXPECT_EQ(d.ui->Label15->text(), "Ann");
    EXPECT_TRUE(d.ui->RadioButton2->isChecked());  // the match may count
    EXPECT_FALSE(d.ui->Panel8->isVisible());
    Grab(d, "invitation_compose_fr.png", QSize(376, 372));
    d.ui->SpinEdit1->setValue(5);
    QTest::keyClicks(d.ui->Memo1, "salut");
    QTest::mouseClick(d.ui->Button4, Qt::LeftButton);
    EXPECT_EQ(d.Page(), kPageWaiting);
    EXPECT_EQ(d.ui->Label13->text(), "5 points");
    EXPECT_EQ(d.ui->Label14->text(), "Aucune invitation");
    Grab(d, "invitation_waiting_fr.png", QSize(344, 180));
    // Someone else invites meanwhile: the counters say so.
    ReceivedInvitations.Lines.push_back("Eve : 3$");
    // The line was put in by hand, so the counters are refreshed by hand too; "%d invitation(s)"
    // with one line gives "1 invitation(s)".
    lobby->UpdateLobbyCounters();
    EXPECT_EQ(d.ui->Label14->text(), "1 invitation(s)");
    // Emptied again, so that no later poll takes the line for a proposal to show.
    ReceivedInvitations.Clear();
    // The server's refusal, its text shown as it stands.
    net::Windows.ShowInvitationPage(kPageRefused, "<b>non</b>");
    EXPECT_EQ(d.Page(), kPageRefused);
    // The tags come back as typed, which shows that the text was not read as markup.
    EXPECT_EQ(d.ui->Memo4->toPlainText(), "<b>non</b>");
    Grab(d, "invitation_refused_fr.png", QSize(336, 162));
    QTest::mouseClick(d.ui->Button8, Qt::LeftButton);
  });
  script.Start();
  // Returns only when the script has closed the dialog, so everything below looks at the state
  // after the exchange.
  QTest::mouseClick(lobby->ui->Button24, Qt::LeftButton);
  EXPECT_TRUE(script.Done());
  // A single message: the length 5, then "$", then the typed text. Closing the refused page sends
  // nothing more.
  EXPECT_EQ(sent, (std::vector<std::string>{"@Inv:Ann:5$salut"}));
  // The sent invitation stays on record after the refusal, and the length chosen is kept in
  // LastMatchLength.
  EXPECT_EQ(SentInvitations.Lines, (std::vector<std::string>{"Ann:5"}));
  EXPECT_EQ(InvDlg, nullptr);
  EXPECT_EQ(LastMatchLength, 5);
}

TEST_F(InvitationsTest, CancellingWhileWaitingTellsTheServer) {
  Select("Ann");
  Script script;
  script.Then([](TInvDlg& d) { QTest::mouseClick(d.ui->Button4, Qt::LeftButton); });
  // Button4 leaves the dialog open on its waiting page, so this is a plain Then; ThenNext would
  // wait for another dialog that never comes.
  script.Then([](TInvDlg& d) { QTest::mouseClick(d.ui->Button6, Qt::LeftButton); });
  script.Start();
  lobby->Button24Click();
  EXPECT_TRUE(script.Done());
  // Stops the test here if the cancel was not sent, since the next line reads the second entry.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], "@CancelInv:Ann");
}

TEST_F(InvitationsTest, TheComputerOpponentIsOfferedUnratedMatchesOnlyAndPlayedAtOnce) {
  // The literal is split after \xE0 because a hexadecimal escape takes every hexadecimal digit
  // that follows, and the "0" would become part of it.
  UnfinishedMatches = {"8: Quillmarble >1\xE0" "0[20005]"};
  Select("Quillmarble");
  Script script;
  script.Then([](TInvDlg& d) {
    EXPECT_FALSE(d.ui->RadioButton2->isEnabled());
    EXPECT_TRUE(d.ui->Panel8->isVisible());
    EXPECT_FALSE(d.ui->RadioButton6->isEnabled());  // one unfinished unrated match already
    d.ui->RadioButton3->setChecked(true);
    QTest::mouseClick(d.ui->Button4, Qt::LeftButton);
    EXPECT_EQ(d.Page(), kPageWaiting);
    // No server answers in this test, so the step ends the modal run itself; otherwise
    // Button24Click would not return.
    d.SetModalResult(platform::mrCancel);
  });
  script.Start();
  lobby->Button24Click();
  EXPECT_TRUE(script.Done());
  // "@Play" goes out where a human opponent would get "@Inv": the match starts without waiting for
  // a reply.
  EXPECT_EQ(sent.front(), "@Play:Quillmarble:9999$");
}

TEST_F(InvitationsTest, AReceivedProposalIsShownByThePollAndAccepted) {
  ReceivedInvitations.Lines = {"Ann : 20005$bonjour"};
  Script script;
  script.Then([&](TInvDlg& d) {
    EXPECT_EQ(d.Page(), kPageReceived);
    EXPECT_EQ(d.ui->Label4->text(), "Ann");
    EXPECT_EQ(d.ui->Label4->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.ui->Label10->text(), "5 points m337");
    EXPECT_EQ(d.ui->Label11->text(), "m296");
    EXPECT_EQ(d.ui->Memo2->toPlainText(), "bonjour");
    Grab(d, "invitation_received_fr.png", QSize(424, 418));
    QTest::keyClicks(d.ui->Memo3, "ok");
    QTest::mouseClick(d.ui->Button3, Qt::LeftButton);
  });
  script.Start();
  // The lobby's one-second poll shows the proposal; the answer goes out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done() && !sent.empty(); }, testsupport::kPatienceMs))
      << "the lobby's poll to show the proposal and the answer to go out";
  EXPECT_EQ(sent, (std::vector<std::string>{"@Play:Ann:20005$ok"}));
  EXPECT_TRUE(ReceivedInvitations.Lines.empty());
}

TEST_F(InvitationsTest, AResumeProposalIsAnsweredWithEverythingAfterTheMark) {
  // The answer repeats only the part from "#" up to "$", here "#12$", and neither the match
  // description before it nor the message after it.
  ReceivedInvitations.Lines = {"Ann : 12:Ann >2\xE0" "1:#12$on reprend ?"};
  Script script;
  script.Then([](TInvDlg& d) { QTest::mouseClick(d.ui->Button5, Qt::LeftButton); });
  script.Start();
  // Calls the poll directly instead of waiting for its timer; it blocks until the script has
  // refused.
  PollInvitations(lobby);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(sent, (std::vector<std::string>{"@Refuse:Ann:#12$"}));
}

TEST_F(InvitationsTest, AnExcludedInviterIsRefusedAfterOneQuestion) {
  // Excluded names are stored in capitals, so "Eve" has to match "EVE" whatever its case.
  Prefs.ExcludedPlayers = {"EVE"};
  messages[318] = "exclu ?";
  ReceivedInvitations.Lines = {"Eve : 3$"};
  // There is no script because no dialog may open here: an open one would hold this call, with
  // nobody to close it.
  PollInvitations(lobby);
  EXPECT_EQ(shown, (std::vector<std::string>{"exclu ?"}));
  EXPECT_EQ(sent, (std::vector<std::string>{"@Refuse:Eve:3$"}));
}

TEST_F(InvitationsTest, AnInviterWhoLeavesLeavesTheCancelledPageAndNothingIsSent) {
  ReceivedInvitations.Lines = {"Ann : 3$"};
  Script script;
  script.Then([&](TInvDlg& d) {
    // Withdraws the invitation while its dialog is open, and the open dialog has to change page by
    // itself.
    RemoveInvitations("Ann");
    EXPECT_EQ(d.Page(), kPageCancelled);
    Grab(d, "invitation_cancelled_fr.png", QSize(270, 84));
    QTest::mouseClick(d.ui->Button7, Qt::LeftButton);
  });
  script.Start();
  PollInvitations(lobby);
  EXPECT_TRUE(script.Done());
  // Closing the cancelled page must not send a refusal, since the inviter has already gone.
  EXPECT_TRUE(sent.empty());
}

// The first step only adds Ann's line and closes nothing. The lobby has to notice that the invited
// player is inviting too, drop the composer and open a second dialog, which is why the next step
// is a ThenNext.
TEST_F(InvitationsTest, CrossingInvitationsCloseTheComposerAndShowTheOtherProposal) {
  Select("Ann");
  Script script;
  script.Then([](TInvDlg& d) {
    EXPECT_EQ(d.Page(), kPageCompose);
    ReceivedInvitations.Lines = {"Ann : 7$toi aussi"};  // Ann's own invitation arrives
  });
  script.ThenNext([](TInvDlg& d) {
    EXPECT_EQ(d.Page(), kPageReceived);
    EXPECT_EQ(d.ui->Memo2->toPlainText(), "toi aussi");
    QTest::mouseClick(d.ui->Button3, Qt::LeftButton);
  });
  script.Start();
  lobby->Button24Click();
  EXPECT_TRUE(script.Done());
  // Only the acceptance goes out. The invitation being composed was never sent.
  EXPECT_EQ(sent, (std::vector<std::string>{"@Play:Ann:7$"}));
}

TEST_F(InvitationsTest, ALostConnectionWhileWaitingClosesTheDialogAndTheLobbyOnce) {
  Select("Ann");
  lobby->hide();
  int lobbyResult = 0;
  Script script;
  script.Then([](TInvDlg& d) { QTest::mouseClick(d.ui->Button4, Qt::LeftButton); });
  script.Then([](TInvDlg& d) {
    EXPECT_EQ(d.Page(), kPageWaiting);
    net::SocketOps.CloseLobby(net::kLobbyResultConnectionLost);
  });
  script.Start();
  QObject context;
  testsupport::WhenModal<TServDlg>(
      &context, lobby::ServDlg, [](TServDlg& lobbyWindow) { lobbyWindow.Button24Click(); }, "the lobby's modal run");
  lobbyResult = RunLobbyCycle(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(lobbyResult, net::kLobbyResultConnectionLost);
  EXPECT_EQ(InvDlg, nullptr);
  EXPECT_FALSE(lobby->isVisible());
  EXPECT_EQ(sent, (std::vector<std::string>{"@Inv:Ann:1$"}));  // no cancel sent into a lost connection
}

// The inviter's photo not here yet: a double click on it asks for it and
// says so; once it has come it shows in the card panel.
TEST_F(InvitationsTest, TheInvitersPhotoIsFetchedOnADoubleClick) {
  TempFolder tmp;
  const auto savedData = engine::DataFolder;
  engine::DataFolder = tmp.path();
  std::filesystem::create_directories(tmp.path() / "IMAGES");
  ReceivedInvitations.Lines = {"Bob : 5$"};
  Script script;
  script.Then([&](TInvDlg& d) {
    net::DispatchServerMessage("GetInfoI:Bob B::M::1500:3:TTFTT:FR");
    net::DispatchServerMessage("SummaryI:F0 O0 M0:01-12-26 10:00:1.2.3.4::1/2/3:bob.jpg");
    ASSERT_TRUE(d.ui->LabelD->isVisible());
    EXPECT_EQ(d.ui->LabelD->text(), "m346");
    EXPECT_FALSE(d.ui->LFimage1->HasPicture());
    QTest::mouseDClick(d.ui->LFimage1, Qt::LeftButton);
    EXPECT_EQ(d.ui->LabelD->text(), "m347");
    QImage photo(80, 100, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(QString::fromStdString((tmp.path() / "IMAGES" / "bob.jpg").string()), "JPG", 100));
    net::PhotoWindows.PhotoArrived("other.jpg");
    EXPECT_FALSE(d.ui->LFimage1->HasPicture());
    net::PhotoWindows.PhotoArrived("bob.jpg");
    EXPECT_TRUE(d.ui->LFimage1->HasPicture());
    EXPECT_FALSE(d.ui->LabelD->isVisible());
    const QImage shot = d.grab().toImage();
    const QColor c = shot.pixelColor(d.ui->LFimage1->mapTo(&d, d.ui->LFimage1->rect().center()));
    EXPECT_TRUE(c.blue() > 220 && c.red() < 40 && c.green() < 40) << c.name().toStdString();
    QTest::mouseClick(d.ui->Button5, Qt::LeftButton);
  });
  script.Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, testsupport::kPatienceMs))
      << "the lobby's one-second poll to show the proposal";
  engine::DataFolder = savedData;
  // The dispatcher keeps an inviter's card until the next invitation.
  net::InviterInfoText.clear();
  net::InviterInfo2Text.clear();
  net::InviterSummaryText.clear();
}

// The inviter's card, asked for by the server's "I" answers, fills the
// received page's card panel once; its photo only from the photo folder.
TEST_F(InvitationsTest, TheInvitersCardFillsTheCardPanelOnce) {
  TempFolder tmp;
  const auto savedData = engine::DataFolder;
  engine::DataFolder = tmp.path();
  std::filesystem::create_directories(tmp.path() / "IMAGES");
  QImage photo(80, 100, QImage::Format_RGB32);
  photo.fill(Qt::red);
  ASSERT_TRUE(photo.save(QString::fromStdString((tmp.path() / "IMAGES" / "ann.jpg").string()), "JPG", 100));
  ReceivedInvitations.Lines = {"Ann : 5$bonjour"};
  Script script;
  script.Then([&](TInvDlg& d) {
    EXPECT_FALSE(net::Windows.InvitationCardShown());
    net::DispatchServerMessage("GetInfoI:Ann Smith:Salut:F:Texte:1600:20:TTTTT:FR");
    net::DispatchServerMessage("GetInfo2I:FR:Plus loin:Ann");
    const std::string summary = "F1 O2 M3:01-12-26 10:00:1.2.3.4:a@x:1/2/3:ann.jpg";
    net::DispatchServerMessage("SummaryI:" + summary);
    EXPECT_EQ(d.ui->Label17->text(), "Ann Smith");
    EXPECT_TRUE(net::Windows.InvitationCardShown());
    auto* details = d.ui->Panel7->findChild<QLabel*>("Label24");
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->text().startsWith("Ann\n1600"));
    // The rest of the card in view, not in a tooltip: the counts, the last
    // connection, both free texts and the further text.
    EXPECT_TRUE(d.ui->Panel7->toolTip().isEmpty());
    EXPECT_TRUE(d.ui->Memo6->isVisible());
    EXPECT_EQ(d.ui->Memo6->toPlainText(),
              platform::ToQString(lobby::FormatGameCounts(summary) + "\n" + lobby::FormatServerDate(summary) +
                                  "\nSalut\nTexte\nPlus loin"));
    auto* marks = d.ui->Panel7->findChild<QLabel*>("Image2");
    ASSERT_TRUE(marks);
    EXPECT_FALSE(marks->pixmap().isNull());
    EXPECT_FALSE(d.ui->LabelD->isVisible());
    const QImage shot = d.grab().toImage();
    shot.save(testing_support::ScreenshotPath("invitation_card_fr.png"));
    ASSERT_EQ(shot.size(), QSize(424, 418));
    const QPoint centre = d.ui->LFimage1->mapTo(&d, d.ui->LFimage1->rect().center());
    const QColor c = shot.pixelColor(centre);
    EXPECT_TRUE(c.red() > 220 && c.green() < 40 && c.blue() < 40) << c.name().toStdString();
    // A second card while one shows changes nothing.
    net::DispatchServerMessage("GetInfoI:Eve:::::1400:3:TTFTT:DE");
    net::DispatchServerMessage("SummaryI:F0 O0 M0:01-12-26 10:00:1.2.3.4::1/2/3:../QUILLM.INI");
    EXPECT_EQ(d.ui->Label17->text(), "Ann Smith");
    // A photo name that would leave the photo folder shows no photo.
    d.ui->Label17->clear();
    net::DispatchServerMessage("SummaryI:F0 O0 M0:01-12-26 10:00:1.2.3.4::1/2/3:../IMAGES/ann.jpg");
    EXPECT_FALSE(d.ui->LFimage1->HasPicture());
    EXPECT_TRUE(d.ui->LabelD->isVisible());
    QTest::mouseClick(d.ui->Button5, Qt::LeftButton);
  });
  script.Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, testsupport::kPatienceMs))
      << "the lobby's one-second poll to show the proposal";
  engine::DataFolder = savedData;
}

namespace {

// The resume choice shows the match's score as the lobby writes scores, not
// the server's line: the closed combo and its open list alike.
TEST_F(InvitationsTest, TheResumeChoiceShowsTheScoreOfTheMatch) {
  messages[249] = "Match en %d : %d-%d";
  UnfinishedMatches = {"8: Ann >3\xE0" "5[7]"};
  Select("Ann");
  Script script;
  QImage shown, expected;
  script.Then([&](TInvDlg& d) {
    QComboBox* box = d.ui->ComboBox1;
    ASSERT_EQ(box->count(), 1);
    EXPECT_TRUE(box->currentText().startsWith("8:"));  // the line itself is kept for the request
    shown = box->grab().toImage();
    shown.save(testing_support::ScreenshotPath("invitation_resume_choice_fr.png"));
    QComboBox plain(box->parentWidget());
    plain.setFont(box->font());
    plain.setGeometry(box->geometry());
    plain.addItem(platform::ToQString(FormatMatchScore("3\xE0" "5[7]", false)));
    expected = plain.grab().toImage();
    d.SetModalResult(platform::mrCancel);
  });
  script.Start();
  lobby->Button24Click();
  EXPECT_TRUE(script.Done());
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(FormatMatchScore("3\xE0" "5[7]", false), "Match en 7 : 5-3");
  EXPECT_EQ(shown, expected);
}

}  // namespace
