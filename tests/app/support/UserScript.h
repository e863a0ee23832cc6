// A user's steps, run one after the other from the event loop, each once its
// condition holds; and the first of them, the login from the lobby.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Messages.h"
#include "lobby/Dlgserv.h"
#include "lobby/base/Text.h"
#include "platform/Text.h"
#include "support/Patience.h"
#include "ui_Dlgserv.h"

namespace apptest {

class UserScript {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
    std::string what;
  };
  void When(std::function<bool()> ready, std::function<void()> act) {
    When("its condition", std::move(ready), std::move(act));
  }
  // `what` names the condition in a failure.
  void When(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(ready), std::move(act), std::move(what)});
  }
  // Each step waits at most `boundMs` for its condition, and the program at
  // most as long to end after the last step; past that the test fails,
  // naming the step, and the program ends with 99.
  void Start(int boundMs = testsupport::kPatienceMs) {
    boundMs_ = boundMs;
    QObject::connect(&poll_, &QTimer::timeout, &context_, [this] { Next(); });
    poll_.start(50);
    watch_.setSingleShot(true);
    QObject::connect(&watch_, &QTimer::timeout, &context_, [this] { TimeOut(); });
    watch_.start(boundMs_);
  }
  std::size_t Done() const { return next_; }
  std::size_t Size() const { return steps_.size(); }
  // Where the script stands, for a failure message.
  std::string Describe() const {
    if (next_ == steps_.size()) return "all " + std::to_string(steps_.size()) + " steps done";
    return "step " + std::to_string(next_ + 1) + " of " + std::to_string(steps_.size()) + " waiting for " +
           steps_[next_].what;
  }

 private:
  void Next() {
    if (timedOut_) {
      // Whatever the program still shows is cancelled, so that it ends.
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(-1);
      QCoreApplication::exit(99);
      return;
    }
    if (next_ == steps_.size() || !steps_[next_].ready()) return;
    // The next step's condition is first checked on a later poll: the act
    // may only take effect once the loop has run.
    steps_[next_++].act();
    watch_.start(boundMs_);
  }
  void TimeOut() {
    QWidget* modal = QApplication::activeModalWidget();
    ADD_FAILURE() << "user script: " << (next_ == steps_.size() ? Describe() + ", the program did not end"
                                                                   : Describe())
                  << " after " << boundMs_ / 1000 << " s; the active modal window was "
                  << (modal ? modal->objectName().toStdString() : std::string("none"));
    timedOut_ = true;
    QCoreApplication::exit(99);
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int boundMs_ = testsupport::kPatienceMs;
  bool timedOut_ = false;
  // The pending step check goes with the script (a later test's loop must
  // not run it).
  QObject context_;
  QTimer poll_, watch_;
};

// The question asked before the program leaves a connected session, while
// it is shown: the lobby's (message 132) or the board's (message 57); and its
// answer, yes or no.
inline bool QuitQuestionShown() {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || box->objectName() != "MessageDlg") return false;
  const auto* line = box->findChild<QLabel*>("Label1");
  return line && (line->text() == platform::ToQString(engine::MsgText(57) + "Dicebrook?") ||
                  line->text() == platform::ToQString(lobby::MessageText(132)));
}
inline void AnswerQuitQuestion(bool quit) {
  if (QuitQuestionShown())
    QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>(quit ? "Button1" : "Button2"),
                      Qt::LeftButton);
}

// The connection page once the lobby shows: nickname, password, "Connexion".
inline void LogInFromLobby(UserScript& user, const std::string& nick, const std::string& password) {
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [nick, password] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.Edit1->setText(platform::ToQString(nick));
    QTest::keyClicks(ui.Edit2, platform::ToQString(password));
    QTest::mouseClick(ui.Button1, Qt::LeftButton);
  });
}

inline bool LobbyShowsPlayer(const char* name) {
  return lobby::ServDlg && lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox(name) >= 0;
}

// The user selects `name` in the player list and presses "Inviter".
inline void InviteFromLobby(UserScript& user, const char* name) {
  user.When([name] { return LobbyShowsPlayer(name); }, [name] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.LListBox1->setCurrentRow(lobby::ServDlg->IndexInLListBox(name));
    lobby::ServDlg->UpdateControls();
    QTimer::singleShot(0, [&ui] { QTest::mouseClick(ui.Button24, Qt::LeftButton); });
  });
}

// A click in the edit (which selects its text), the line typed over it, Enter.
inline void TypeAndEnter(QLineEdit* edit, const std::string& text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  QApplication::processEvents();
  QTest::keyClicks(edit, platform::ToQString(text));
  QTest::keyClick(edit, Qt::Key_Return);
}

inline void ClickTab(QTabWidget* notebook, int page) {
  QTabBar* tabs = notebook->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

inline void ClickRow(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

inline std::vector<std::string> ListLines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(platform::FromQString(list->item(i)->text()));
  return lines;
}

inline bool ListHolds(const QListWidget* list, const std::string& text) {
  for (const std::string& line : ListLines(list))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace apptest
