// The protocol trace window: which lines it keeps, and how it looks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>

#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "platform/Text.h"

namespace {

// OperatorLevel is global and outlives the window, so TearDown resets it; otherwise a level set
// here would leak into later tests.
struct TraceWindow : ::testing::Test {
  void TearDown() override { net::OperatorLevel = 0; }
  // An empty text document still has one block, so blockCount alone would report 1 for an empty
  // memo.
  static int Lines(const QPlainTextEdit* memo) { return memo->document()->isEmpty() ? 0 : memo->blockCount(); }
  net::TConnectDlg dlg;
};

// Above level 0, CheckBox1 lets through bare numbers and "-", while CheckBox2 lets through lines
// with a named message. "R:    0 #Add:Joe" therefore follows CheckBox2 despite its leading number.
TEST_F(TraceWindow, LinesGoByOperatorLevelAndTheirBox) {
  struct Case {
    int level;
    bool mvt, messages;
    std::string line;
    bool written;
  };
  const Case cases[] = {
      {0, true, true, "S: @Inv:Bob:5$", false},  // no operator: nothing at all
      {1, false, true, "S: @Inv:Bob:5$", true},
      {1, true, false, "S: @Inv:Bob:5$", false},
      {1, true, false, "S: 36", true},
      {1, false, true, "S: 36", false},
      {10, false, true, "R:    0 #Add:Joe", true},
      {1, true, false, "R:    36", true},
      {1, true, false, "-", true},
      {1, false, true, "-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " level " + std::to_string(c.level));
    dlg.Memo1->clear();
    net::OperatorLevel = c.level;
    dlg.CheckBox1->setChecked(c.mvt);
    dlg.CheckBox2->setChecked(c.messages);
    dlg.LogMessage(c.line);
    EXPECT_EQ(Lines(dlg.Memo1), c.written ? 1 : 0);
  }
}

TEST_F(TraceWindow, ErrorsNeedOnlyTheirBox) {
  net::OperatorLevel = 0;
  dlg.LogError("Master Socket :Connection refused");
  EXPECT_EQ(Lines(dlg.Memo2), 0);
  dlg.CheckBox3->setChecked(true);
  dlg.LogError("Master Socket :Connection refused");
  // The memo holds one line, so the error logged while the box was off was dropped, not kept for
  // later.
  EXPECT_EQ(platform::FromQString(dlg.Memo2->toPlainText()), "Master Socket :Connection refused");
}

TEST_F(TraceWindow, ListsAreEmptiedPastTheirLimits) {
  net::OperatorLevel = 1;
  dlg.CheckBox1->setChecked(true);
  dlg.CheckBox3->setChecked(true);
  for (int i = 1; i <= 501; ++i) dlg.LogMessage("R:    " + std::to_string(i));
  // The limit is tested before a line is added: 501 lines can stand, and the next one empties the
  // memo and is then written alone. The error memo does the same at its 202nd line.
  EXPECT_EQ(Lines(dlg.Memo1), 501);
  dlg.LogMessage("R:    502");
  EXPECT_EQ(platform::FromQString(dlg.Memo1->toPlainText()), "R:    502");
  for (int i = 1; i <= 202; ++i) dlg.LogError("e" + std::to_string(i));
  EXPECT_EQ(platform::FromQString(dlg.Memo2->toPlainText()), "e202");
}

TEST_F(TraceWindow, StaysEnabledAndGivesItsText) {
  dlg.setEnabled(false);
  EXPECT_TRUE(dlg.isEnabled());
  net::OperatorLevel = 1;
  dlg.CheckBox1->setChecked(true);
  dlg.LogMessage("R:    \xE0");
  dlg.LogMessage("S: 36");
  // Every line ends in \r\n, the last one too, and \xE0 comes back as the same single byte.
  EXPECT_EQ(net::GetMemoText(dlg.Memo1), "R:    \xE0\r\nS: 36\r\n");
}

TEST_F(TraceWindow, DrawsItsTwoGroups) {
  net::OperatorLevel = 1;
  dlg.CheckBox1->setChecked(true);
  dlg.CheckBox2->setChecked(true);
  dlg.CheckBox3->setChecked(true);
  dlg.LogMessage("S: @New:Ann:******:40_32-1024-1-4.0-:127.0.0.1");
  dlg.LogMessage("R:    0 #Ver:20");
  dlg.LogMessage("R:    36");
  dlg.LogError("Master Socket :Connection reset by peer in GetText (Recv) Socket:7");
  // The window must be shown before measuring, so that the layout has placed the memos.
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Dialogue");
  EXPECT_EQ(dlg.size(), QSize(339, 572));
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  const QImage image = dlg.grab().toImage();
  const char* program = std::getenv("DICEBROOK_PROGRAM_DIR");
  const QString dir = QString(program ? program : ".") + "/../screenshots";
  QDir().mkpath(dir);
  // The result of save is not checked, so an unwritable folder does not fail the test.
  image.save(dir + "/connect_dlg.png");
  // The error memo sits in the bottom 233 pixels, the protocol memo above.
  QWidget* memo2 = dlg.Memo2;
  EXPECT_GE(memo2->mapTo(&dlg, QPoint(0, 0)).y(), 572 - 233);
  // y plus height is the first row below the memo, so it may equal 339 but not pass it.
  EXPECT_LT(dlg.Memo1->mapTo(&dlg, QPoint(0, 0)).y() + dlg.Memo1->height(), 572 - 233 + 1);
}

}  // namespace
