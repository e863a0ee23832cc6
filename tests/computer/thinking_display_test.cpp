/*
 * Sends progress events to a ThinkingDisplay and checks what it paints and which rectangles it
 * invalidates, without a window. The fixture answers the display's host calls with fixed die
 * places, message texts and side to move, so the coordinates can be computed by hand. The canvas
 * sorts the drawing calls by kind and keeps adding to them, so each paint gets a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "computer/Search.h"
#include "computer/ThinkingDisplay.h"
#include "computer/support/Boards.h"

using namespace computer;

namespace {

struct Canvas : ThinkingCanvas {
  std::vector<std::pair<BoxRect, std::string>> texts;
  std::vector<BoxRect> frames, red, white;
  int lines = 0;
  void Text(const BoxRect& r, const std::string& t) override { texts.emplace_back(r, t); }
  void Frame(const BoxRect& r) override { frames.push_back(r); }
  void Line(int, int, int, int) override { ++lines; }
  void Fill(const BoxRect& r, bool isRed) override { (isRed ? red : white).push_back(r); }
};

struct Thinking : ::testing::Test {
  ThinkingDisplay display;
  std::vector<BoxRect> invalidated;
  void SetUp() override {
    // Differs by side and die, so a mix-up shows in the box: die 2 is at x 380 for side 1 and at
    // 180 for side 2.
    display.Host.DiePlace = [](engine::Side side, int die) {
      return std::array<int, 2>{side == engine::kWhite ? 300 + 40 * die : 100 + 40 * die, 200};
    };
    display.Host.Invalidate = [this](const BoxRect& r) { invalidated.push_back(r); };
    display.Host.MessageText = [](int n) { return "msg" + std::to_string(n); };
    display.Host.SideToMove = [] { return engine::kWhite; };
  }
};

TEST_F(Thinking, BoxAndInvalidations) {
  // Side 1: x of its die 2 less 22; y of its die 1 less 3.
  EXPECT_EQ(display.Box(), (BoxRect{358, 197, 437, 339}));
  display.Host.SideToMove = [] { return engine::kBlack; };
  // Same size as side 1's box, 79 by 142, but its left edge equals the x of side 2's die 1, 100 +
  // 40.
  EXPECT_EQ(display.Box(), (BoxRect{140, 197, 219, 339}));
  display.Host.SideToMove = [] { return engine::kWhite; };
  const PointBoard b = testboards::Start();
  display.Progress(kProgressStart, b, nullptr, 0);
  display.Progress(kProgressValue, b, nullptr, 0.3);
  display.Progress(kProgressCube, b, nullptr, 0.3);  // nothing
  // The start invalidates the whole box; a new value invalidates just a strip that begins 30 right
  // of and 66 below its corner.
  EXPECT_EQ(invalidated, (std::vector<BoxRect>{{358, 197, 437, 339}, {388, 263, 436, 273}}));
}

TEST_F(Thinking, PaintsTheFrameAndTheBar) {
  const PointBoard b = testboards::Start();
  Canvas before;
  display.Paint(before);  // nothing before a search opens the box
  EXPECT_TRUE(before.frames.empty());

  display.Progress(kProgressStart, b, nullptr, 0);
  Canvas empty;
  display.Paint(empty);
  EXPECT_EQ(empty.frames.size(), 1u);
  EXPECT_EQ(empty.lines, 1);
  EXPECT_TRUE(empty.texts.empty());
  EXPECT_TRUE(empty.red.empty());
  ASSERT_EQ(empty.white.size(), 1u);

  display.Progress(kProgressStep, b, nullptr, 0.5);
  Canvas half;
  display.Paint(half);
  ASSERT_EQ(half.red.size(), 1u);
  // The full bar is 74 wide, so 0.5 gives 37, and the 1.5 below is held at 74 instead of reaching
  // 111.
  EXPECT_EQ(half.red[0].R - half.red[0].L, 37);
  display.Progress(kProgressStep, b, nullptr, 1.5);  // never beyond the box
  Canvas full;
  display.Paint(full);
  EXPECT_EQ(full.red[0].R - full.red[0].L, 74);
  EXPECT_TRUE(full.white.empty());

  display.Progress(kProgressEnd, b, nullptr, 0);
  Canvas closed;
  display.Paint(closed);
  EXPECT_TRUE(closed.frames.empty());
}

TEST_F(Thinking, KeepsItsOwnCopyOfThePlays) {
  const PointBoard b = testboards::Start();
  display.Progress(kProgressStart, b, nullptr, 0);
  {
    // Both the list and the play die at the end of this block, before Paint. A display that kept
    // the pointer would then read freed memory.
    auto list = std::make_unique<TMoveList>();
    GenerateMoves(b, 3, 1, *list, false);
    TMoveCandidate play = (*list)[0];
    play.From = {8, 6, 0, 0};
    play.Dice = {3, 1, 0, 0};
    display.Progress(kProgressBest, b, &play, 0.25);
    display.Progress(kProgressExamine, b, &play, 0);
    // Comes after the examine event, so this value belongs to the examined play and must leave the
    // best play's 0.25 alone.
    display.Progress(kProgressValue, b, nullptr, -0.5);
  }  // the search's list is gone
  Canvas c;
  display.Paint(c);
  EXPECT_EQ(display.Best().From, (std::array<int, 4>{8, 6, 0, 0}));
  ASSERT_GE(c.texts.size(), 4u);
  // The best play comes first: caption, value, then its pieces up to the next caption, msg13. The
  // blank in \" 0.25\" stands where \"-0.50\" has its sign.
  EXPECT_EQ(c.texts[0].second, "msg12");
  EXPECT_EQ(c.texts[1].second, " 0.25");
  // The play's text, one piece per line, 12 pixels apart.
  int pieces = 0, top = -1;
  for (std::size_t i = 2; i < c.texts.size() && c.texts[i].second != "msg13"; ++i, ++pieces) {
    if (top >= 0) {
      EXPECT_EQ(c.texts[i].first.T, top + 12);
    }
    top = c.texts[i].first.T;
  }
  EXPECT_GE(pieces, 1);
  bool examinedValue = false;
  for (auto& [r, t] : c.texts) examinedValue |= t == "-0.50";
  EXPECT_TRUE(examinedValue);
}

}  // namespace
