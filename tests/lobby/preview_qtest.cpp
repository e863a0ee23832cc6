// The preview window's states: a position drawn over the panel, a text that
// holds no position yet (the panel's caption), one that cannot be read (a
// caption that says so), and the operator's typed position.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "board/PaintBox.h"
#include "engine/PositionString.h"
#include "engine/Settings.h"
#include "lobby/Dlgview.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/Screenshots.h"
#include "ui_Dlgview.h"

using namespace lobby;

namespace {

// White on 1 and 24, black on 12 and 13, the side field 2.
std::string Position() {
  engine::PositionFields f;
  f.ViewFlag = true;
  f.Counts = {};
  f.Counts[1] = 2;
  f.Counts[24] = 2;
  f.Counts[12] = -5;
  f.Counts[13] = -5;
  f.SideField = engine::kBlack;
  f.CubeValue = 1;
  return engine::FormatPositionString(f);
}

class PreviewWindow : public testing_support::LobbyTest {};

TEST_F(PreviewWindow, EachStateShowsTheDiagramOrACaption) {
  messages[385] = "illisible";
  TViewDlg dialog;
  dialog.show();
  Ui::TViewDlg& ui = *dialog.ui;
  const QString notStarted = QString::fromUtf8("la partie n'est pas encore commencée");
  struct Case {
    const char* name;
    std::string text;
    PreviewState state;
    QString caption;
  };
  const Case cases[] = {
      {"position", "1:" + Position() + " 01/02/03", PreviewState::Shown, notStarted},
      {"none yet", "0:", PreviewState::NotStarted, notStarted},
      {"unreadable", "0:" + Position().substr(0, 12), PreviewState::Refused, "illisible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.PreviewText = c.text;
    dialog.ShowPosition();
    EXPECT_EQ(dialog.State(), c.state);
    EXPECT_EQ(ui.Panel1->text(), c.caption);
    const QImage shot = dialog.grab().toImage();
    shot.save(testing_support::ScreenshotPath(QString("preview_state_%1.png").arg(c.name).replace(' ', '_')));
    ASSERT_EQ(shot.size(), QSize(553, 294));
    // The diagram's plain ground, or the panel's under its caption.
    const QColor ground = shot.pixelColor(221 + 20, 25 + 20);
    if (c.state == PreviewState::Shown) EXPECT_EQ(ground, QColor(Qt::white));
    else {
      EXPECT_NE(ground, QColor(Qt::white));
      EXPECT_EQ(ground, shot.pixelColor(221 + 300, 25 + 240));
    }
  }
}

TEST_F(PreviewWindow, TheTypedPositionIsTheOperatorsAndMirrorsWithTheBoard) {
  TViewDlg dialog;
  dialog.show();
  Ui::TViewDlg& ui = *dialog.ui;
  QTest::keyClicks(ui.Edit1, QString::fromLatin1(Position().c_str()));
  ui.Button3->show();
  QTest::mouseClick(ui.Button3, Qt::LeftButton);
  EXPECT_EQ(dialog.PreviewText.substr(0, 2), "1:");
  EXPECT_EQ(dialog.State(), PreviewState::Shown);
  EXPECT_EQ(ui.Label12->text(), "m7");  // flag "1" and view "0": white to move
  // Black's five checkers on 12, at the lower left; mirrored, at the lower right.
  QImage diagram = ui.PaintBox1->grab().toImage();
  ASSERT_EQ(diagram.size(), QSize(319, 256));
  EXPECT_EQ(diagram.pixelColor(56, 210), QColor(Qt::black));
  EXPECT_NE(diagram.pixelColor(319 - 56, 210), QColor(Qt::black));
  engine::Settings::Display::Inverse = true;
  diagram = ui.PaintBox1->grab().toImage();
  engine::Settings::Display::Inverse = false;
  diagram.save(testing_support::ScreenshotPath("preview_mirrored.png"));
  EXPECT_EQ(diagram.pixelColor(319 - 56, 210), QColor(Qt::black));
  EXPECT_NE(diagram.pixelColor(56, 210), QColor(Qt::black));
}

// The server's answers through the dispatcher reach the installed preview:
// "&Rafraichir" is off while a request waits and back with any answer.
TEST_F(PreviewWindow, TheServersAnswersReachTheOpenPreview) {
  std::vector<std::string> sent;
  net::Outgoing.Command = [&sent](const std::string& t) { sent.push_back(t); };
  InstallPreview(nullptr);
  ASSERT_TRUE(ViewDlg);
  ViewDlg->show();  // open: the answers only repaint it
  Ui::TViewDlg& ui = *ViewDlg->ui;
  PreviewPending = false;
  WatchMatch("801: Ann/Joann >1\xE0" "3[5]");
  EXPECT_EQ(sent, std::vector<std::string>{"@SeePos:801"});
  EXPECT_EQ(ui.Label3->text(), "Ann");
  EXPECT_FALSE(ui.Button2->isEnabled());
  net::DispatchServerMessage("SeePos:2:");
  EXPECT_FALSE(PreviewPending);
  EXPECT_TRUE(ui.Button2->isEnabled());
  EXPECT_EQ(ViewDlg->State(), PreviewState::NotStarted);

  QTest::mouseClick(ui.Button2, Qt::LeftButton);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_FALSE(ui.Button2->isEnabled());
  net::DispatchServerMessage("SetPos:" + Position());
  EXPECT_TRUE(ui.Button2->isEnabled());
  EXPECT_EQ(ViewDlg->PreviewText, "0:" + Position());
  EXPECT_EQ(ViewDlg->State(), PreviewState::Shown);
  delete ViewDlg;
  EXPECT_EQ(ViewDlg, nullptr);
  net::Outgoing = net::OutgoingPath{};
}

}  // namespace
