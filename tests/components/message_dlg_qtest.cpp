// The message box and the language question, driven as a user would.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "components/LangDlg.h"
#include "components/MessageDlg.h"
#include "engine/Folders.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "platform/Text.h"
#include "ui_Dlglang.h"
#include "support/ModalScript.h"
#include "support/ModalSteps.h"
#include "ui_Dlgmes.h"

using components::TLangDlg;
using components::TMessageDlg;

namespace {

// Runs a modal step from inside exec() once the window is the active modal
// one; a window left open after the steps is cancelled and the case fails.
template <typename Dialog>
int ExecWith(Dialog& dialog, const std::function<int()>& run, const std::function<void()>& steps) {
  // The steps are queued before run() is called, because run() blocks inside exec() and nothing
  // after it executes until the dialog has closed. The dialog is captured by reference, the steps
  // by value.
  testsupport::WhenTrue(
      &dialog, [&dialog] { return QApplication::activeModalWidget() == &dialog; },
      [&dialog, steps] {
        // Registered ahead of the steps, so that steps which leave the dialog open do not keep
        // exec() waiting forever.
        testsupport::CancelIfLeftOpen(&dialog, dialog.objectName().toStdString());
        steps();
      },
      "the dialog to open");
  return run();
}

// Keys go to the widget that has the focus, as they do for a user: a button gets Enter or Escape
// first and passes on what it does not handle. Without a focus widget, `w` gets the key.
void Key(QWidget* w, Qt::Key key) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
  QTest::keyClick(target, key);
}

// The picture is for people to look at: neither mkpath() nor save() is checked, so a failed write
// does not fail the test.
void Screenshot(QWidget& w, const char* name) {
  const QString dir = QString::fromLocal8Bit(std::getenv("DICEBROOK_PROGRAM_DIR")) + "/../screenshots";
  QDir().mkpath(dir);
  w.grab().save(dir + "/" + name + ".png");
}

class MessageDlgTest : public ::testing::Test {
 protected:
  // Runs once before the tests of this fixture. The table is read from the program folder, so the
  // folder has to be set first; a true result from the load means failure.
  static void SetUpTestSuite() {
    engine::ProgramFolder = std::getenv("DICEBROOK_PROGRAM_DIR");
    ASSERT_FALSE(engine::LoadMessageTable(engine::kLanguageFrench));
  }
};

}  // namespace

TEST_F(MessageDlgTest, LayoutOfAThreeLineQuestion) {
  TMessageDlg box;
  // The lines are separated by NUL bytes, so the length must be given: 14 + 1 + 33 + 1 + 5 = 54.
  // Without it the string would end at the first NUL and hold one line. Whoever edits the text
  // must count again.
  box.Prepare(std::string("Premi\xE8re ligne\0Deuxi\xE8me ligne un peu plus longue\0Trois", 54), 3);
  const auto labels = box.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 3);
  EXPECT_EQ(labels[0]->geometry().top(), 5);
  EXPECT_EQ(labels[1]->geometry().top(), 25);
  EXPECT_EQ(labels[2]->geometry().top(), 45);
  EXPECT_EQ(labels[1]->text(), platform::ToQString("Deuxi\xE8me ligne un peu plus longue"));
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: the button starts 14
  // pixels below the last label, and the box ends 4 pixels below the button.
  EXPECT_EQ(box.ui->Button1->y(), labels[2]->geometry().bottom() + 1 + 14);
  EXPECT_EQ(box.height(), box.ui->Button1->geometry().bottom() + 1 + 4);
  EXPECT_EQ(box.ui->Button1->text(), "&Oui");
  EXPECT_EQ(box.ui->Button2->text(), "&Non");
  EXPECT_EQ(box.windowTitle(), "Message");
  box.show();
  Screenshot(box, "message_box_question");
}

TEST_F(MessageDlgTest, ShortInformationBox) {
  TMessageDlg box;
  box.Prepare("Court", 4);
  EXPECT_EQ(box.width(), 228);
  // The box is not shown yet, so isVisible() would be false for both buttons; isVisibleTo() tells
  // whether the button would appear along with the box.
  EXPECT_FALSE(box.ui->Button2->isVisibleTo(&box));
  // The 75-pixel button is centred on x 110, with the half rounded down: 110 - 37 = 73.
  EXPECT_EQ(box.ui->Button1->x(), 110 - 75 / 2);
  EXPECT_EQ(box.ui->Button1->text(), "O&k");
  box.show();
  Screenshot(box, "message_box_information");
}

TEST_F(MessageDlgTest, AnswersToKeysAndButtons) {
  // Answer 1 is the first button, 2 the second one or Escape. Kind 4 has no visible second button
  // and still answers 2 to Escape. The click on Button2 is tried with kind 3, which shows it.
  const struct {
    int kind;
    Qt::Key key;  // 0: click Button2
    int answer;
  } cases[] = {
      {3, Qt::Key_Return, 1}, {3, Qt::Key_Escape, 2}, {3, Qt::Key(0), 2}, {12, Qt::Key_Return, 1},
      {12, Qt::Key_Escape, 2}, {4, Qt::Key_Return, 1}, {4, Qt::Key_Escape, 2}, {69, Qt::Key_Escape, 2},
  };
  for (const auto& c : cases) {
    TMessageDlg box;
    const int got = ExecWith(box, [&] { return box.Run("Question ?", c.kind); }, [&] {
      if (c.key == 0) {
        QTest::mouseClick(box.ui->Button2, Qt::LeftButton);
      } else {
        Key(&box, c.key);
      }
    });
    EXPECT_EQ(got, c.answer) << "kind " << c.kind << " key " << c.key;
  }
}

TEST_F(MessageDlgTest, NoDefaultButtonIgnoresEnter) {
  TMessageDlg box;
  int got = ExecWith(box, [&] { return box.Run("Doubler ?", 69); }, [&] {
    Key(&box, Qt::Key_Return);  // nothing answers
    // The checks wait until the events already posted have been handled, so a box that Enter had
    // closed would be noticed. The click on Button1 then ends exec() with 1.
    testsupport::AfterPostedEvents(&box, [&] {
      EXPECT_TRUE(box.isVisible());
      EXPECT_EQ(box.ui->Button1->text(), "Oui");  // no shortcut either
      EXPECT_FALSE(box.ui->Button1->isDefault());
      QTest::mouseClick(box.ui->Button1, Qt::LeftButton);
    });
  });
  EXPECT_EQ(got, 1);
}

TEST_F(MessageDlgTest, EngineMessagesUseTheBox) {
  // engine::Ops is global, so it is put back at the end for the tests that follow. The checks in
  // between are EXPECT, not ASSERT, so a failing one does not leave before the restore.
  const engine::EngineOps saved = engine::Ops;
  components::InstallMessageBox();
  testsupport::ModalScript script;
  // The answer has to be scripted before ShowGameMessage() is called, since that call returns only
  // after the box is answered.
  script.When("MessageDlg", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  script.Start();
  EXPECT_EQ(engine::ShowGameMessage("Quitter ?", 3), 2);
  EXPECT_TRUE(script.Done());
  engine::Ops = saved;
}

// A window that deletes itself on closing (the splash) may be the active
// one when a message comes: closing it meanwhile leaves the box alone.
TEST_F(MessageDlgTest, ABoxOutlivesASelfDeletingActiveWindow) {
  const engine::EngineOps saved = engine::Ops;
  components::InstallMessageBox();
  auto* splash = new QWidget;
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->show();
  QApplication::setActiveWindow(splash);
  // Becomes null when the splash is destroyed. The raw pointer dangles from then on, so after
  // close() the test looks at `watch` alone.
  QPointer<QWidget> watch(splash);
  // While the box is open the splash closes and goes; then the user answers.
  testsupport::ModalScript script;
  script.When("MessageDlg", [splash, &watch](QWidget* box) {
    splash->close();
    // Qt deletes a WA_DeleteOnClose widget later, from the event loop, not inside close(). Escape
    // is held back until the splash is really gone, so that the box is answered after the
    // deletion.
    testsupport::WhenTrue(
        box, [&watch] { return watch.isNull(); }, [box] { QTest::keyClick(box, Qt::Key_Escape); },
        "the splash to delete itself");
  });
  script.Start();
  EXPECT_EQ(engine::ShowGameMessage("Quitter ?", 3), 2);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(watch.isNull());
  engine::Ops = saved;
}

TEST(LangDlg, ReturnsTheChosenLanguage) {
  for (const int choice : {0, 1}) {
    TLangDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Langage / Language");
    EXPECT_EQ(dialog.ui->ComboBox1->count(), 2);
    EXPECT_EQ(dialog.ui->ComboBox1->currentIndex(), 0);
    // Reset for both rounds, so that the value checked after exec() must have been written by the
    // dialog. The stored language counts from 1: index 0 gives 1, index 1 gives 2.
    engine::Settings::Display::Langage = 0;
    const int got = ExecWith(dialog, [&] { return dialog.exec(); }, [&] {
      // Sent straight to the dialog rather than to the focus widget. The dialog must still be open
      // afterwards, or the choice below would come too late.
      QTest::keyClick(&dialog, Qt::Key_Escape);  // no way out but "O&k"
      EXPECT_TRUE(dialog.isVisible());
      dialog.ui->ComboBox1->setCurrentIndex(choice);
      if (choice == 1) Screenshot(dialog, "language_dialog");
      QTest::mouseClick(dialog.ui->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(got, choice + 1);
    EXPECT_EQ(engine::Settings::Display::Langage, choice + 1);
  }
}
