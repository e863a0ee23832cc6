// The stored messages of the real program: a message the user protected
// cannot be deleted, however the user reached it in the list.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/support/OnlineProgram.h"
#include "lobby/MessagesPage.h"
#include "lobby/base/MessageStore.h"
#include "lobby/base/Players.h"
#include "ui_Dlgserv.h"
#include "ui_MessagesPage.h"

namespace {

using apptest::UserScript;

class StoredMessages : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    OnlineProgram::SetUp();
    // Ann's message is protected, Bob's is not.
    std::vector<lobby::StoredMessage> store{{"Ann", "12h00", "1 mars 98 ", "garde-la", true, true},
                                            {"Bob", "13h00", "1 mars 98 ", "efface-la", false, true}};
    std::filesystem::create_directories(data / "DATA");
    ASSERT_TRUE(lobby::WriteMessageFile(data / "DATA" / "TESTER.MES", store));
  }
};

// The user opens Bob's message with a click, goes to Ann's with an arrow
// key and presses "Supprimer": Ann's message stays, in the list and
// in the store.
TEST_F(StoredMessages, AProtectedMessageReachedWithTheKeysIsNotDeleted) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  bool deleteOff = false;
  std::string shown;
  user.When([] { return lobby::MessagesPage && lobby::MessagesPage->ui->ListBox9->count() == 2 &&
                        QApplication::activeModalWidget() == lobby::ServDlg; }, [&] {
    apptest::ClickTab(lobby::ServDlg->ui->TabbedNotebook1, 2);
    Ui::TMessagesPage& ui = *lobby::MessagesPage->ui;
    const int bob = ui.ListBox9->item(0)->text().contains("Bob") ? 0 : 1;
    apptest::ClickRow(ui.ListBox9, bob);
    ui.ListBox9->setFocus();
    QTest::keyClick(ui.ListBox9, bob == 0 ? Qt::Key_Down : Qt::Key_Up);
    shown = ui.Memo1->toPlainText().toStdString();
    deleteOff = !ui.Button10->isEnabled();
    ui.Button10->setEnabled(true);  // even pressed as it was before
    QTest::mouseClick(ui.Button10, Qt::LeftButton);
  });
  std::vector<std::string> left;
  user.When([] { return true; }, [&left] { left = lobby::StoredMessageLines; });
  user.When([] { return QApplication::activeModalWidget() == lobby::ServDlg; },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_NE(shown.find("garde-la"), std::string::npos) << shown;
  EXPECT_TRUE(deleteOff);
  ASSERT_EQ(left.size(), 2u);
  const auto file = lobby::ReadMessageFile(data / "DATA" / "TESTER.MES");
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->size(), 2u);
}

}  // namespace
