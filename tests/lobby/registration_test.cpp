// The sign-up wizard's texts, checks and answers, without its windows.
#include <gtest/gtest.h>

#include "lobby/base/Registration.h"
#include "platform/base/Cp1252.h"
#include "platform/base/IniFile.h"
#include "support/TempFolder.h"

using namespace lobby;

namespace {

// The setup texts are Windows-1252 and the expected literals UTF-8, so the comparison is made in
// UTF-8.
std::string Utf8(const std::string& cp1252) { return platform::Cp1252ToUtf8(cp1252); }

}  // namespace

// Odd spellings and the trailing blank of text 12 belong to the expected texts and must not be
// tidied. Languages are 1 French, 2 English and 3 Spanish; another language, or a number without a
// text such as 0, 14 or 20, gives an empty string.
TEST(SetupTexts, AreTheWizardsOwnWordForWord) {
  struct Case {
    int number, language;
    const char* text;
  } cases[] = {
      {1, 1, "Pseudonyme incorrect"},
      {2, 1, "Mot de passe incorect"},
      {5, 1, "Erreur : Soit le mot de passe est incorrect,\r\nsoit le pseudonyme déjà utilisé par un autre joueur"},
      {5, 2, "Error : the password is incorrect\r\nor the pseudonym has already been used by another player"},
      {7, 1, "Indentification incorrecte"},
      {12, 3, "Pida su número de identificación "},
      {13, 2, "invalid ID number"},
      {15, 2, "Creation finsihed"},
      {16, 3, "Access denied"},
      {17, 1, "Valider la saisie"},
      {19, 2, "The address is not the same"},
      {14, 1, ""},
      {20, 2, ""},
      {0, 2, ""},
      {1, 0, ""},
      {1, 4, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(GetSetupText(c.number, c.language)), c.text) << c.number << " in " << c.language;
  // Windows-1252 bytes, not UTF-8.
  EXPECT_EQ(GetSetupText(6, 1), "E-Mail d\xE9j\xE0 r\xE9" "f\xE9renc\xE9");
}

// The checks run pseudonym, password, address, so three empty fields give 1. The address needs an
// @ and a dot and no blank inside, while blanks around it are ignored.
TEST(SetupEntries, FirstFaultIsReported) {
  struct Case {
    const char* pseudonym;
    const char* password;
    const char* email;
    int fault;
  } cases[] = {
      {"Ann", "pw", "ann@example.org", 0},
      {"", "pw", "ann@example.org", 1},
      {"Ann", "", "ann@example.org", 2},
      {"", "", "", 1},
      {"An n", "pw", "ann@example.org", 1},
      {"Ann\xE9", "pw", "ann@example.org", 1},
      {"O'Neil-\"x\"_2", "pw", "a@b.c", 0},
      {"Ann", "a-b_C9", "a@b.c", 0},
      {"Ann", "p w", "a@b.c", 2},
      {"Ann", "pw", "ann@example", 8},
      {"Ann", "pw", "annexample.org", 8},
      {"Ann", "pw", "ann @example.org", 8},
      {"Ann", "pw", "  ann@example.org  ", 0},
      {"Ann", "pw", "   ", 8},
      // Identification mode checks the pseudonym alone.
      {"Ann", "1", "@.", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryFault(c.pseudonym, c.password, c.email), c.fault) << c.pseudonym << "/" << c.email;
}

// Eight characters after trimming give 17 in either mode, and another length gives 13. An empty
// number, or one of blanks alone, gives 12, the request for a number, outside identification mode;
// there an empty one is simply invalid.
TEST(SetupMainButton, CaptionFollowsTheNumber) {
  struct Case {
    const char* number;
    bool identification;
    int message;
  } cases[] = {
      {"12345678", false, 17}, {" 12345678 ", true, 17}, {"1234567", true, 13},
      {"123456789", false, 13}, {"", true, 13},         {"", false, 12},
      {"   ", false, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(MainButtonMessage(c.number, c.identification), c.message) << c.number;
}

// Each request ends in "|", and the language goes ahead of the sign-up in the same string. The
// identification number is sent as typed, blanks included, although MainButtonMessage trims it
// before counting.
TEST(SetupCommands, AreTheWizardsRequests) {
  EXPECT_EQ(RegistrationCommands(2, "Ann", "pw", "a@b.c"), "@Lgn:US|@Setup:Ann:pw:a@b.c|");
  EXPECT_EQ(RegistrationCommands(1, "Ann", "pw", "a@b.c"), "@Lgn:FR|@Setup:Ann:pw:a@b.c|");
  EXPECT_EQ(RegistrationCommands(3, "Ann", "pw", "a@b.c"), "@Lgn:SP|@Setup:Ann:pw:a@b.c|");
  EXPECT_EQ(IdentificationCommand("Ann", " 1234 5678"), "@Id:Ann: 1234 5678|");
}

// Codes are matched exactly: "8" is refused with text 5, but "8 " is unknown. Even text without a
// code yields an answer once "|" closes it.
TEST(SetupAnswers, FirstAnswerDecides) {
  using K = RegistrationAnswer::Kind;
  struct Case {
    const char* received;
    K kind;
    int message;
  } cases[] = {
      {"#Err:8|", K::Refused, 5},      {"#Err:1070|", K::Refused, 6}, {"#Err:1040|", K::Refused, 11},
      {"#Err:1050|", K::Refused, 7},   {"#Err:1100|", K::Accepted, 9}, {"#Err:1060|", K::Accepted, 9},
      {"#Err:2000|", K::Created, 15},  {"#Err:2001|", K::Denied, 16}, {"#Err:1020|", K::Mailed, 0},
      {"#Err:0|", K::Unknown, 0},      {"garbage|", K::Unknown, 0},   {"#Err:8 |", K::Unknown, 0},
      {"#Err:8|#Err:1100|", K::Refused, 5},
  };
  for (const Case& c : cases) {
    // The call takes what it has read out of its argument, so each case works on a copy.
    std::string carry = c.received;
    const auto answer = TakeRegistrationAnswer(carry);
    ASSERT_TRUE(answer) << c.received;
    EXPECT_EQ(answer->kind, c.kind) << c.received;
    EXPECT_EQ(answer->message, c.message) << c.received;
  }
}

TEST(SetupAnswers, DisplayTextKeepsItsLinesAndTheRestWaits) {
  // The \xB5 separates lines and comes out as CR LF. Only the first colon ends the keyword, so the
  // one in "Second:half" stays in the text.
  std::string carry = "#Display:First\xB5Second:half|#Err:1100|";
  const auto answer = TakeRegistrationAnswer(carry);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, RegistrationAnswer::Display);
  EXPECT_EQ(answer->text, "First\r\nSecond:half");
  EXPECT_EQ(carry, "#Err:1100|");
}

TEST(SetupAnswers, CarryIsBounded) {
  std::string carry = "#Err:8";
  EXPECT_FALSE(TakeRegistrationAnswer(carry));
  EXPECT_EQ(carry, "#Err:8");  // waits for the rest

  // Without a "|" the carry waits, but it is held to 255 characters, so a stream with no end mark
  // cannot make it grow. The rest after a complete answer has the same bound: 1000 becomes 255.
  std::string endless(100000, 'x');
  EXPECT_FALSE(TakeRegistrationAnswer(endless));
  EXPECT_LE(endless.size(), 255u);

  std::string tail = "#Err:1020|" + std::string(1000, 'y');
  ASSERT_TRUE(TakeRegistrationAnswer(tail));
  EXPECT_EQ(tail.size(), 255u);
}

TEST(SetupServers, FromTheSettingsFile) {
  TempFolder folder;
  const auto path = folder.path() / "QUILLM.INI";
  {
    platform::IniFile ini(path);
    ini.WriteInteger("Display", "Langage", 3);
    ini.UpdateFile();
  }
  // 0 is not a language, so the 3 can only come from the file. The file lists no server yet, and
  // the list falls back on one default entry.
  int language = 0;
  auto servers = LoadSetupServerList(platform::IniFile(path), &language);
  EXPECT_EQ(language, 3);
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].Name, "Dicebrook Server");
  EXPECT_EQ(servers[0].Port, 5000);

  {
    platform::IniFile ini(path);
    // Entries 0 to 7 are written but the list stops at six, so S5 with port 6000 + 5 is the last.
    for (int i = 0; i < 8; ++i)
      ini.WriteString("Serveur", std::to_string(i), "S" + std::to_string(i) + ",host" + std::to_string(i) + "," +
                                                        std::to_string(6000 + i));
    // language still holds 3 from the first load; the 2 expected next shows that a missing key
    // sets a default and does not leave the variable alone.
    ini.DeleteKey("Display", "Langage");
    ini.UpdateFile();
  }
  servers = LoadSetupServerList(platform::IniFile(path), &language);
  EXPECT_EQ(language, 2);
  ASSERT_EQ(servers.size(), 6u);
  EXPECT_EQ(servers[5].Name, "S5");
  EXPECT_EQ(servers[5].Host, "host5");
  EXPECT_EQ(servers[5].Port, 6005);
}
