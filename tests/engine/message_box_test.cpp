/*
 * Checks how a message box is laid out and how a message is routed to a passing notice or to a
 * box. LayOutMessageBox is tested as plain arithmetic, with a fixed-width measuring function so
 * that positions can be worked out by hand. The routing test replaces Ops hooks, which the fixture
 * saves and puts back.
 */
#include <gtest/gtest.h>

#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/ShowMessage.h"

using namespace engine;

namespace {

// Eight pixels a character.
int Width(std::string_view s) { return static_cast<int>(s.size()) * 8; }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Ops;
    MsgTable[kMsgYes] = "&Oui";
    MsgTable[kMsgNo] = "&Non";
    MsgTable[kMsgOk] = "O&k";
    MsgTable[kMsgCancel] = "&Annuler";
  }
  void TearDown() override {
    Ops = saved_;
    // The routing test leaves this at 0, which suppresses notices, so it is set back for later
    // tests.
    Settings::Help::MesSpeed = 4;
  }
  EngineOps saved_;
};

}  // namespace

TEST_F(MessageBoxTest, LinesLabelsAndButtons) {
  // The explicit length 13 keeps the embedded NULs; without it the string would end after "one".
  // Tops step by 20 from 5. The least width 220 has its middle at 110, so the first button starts
  // at 110 - 75 - 5 = 30 and the second at 115.
  const MessageBoxLayout b = LayOutMessageBox(std::string("one\0two\0three", 13), 3, Width, 13);
  ASSERT_EQ(b.lines, (std::vector<std::string>{"one", "two", "three"}));
  ASSERT_EQ(b.labels.size(), 3u);
  EXPECT_EQ(b.labels[0].top, 5);
  EXPECT_EQ(b.labels[1].top, 25);
  EXPECT_EQ(b.labels[2].top, 45);
  EXPECT_EQ(b.labels[2].left, 5);
  EXPECT_EQ(b.textWidth, 220);  // a short text still gets the least width
  EXPECT_EQ(b.clientWidth, 228);
  EXPECT_EQ(b.labels[0].width, 210);
  EXPECT_EQ(b.button1.top, 45 + 13 + 14);
  EXPECT_EQ(b.clientHeight, b.button1.bottom() + 4);
  EXPECT_EQ(b.button1.left, 110 - 75 - 5);
  EXPECT_EQ(b.button2.left, 115);
  EXPECT_TRUE(b.showButton2);
  EXPECT_TRUE(b.button1Default);
}

// The number of lines follows the uncut text: two NULs give three lines even when the second NUL
// falls beyond the limit, and the last line is then empty.
TEST_F(MessageBoxTest, WhatFollowsANulIsCutAt256Characters) {
  const std::string longLine(300, 'x');
  const std::string at256(256, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {longLine, {longLine}},  // the first line is whole
      {"a" + std::string(1, '\0') + longLine, {"a", at256}},
      {"a" + std::string(1, '\0') + longLine + std::string(1, '\0') + "b", {"a", at256, ""}},  // its NUL was cut
      // everything after the first line shares the 256 characters
      {"a" + std::string(1, '\0') + "b" + std::string(1, '\0') + longLine, {"a", "b", std::string(254, 'x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(LayOutMessageBox(c.text, 4, Width, 13).lines, c.lines) << c.text.size();
}

// Kinds 67 and 69 have the same two buttons as 3 and 9, but their captions lose the & and the
// first button is not the default.
TEST_F(MessageBoxTest, KindsGiveTheirButtons) {
  const struct {
    int kind;
    const char *caption1, *caption2;
    bool two, isDefault;
  } cases[] = {
      {3, "&Oui", "&Non", true, true},   {9, "&Oui", "&Non", true, true},
      {12, "O&k", "&Annuler", true, true}, {4, "O&k", "", false, true},
      {67, "Oui", "Non", true, false},    {69, "Oui", "Non", true, false},
  };
  for (const auto& c : cases) {
    const MessageBoxLayout b = LayOutMessageBox("x", c.kind, Width, 13);
    EXPECT_EQ(b.caption1, c.caption1) << c.kind;
    EXPECT_EQ(b.caption2, c.caption2) << c.kind;
    EXPECT_EQ(b.showButton2, c.two) << c.kind;
    EXPECT_EQ(b.button1Default, c.isDefault) << c.kind;
  }
  // One button sits in the middle; a wide line widens the box.
  const MessageBoxLayout wide = LayOutMessageBox(std::string(40, 'w'), 4, Width, 13);
  // 40 characters of 8 pixels make 320, plus 20 gives 340. The single button is centred by taking
  // 37, half of 75 rounded down, from 170.
  EXPECT_EQ(wide.textWidth, 340);
  EXPECT_EQ(wide.button1.left, 170 - 37);
  // An empty text is one empty line.
  EXPECT_EQ(LayOutMessageBox("", 4, Width, 13).lines.size(), 1u);
}

TEST_F(MessageBoxTest, ShowGameMessageRoutesByKind) {
  std::vector<std::pair<std::string, int>> notices;
  Ops.ShowNotice = [&](const std::string& t, int ms) { notices.emplace_back(t, ms); };
  // The answer differs by kind, so the values returned below show that the box's own answer is
  // passed through.
  Ops.RunMessageBox = [](const std::string&, int kind) { return kind == 3 ? 2 : 1; };
  EXPECT_EQ(ShowGameMessage("hello", 0), 0);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].second, 2000);
  Settings::Help::MesSpeed = 0;
  // With speed 0 no notice appears and the result is 1 instead of 0.
  EXPECT_EQ(ShowGameMessage("hidden", 0), 1);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(ShowGameMessage("q", 3), 2);
  EXPECT_EQ(ShowGameMessage("i", 4), 1);
  EXPECT_EQ(Ops.ShowMessage("i", 12), 1);  // the table's default comes here
}
