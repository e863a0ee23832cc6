// The protocol trace under the program's own installation: while the modal
// lobby shows, the trace window still takes the user's clicks.
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/support/ProgramRun.h"
#include "board/MainForm.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/LobbyCycle.h"
#include "net/ConnectDlg.h"

namespace {

using TraceWindowOverTheLobby = apptest::ProgramRun;

// A click as the window system delivers it, which a modal window blocks.
void ClickThroughTheWindow(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

TEST_F(TraceWindowOverTheLobby, ItsBoxesCanBeTickedWhileTheLobbyIsModal) {
  bool ticked[3] = {};
  QRect marks[3];
  bool lobbyModal = false;
  QImage shot;
  EXPECT_EQ(Run([&] {
              QTimer::singleShot(0, [&] {
                net::TConnectDlg& trace = *net::ConnectDlg;
                QTRY_VERIFY_WITH_TIMEOUT(lobby::ServDlg->isVisible(), 60000);
                lobbyModal = QApplication::activeModalWidget() == lobby::ServDlg;
                trace.show();
                QTRY_VERIFY_WITH_TIMEOUT(trace.windowHandle() && trace.windowHandle()->isExposed(), 60000);
                QCheckBox* boxes[3] = {trace.CheckBox1, trace.CheckBox2, trace.CheckBox3};
                for (int i = 0; i < 3; ++i) {
                  ClickThroughTheWindow(boxes[i]);
                  ticked[i] = boxes[i]->isChecked();
                  // The indicator square at the box's left.
                  marks[i] = QRect(boxes[i]->mapTo(&trace, QPoint(0, 0)), QSize(boxes[i]->height(), boxes[i]->height()));
                }
                shot = trace.grab().toImage();
                trace.hide();
                lobby::CloseLobby(2);
              });
              lobby::RunLobbyCycle(board::MainForm);
            }),
            0)
      << fatal;
  EXPECT_TRUE(lobbyModal);
  EXPECT_TRUE(ticked[0]);
  EXPECT_TRUE(ticked[1]);
  EXPECT_TRUE(ticked[2]);
  ASSERT_FALSE(shot.isNull());
  shot.save(apptest::ScreenshotPath("trace_window_over_lobby.png"));
  for (const QRect& mark : marks) EXPECT_GT(apptest::InkIn(shot.convertToFormat(QImage::Format_RGB32), mark), 10);
}

}  // namespace
