/*
 * Feeds server messages to the dispatcher and checks what their handlers do to the player lists,
 * the match lists and engine::Game. A message is a prefix followed by fields, mostly split at ":",
 * and a block of lines ends with "Endall". Effects outside the data are read from rec: calls holds
 * window actions, boxes the messages shown, sent the commands, and answers supplies the user's
 * replies. Tests usually send Ask lines first, because State, Score and similar messages act on
 * entries already listed. The last test compares a snapshot of the shared state around malformed
 * messages.
 */
#include <gtest/gtest.h>

#include "lobby/base/MessageStore.h"

#include "net/support/NetFixture.h"

using namespace net;
using testing_support::Names;
using testing_support::NetTest;

class DispatcherTest : public NetTest {};

TEST_F(DispatcherTest, EveryPrefixReachesItsHandlerAndNothingElseDoes) {
  // The handler table outlives the test, and the handlers installed below refer to the local
  // reached. This copy is what puts the real ones back at the end.
  const std::vector<MessageKind> saved = MessageKinds();
  ASSERT_EQ(saved.size(), 62u);  // the 63 kinds but ">", which is no prefix
  std::vector<std::string> reached;
  for (const MessageKind& kind : saved)
    SetMessageHandler(kind.Prefix, [&, p = std::string(kind.Prefix)](const std::string& f) {
      reached.push_back(p + "|" + f);
    });
  for (const MessageKind& kind : saved) {
    reached.clear();
    // The payload has a colon of its own, so this also shows that only the prefix is taken off.
    // Exactly one entry in reached means that kinds with a similar start, such as GetInfo: and
    // GetInfo2:, do not take each other's messages.
    DispatchServerMessage(std::string(kind.Prefix) + "a:b");
    EXPECT_EQ(reached, (std::vector<std::string>{std::string(kind.Prefix) + "|a:b"}));
  }
  reached.clear();
  // Prefixes are case-sensitive, and "Endall" means nothing without its block's prefix. A leading
  // ">" is decided before any prefix, so ">Add:..." is chat and adds no player.
  Dispatch({"add:Ann:1500/3:F", "ADD:Ann:1500/3:F", "Nope:1", "", "Endall", ">Add:Ann:1500/3:F"});
  EXPECT_TRUE(reached.empty());
  // The empty brackets are the opponent's name, put before a line that names no sender; no match
  // is on here.
  EXPECT_TRUE(rec.Called("AddChatMessage 2 ()Add:Ann:1500/3:F"));
  for (const MessageKind& kind : saved) SetMessageHandler(kind.Prefix, kind.Handler);
  EXPECT_FALSE(SetMessageHandler("Zz:", nullptr));
}

TEST_F(DispatcherTest, AddPutsANewPlayerOnTop) {
  // The fields are name, rating/experience and info. A decimal comma is accepted in the rating:
  // "1612,5" is read as 1612.5.
  Dispatch({"Add:Bob:1500/10:M TFR", "Add:Ann:1612,5/230:F TDE"});
  ASSERT_EQ(Names(lobby::AllPlayers), (std::vector<std::string>{"ANN", "BOB"}));
  const auto ann = lobby::FindPlayer("Ann");
  EXPECT_EQ(ann->State, lobby::kStateWaiting);
  EXPECT_DOUBLE_EQ(ann->Elo, 1612.5);
  EXPECT_EQ(ann->Experience, 230);
  EXPECT_EQ(ann->Info, "F TDE");
  // AllPlayers holds upper-case keys with Ann, the later arrival, first; the two visible lists
  // keep the name as sent and have her last until they are sorted.
  EXPECT_EQ(Names(lobby::ShownPlayers), (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_EQ(Names(lobby::ChatPlayers), (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_TRUE(ResortPlayers && ResortChatPlayers);
  EXPECT_TRUE(rec.boxes.empty());

  // A player announced again stays one record; a long info is cut.
  Dispatch({"Add:ann:1600/231:F TDE and much more"});
  EXPECT_EQ(Names(lobby::AllPlayers), (std::vector<std::string>{"ANN", "BOB"}));
  EXPECT_EQ(lobby::ChatPlayers.Size(), 2u);
  // The record is updated in place, since the pointer fetched earlier sees the new info, cut here
  // to 10 characters. "ann" finds it because the key is upper case.
  EXPECT_EQ(ann->Info, "F TDE and ");
}

TEST_F(DispatcherTest, AddTellsOfFavouritesAndUnfinishedOpponents) {
  lobby::Prefs.FavouritePlayers = {"ANN"};
  lobby::UnfinishedOpponents = {"BOB", "QUILLMARBLE"};
  rec.messages[191] = " est arriv\xE9";
  rec.unfinishedDialogOpen = true;
  // Ann is a favourite and gets a box at once. Bob is only an unfinished opponent, which needs the
  // preference set below, and the computer opponent gets none in either round.
  Dispatch({"Add:Ann:1500/1:F", "Add:Bob:1500/1:M", "Add:Quillmarble:1500/1:O"});
  EXPECT_EQ(rec.boxes, (std::vector<testing_support::Box>{{"Ann est arriv\xE9", 4}}));
  lobby::Prefs.NoticeUnfinishedOpponents = true;
  Dispatch({"Add:Bob:1500/1:M", "Add:Quillmarble:1500/1:O"});
  EXPECT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[1].Text, "Bob est arriv\xE9");
  EXPECT_TRUE(rec.Called("RedrawPlayerRows Bob"));
}

TEST_F(DispatcherTest, AskBlockFillsTheListsUntilEndall) {
  lobby::ShownPlayers.Append(lobby::PendingListText, nullptr);
  Dispatch({"Ask:Ann:0:1600/20:F TFR", "Ask:Bob:1:1500/3:M FFR", "Ask:Cy:2:1400/1:M", "Ask:Dee:3:1450/2:F",
            "Ask:Eve:4:1300/9:F"});
  EXPECT_EQ(Names(lobby::AllPlayers), (std::vector<std::string>{"ANN", "BOB", "CY", "DEE", "EVE"}));
  // States 1 and 4 keep Bob and Eve out of ShownPlayers, though both are in ChatPlayers. The
  // pending line has no record and stays until Endall removes it.
  EXPECT_EQ(Names(lobby::ShownPlayers), (std::vector<std::string>{lobby::PendingListText, "Ann", "Cy", "Dee"}));
  EXPECT_EQ(lobby::ChatPlayers.Size(), 5u);
  ResortPlayers = true;
  Dispatch({"Ask:Endall"});
  EXPECT_EQ(Names(lobby::ShownPlayers), (std::vector<std::string>{"Ann", "Cy", "Dee"}));
  // The order counts: the lists are refreshed first and sorted afterwards. The sort also clears
  // the ResortPlayers request.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"RefreshLobbyLists", "RefreshChat", "SortLobbyPlayers",
                                                 "SortChatPlayers"}));
  EXPECT_FALSE(ResortPlayers);
}

TEST_F(DispatcherTest, StateChangesStateRatingAndWatchedMatch) {
  Dispatch({"Ask:Ann:0:1600/20:F TFR"});
  lobby::ReceivedInvitations.Lines = {"Ann : 5$x"};
  const auto ann = lobby::FindPlayer("Ann");
  // The last field depends on the state: for 2 it is the number of the watched match, so 14 must
  // not end up as a rating. An invitation from a player who starts watching is dropped.
  Dispatch({"State:Ann:2:14"});
  EXPECT_EQ(ann->State, 2);
  EXPECT_EQ(ann->WatchedMatch, 14);
  EXPECT_DOUBLE_EQ(ann->Elo, 1600);
  EXPECT_TRUE(lobby::ReceivedInvitations.Lines.empty());
  Dispatch({"State:Ann:0:1650/231"});
  EXPECT_EQ(ann->State, 0);
  EXPECT_DOUBLE_EQ(ann->Elo, 1650);
  EXPECT_EQ(ann->Experience, 231);
  // A bare "0" carries no rating, so 1650 stays.
  Dispatch({"State:Ann:0:0"});
  EXPECT_DOUBLE_EQ(ann->Elo, 1650);
  Dispatch({"State:Ann:1"});
  // State 1 takes Ann out of the shown list only; she remains a known player.
  EXPECT_EQ(Names(lobby::ShownPlayers), std::vector<std::string>{});
  EXPECT_NE(lobby::IndexOfPlayer("Ann"), -1);
}

TEST_F(DispatcherTest, AnUnknownStateKeepsThePlayerAndSortsLast) {
  Dispatch({"Ask:Ann:7:1600/20:F", "Ask:Bob:0:1500/3:M"});
  const auto ann = lobby::FindPlayer("Ann");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->State, 7);
  EXPECT_EQ(lobby::ChatPlayers.Size(), 2u);
  Dispatch({"State:Bob:-1"});
  const auto bob = lobby::FindPlayer("Bob");
  ASSERT_TRUE(bob);
  EXPECT_EQ(bob->State, -1);
  // The values lie on either side of the states 0 to 4 used in the other tests, and both must give
  // the same index.
  for (int state : {7, -1}) EXPECT_EQ(lobby::RemapStatusIndex(state), 5) << state;
}

TEST_F(DispatcherTest, StateOfTheOpponentBreaksTheMatchOnce) {
  Dispatch({"Ask:Bob:1:1500/3:M"});
  engine::Game.OpponentName = "Bob";
  // The first message clears OpponentName, so the second finds no match to break: one box and one
  // purge for two messages.
  Dispatch({"State:Bob:0:1510/4", "State:Bob:0:1510/4"});
  EXPECT_EQ(rec.boxes, (std::vector<testing_support::Box>{{"m193", 4}}));
  EXPECT_EQ(engine::Game.OpponentName, "");
  EXPECT_EQ(rec.Count("EndGameAndPurge"), 1);
  EXPECT_TRUE(rec.Called("SendMidMovePosition"));
  EXPECT_TRUE(rec.Called("SetBoardCursor 0"));
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@Dispo:"}));  // the lobby shows

  // With the lobby hidden the board goes back to it; an open result dialog
  // whose "Nouveau match" is off shows nothing.
  rec.Install();
  Dispatch({"Ask:Bob:1:1500/3:M"});
  engine::Game.OpponentName = "Bob";
  rec.lobbyVisible = false;
  rec.resultDialogOpen = true;
  Dispatch({"State:Bob:3"});
  EXPECT_TRUE(rec.boxes.empty());
  // With the lobby hidden, @Dispo: is not sent yet. BackToLobby records that the return is still
  // due, and AnnounceAvailable clears it when it announces the user.
  EXPECT_TRUE(engine::Game.BackToLobby);
  EXPECT_TRUE(rec.sent.empty());
}

TEST_F(DispatcherTest, DispoEndsAMatchOnlyForAWatcher) {
  Dispatch({"Ask:Bob:1:1500/3:M", "Ask:Cy:1:1500/3:M"});
  engine::Game.OpponentName = "Bob";
  // For a player, the opponent's Dispo changes only the listed state; the match goes on.
  Dispatch({"Dispo:Bob"});
  EXPECT_EQ(engine::Game.OpponentName, "Bob");
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(lobby::FindPlayer("Bob")->State, 0);
  EXPECT_TRUE(rec.Called("ChatPlayerListUpdated"));

  engine::Game.Spectator = true;
  // A watcher follows two players, OpponentName and this one, and Dispo from the second is enough
  // to end the watching.
  SecondWatchedPlayer = "Cy";
  Dispatch({"Dispo:Cy"});
  EXPECT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(engine::Game.OpponentName, "");
  EXPECT_TRUE(rec.Called("EndGameAndPurge"));
}

TEST_F(DispatcherTest, TheServerEndsTheUsersWatching) {
  Dispatch({"Ask:Me:2:1500/3:M"});
  engine::Game.Spectator = true;
  engine::Game.RemoteSide = engine::kWhite;
  rec.lobbyVisible = false;
  // The name is the user's own, matched without regard to case. Leaving state 2 ends his watching
  // even though no opponent name is set.
  Dispatch({"State:me:0:0"});
  EXPECT_FALSE(engine::Game.Spectator);
  EXPECT_EQ(engine::Game.RemoteSide, engine::kNoSide);
  EXPECT_TRUE(engine::Game.BackToLobby);
  EXPECT_EQ(rec.Count("EndGameAndPurge"), 1);
}

TEST_F(DispatcherTest, LeaveRemovesThePlayerAndHisMatch) {
  Dispatch({"Ask:Ann:1:1500/3:F", "Ask:Bob:0:1500/3:M", "See:3: Ann/Cy >1\xE0" "0[5]"});
  // Bob has two invitations with another between them, so removal has to go through the whole list
  // and not stop at the first hit.
  lobby::ReceivedInvitations.Lines = {"Bob : 5$a", "Ann : 3$b", "Bob : 7$c"};
  Dispatch({"Leave:Bob", "Leave:Ann"});
  EXPECT_TRUE(lobby::AllPlayers.Empty());
  EXPECT_TRUE(lobby::ShownPlayers.Empty());
  EXPECT_TRUE(lobby::ChatPlayers.Empty());
  // Match 3 goes although Cy never left: one of its two players leaving is enough.
  EXPECT_TRUE(lobby::LiveMatches.empty());
  EXPECT_TRUE(lobby::ReceivedInvitations.Lines.empty());

  rec.calls.clear();
  Dispatch({"Leave:Zed"});
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(rec.boxes.empty());

  // Zed is not in any list, yet as the current opponent his leaving still ends the match. The
  // check for the opponent must not depend on finding a player record.
  engine::Game.OpponentName = "Zed";
  engine::Game.RemoteSide = engine::kBlack;
  Dispatch({"Leave:Zed"});
  EXPECT_EQ(rec.boxes, (std::vector<testing_support::Box>{{"m195", 4}}));
  EXPECT_EQ(engine::Game.RemoteSide, engine::kNoSide);
}

TEST_F(DispatcherTest, ChatLinesOfTheOpponent) {
  engine::Game.OpponentName = "Bob";
  // A line that starts with a bracketed name keeps it; a line without one is credited to the
  // opponent.
  Dispatch({">(Ann)hello", ">hello"});
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"AddChatMessage 2 (Ann)hello", "AddChatMessage 2 (Bob)hello"}));
  rec.chatVisible = false;
  lobby::Prefs.AskOnPrivateMessage = true;
  // With the chat hidden and the preference on, the user is asked first; answer 1 opens the chat.
  rec.answers = {1};
  Dispatch({">(Ann)hi"});
  EXPECT_EQ(rec.boxes, (std::vector<testing_support::Box>{{"m210", 3}}));
  EXPECT_TRUE(rec.Called("ShowChat"));
}

TEST_F(DispatcherTest, LiveMatchesScoresAndEnds) {
  Dispatch({"Ask:Ann:1:1600/3:F TFR", "Ask:Bob:1:1500/3:M FFR"});
  lobby::LiveMatches = {lobby::PendingListText};
  Dispatch({"See:1: Ann/Bob >0\xE0" "0[5]", "See:12: Cy/Dee >1\xE0" "1[7]", "See:bad line", "See:Endall"});
  // Ann and Bob are both listed, so the line ends with their mean rating, (1600 + 1500) / 2 =
  // 1550; Cy and Dee are unknown and get "----". The malformed line is dropped, and Endall removes
  // the pending line and adds an empty last one.
  ASSERT_EQ(lobby::LiveMatches, (std::vector<std::string>{"*-1: Ann/Bob >0\xE0" "0[5]1550",
                                                            "--12: Cy/Dee >1\xE0" "1[7]----", ""}));
  EXPECT_TRUE(rec.Called("EnableWatchButton"));
  Dispatch({"Score:1:2\xE0" "1[5]"});
  // Only the part from ">" to "]" is replaced, so the mark in front and the rating behind it stay.
  EXPECT_EQ(lobby::LiveMatches[0], "*-1: Ann/Bob >2\xE0" "1[5]1550");
  EXPECT_EQ(lobby::LiveMatches[1], "--12: Cy/Dee >1\xE0" "1[7]----");  // 12 begins with 1, but is not 1
  Dispatch({"EndMatch:12:3\xE0" "1[7]"});
  // The finished line loses the four rating characters at its end.
  EXPECT_EQ(lobby::FinishedMatches, (std::vector<std::string>{"--12: Cy/Dee >3\xE0" "1[7]"}));
  // What remains is match 1 and the empty last line.
  EXPECT_EQ(lobby::LiveMatches.size(), 2u);
  // With match 12 this makes 106 finished matches, which is over the cap. The front is 204 = 100 +
  // 104, so the newest goes on top and the oldest fall off.
  for (int i = 0; i < 105; ++i) {
    lobby::LiveMatches.push_back("--" + std::to_string(100 + i) + ": A/B >0\xE0" "0[3]----");
    Dispatch({"EndMatch:" + std::to_string(100 + i) + ":1\xE0" "0[3]"});
  }
  EXPECT_EQ(lobby::FinishedMatches.size(), lobby::kFinishedMatchesMax);
  EXPECT_EQ(lobby::FinishedMatches.front(), "--204: A/B >1\xE0" "0[3]");
}

TEST_F(DispatcherTest, UnfinishedMatchesAndTheMailQuestion) {
  lobby::UnfinishedMatches = {lobby::PendingListText};
  Dispatch({"Match:7: Bob >1\xE0" "0[5]", "Match:8: Bob >0\xE0" "2[3]", "Match:9: Quillmarble >0\xE0" "0[5]",
            "Match:10: Cy%Open >0\xE0" "0[5]"});
  // Bob appears once for two matches, "%Open" is cut from Cy's name, and the computer opponent is
  // left out, since no arrival notice is wanted for it.
  EXPECT_EQ(lobby::UnfinishedOpponents, (std::vector<std::string>{"BOB", "CY"}));
  MailPending = true;
  rec.answers = {1};
  // The question about waiting mail is put off until the block is complete. Answer 1 fetches the
  // messages, and the flag is cleared so that a later block does not ask again.
  Dispatch({"Match:Endall"});
  EXPECT_EQ(lobby::UnfinishedMatches.size(), 4u);
  EXPECT_EQ(rec.boxes, (std::vector<testing_support::Box>{{"m208", 3}}));
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@GetMess:"}));
  EXPECT_TRUE(rec.Called("ShowMessagesPage"));
  EXPECT_FALSE(MailPending);

  rec.sent.clear();
  // The old matches and opponents are dropped before the new answer comes; otherwise the fresh
  // lines would join the stale ones.
  Dispatch({"RefreshMatch:"});
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@Match:Me"}));
  EXPECT_EQ(lobby::UnfinishedMatches, (std::vector<std::string>{lobby::PendingListText}));
  EXPECT_TRUE(lobby::UnfinishedOpponents.empty());
}

TEST_F(DispatcherTest, StoredMessagesRankingsHistoryAndCards) {
  rec.messages[185] = "Chargement...";
  // The table counts from 0, so month 03 reads entry 2.
  lobby::ShortMonthNames[2] = "mars";
  Dispatch({"GetMess:Ann:12/03/98:14:05:Bonjour: a toi", "GetMess:Ann:12/03/98::Salut", "GetMess:Endall"});
  // An empty time becomes 12h00, and colons after the time belong to the text, as in "Bonjour: a
  // toi". Each stored line starts with its number and a flag, F when new.
  EXPECT_EQ(lobby::StoredMessageLines,
            (std::vector<std::string>{"0:F:Ann:12 mars 98 14h05:Bonjour: a toi", "1:F:Ann:12 mars 98 12h00:Salut"}));
  EXPECT_TRUE(rec.Called("StoredMessagesEnded"));

  // A full store gives up its oldest unprotected message for a new one; one
  // of protected messages only keeps them.
  lobby::StoredMessageLines.clear();
  for (std::size_t i = 0; i < lobby::kBlockLinesMax; ++i)
    lobby::StoredMessageLines.push_back(std::to_string(i) + (i == 0 || i == 2 ? ":A:" : ":F:") + "Eve:1 mars 98 12h00:m" +
                                        std::to_string(i));
  Dispatch({"GetMess:Bob:12/03/98:14:05:nouveau"});
  ASSERT_EQ(lobby::StoredMessageLines.size(), lobby::kBlockLinesMax);
  EXPECT_EQ(lobby::StoredMessageLines[0], "0:A:Eve:1 mars 98 12h00:m0");
  EXPECT_EQ(lobby::StoredMessageLines[1], "2:A:Eve:1 mars 98 12h00:m2");
  EXPECT_EQ(lobby::StoredMessageLines.back(), "1000:F:Bob:12 mars 98 14h05:nouveau");
  for (std::string& line : lobby::StoredMessageLines) line = lobby::WithMessageFlag(line, 'A');
  const auto full = lobby::StoredMessageLines;
  Dispatch({"GetMess:Bob:12/03/98:14:06:encore"});
  EXPECT_EQ(lobby::StoredMessageLines, full);

  lobby::RankingLines = {lobby::PendingListText};
  Dispatch({"Class:1:Ann:1700:300", "Class:Endall"});
  EXPECT_EQ(lobby::RankingLines, (std::vector<std::string>{"1:Ann:1700:300"}));
  // One call for the line and one for Endall.
  EXPECT_EQ(rec.Count("RankingChanged"), 2);

  Dispatch({"History:12-03-98 14:05 Bob 5 3 7", "History:Endall"});
  // The line is passed on whole; splitting it at ":" would break the time 14:05.
  EXPECT_TRUE(rec.Called("AddHistoryLine 12-03-98 14:05 Bob 5 3 7"));
  EXPECT_TRUE(rec.Called("HistoryEnded"));

  Dispatch({"GetInfo:Ann:t1", "GetInfo2:FR:x", "Summary:s"});
  EXPECT_EQ(CardInfoText, "Ann:t1");
  EXPECT_EQ(CardInfo2Text, "FR:x");
  EXPECT_EQ(CardSummaryText, "s");
  EXPECT_TRUE(rec.Called("ShowPlayerInfo"));
  Dispatch({"GetInfoI:i1", "GetInfo2I:i2", "SummaryI:si", "GetInfoI:late"});
  EXPECT_EQ(InviterInfoText, "i1");
  EXPECT_EQ(InviterInfo2Text, "i2");
  EXPECT_EQ(InviterSummaryText, "si");
  rec.invitationCardShown = true;
  Dispatch({"SummaryI:other"});
  EXPECT_EQ(InviterSummaryText, "si");
}

// Snapshot of everything a handler may change.
struct State {
  std::vector<std::string> players;
  std::vector<std::string> lists;
  std::string game;
  int operatorLevel;
  std::vector<std::string> settings;
  // The defaulted comparison covers every member, so a field added to State is compared without
  // further work.
  bool operator==(const State&) const = default;
};

// Only what is copied here can be seen by the test below. A handler that changes another global
// needs that global added.
static State Snapshot() {
  State s;
  for (const lobby::PlayerLine& l : lobby::AllPlayers.Lines())
    s.players.push_back(l.Text + "/" + std::to_string(l.Record->State) + "/" + std::to_string(l.Record->Elo) + "/" +
                        std::to_string(l.Record->Experience) + "/" + l.Record->Info + "/" +
                        std::to_string(l.Record->WatchedMatch));
  for (const auto* list : {&lobby::LiveMatches, &lobby::UnfinishedMatches, &lobby::UnfinishedOpponents,
                           &lobby::StoredMessageLines, &lobby::FinishedMatches})
    for (const std::string& line : *list) s.lists.push_back(line);
  for (const auto* list : {&lobby::ShownPlayers, &lobby::ChatPlayers})
    for (const lobby::PlayerLine& l : list->Lines()) s.lists.push_back(l.Text);
  s.game = engine::Game.OpponentName + "/" + std::to_string(engine::Game.RemoteSide) +
           std::to_string(engine::Game.Spectator);
  s.operatorLevel = OperatorLevel;
  s.settings = {PhotoHost, PhotoPath, std::to_string(PhotoSizeLimit), WebSiteAddress, LoginName,
                std::to_string(RatedThresholds[0]) + std::to_string(RatedThresholds[3])};
  return s;
}

TEST_F(DispatcherTest, HostileFieldsLeaveTheStateAsItWas) {
  OpenServiceSettings();
  // The entries cover missing fields, numbers that are negative, too big or not finite, control
  // characters, and unknown names. Several are wrong only in a late field: "State:Bob:0:1500/-2"
  // must not set state 0 before the experience is refused, and "Rated:1:2:3:-4" must not keep its
  // first three numbers.
  const char* hostile[] = {
      "Add:", "Add:Ann", "Add:Ann:x/3:F", "Add:Ann:1500:F", "Add:Ann:1500/x:F", "Add:Ann:-5/3:F",
      "Add:Ann:1e300/3:F", "Add:Ann:nan/3:F", "Add:Ann:1500/-1:F", "Add:Ann:1500/99999999999:F",
      "Add::1500/3:F", "Add:AnnAnnAnnAnnAnnAnnAnnAnnAnnAnnAnnAnnAnnAnn:1500/3:F", "Add:A\x01:1500/3:F",
      "Ask:Zed:x:1500/3:F", "Ask:Zed:0:1500", "Ask:",
      "State:Bob", "State:Bob:", "State:Bob:0:x/y", "State:Bob:0:1500/-2",
      "State:Bob:2:-4", "State:Bob:2:x", "State:Zed:0:1500/3", "Elo:Bob:x/3", "Elo:Bob:1500", "Elo:Zed:1500/3",
      "Dispo:", "Leave:", "Invisible:Zed", "Score:x:1\xE0" "0[5]", "Score:1", "Score:-1:3",
      "EndMatch:x:1", "EndMatch: 1:2", "EndMatch:1", "SysopR:x", "SysopR:-3", "SysopR:", "WebImgSize:x",
      "WebImgSize:-1", "WebImgSize:999999999", "WebImg:", "WebImg:http://", "WebImg:host/a b",
      "WebImg:host/a\r\nX: y", "Rated:1:2:3", "Rated:1:2:x:4", "Rated:1:2:3:-4", "RenameP:0", "RenameP:1",
      "Ping:Bob:x", "Ping:Bob:-1", "Ping:Bob:99999999999", "Ping::5", "PingR:Bob:x", "ServPub:",
      "ServPub:http:", "ServPub:ho st:5:x", "GetMess:", "GetMess:Ann", "Match:x",
  };
  // Bob and match 1 exist so that messages such as "Elo:Bob:x/3" and "EndMatch:1" have a real
  // target and fail on their fields, not for want of an entry.
  Dispatch({"Ask:Bob:1:1500/3:M TFR", "See:1: Bob/Cy >0\xE0" "0[5]"});
  lobby::UnfinishedMatches.clear();
  // Taken once for the whole list, so a change made by one message also shows in the checks after
  // it; the first message reported is the one to look at.
  const State before = Snapshot();
  for (const char* message : hostile) {
    DispatchServerMessage(message);
    EXPECT_EQ(Snapshot(), before) << message;
  }
  // A refused message is not answered either: "Ping:Bob:-1" must send nothing back.
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_FALSE(rec.Called("ExitProgram 1"));
}
