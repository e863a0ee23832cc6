/*
 * Checks the player lists, the live match lines and the invitations that the lobby keeps as global
 * state, and how a change in one carries over to the others. The tests fill these globals by hand,
 * change or remove a player's record, call the routine that brings the lists into line, and read
 * them back. The order counts: the record changes first, and the update call is then told the
 * state the player had before. Two tests compare a quick lookup with a plain search written here,
 * and the plain search sets the expected answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/TextRoutines.h"
#include "lobby/base/Sorts.h"
#include "lobby/support/LobbyFixture.h"

using namespace lobby;
using testing_support::LobbyTest;

namespace {

// The lists share one record, so a test that changes State through the returned pointer changes it
// for all of them, but a line moves in or out of ShownPlayers only when a routine under test is
// called. AllPlayers takes the upper-case name, the other two the name as typed.
std::shared_ptr<Tclient> AddPlayer(const std::string& name, int state, double elo = 0, std::string info = "M TFR") {
  auto record = std::make_shared<Tclient>();
  record->State = state;
  record->Elo = elo;
  record->Info = std::move(info);
  AllPlayers.Append(UpperCase(name), record);
  ChatPlayers.Append(name, record);
  if (IsShownState(state)) ShownPlayers.Append(name, record);
  return record;
}

std::vector<std::string> Names(const PlayerList& list) {
  std::vector<std::string> out;
  for (const PlayerLine& line : list.Lines()) out.push_back(line.Text);
  return out;
}

}  // namespace

class PlayersTest : public LobbyTest {};

TEST_F(PlayersTest, LeavingWhilePlayingTakesTheLiveMatchAlong) {
  AddPlayer("Ann", kStateBusy);
  AddPlayer("Joe", kStateFree);
  LiveMatches = {"--3: Ann/Bob >1\xE0" "0[5]----", "--4: Cy/Dee >0\xE0" "0[3]----"};
  // Taking the name out of AllPlayers first is what makes the update below a departure; with the
  // record still there it would be a change of state, as in the next test.
  AllPlayers.Delete(IndexOfPlayer("Ann"));
  // The state passed in is the one Ann had: busy, so her match line goes and one of the two
  // remains.
  EXPECT_EQ(UpdatePlayerLists("Ann", kStateBusy), 0);
  EXPECT_EQ(LiveMatches.size(), 1u);
  EXPECT_EQ(ChatPlayers.IndexOf("ANN"), -1);

  LiveMatches.push_back("--5: Joe/Eve >0\xE0" "0[3]----");
  AllPlayers.Delete(IndexOfPlayer("Joe"));
  UpdatePlayerLists("Joe", kStateFree);  // free: no live match touched
  EXPECT_EQ(LiveMatches.size(), 2u);
  EXPECT_EQ(ShownPlayers.IndexOf("Joe"), -1);
}

TEST_F(PlayersTest, BusyPlayersLeaveTheShownListAndComeBackAtItsEnd) {
  auto ann = AddPlayer("Ann", kStateFree);
  AddPlayer("Bob", kStateFree);
  ann->State = kStateBusy;
  // Ann's record already says busy and the argument says she was free. She leaves only
  // ShownPlayers; the full list and the chat list keep her.
  EXPECT_EQ(UpdatePlayerLists("Ann", kStateFree), 0);
  EXPECT_EQ(Names(ShownPlayers), (std::vector<std::string>{"Bob"}));
  EXPECT_NE(IndexOfPlayer("ann"), -1);
  EXPECT_NE(ChatPlayers.IndexOf("Ann"), -1);
  LiveMatches = {"--3: Ann/Cy >1\xE0" "0[5]----"};
  ann->State = kStateFree;
  // The result is 1 here because Ann is put back in the shown list; the same call for a player who
  // is already there gives 0 and adds no second line.
  EXPECT_EQ(UpdatePlayerLists("Ann", kStateBusy), 1);
  EXPECT_EQ(Names(ShownPlayers), (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_TRUE(LiveMatches.empty());
  EXPECT_EQ(UpdatePlayerLists("Ann", kStateFree), 0);  // already shown
}

TEST_F(PlayersTest, FindMatchLineMatchesWholeNamesOnly) {
  LiveMatches = {"-*7: Joann/Zed >1\xE0" "0[5]----", "--8: Bob/Ann >0\xE0" "0[3]----"};
  EXPECT_EQ(FindMatchLine("Ann"), 1);
  EXPECT_EQ(FindMatchLine("joann"), 0);
  EXPECT_EQ(FindMatchLine("ZED"), 0);
  EXPECT_EQ(FindMatchLine("Bob"), 1);
  EXPECT_EQ(FindMatchLine("Jo"), -1);
}

// The search looks only at the slashes of a line: it must find what a
// search of the upper-case copies finds, the first line holding the name on
// either side of a pair.
TEST_F(PlayersTest, FindMatchLineAgreesWithSearchingTheUpperCaseCopies) {
  // The search tries only the slashes and blanks of a line as they stand.
  for (int c = 0; c < 256; ++c) {
    // No other byte may turn into a slash or a blank in upper case. If one did, the search of the
    // copies would see a separator that the search of the raw line misses.
    const std::string up = UpperCase(std::string(1, static_cast<char>(c)));
    EXPECT_TRUE(c == '/' || up != "/") << c;
    EXPECT_TRUE(c == ' ' || up != " ") << c;
  }
  // The odd lines cover names without a blank before them, empty names on one side of a slash,
  // several slashes in a row, accented letters in either case, and a line with nothing in it.
  const std::vector<std::string> lines = {
      "-*7: Joann/Zed >1\xE0" "0[5]----",  "--8: bob/ann >0\xE0" "0[3]----", "/Ann /Ann/ ",
      "--9: \xE9lise/Ann/Bob >0\xE0" "0[3]1500", "Ann/Cy ", " /Cy", "--10: Dee/Cy//x y",
      "--11: a/ b/", "\x9C" "x/ / y", ""};
  const std::vector<std::string> names = {"Ann", "ANN", "ann", "Joann", "Zed", "Bob", "\xC9LISE", "\xE9lise", "Cy",
                                          "Dee", "", "x", "y", "a", "b", "\x8C" "X", "Jo", "n/Zed", "Ann/Cy"};
  // A name counts when it stands between a blank and a slash, or between a slash and a blank. So
  // "Ann/Cy " holds Cy but not Ann, who has no blank before her, and the empty name is found in "
  // /Cy".
  const auto reference = [&](const std::string& name) {
    const std::string upper = UpperCase(name);
    for (std::size_t i = 0; i < LiveMatches.size(); ++i) {
      const std::string line = UpperCase(LiveMatches[i]);
      if (line.find(" " + upper + "/") != std::string::npos || line.find("/" + upper + " ") != std::string::npos)
        return static_cast<int>(i);
    }
    return -1;
  };
  // Each line alone, then all of them in two orders.
  std::vector<std::vector<std::string>> worlds;
  for (const std::string& line : lines) worlds.push_back({line});
  worlds.push_back(lines);
  // In reverse order a name held by several lines has another first line, which shows that the
  // lowest index wins.
  worlds.emplace_back(lines.rbegin(), lines.rend());
  for (const auto& world : worlds) {
    LiveMatches = world;
    for (const std::string& name : names)
      EXPECT_EQ(FindMatchLine(name), reference(name)) << name << " in " << world.front();
  }
}

TEST_F(PlayersTest, FormatMatchRatingMarksMembersAndAveragesRatings) {
  AddPlayer("Ann", kStateBusy, 1600, "F TFR");
  AddPlayer("Bob", kStateBusy, 1501, "M FFR");
  AddPlayer("Quillmarble", kStateBusy, 1800, "O TFR");
  const std::string line = "12: Ann/Bob >1\xE0" "0[5]";
  EXPECT_EQ(FormatMatchRating(line), "*-" + line + "1550");  // 1550.5 to even
  const std::string computer = "13: Ann/Quillmarble > 2 \xE0 1 [7]";
  // Quillmarble has a rating of 1800, yet the line ends in dashes and not in an average of 1700. A
  // player who is not in the lists, such as Zed, has the same effect.
  EXPECT_EQ(FormatMatchRating(computer), "*-" + computer + "----");
  EXPECT_EQ(FormatMatchRating("14: Ann/Zed >1\xE0" "0[5]"), "*-14: Ann/Zed >1\xE0" "0[5]----");
  // Without the closing bracket the line is not taken as a match and the result is empty.
  EXPECT_EQ(FormatMatchRating("15: Ann/Bob >1\xE0" "0[5"), "");
  EXPECT_EQ(FormatMatchRating(""), "");
}

TEST_F(PlayersTest, RemoveInvitationsDropsEveryLineOfThePlayer) {
  int turnedTo = 0;
  bool open = true;
  int page = 1;
  Hooks.InvitationDialogOpen = [&] { return open; };
  Hooks.InvitationDialogPage = [&] { return page; };
  Hooks.TurnInvitationDialog = [&](int p) { turnedTo = p; };
  ReceivedInvitations.Lines = {"Bob : 5$salut", "Ann : 3$hi", "bob : #12: Bob >1\xE0" "0[5]$encore"};
  // Ann's line is selected at index 1. Bob's line above it goes, so the selection must drop to 0
  // to stay on her; his line below her does not count.
  ReceivedInvitations.Selected = 1;
  RemoveInvitations("BOB");
  EXPECT_EQ(ReceivedInvitations.Lines, (std::vector<std::string>{"Ann : 3$hi"}));
  EXPECT_EQ(ReceivedInvitations.Selected, 0);  // still on Ann's line
  EXPECT_EQ(turnedTo, kInvitationPageCancelled);

  // A sent resume request of a tournament match carries "%..." in its key.
  turnedTo = 0;
  page = kInvitationPageWaiting;
  SentInvitations.Lines = {"Bob%Open:>1\xE0" "0[5]:#12", "Cy:5"};
  RemoveInvitations("Bob");
  EXPECT_EQ(SentInvitations.Lines, (std::vector<std::string>{"Cy:5"}));
  EXPECT_EQ(turnedTo, kInvitationPageCancelled);

  // Once a match is set the dialog is left alone.
  turnedTo = 0;
  // Cy's line is still removed; only the turn of the dialog page is held back by the opponent's
  // name.
  engine::Game.OpponentName = "Cy";
  RemoveInvitations("Cy");
  EXPECT_TRUE(SentInvitations.Lines.empty());
  EXPECT_EQ(turnedTo, 0);
}

TEST_F(PlayersTest, DropHiddenPlayersAndPendingLines) {
  auto ann = AddPlayer("Ann", kStateFree);
  AddPlayer("Bob", kStateFree);
  ann->State = kStateHidden;
  // The pending line has no record, so the sweep for hidden players must pass over a null one and
  // keep the line.
  ShownPlayers.Insert(0, PendingListText, nullptr);
  DropHiddenPlayers();
  EXPECT_EQ(Names(ShownPlayers), (std::vector<std::string>{PendingListText, "Bob"}));
  EXPECT_TRUE(RemovePendingLine(ShownPlayers));
  EXPECT_FALSE(RemovePendingLine(ShownPlayers));
  EXPECT_TRUE(IsPlaceholderLine(PendingListText));
  EXPECT_TRUE(IsPlaceholderLine(""));
  EXPECT_FALSE(IsPlaceholderLine("--1: A/B >0\xE0" "0[3]----"));
}

// The index by name against the linear search it replaces, after each change
// of a list: names that differ only in case (accented letters among them),
// repeats, removals, renames and sorts.
namespace {

// The first line that fits wins, so among repeats the index must also give the lowest position.
int LinearIndexOf(const PlayerList& list, std::string_view name) {
  for (std::size_t i = 0; i < list.Size(); ++i)
    if (engine::SameTextNoCase(list[i].Text, name)) return static_cast<int>(i);
  return -1;
}

// Queries that match nothing are compared too, so an entry left behind by a removed name shows up
// as a difference from -1.
void ExpectSameAsLinear(const PlayerList& list, const std::vector<std::string>& queries, const std::string& step) {
  for (const std::string& q : queries) EXPECT_EQ(list.IndexOf(q), LinearIndexOf(list, q)) << step << ": " << q;
}

}  // namespace

TEST_F(PlayersTest, TheIndexByNameFindsWhatALinearSearchFinds) {
  // Bytes such as 0x8A and 0x9A are one letter in two cases in Windows-1252, while 0xD7 and 0xF7
  // are the signs for times and divide: they too lie 0x20 apart but are no such pair.
  const std::vector<std::string> queries = {
      "ann", "ANN", "Ann", "bob", "\xC9lise", "\xE9LISE", "\xE9lise", "\x8A" "ara", "\x9A" "ARA", "\x9F" "ves",
      "\xFF" "VES", "x\xD7y", "x\xF7y", "Zed", "", "An", "Annn", "Quillmarble", "QUILLMARBLE", "p7", "P31"};
  PlayerList list;
  const auto record = std::make_shared<Tclient>();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps share one list and build on each other, so their order matters: the renames need
  // "bob" and "p7" to be present, since an index of -1 cast to size_t would be far out of range.
  const Step steps[] = {
      {"empty", [] {}},
      {"appends", [&] {
         for (const char* n : {"Ann", "\xC9lise", "\x8A" "ara", "\x9F" "ves", "x\xD7y", "Quillmarble"})
           list.Append(n, record);
       }},
      {"a repeat in another case after the first", [&] { list.Append("ANN", record); }},
      {"inserted at the top", [&] { list.Insert(0, "bob", record); }},
      {"the same name inserted before its first", [&] { list.Insert(1, "aNN", record); }},
      {"first of the repeats deleted", [&] { list.Delete(list.IndexOf("ann")); }},
      {"many, past the first table size", [&] {
         // The list holds 8 lines at this point, so the positions 0 to 6 are valid from the first
         // insert on; it ends with 48.
         for (int i = 0; i < 40; ++i) list.Insert(static_cast<std::size_t>(i % 7), "p" + std::to_string(i), record);
       }},
      {"renamed", [&] { list.Rename(static_cast<std::size_t>(list.IndexOf("bob")), "Zed"); }},
      {"renamed to a repeat", [&] { list.Rename(static_cast<std::size_t>(list.IndexOf("p7")), "QUILLMARBLE"); }},
      {"swapped", [&] { list.Swap(0, list.Size() - 1); }},
      {"moved to the top", [&] { list.MoveToTop(8); }},
      {"sorted by name", [&] { SortPlayers(list, {kSortName, false, false}); }},
      {"deletes from the middle", [&] {
         for (int i = 0; i < 20; ++i) list.Delete(static_cast<int>(list.Size() / 2));
       }},
      {"hidden dropped", [&] {
         // The hidden line repeats the name of an earlier "p31", so once it is dropped the lookup
         // must fall back to whatever other line bears that name, or to -1.
         const auto hidden = std::make_shared<Tclient>();
         hidden->State = kStateHidden;
         list.Insert(3, "P31", hidden);
         list.DeleteIf(IsHiddenLine);
       }},
      {"cleared and refilled", [&] {
         list.Clear();
         list.Append("ann", record);
       }},
  };
  for (const Step& step : steps) {
    step.change();
    ExpectSameAsLinear(list, queries, step.what);
  }

  // A long seeded run of every change on a small pool of names.
  std::mt19937 random(25);
  // n must not be zero, hence the Size() + 1 and the Empty() checks below. The fixed seed makes a
  // failing step come back at the same number.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int i = 0; i < 3000; ++i) {
    const std::string name = queries[pick(queries.size())];
    switch (pick(7)) {
      // Two of the seven cases add a line and two delete one, so the list stays short and often
      // runs empty, where the edge cases lie.
      case 0: list.Insert(pick(list.Size() + 1), name, record); break;
      case 1: list.Append(name, record); break;
      case 2:
      case 3: list.Delete(static_cast<int>(pick(list.Size() + 1))); break;  // sometimes past the end
      case 4: if (!list.Empty()) list.Rename(pick(list.Size()), name); break;
      case 5: if (!list.Empty()) list.Swap(pick(list.Size()), pick(list.Size())); break;
      case 6: list.MoveToTop(pick(list.Size() + 1)); break;
    }
    ExpectSameAsLinear(list, queries, "step " + std::to_string(i));
  }
}
