// The window toolkit: a form compiled from its .ui, modal results, Escape and
// Enter, hints, tags and tab sets, private messages and the idle handler.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Dialog.h"
#include "platform/Form.h"
#include "platform/IdleDriver.h"
#include "platform/Messages.h"
#include "support/ModalSteps.h"
#include "ui_ToolkitDlg.h"

namespace {

using platform::Dialog;

class TToolkitDlg : public Dialog {
 public:
  explicit TToolkitDlg(QWidget* owner = nullptr) : Dialog(owner) {
    // setupUi creates the child widgets, so it has to run before PrepareForm is given the form.
    ui.setupUi(this);
    platform::PrepareForm(this);
  }
  Ui::TToolkitDlg ui;
};

// Runs exec() with `steps` done from inside its loop; a dialog left open
// after them is cancelled and the case fails.
int ExecWith(Dialog& dialog, const std::function<void()>& steps) {
  // A zero timer cannot fire before exec runs its loop, so the steps meet an open dialog. The
  // dialog is also the timer's context, which drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, [&dialog, steps] {
    // Armed before the steps, so that a step that fails to close the dialog cannot leave exec
    // waiting forever.
    testsupport::CancelIfLeftOpen(&dialog, "the dialog");
    steps();
  });
  return dialog.exec();
}

// A step that runs after the events the previous step caused.
void Later(QObject* context, const std::function<void()>& step) { testsupport::AfterPostedEvents(context, step); }

TEST(Dialog, ComponentsKeepTheirDesignedNames) {
  TToolkitDlg dlg;
  EXPECT_EQ(dlg.objectName(), "ToolkitDlg");
  ASSERT_NE(dlg.findChild<QPushButton*>("Button2"), nullptr);
  EXPECT_EQ(dlg.ui.Label1->text(), QString::fromUtf8("Étiquette"));
  EXPECT_EQ(platform::Tag(dlg.ui.Label1), 7);
}

TEST(Dialog, ButtonsEndExecWithTheirModalResult) {
  for (int result : {1, 2, 3}) {
    TToolkitDlg dlg;
    // Results 1, 2 and 3 belong to Button1, Button2 and Button3, hence the index result - 1. Each
    // round takes a new dialog, so no result carries over.
    QPushButton* buttons[] = {dlg.ui.Button1, dlg.ui.Button2, dlg.ui.Button3};
    EXPECT_EQ(ExecWith(dlg, [&] { QTest::mouseClick(buttons[result - 1], Qt::LeftButton); }), result);
  }
}

TEST(Dialog, AHandlerCanKeepTheDialogOpen) {
  TToolkitDlg dlg;
  int clicks = 0;
  // On the first click the handler puts the result back to mrNone and exec has to go on; the
  // second click leaves the button's mrOk in place.
  QObject::connect(dlg.ui.Button1, &QPushButton::clicked, &dlg, [&] {
    if (++clicks == 1) dlg.SetModalResult(platform::mrNone);
  });
  const int result = ExecWith(dlg, [&] {
    dlg.ui.Button1->click();
    // The check waits for the events of the first click, since a close still pending would
    // otherwise go unnoticed.
    Later(&dlg, [&] {
      EXPECT_TRUE(dlg.isVisible());
      dlg.ui.Button1->click();
    });
  });
  EXPECT_EQ(result, platform::mrOk);
  EXPECT_EQ(clicks, 2);
}

TEST(Dialog, EscapeOnlyThroughAnEnabledCancelButton) {
  TToolkitDlg dlg;
  EXPECT_EQ(ExecWith(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); }), platform::mrCancel);

  TToolkitDlg disabled;
  disabled.ui.Button2->setEnabled(false);
  const int result = ExecWith(disabled, [&] {
    QTest::keyClick(&disabled, Qt::Key_Escape);
    Later(&disabled, [&] {
      EXPECT_TRUE(disabled.isVisible()) << "Escape closed a dialog whose cancel button is disabled";
      // Ending through Button3 gives mrRefuse, which could not be mistaken for the mrCancel of an
      // Escape that took effect late.
      disabled.ui.Button3->click();
    });
  });
  EXPECT_EQ(result, platform::mrRefuse);

  // The Cancel button's own result is what Escape gives.
  TToolkitDlg other;
  // The Cancel property moves from Button2 to Button3 after the form is built, so Escape has to go
  // by its current value.
  other.ui.Button2->setProperty("Cancel", false);
  other.ui.Button3->setProperty("Cancel", true);
  EXPECT_EQ(ExecWith(other, [&] { QTest::keyClick(&other, Qt::Key_Escape); }), platform::mrRefuse);
}

TEST(Dialog, EscapeWithoutCancelButtonDoesNothing) {
  TToolkitDlg dlg;
  // No button carries the Cancel property now, so Escape has nothing to click and Button1 must end
  // the run.
  dlg.ui.Button2->setProperty("Cancel", false);
  const int result = ExecWith(dlg, [&] {
    QTest::keyClick(&dlg, Qt::Key_Escape);
    Later(&dlg, [&] {
      EXPECT_TRUE(dlg.isVisible());
      dlg.ui.Button1->click();
    });
  });
  EXPECT_EQ(result, platform::mrOk);
}

TEST(Dialog, EnterClicksTheDefaultButton) {
  TToolkitDlg dlg;
  // The key goes to the dialog itself and not to a button; mrOk shows that Button1 was the one
  // clicked.
  EXPECT_EQ(ExecWith(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Return); }), platform::mrOk);
}

TEST(Dialog, ClosingOrRejectingGivesCancel) {
  TToolkitDlg closed;
  EXPECT_EQ(ExecWith(closed, [&] { closed.close(); }), platform::mrCancel);
  TToolkitDlg rejected;
  EXPECT_EQ(ExecWith(rejected, [&] { rejected.reject(); }), platform::mrCancel);
}

TEST(Dialog, AResultSetByCodeEndsExec) {
  TToolkitDlg dlg;
  // No button takes part: setting a result other than mrNone is enough to end the loop, and it can
  // still be read after exec returns.
  EXPECT_EQ(ExecWith(dlg, [&] { dlg.SetModalResult(platform::mrResult5); }), 5);
  // A second run starts without the old result.
  EXPECT_EQ(dlg.ModalResult(), 5);
  EXPECT_EQ(ExecWith(dlg, [&] {
              EXPECT_EQ(dlg.ModalResult(), platform::mrNone);
              dlg.SetModalResult(platform::mrResult4);
            }),
            4);
}

TEST(Dialog, ModalToOwnerBlocksOnlyTheOwner) {
  QWidget owner, other;
  owner.show();
  other.show();
  TToolkitDlg dlg(&owner);
  // Limits the blocking to the owner's window. The second dialog below has the same owner but
  // skips this call, and there the unrelated window is blocked as well.
  dlg.SetModalToOwner();
  ExecWith(dlg, [&] {
    EXPECT_TRUE(platform::IsBlockedByModal(&owner));
    EXPECT_FALSE(platform::IsBlockedByModal(&other));
    EXPECT_FALSE(platform::IsBlockedByModal(&dlg));
    dlg.ui.Button1->click();
  });
  // The block has to end with exec, although the dialog object still exists.
  EXPECT_FALSE(platform::IsBlockedByModal(&owner));

  TToolkitDlg everywhere(&owner);
  ExecWith(everywhere, [&] {
    EXPECT_TRUE(platform::IsBlockedByModal(&owner));
    EXPECT_TRUE(platform::IsBlockedByModal(&other));
    everywhere.ui.Button1->click();
  });
}

TEST(Form, HintsSplitIntoTooltipAndStatusTip) {
  // The text splits at the first bar only, so "a|b|c" gives "a" and "b|c"; without a bar both tips
  // get the whole text.
  struct Case {
    const char* hint;
    const char* tooltip;
    const char* status;
  } cases[] = {
      {"Court|Long texte", "Court", "Long texte"},
      {"Sans barre", "Sans barre", "Sans barre"},
      {"|Seulement long", "", "Seulement long"},
      {"a|b|c", "a", "b|c"},
  };
  QLabel label;
  for (const Case& c : cases) {
    // One label serves all cases, so each call must also replace the old tips: "|Seulement long"
    // has to empty the tooltip left by "Sans barre".
    platform::SetHint(&label, QString::fromUtf8(c.hint));
    EXPECT_EQ(label.toolTip(), QString::fromUtf8(c.tooltip)) << c.hint;
    EXPECT_EQ(label.statusTip(), QString::fromUtf8(c.status)) << c.hint;
    EXPECT_EQ(platform::Hint(&label), QString::fromUtf8(c.hint));
  }
}

TEST(Form, ShowHintFalseWithholdsTheTooltipUntilSwitchedOn) {
  TToolkitDlg dlg;
  EXPECT_EQ(dlg.ui.Label1->toolTip(), "Court");
  // Button3 starts with its tooltip withheld, but its status tip is set, so the hint text itself
  // is not lost.
  EXPECT_EQ(dlg.ui.Button3->toolTip(), "");
  EXPECT_EQ(dlg.ui.Button3->statusTip(), "Sans bulle");
  // Switching the form off also empties the tooltip of Label1. Button3 is switched on afterwards
  // and shows its hint while the form stays off.
  platform::SetShowHint(&dlg, false);
  platform::SetShowHint(dlg.ui.Button3, true);
  EXPECT_EQ(dlg.ui.Label1->toolTip(), "");
  EXPECT_EQ(dlg.ui.Button3->toolTip(), "Sans bulle");
}

TEST(Form, TabSetTabsComeFromTheLayout) {
  TToolkitDlg dlg;
  // Stops the test here if a tab is missing, before index 1, the second tab, is read.
  ASSERT_EQ(dlg.ui.TabSet1->count(), 2);
  EXPECT_EQ(dlg.ui.TabSet1->tabText(1), "Deux");
}

// Records each private message as its offset from QEvent::User and its two parameters. QObject
// passes events numbered from QEvent::User up to customEvent; those of another class are ignored.
class Receiver : public QObject {
 public:
  std::vector<std::tuple<int, long long, long long>> got;

 protected:
  void customEvent(QEvent* e) override {
    if (auto* m = dynamic_cast<platform::PrivateMessage*>(e)) got.emplace_back(m->type() - QEvent::User, m->wParam, m->lParam);
  }
};

TEST(Messages, KeepTheirNumbersAndParameters) {
  EXPECT_EQ(platform::WM_LOADBOARD, QEvent::User + 0x4FD);
  EXPECT_EQ(platform::WM_LISTUPDATE, QEvent::User + 0x508);
  // Qt takes event types up to MaxUser, 65535; this one is 1000 + 0x508 = 2288.
  EXPECT_LT(platform::WM_LISTUPDATE, QEvent::MaxUser);
  Receiver r;
  platform::PostPrivateMessage(&r, platform::WM_SHOWMARKER, 1, 30 | (40 << 16));
  platform::PostPrivateMessage(&r, platform::WM_RELAYOUT);
  // Called last but delivered first, so it becomes got[0], and the two posted messages follow in
  // posting order as got[1] and got[2].
  platform::SendPrivateMessage(&r, platform::WM_LISTUPDATE, 0);
  ASSERT_EQ(r.got.size(), 1u);  // sent: at once; posted: later
  QCoreApplication::sendPostedEvents(&r);
  ASSERT_EQ(r.got.size(), 3u);
  // lParam holds two numbers, 30 in the low 16 bits and 40 above them, and must arrive unchanged
  // as 2621470.
  EXPECT_EQ(r.got[1], std::make_tuple(0x4FF, 1LL, 30LL | (40LL << 16)));
  EXPECT_EQ(std::get<0>(r.got[2]), 0x502);

  platform::PostPrivateMessage(&r, platform::WM_SHOWMARKER);
  // The message is taken out of the queue before delivery, so the count below stays at 3.
  platform::RemovePostedMessages(&r, platform::WM_SHOWMARKER);
  QCoreApplication::sendPostedEvents(&r);
  EXPECT_EQ(r.got.size(), 3u);
}

TEST(IdleDriver, RunsOnceAfterEachBurstOfWork) {
  int idles = 0;
  QEventLoop loop;
  Receiver r;
  // A burst of messages, then quiet: one idle call after the burst.
  int afterBurst = 0;
  // Declared after everything its routine refers to, so it is destroyed first.
  platform::IdleDriver idle([&] {
    ++idles;
    // Idle calls before the fifth message are only counted. The first one after it stores its
    // number in afterBurst, which is at least 1 and so also marks the burst as seen for later
    // calls.
    if (afterBurst || r.got.size() < 5) return;
    afterBurst = idles;
    // Nothing happens for a while: no further idle calls. The quiet spell
    // is what is tested, not a stand-in for something awaited.
    QTimer::singleShot(150, &loop, [&] {
      EXPECT_LE(idles, afterBurst + 1);  // the timer event itself is work
      loop.quit();
    });
  });
  // Posted from within the loop, so the five messages arrive as one burst while the driver is at
  // work.
  QTimer::singleShot(0, [&] {
    for (int i = 0; i < 5; ++i) platform::PostPrivateMessage(&r, platform::WM_RELAYOUT);
  });
  // Turns a missing idle call into a failure instead of a hang. With loop as its context, the
  // timer goes away with it when the test ends sooner.
  QTimer::singleShot(testsupport::kPatienceMs, &loop, [&] {
    ADD_FAILURE() << "waited " << testsupport::kPatienceMs / 1000 << " s for the idle call after the burst";
    loop.quit();
  });
  loop.exec();
  EXPECT_EQ(r.got.size(), 5u);
  EXPECT_GE(afterBurst, 1);
}

TEST(IdleDriver, RunsInsideAModalLoopButNotReentrantly) {
  int idles = 0, depth = 0, deepest = 0;
  platform::IdleDriver idle([&] {
    ++idles;
    deepest = std::max(deepest, ++depth);
    // Handling events here gives the driver a chance to call the routine again from inside itself;
    // depth would then reach 2 and deepest would keep it.
    QCoreApplication::processEvents();
    --depth;
  });
  TToolkitDlg dlg;
  // The click waits until the routine has run inside the dialog's loop.
  ExecWith(dlg, [&] {
    testsupport::WhenTrue(&dlg, [&] { return idles >= 1; }, [&] { dlg.ui.Button1->click(); },
                          "the idle routine inside the dialog's loop");
  });
  EXPECT_GE(idles, 1);
  EXPECT_EQ(deepest, 1);
}

}  // namespace
