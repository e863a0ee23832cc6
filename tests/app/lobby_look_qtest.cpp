// The lobby as the program makes it: its LED strips in their layout's
// colours (red on maroon for the counts, green for the news, on black) and
// its skinned frames wearing the board's banner frame.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/support/OnlineProgram.h"
#include "board/MainForm.h"
#include "components/Frame.h"
#include "components/Pub.h"
#include "lobby/Dlgserv.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::ScreenshotPath;
using apptest::Steps;

class LobbyLook : public apptest::OnlineProgram {};

// How many pixels of the widget's area in `shot` have exactly `colour`.
int Count(const QImage& shot, QWidget* widget, QRgb colour) {
  const QRect at(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  return apptest::CountPixels(shot, at, colour);
}

TEST_F(LobbyLook, StripsAndFramesWearTheLayoutsColoursAndTheBoardsSkin) {
  Steps user;
  bool looked = false;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  user.When([] { return lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->ui->Pub1->isVisible(); },
            [&looked] {
              Ui::TServDlg& ui = *lobby::ServDlg->ui;
              ui.Pub1->setStaticText(QStringLiteral("12 joueurs"));
              ui.Pub2->setStaticText(QStringLiteral("Tournoi ce soir"));
              // The text scrolls in: ten steps, then it rests.
              for (int i = 0; i < 12; ++i) {
                ui.Pub1->Tick();
                ui.Pub2->Tick();
              }
              const QImage shot = lobby::ServDlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
              shot.save(ScreenshotPath("lobby_strips_and_frames_fr.png"));
              // Counts: red text over maroon dots; news: lime over green.
              EXPECT_GT(Count(shot, ui.Pub1, qRgb(255, 0, 0)), 50);
              EXPECT_GT(Count(shot, ui.Pub1, qRgb(128, 0, 0)), 200);
              EXPECT_EQ(Count(shot, ui.Pub1, qRgb(0, 255, 0)), 0);
              EXPECT_EQ(Count(shot, ui.Pub1, qRgb(0, 128, 0)), 0);
              EXPECT_GT(Count(shot, ui.Pub2, qRgb(0, 255, 0)), 50);
              EXPECT_GT(Count(shot, ui.Pub2, qRgb(0, 128, 0)), 200);
              // The frames take the board frame's skin: each frame's own face
              // (its children left out) begins with the skin's top-left corner,
              // as the board's frame does.
              auto* board = lobby::ServDlg->parentWidget();
              components::TCustomFrame* model = nullptr;
              for (auto* f : board->findChildren<components::TCustomFrame*>("Frame1"))
                if (f->window() == board) model = f;
              ASSERT_NE(model, nullptr);
              const auto face = [](QWidget* w) {
                QImage image(w->size(), QImage::Format_RGB32);
                image.fill(Qt::magenta);
                w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
                return image;
              };
              const QImage skin = face(model);
              for (components::TFrame* frame : {static_cast<components::TFrame*>(ui.Frame3), static_cast<components::TFrame*>(ui.Frame1)}) {
                SCOPED_TRACE(frame->objectName().toStdString());
                EXPECT_EQ(frame->Model(), model);
                const QImage own = face(frame);
                for (const QPoint p : {QPoint(1, 1), QPoint(3, 2), QPoint(2, 3)})
                  EXPECT_EQ(own.pixel(p), skin.pixel(p)) << p.x() << "," << p.y();
                EXPECT_NE(own.pixel(1, 1), frame->palette().color(QPalette::Button).rgb());
              }
              // Where the banner frame's face shows past the banner.
              const QPoint right = ui.Frame1->mapTo(lobby::ServDlg, QPoint(ui.Frame1->width() - 3, ui.Frame1->height() / 2));
              EXPECT_EQ(shot.pixel(right), face(ui.Frame1).pixel(ui.Frame1->width() - 3, ui.Frame1->height() / 2));
              looked = true;
              QTest::mouseClick(ui.BitBtn2, Qt::LeftButton);
            });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_TRUE(looked);
}

}  // namespace
