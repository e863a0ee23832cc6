/*
 * Sorts small player and match lists whose right order is known and compares the lines that come
 * out. The player tests fill a PlayerList, let SortPlayers reorder it in place and read it back
 * through Texts; the match test does the same with plain strings. Ties matter throughout, because
 * the sort does not promise to keep equal keys in their old order. The last tests check tables of
 * single answers: login characters, the rating check of an invitation and the text of a length
 * code.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/base/Sorts.h"
#include "lobby/support/LobbyFixture.h"

using namespace lobby;
using testing_support::LobbyTest;

namespace {

// Members ("T", and "I" counts as one), states, a rating tie (Ann and Cy),
// a hidden player the sort drops.
PlayerList Population() {
  PlayerList list;
  // In the info text the sex letter comes first, then a blank, the member letter and the country:
  // "F TFR" is F, member T, country FR.
  const auto add = [&](const char* name, int state, double elo, int experience, const char* info) {
    auto r = std::make_shared<Tclient>();
    r->State = state;
    r->Elo = elo;
    r->Experience = experience;
    r->Info = info;
    list.Append(name, r);
  };
  add("Ann", kStateFree, 1600, 20, "F TFR");
  add("bob", kStateWaiting, 1500, 5, "M FDE");
  add("Cy", kStateWatching, 1600, 50, "O TUS");
  add("Eve", kStateHidden, 2000, 99, "F TFR");
  add("Dee", kStateFree, 0, 0, "- IFR");
  return list;
}

std::vector<std::string> Texts(const PlayerList& list) {
  std::vector<std::string> out;
  for (const auto& line : list.Lines()) out.push_back(line.Text);
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

class SortsTest : public LobbyTest {};

// For rating and experience, ascending puts the highest first: 1600, 1600, 1500, 0. Sex runs F, O,
// M, -, which is not alphabetical. Members first splits the list before the key counts, so bob,
// the only non-member, stays last in both directions. Eve is missing from every expected order.
TEST_F(SortsTest, PlayersComeOutInTheOrderOfEachSectionAndDirection) {
  struct Case {
    int choice;
    bool ascending, membersFirst;
    Names order;
  };
  const Case cases[] = {
      {kSortName, true, false, {"Ann", "bob", "Cy", "Dee"}},
      {kSortName, false, false, {"Dee", "Cy", "bob", "Ann"}},
      {kSortName, true, true, {"Ann", "Cy", "Dee", "bob"}},
      {kSortName, false, true, {"Dee", "Cy", "Ann", "bob"}},
      {kSortElo, true, false, {"Ann", "Cy", "bob", "Dee"}},
      {kSortElo, false, false, {"Dee", "bob", "Ann", "Cy"}},  // ties keep their order
      {kSortElo, true, true, {"Ann", "Cy", "Dee", "bob"}},
      {kSortExperience, true, false, {"Cy", "Ann", "bob", "Dee"}},
      {kSortExperience, false, false, {"Dee", "bob", "Ann", "Cy"}},
      {kSortState, true, false, {"Ann", "Dee", "bob", "Cy"}},
      {kSortState, false, false, {"Cy", "bob", "Dee", "Ann"}},
      {kSortCountry, true, false, {"bob", "Ann", "Dee", "Cy"}},
      {kSortCountry, false, false, {"Cy", "Dee", "Ann", "bob"}},
      {kSortSex, true, false, {"Ann", "Cy", "bob", "Dee"}},
      {kSortSex, false, true, {"Dee", "Cy", "Ann", "bob"}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh list, since the sort reorders it in place and removes the hidden
    // player.
    PlayerList list = Population();
    SortPlayers(list, {c.choice, c.ascending, c.membersFirst});
    EXPECT_EQ(Texts(list), c.order) << "choice " << c.choice << " ascending " << c.ascending << " members "
                                    << c.membersFirst;
  }
}

// Text keys compare as unsigned bytes: accented letters after "Z" going up,
// before it going down (a descending key has its bytes complemented).
TEST_F(SortsTest, NamesSortByTheirUnsignedBytesBothWays) {
  const std::vector<std::string> names = {"\xC9lise", "Zo\xE9", "zed", "Ann", "\xE9mile", "~tilde", "Anna",
                                          "\xD8ystein", "an", "Bob", "\x8A" "arka", "_x", "9lives"};
  for (const bool ascending : {true, false}) {
    PlayerList list;
    for (const std::string& name : names) list.Append(name, std::make_shared<Tclient>());
    SortPlayers(list, {kSortName, ascending, false});
    std::vector<std::string> expected = names;
    // Builds the expected order independently of the sort under test. Complementing turns 'A', 65,
    // into 190, but a name that begins another still comes before it: "Ann" precedes "Anna" in
    // both directions, so the descending list is not the ascending one reversed.
    const auto key = [&](const std::string& name) {
      std::string k = UpperCase(name);
      if (!ascending)
        for (char& c : k) c = static_cast<char>(255 - static_cast<unsigned char>(c));
      return k;
    };
    std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
      const std::string x = key(a), y = key(b);
      // The casts are needed because char is signed on many platforms, where \xC9 would be
      // negative and sort before 'A'.
      return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
      });
    });
    EXPECT_EQ(Texts(list), expected) << "ascending " << ascending;
  }
}

// A list already in order is left as it is, but equal keys are still
// exchanged as the quicksort exchanges them, and a key that rises with the
// position still sorts.
TEST_F(SortsTest, AListInOrderStaysUnlessItHoldsEqualKeys) {
  // Names built on this one differ only in their 41st character, so a comparison that stopped
  // earlier would take them for equal.
  const std::string longName(40, 'Q');
  struct Case {
    int choice;
    bool ascending;
    std::vector<std::pair<std::string, double>> lines;  // name, rating
    Names order;
  };
  // Two equal names change places: "ann", "ANN" comes out as "ANN", "ann". Equal ratings going
  // down are reversed here, yet Ann and Cy keep their order in the mixed list of the test above,
  // so the outcome of a tie depends on the rest of the list.
  const Case cases[] = {
      {kSortName, true, {{"Ann", 0}, {"Bob", 0}, {"Cy", 0}}, {"Ann", "Bob", "Cy"}},
      {kSortName, true, {{"ann", 0}, {"ANN", 0}}, {"ANN", "ann"}},
      {kSortName, true, {{"Ann", 0}, {"bob", 0}, {"BOB", 0}, {"Cy", 0}}, {"Ann", "BOB", "bob", "Cy"}},
      {kSortName, false, {{"Cy", 0}, {"Bob", 0}, {"Ann", 0}}, {"Cy", "Bob", "Ann"}},
      {kSortName, true, {{longName + "A", 0}, {longName + "B", 0}, {longName + "C", 0}},
       {longName + "A", longName + "B", longName + "C"}},
      {kSortElo, true, {{"Ann", 1700}, {"Bob", 1600}, {"Cy", 1500}}, {"Ann", "Bob", "Cy"}},
      {kSortElo, false, {{"Cy", 1500}, {"Bob", 1600}, {"Ann", 1700}}, {"Cy", "Bob", "Ann"}},
      // Equal ratings: the position decides the key, ascending and descending.
      {kSortElo, true, {{"Ann", 1600}, {"Bob", 1600}, {"Cy", 1600}}, {"Ann", "Bob", "Cy"}},
      {kSortElo, false, {{"Ann", 1600}, {"Bob", 1600}, {"Cy", 1600}}, {"Cy", "Bob", "Ann"}},
  };
  for (const Case& c : cases) {
    PlayerList list;
    for (const auto& [name, elo] : c.lines) {
      auto r = std::make_shared<Tclient>();
      r->Elo = elo;
      list.Append(name, r);
    }
    SortPlayers(list, {c.choice, c.ascending, false});
    EXPECT_EQ(Texts(list), c.order) << "choice " << c.choice << " first " << c.lines.front().first;
  }
}

// Without a sort choice the members flag has no effect either, and Eve stays: hidden players are
// dropped only when a sort takes place.
TEST_F(SortsTest, NoSortChoiceLeavesTheListAsItIs) {
  PlayerList list = Population();
  SortPlayers(list, {kSortNone, true, true});
  EXPECT_EQ(Texts(list), (Names{"Ann", "bob", "Cy", "Eve", "Dee"}));
}

TEST_F(SortsTest, TheHeaderSectionNamesTheSortChoice) {
  // The sign of the section is ignored, so -2 gives the same choice as 2 would. Section 7 has no
  // choice of its own and returns the second argument, here kSortElo.
  const std::pair<int, int> cases[] = {{0, kSortNone}, {1, kSortName}, {-2, kSortElo}, {3, kSortExperience},
                                       {4, kSortState}, {-5, kSortCountry}, {6, kSortSex}, {7, kSortElo}};
  for (const auto& [section, choice] : cases) EXPECT_EQ(SortChoiceOfSection(section, kSortElo), choice) << section;
}

TEST_F(SortsTest, MatchesSortByAverageRatingAndStarredMembers) {
  // The two leading characters hold the stars, and the rating follows the bracket. By rating alone
  // the order is 1800, 1700, 1650 and last "----", no rating. With members first, match 4 leads
  // with two stars, then 1 and 3 with one each, then 2 with none.
  const std::vector<std::string> live = {"*-1: A/B >0\xE0" "0[5]1700", "--2: C/D >0\xE0" "0[3]1800",
                                         "-*3: E/F >0\xE0" "0[5]----", "**4: G/H >0\xE0" "0[7]1650"};
  std::vector<std::string> plain = live;
  SortMatches(plain, false);
  std::vector<std::string> members = live;
  SortMatches(members, true);
  // The match number is the single digit at index 2, behind the two star characters.
  const auto numbers = [](const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l[2];
    return out;
  };
  EXPECT_EQ(numbers(plain), "2143");
  EXPECT_EQ(numbers(members), "4132");
  std::vector<std::string> none;
  SortMatches(none, true);
  EXPECT_TRUE(none.empty());
}

// The nickname is checked first, so two empty fields give 115 and not 116. Letters without
// accents, digits, quotes, hyphen and underscore pass. An invisible login skips both checks,
// whatever the fields hold.
TEST_F(SortsTest, LoginCharacters) {
  struct Case {
    const char* nick;
    const char* password;
    bool invisible;
    int fault;
  };
  const Case cases[] = {
      {"Ann", "pw", false, 0},           {"A nn", "pw", false, 115},       {"Ann\xE9", "pw", false, 115},
      {"", "", false, 115},              {"Ann", "", false, 116},          {"Ann", "p w", false, 116},
      {"O'Neil-9_x", "a-b_c'd\"9Z", false, 0}, {"", "", true, 0},       {"A nn", "\xE9", true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoginCharsFault(c.nick, c.password, c.invisible), c.fault) << c.nick << " / " << c.password;
}

TEST_F(SortsTest, RatingCheckOfAnInvitation) {
  // In order: T1, the least rating of the stronger player; T2, the top rating of the weaker; the
  // allowed gap; and the games that make a player experienced. A game stops counting only when all
  // four go against it: 1750 and 1390 are 360 apart, and the weaker has 100 games, not more than
  // 150.
  const std::array<int, 4> defaults = {1700, 1500, 350, 150};
  struct Case {
    double a, b, c, d;
    bool counts;
  };
  const Case cases[] = {
      {1750, 1390, 10, 100, false},  // gap 360, the weaker has 100 games
      {1750, 1410, 10, 100, true},   // gap 340
      {1390, 1750, 100, 10, false},  // the user is the weaker one
      {1750, 1390, 10, 151, true},   // the weaker is experienced
      {1699, 1000, 0, 0, true},      // the stronger is below T1
      {1750, 1501, 0, 0, true},      // the weaker is above T2
  };
  for (const Case& c : cases)
    EXPECT_EQ(InvitationRatingCheck(c.a, c.b, c.c, c.d, defaults), c.counts) << c.a << " " << c.b << " " << c.d;
  // Raising T1 to 1800 puts the stronger player's 1750 below it, so the first case of the table
  // now counts.
  EXPECT_TRUE(InvitationRatingCheck(1750, 1390, 10, 100, {1800, 1500, 350, 150}));  // replaced by "Rated:"
}

TEST_F(SortsTest, LengthCodesAsTheListsShowThem) {
  struct Case {
    const char* code;
    bool points;
    const char* text;
  };
  // Above 20000 the length is the excess: 20005 - 20000 = 5, with m338 added. 20000 itself leaves
  // no length and is shown as it came. The points flag adds m224 to an ordinary length, even to an
  // unreadable one, but not to 9999 or 10000. A minus sign is dropped.
  const Case cases[] = {
      {"9999", true, "m295"},        {"10000", true, "HyperGammon"}, {"10001", false, "NackGammon"},
      {"20005", true, "5 m224 m338"}, {"20005", false, "5 m338"},    {"-5", true, "5 m224"},
      {" 7 ", false, "7"},           {"abc", true, "abc m224"},     {"20000", false, "20000"},
  };
  for (const Case& c : cases) EXPECT_EQ(LengthColumnText(c.code, c.points), c.text) << c.code;
}
