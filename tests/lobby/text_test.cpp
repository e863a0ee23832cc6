/*
 * Pins down the lobby's text helpers with exact pairs of input and output, from ratings and scores
 * to dates and file names. The helpers read globals such as Prefs, Nickname and DecimalSeparator,
 * so a test changes those directly and the fixture resets them around it. Accented characters are
 * single bytes, written as hex escapes.
 */
#include <gtest/gtest.h>

#include "engine/PlayerFiles.h"

#include "engine/TextRoutines.h"
#include "lobby/support/LobbyFixture.h"

using namespace lobby;
using testing_support::LobbyTest;

class TextTest : public LobbyTest {};

TEST_F(TextTest, FormatRatingFollowsEloDecAndTheSeparator) {
  EXPECT_EQ(FormatRating(1500), "1500,00");
  EXPECT_EQ(FormatRating(1612.456), "1612,46");
  DecimalSeparator = '.';
  EXPECT_EQ(FormatRating(1500), "1500.00");
  Prefs.EloDecimals = false;
  EXPECT_EQ(FormatRating(1500), "1500");
  EXPECT_EQ(FormatRating(1612.5), "1612");  // halves to even
  EXPECT_EQ(FormatRating(1613.5), "1614");
}

TEST_F(TextTest, ParseDecimalTakesCommaOrPointAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1623.5", 1623.5}, {"1623,5", 1623.5}, {" 1500 ", 1500}, {"-3", -3},
      {"", std::nullopt}, {"abc", std::nullopt}, {"1,612.5", std::nullopt},
      {"12x", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
  };
  // The optionals are compared whole, so a refused text must give no value rather than 0.
  // "1,612.5" is refused because a comma is a decimal mark here, not a thousands mark.
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

TEST_F(TextTest, UpperCaseAndSameTextKnowAccentedLetters) {
  // The distance between the two cases is not constant: E9 to C9 is 20 hex, 9C to 8C is 10 and FF
  // to 9F is 60, so one fixed shift would not do.
  EXPECT_EQ(UpperCase("jo\xE9l \x9C\xFF"), "JO\xC9L \x8C\x9F");
  EXPECT_TRUE(engine::SameTextNoCase("Ren\xE9", "REN\xC9"));
  EXPECT_FALSE(engine::SameTextNoCase("Ann", "Anne"));
}

TEST_F(TextTest, UpperCaseContainsAgreesWithSearchingTheUpperCaseCopy) {
  // The literals are split after a hex escape because it would otherwise swallow the digit or
  // letter that follows, as in E0 followed by 0.
  const char* texts[] = {"--3: Ann/Bob >1\xE0" "0[5]----", "-*7: joann/\xE9lise >0\xE0" "0[3]1500", "", "a",
                         "/ / /x/ ", "xx \x9C" "ANN/"};
  // Edge cases among these: the empty needle is found even in the empty text, the lower-case "ann"
  // must not match, and the last needle is one character longer than the first text.
  const char* needles[] = {" ANN/", "/BOB ", "ANN", " JOANN/", "/\xC9LISE ", "\xE0", "", "/", "/X/", " \x8C" "ANN/",
                           "ann", "--3: ANN/BOB >1\xE0" "0[5]----!"};
  for (const char* text : texts)
    for (const char* needle : needles)
      EXPECT_EQ(UpperCaseContains(text, needle), UpperCase(text).find(needle) != std::string::npos)
          << text << " / " << needle;
}

TEST_F(TextTest, FormatTextFillsConversionsInOrder) {
  EXPECT_EQ(FormatText("%d joueurs, %d matchs", {12LL, 3LL}), "12 joueurs, 3 matchs");
  EXPECT_EQ(FormatText("%s : %.1f s", {std::string("Ann"), 1.5}), "Ann : 1,5 s");
  // A bare %f gives two decimals, not the six of printf, and uses the lobby's decimal separator.
  EXPECT_EQ(FormatText("100%% %f", {2.0}), "100% 2,00");
  EXPECT_EQ(FormatText("%d %d", {7LL}), "7 ");    // a missing argument
  EXPECT_EQ(FormatText("50% off", {}), "50% off");  // not a conversion
}

TEST_F(TextTest, FormatMatchScorePutsTheLeaderFirst) {
  // Messages 248 to 250 serve a match of known length: first side ahead, second side ahead, level.
  // Messages 299 to 301 do the same for length 9999, which has no length to print.
  messages[248] = "A:%d %d-%d";
  messages[249] = "B:%d %d-%d";
  messages[250] = "C:%d %d-%d";
  messages[299] = "U>%d-%d";
  messages[300] = "U<%d-%d";
  messages[301] = "U=%d-%d";
  messages[337] = "(amical)";
  struct Case {
    const char* score;
    bool swap;
    const char* text;
  } cases[] = {
      {"3\xE0" "5[7]", false, "B:7 5-3"},
      {"3\xE0" "5[7]", true, "A:7 5-3"},
      {" 2 \xE0 2 [5]", false, "C:5 2-2"},
      {"4\xE0" "1[9999]", false, "U>4-1"},
      {"1\xE0" "4[9999]", false, "U<4-1"},
      {"0\xE0" "0[9999]", false, "U=0-0"},
      {"1\xE0" "2[10000]", false, "HyperGammon 1-2"},
      {"1\xE0" "2[10001]", true, "NackGammon 2-1"},
      {"3\xE0" "5[20005]", false, "B:5 5-3 (amical)"},
      {"3 a 5[7]", false, ""},
      {"x\xE0" "5[7]", false, ""},
  };
  // Swapping exchanges the sides before the leader is chosen: 3 to 5 picks message 249, swapped it
  // picks 248, and both print 5-3. Length 20005 is read as 5 with the friendly mark added. The
  // 10000 and 10001 lines keep the order of the sides, and a score that cannot be read gives an
  // empty text.
  for (const Case& c : cases) EXPECT_EQ(FormatMatchScore(c.score, c.swap), c.text) << c.score;
}

TEST_F(TextTest, FormatMatchPairAndMatchLengthText) {
  messages[350] = "illimit\xE9";
  EXPECT_EQ(engine::MatchLengthText(20005), "5");
  EXPECT_EQ(engine::MatchLengthText(9999), "illimit\xE9");
  EXPECT_EQ(engine::MatchLengthText(7), "7");
  std::string score = " 3 \xE0 20005";
  // The string is rewritten in place: spaces are trimmed and 20005 becomes 5.
  EXPECT_TRUE(FormatMatchPair(score));
  EXPECT_EQ(score, "3 \xE0 5");
  Prefs.Language = kLanguageEnglish;
  score = "1\xE0" "2";
  EXPECT_TRUE(FormatMatchPair(score));
  EXPECT_EQ(score, "1 to 2");
  score = "x\xE0" "2";
  EXPECT_FALSE(FormatMatchPair(score));
  EXPECT_EQ(score, "xto2");  // the word is changed even when a number is not
}

TEST_F(TextTest, PlayerListTests) {
  // The lists hold upper-case names; the lookups accept any case.
  Prefs.ExcludedPlayers = {"ZED"};
  Prefs.FavouritePlayers = {"ANN"};
  UnfinishedOpponents = {"BOB"};
  EXPECT_TRUE(IsIgnoredPlayer("(zed)hello"));
  EXPECT_TRUE(IsIgnoredPlayer("($Zed)hello"));
  EXPECT_TRUE(IsIgnoredPlayer(" zed "));
  // The name in parentheses decides, not the text after it.
  EXPECT_FALSE(IsIgnoredPlayer("(Ann)zed"));
  // The explicit length 5 keeps the trailing zero byte in the string, which the lookup must ignore
  // like the leading space.
  EXPECT_TRUE(IsFavouritePlayer(std::string(" ann\0", 5)));
  EXPECT_FALSE(IsFavouritePlayer("anne"));
  EXPECT_TRUE(IsInServerNameList(" Bob"));
  EXPECT_FALSE(IsInServerNameList("Bo"));
}

TEST_F(TextTest, StateAndSexRanks) {
  // Indexed by state: 1 and 3 trade places, and anything outside 0 to 4 ranks last with 5.
  const int ranks[] = {0, 3, 2, 1, 4, 5, 5};
  for (int state = 0; state <= 6; ++state) EXPECT_EQ(RemapStatusIndex(state), ranks[state]);
  EXPECT_EQ(RemapStatusIndex(-1), 5);
  EXPECT_EQ(StatusLetterIndex("F TFR"), 0);
  EXPECT_EQ(StatusLetterIndex("O"), 1);
  EXPECT_EQ(StatusLetterIndex("M"), 2);
  EXPECT_EQ(StatusLetterIndex("-"), 3);
  EXPECT_EQ(StatusLetterIndex(""), 3);
}

TEST_F(TextTest, ServerDatesInEachInterface) {
  ShortMonthNames[2] = "mars";
  EXPECT_EQ(FormatServerDate(":12-03-98 14:05"), "12 mars 98 14h05");
  // What stands before the first colon and after the time is ignored. Day and hour lose their
  // leading zero, the minutes keep theirs.
  EXPECT_EQ(FormatServerDate("x:02/03/04 09:07 and more"), "2 mars 04 9h07");
  ShortMonthNames[2] = "Mar";
  Prefs.Language = kLanguageEnglish;
  EXPECT_EQ(FormatServerDate(":12-03-98 14:05"), "Mar 12, 98 2h05 pm");
  // Hour 0 becomes 12 am on the twelve-hour clock, as 14 became 2 pm above.
  EXPECT_EQ(FormatServerDate(":12-03-98 00:30"), "Mar 12, 98 12h30 am");
  for (const char* bad : {":", ":31-02-98 10:00", ":12-13-98 10:00", ":12-03-98 25:00", "garbage", ":12-03-98 1x:00"})
    EXPECT_EQ(FormatServerDate(bad), "") << bad;
}

TEST_F(TextTest, ServerClockOffsetMovesTheDates) {
  // Local clock at 1998-03-12 16:05:00, the server's at 14:05.
  Hooks.LocalNow = [] { return *ReadServerMoment("12/03/98 16:05:00"); };
  SyncServerClock("card:12-03-98 14:05");
  // The offset is counted in days, local time minus server time: 16:05 less 14:05 is 2/24.
  EXPECT_NEAR(ServerClockOffset, 2.0 / 24, 1e-9);
  EXPECT_EQ(FormatServerDate(":12-03-98 23:30"), "13 mars 98 1h30");  // past midnight
  SyncServerClock("card:nonsense");
  // A date that cannot be read drops the earlier offset instead of keeping it.
  EXPECT_EQ(ServerClockOffset, 0);
}

TEST_F(TextTest, GameCountsAndDatesForTheLanguage) {
  messages[303] = "%d parties (%d, %d)";
  // The first number is the sum, 12 + 3 + 4 = 19; the M count is not printed by itself.
  EXPECT_EQ(FormatGameCounts("F12 O3 M4:rest"), "19 parties (12, 3)");
  EXPECT_EQ(FormatGameCounts("F12 O3"), "");
  EXPECT_EQ(FormatGameCounts("F12 Ox M4"), "");
  EXPECT_EQ(FormatDateForLanguage("14/05/98"), "14/05/98");
  Prefs.Language = kLanguageEnglish;
  EXPECT_EQ(FormatDateForLanguage("14/05/98"), "05/14/98");
}

TEST_F(TextTest, UserFileNameNamesOnlySafeFiles) {
  Prefs.DataFolder = "/home/u/dicebrook/";
  Nickname = "Jo\"e";
  // The double quote turns into an apostrophe and the name into upper case.
  EXPECT_EQ(UserFileName("MES"), "/home/u/dicebrook/DATA/JO'E.MES");
  Nickname = "ann-N\xB0" "2";
  EXPECT_EQ(UserFileName("MES"), "/home/u/dicebrook/DATA/ANN-N\xB0" "2.MES");
  // An empty result means that no file is named. The last of these names has 21 letters.
  for (const char* bad : {"", "../x", "a/b", "a\\b", ".hidden", "a b", "abcdefghijklmnopqrstu"}) {
    Nickname = bad;
    EXPECT_EQ(UserFileName("MES"), "") << bad;
  }
}
