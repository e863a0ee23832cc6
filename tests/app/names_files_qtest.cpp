// Names and files under the program's own installation: a match resumed
// against the computer opponent under a substitute name shows and logs that
// name with the server's rating text; the start-up's statistics files.
#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "board/Commands.h"
#include "board/FileQuestions.h"
#include "board/MainForm.h"
#include "board/MesDlg2.h"
#include "board/Vainqeur.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/LobbyCycle.h"
#include "lobby/base/Preferences.h"
#include "net/Commands.h"
#include "net/ServerProtocol.h"
#include "platform/Text.h"
#include "ui_Main.h"
#include "ui_Vainqeur.h"

namespace {

using apptest::InkIn;
using apptest::ProgramRun;
using NamesAndFiles = ProgramRun;
namespace fs = std::filesystem;


// The user resumes an unfinished match marked "[-" (the opponent gone, the
// computer opponent plays in his place) in a French locale; the server
// gives the substitute's rating. The board's name label and window title,
// the result dialog and the match log all carry the substitute's name, and
// the log line ends with the server's rating text, the user's rating written
// with the locale's separator.
TEST_F(NamesAndFiles, AMatchResumedUnderASubstituteNameShowsAndLogsThatName) {
  QString label2, header;
  QImage result;
  QRect names;
  EXPECT_EQ(Run([&] {
              lobby::DecimalSeparator = ',';
              net::SendReplay(7, "Zed >3\xE0" "2[-5]", "");
              net::ReceiveServerData("#Add:Tester:1500.5/10:M TFR|#GetElo:1634,25/120|");
              board::TMainForm& form = *board::MainForm;
              form.move(0, 0);
              form.show();
              engine::GameState& g = engine::Game;
              g.PlayerName = {"Tester", "Quillmarble"};
              g.OpponentName = "Quillmarble";
              g.ComputerSide = {false, true};
              g.RemoteSide = engine::kBlack;
              g.ServerMatchLength = -5;
              ASSERT_TRUE(engine::StartServerMatch());
              label2 = form.ui->Label2->text();
              header = form.windowTitle();  // the match header, with no status bar
              engine::LeaveMatch();

              g.MatchMode = true;
              g.MatchLength = -5;
              g.MatchScore = {4, 3};  // the last game of one point ends it at 5 to 3
              g.SideToMove = engine::kWhite;
              g.CubeValue = 1;
              g.GameValue = 1;
              g.GamePhase = engine::kPhaseEnded;
              apptest::UserScript user;
              user.When([] { return board::DlgVainqeur && board::DlgVainqeur->isVisible(); }, [&] {
                Ui::TDlgVainqeur& f = *board::DlgVainqeur->Form();
                result = board::DlgVainqeur->grab().toImage().convertToFormat(QImage::Format_RGB32);
                names = QRect(f.PaintBox1->mapTo(board::DlgVainqeur, QPoint(0, 0)), f.PaintBox1->size());
                board::DlgVainqeur->SetModalResult(2);
              });
              user.Start();
              engine::Ops.ShowGameResult();
              g.OpponentName.clear();
              g.MatchMode = false;
              form.hide();
            }),
            0)
      << fatal;
  EXPECT_EQ(label2, "Zed");
  EXPECT_NE(header.indexOf("Zed"), -1) << header.toStdString();
  ASSERT_FALSE(result.isNull());
  result.save(apptest::ScreenshotPath("result_substitute_name_fr.png"));
  // The right-hand name (side 2's) is drawn in the top row of the record.
  const QRect rightName(names.center().x() + 20, names.top(), names.width() / 2 - 20, 18);
  EXPECT_GT(InkIn(result, rightName), 15);

  const std::string log = apptest::ReadFile(data / "DATA" / "Match.log");
  EXPECT_NE(log.find(" Tester Zed 5 3 5 1500,50/10 1634,25/120\r\n"), std::string::npos) << log;
}

// The data folder cannot hold SCORES.DAT: the program says so once the lobby
// shows, as a timed notice over the lobby.
TEST_F(NamesAndFiles, AStatisticsFileThatCannotBeMadeIsReportedOverTheLobby) {
  fs::create_directories(data / "DATA" / "SCORES.DAT");
  QString notice;
  QImage shot;
  QRect noticePlace, lobbyPlace;
  EXPECT_EQ(Run([&] {
              board::TMesDLg2* box = board::MainForm->MesDLg2;
              ASSERT_NE(box, nullptr);
              apptest::UserScript user;
              user.When([box] { return lobby::ServDlg && lobby::ServDlg->isVisible() && box->isVisible(); }, [&] {
                notice = box->findChild<QLabel*>("Label1")->text();
                shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
                noticePlace = box->frameGeometry();
                lobbyPlace = lobby::ServDlg->frameGeometry();
                lobby::CloseLobby(2);
              });
              user.Start();
              lobby::RunLobbyCycle(board::MainForm);
              EXPECT_EQ(user.Done(), user.Size());
            }),
            0)
      << fatal;
  EXPECT_EQ(notice, platform::ToQString(engine::MsgText(engine::kMsgStatisticsNotSaved)));
  EXPECT_TRUE(lobbyPlace.contains(noticePlace.center())) << noticePlace.x() << "," << noticePlace.y();
  ASSERT_FALSE(shot.isNull());
  shot.save(apptest::ScreenshotPath("statistics_not_saved_notice_fr.png"));
  EXPECT_GT(InkIn(shot, shot.rect().adjusted(2, 2, -2, -2)), 30);
}

// A hand-set [Mode] Tournement does not make the start-up's pair of players
// a championship record (which would never be found again).
TEST_F(NamesAndFiles, TheTournamentSettingKeepsTheStatisticsRecordOrdinary) {
  Settings("Tester", 1, "[Mode]\r\nTournement=1\r\n");
  EXPECT_EQ(Run({}), 0) << fatal;
  const std::string scores = apptest::ReadFile(data / "DATA" / "SCORES.DAT");
  ASSERT_EQ(scores.size(), 117u);
  EXPECT_EQ(scores[110], 0);  // the championship byte
}

// The user exports the game to a folder that is not there: the box says the
// game was not saved and, after its colon, why.
TEST_F(NamesAndFiles, AGameThatCannotBeSavedIsToldWithItsReason) {
  QStringList lines;
  QImage shot;
  EXPECT_EQ(Run([&] {
              board::TMainForm& form = *board::MainForm;
              const auto ask = board::AskSaveFileName;
              board::AskSaveFileName = [this](QWidget*, const board::SaveFileQuestion&) -> std::optional<QString> {
                return QString::fromStdString((data / "gone" / "partie.QMB").string());
              };
              struct Restore {
                decltype(board::AskSaveFileName) ask;
                ~Restore() { board::AskSaveFileName = ask; }
              } restore{ask};
              apptest::UserScript user;
              user.When([] { return QApplication::activeModalWidget() &&
                                    QApplication::activeModalWidget()->objectName() == "MessageDlg"; },
                        [&] {
                          QWidget* box = QApplication::activeModalWidget();
                          for (int i = 1; auto* label = box->findChild<QLabel*>(QString("Label%1").arg(i)); ++i)
                            lines << label->text();
                          shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
                          QTest::mouseClick(box->findChild<QPushButton*>("Button1"), Qt::LeftButton);
                        });
              user.Start();
              QAction* item = form.findChild<QAction*>("Exporter1");
              ASSERT_NE(item, nullptr);
              item->setEnabled(true);
              item->trigger();
              QTRY_VERIFY_WITH_TIMEOUT(user.Done() == user.Size(), 60000);
            }),
            0)
      << fatal;
  ASSERT_EQ(lines.size(), 2) << lines.join("|").toStdString();
  EXPECT_EQ(lines[0], platform::ToQString(engine::MsgText(engine::kMsgGameNotSaved)));
  EXPECT_EQ(lines[1], QString::fromStdString(std::generic_category().message(ENOENT)));
  ASSERT_FALSE(shot.isNull());
  shot.save(apptest::ScreenshotPath("game_not_saved_reason_fr.png"));
  EXPECT_GT(InkIn(shot, shot.rect()), 200);
}

}  // namespace
