// The splash screen, the About box and the timed notice.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "board/Artwork.h"
#include "board/LumoAbout.h"
#include "board/MesDlg2.h"
#include "board/Services.h"
#include "board/Splash.h"
#include "board/support/TestFolders.h"
#include "support/Patience.h"
#include "ui_Lmabout.h"

namespace {

// Gives the path as a QString, which is what the save calls of QPixmap and QImage take.
QString Shot(const char* name) {
  return QString::fromStdString((boardtest::ScreenshotDir() / name).string());
}

// The picture and the delay are set before Loaded(), since that call already puts the window up.
// The window is reached through a static accessor, and a null result from it means that no splash
// is showing.
TEST(Splash, ShowsOnceCentredAndClosesAfterItsDelay) {
  board::TSplash splash;
  splash.SetResource("SPLASH");
  splash.SetDelay(200);
  int splashed = 0;
  splash.OnSplash = [&] { ++splashed; };
  splash.Loaded();
  QWidget* window = board::TSplash::Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), board::SplashPicture().size());
  const QSize screen = board::ScreenSize();
  // Integer division drops the odd pixel: a window 401 wide on a screen 1920 wide stands at (1920
  // - 401) / 2 = 759.
  EXPECT_EQ(window->pos(), QPoint((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2));
  EXPECT_TRUE(window->grab().save(Shot("splash.png")));
  splash.Show();  // a second one is not made
  EXPECT_EQ(splashed, 1);
  // The wait runs the event loop, without which the 200 ms timer could not fire. kPatienceMs only
  // caps the wait.
  EXPECT_TRUE(QTest::qWaitFor([] { return board::TSplash::Window() == nullptr; }, testsupport::kPatienceMs))
      << "the splash to close on its timer";
}

TEST(Splash, WithoutAPictureNothingShows) {
  board::TSplash splash;
  splash.Loaded();
  EXPECT_EQ(board::TSplash::Window(), nullptr);
}

TEST(About, ShowsItsPicturesAndHidesTheCreditsBelowTheButton) {
  board::TLumoAbout about;
  EXPECT_EQ(about.windowTitle(), "A propos de...");
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below the
  // button and 5 more make the margin. A button at top 200 and 25 high has bottom 224, and the box
  // is then 230 high.
  EXPECT_EQ(about.height(), about.ui->Button1->geometry().bottom() + 1 + 5);
  about.show();
  EXPECT_FALSE(about.CreditsShown());
  EXPECT_TRUE(about.grab().save(Shot("about.png")));
}

TEST(About, OnlyACtrlClickOnTheLogoTogglesTheScrollingCredits) {
  board::TLumoAbout about;
  about.show();
  QTest::mouseClick(about.ui->Image1, Qt::LeftButton);
  EXPECT_FALSE(about.CreditsShown());
  QTest::mouseClick(about.ui->Image1, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_TRUE(about.CreditsShown());
  EXPECT_EQ(about.ui->Panel3->geometry().topLeft(), about.ui->Image2->geometry().topLeft());
  EXPECT_EQ(about.Timer1->interval(), 1500);
  EXPECT_EQ(about.CreditsTop(), 0);
  // Calling the handler directly steps the scroller without waiting out the first 1500 ms. Two
  // calls bring the text to -2.
  about.Timer1Timer();
  EXPECT_EQ(about.Timer1->interval(), 50);
  about.Timer1Timer();
  EXPECT_EQ(about.CreditsTop(), -2);
  EXPECT_TRUE(about.grab().save(Shot("about-credits.png")));
  // The scroller stops once the text has passed the top.
  for (int i = 0; i < 1000 && about.Timer1->isActive(); ++i) about.Timer1Timer();
  // The loop above also ends after 1000 steps, so a scroller that never stops fails here instead
  // of hanging the test.
  EXPECT_FALSE(about.Timer1->isActive());
  QTest::mouseClick(about.ui->Image1, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(about.CreditsShown());
}

TEST(About, CtrlAndMSwapTheCreditsPicture) {
  board::TLumoAbout about;
  about.show();
  QTest::mouseClick(about.ui->Image1, Qt::LeftButton, Qt::ControlModifier);
  QTest::mouseClick(about.ui->Image5, Qt::LeftButton, Qt::ControlModifier);  // no M: nothing
  EXPECT_TRUE(about.ui->Image5->isVisible());
  // A mouse event carries modifiers but no letter keys, so the dialog has to learn of M from this
  // key event. The key is pressed and not released, which keeps it down during the click.
  QTest::keyPress(&about, Qt::Key_M, Qt::ControlModifier);
  QTest::mouseClick(about.ui->Image5, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(about.ui->Image5->isVisible());
  EXPECT_TRUE(about.ui->Image6->isVisible());
  EXPECT_EQ(about.ui->Memo3->text().count('\n'), 4);  // five lines
  EXPECT_EQ(about.CreditsTop(), 0);
}

TEST(About, CloseGivesResultOne) {
  board::TLumoAbout about;
  // exec() blocks in its own event loop, so the click is queued beforehand and arrives once that
  // loop runs.
  QTimer::singleShot(0, &about, [&] { QTest::mouseClick(about.ui->Button1, Qt::LeftButton); });
  EXPECT_EQ(about.exec(), 1);
}

TEST(TimedNotice, ClosesOnItsTimerOrOnAClick) {
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  board::TMesDLg2 notice(&owner);
  notice.ShowNotice("Votre tour", 100);
  EXPECT_TRUE(notice.isVisible());
  QLabel* text = notice.findChild<QLabel*>("Label1");
  // Measured with the label's own font, so the check holds whatever font the platform supplies. A
  // text 60 wide gives a notice of 80 by 19.
  const int width = text->fontMetrics().horizontalAdvance("Votre tour") + 20;  // the text and 20
  EXPECT_EQ(notice.size(), QSize(width, 19));
  EXPECT_TRUE(notice.Timer1->isActive());
  const QImage shot = notice.grab().toImage();
  EXPECT_TRUE(shot.save(Shot("timed-notice.png")));
  // The pixel reads below need this size. At width 80 they compare columns 4 and 75, each four
  // pixels in from its edge, in the middle row of the 19.
  ASSERT_EQ(shot.size(), QSize(width, 19));
  // Both margins beside the text show the same background.
  EXPECT_EQ(shot.pixel(4, 9), shot.pixel(width - 5, 9));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !notice.isVisible(); }, testsupport::kPatienceMs))
      << "the notice to close on its timer";

  // The same notice is used again after closing. With a minute on the timer, only the click can
  // account for its disappearing. The click goes to the label, so it must work on the text too.
  notice.ShowNotice("Cliquez-moi", 60000);
  QTest::mouseClick(text, Qt::LeftButton);
  EXPECT_FALSE(notice.isVisible());
  EXPECT_FALSE(notice.Timer1->isActive());
}

}  // namespace
