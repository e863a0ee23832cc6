// The stored messages: records through the file and back, damaged and
// missing stores, the hidden list's operations and the pieces sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Folders.h"
#include "lobby/base/MessageStore.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"

using namespace lobby;
namespace fs = std::filesystem;

namespace {

// Each test starts from an empty DATA folder under the temporary directory and from reset globals:
// nickname, lines and loaded flag. The store's path is worked out from engine::DataFolder and
// Nickname, so a test that changes either one moves the file it reads and writes.
class MessageStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder;
    // removing the folder first clears what an interrupted run left under the same id.
    folder_ = fs::temp_directory_path() / ("dicebrook_mes_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "DATA");
    engine::DataFolder = folder_;
    Nickname = "Bob";
    StoredMessageLines.clear();
    // LoadMessages does its work once until this flag is cleared, so a value left over from an
    // earlier test would make the next load return false.
    MessagesLoaded = false;
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream is a temporary, so the file is flushed and closed at the end of the statement and
  // can be read back at once.
  static void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path folder_;
};

const std::string k200(200, 'x');

TEST_F(MessageStoreTest, RecordsComeBackFromTheFileAsWritten) {
  // The samples cover an empty record, joined pieces, fields filled to their limits (20, 20, 10
  // and 254 characters) and a text with colons. Dates are padded to 10 characters, so date and
  // time can be run together in a line and still be told apart.
  const std::vector<StoredMessage> records = {
      {"", "", "", "", false, false},
      {"Alice", "4h33", "19 dec 26 ", std::string(1, kPieceJoin) + k200 + kPieceJoin, false, true},
      {"Alice", "4h33", "19 dec 26 ", k200 + kPieceJoin, false, false},
      {std::string(20, 'N'), std::string(20, 'T'), std::string(10, 'D'), std::string(254, 'z'), true, true},
      {"$Carol", "12h00", "1 jan 27  ", "a: b :c", true, true},
  };
  const fs::path file = MessageStorePath();
  // The file name is the nickname in capitals.
  ASSERT_EQ(file, folder_ / "DATA" / "BOB.MES");
  ASSERT_TRUE(WriteMessageFile(file, records));
  EXPECT_EQ(fs::file_size(file), records.size() * kStoredRecordSize);
  const std::string bytes = Bytes(file);
  // The text starts at byte 54, after its length byte at 53, and takes 254 bytes, which puts this
  // flag at 54 + 254 = 308.
  EXPECT_EQ(bytes[kStoredRecordSize * 3 + 308], 1);  // protected
  // The three fields before the text take 21 + 21 + 11 = 53 bytes, each a length byte and its
  // characters, so byte 53 is the text's length.
  EXPECT_EQ(static_cast<unsigned char>(bytes[kStoredRecordSize * 3 + 53]), 254u);
  EXPECT_EQ(ReadMessageFile(file), records);

  // Through the lines of the hidden list and back.
  ASSERT_TRUE(LoadMessages());
  ASSERT_EQ(StoredMessageLines.size(), records.size());
  // Loading turns the order round: the file's first record becomes the last line. The leading
  // number is the record's place in the file, here 0.
  EXPECT_EQ(StoredMessageLines.back(), "0:F:::");
  // The text is what follows the fourth colon, so its own colons survive. 'A' marks a protected
  // message.
  EXPECT_EQ(StoredMessageLines[0], "4:A:$Carol:1 jan 27  12h00:a: b :c");
  // The sender's leading '$' stays in the line and is dropped here.
  EXPECT_EQ(MessageSender(StoredMessageLines[0]), "Carol");
  ASSERT_TRUE(SaveMessages());
  EXPECT_EQ(ReadMessageFile(file), records);
}

TEST_F(MessageStoreTest, FieldsLongerThanTheRecordAreCut) {
  const StoredMessage longer{std::string(30, 's'), std::string(30, 't'), "d", std::string(300, 'x'), false, false};
  // The encoded record is not a terminated string, so the view is given its size explicitly.
  const StoredMessage back = DecodeStoredMessage(std::string_view(EncodeStoredMessage(longer).data(), kStoredRecordSize));
  EXPECT_EQ(back.Sender, std::string(20, 's'));
  EXPECT_EQ(back.Time, std::string(20, 't'));
  EXPECT_EQ(back.Text, std::string(254, 'x'));
}

TEST_F(MessageStoreTest, ADamagedStoreReadsItsWholeRecordsOnly) {
  auto record = EncodeStoredMessage({"Alice", "4h33", "19 dec 26 ", "hello", false, false});
  // The decoder must hold a length to the width of its field: 250 gives a full sender field, and
  // the 255 below a full text field, instead of reading into the next field.
  record[0] = static_cast<char>(250);  // a length past its field
  record[53] = static_cast<char>(255);
  std::string bytes(record.data(), record.size());
  bytes += std::string(100, '\x07');  // a short tail
  Write(MessageStorePath(), bytes);
  const auto messages = ReadMessageFile(MessageStorePath());
  ASSERT_TRUE(messages);
  // The 100 bytes after the first record are less than a whole one and are dropped without failing
  // the read.
  ASSERT_EQ(messages->size(), 1u);
  EXPECT_EQ((*messages)[0].Sender.size(), kStoredSenderField);
  EXPECT_EQ((*messages)[0].Text.size(), kStoredTextField);
}

TEST_F(MessageStoreTest, AMissingStoreReadsTheSharedFileAndIsWrittenUnderTheNickname) {
  ASSERT_TRUE(WriteMessageFile(MessageFallbackPath(), {{"Dicebrook", "10h00", "1 jan 27  ", "Bienvenue", false, false}}));
  const std::string shared = Bytes(MessageFallbackPath());
  ASSERT_TRUE(LoadMessages());
  ASSERT_EQ(StoredMessageLines.size(), 1u);
  EXPECT_FALSE(LoadMessages());  // once per connection
  // Opening changes the line's flag, so the saved copy differs from the shared file and shows
  // where the save went.
  OpenMessage(0);
  ASSERT_TRUE(SaveMessages());
  EXPECT_EQ(Bytes(MessageFallbackPath()), shared);
  const auto own = ReadMessageFile(MessageStorePath());
  ASSERT_TRUE(own && own->size() == 1);
  EXPECT_TRUE((*own)[0].Read);
}

TEST_F(MessageStoreTest, NoStoreAtAllLoadsNothingAndTheFirstSaveCreatesIt) {
  EXPECT_FALSE(LoadMessages());
  // A load that finds no file still counts as done; the save that follows then writes an empty
  // list, a file of 0 bytes.
  EXPECT_TRUE(MessagesLoaded);
  EXPECT_TRUE(StoredMessageLines.empty());
  ASSERT_TRUE(SaveMessages());
  EXPECT_EQ(fs::file_size(MessageStorePath()), 0u);
}

TEST_F(MessageStoreTest, ASaveThatCannotWriteLeavesTheStoreAsItWas) {
  ASSERT_TRUE(WriteMessageFile(MessageStorePath(), {{"Alice", "", "", "kept", false, false}}));
  const std::string before = Bytes(MessageStorePath());
  // The temporary name is taken by a folder: the write fails.
  fs::create_directory(fs::path(MessageStorePath()).concat(".new"));
  MessagesLoaded = true;
  // A line that is not in the file, so a store overwritten in spite of the failure would show in
  // the comparison.
  StoredMessageLines = {"0:F:Eve:x:lost"};
  EXPECT_FALSE(SaveMessages());
  EXPECT_EQ(Bytes(MessageStorePath()), before);
}

TEST_F(MessageStoreTest, AnUnsafeNicknameHasNoStore) {
  // The nickname becomes a file name. One that holds separators gives an empty path, and the save
  // reports failure.
  Nickname = "../../etc/x";
  EXPECT_TRUE(MessageStorePath().empty());
  MessagesLoaded = true;
  EXPECT_FALSE(SaveMessages());
}

TEST_F(MessageStoreTest, PiecesAreJoinedDeletedAndProtectedAsOneMessage) {
  // Hidden list: oldest first, a message's pieces after it.
  const std::string j(1, kPieceJoin);
  // Two neighbouring lines belong together when the first ends with the join character and the
  // next begins with it. Carol's ends with one, but the next line does not begin with one, so hers
  // stands alone; the join inside her text is plain text.
  StoredMessageLines = {
      "0:F:Alice:d:" + std::string(200, 'a') + j,
      "1:F:Alice:d:" + j + std::string(200, 'b') + j,
      "2:F:Alice:d:" + j + std::string(50, 'c'),
      "3:F:Carol:d:prix 5:" + j + " ou 6:" + j,
      "4:A:Dan:d:first" + j,
      "5:A:Dan:d:" + j + "second",
  };
  // A message is known by the index of its first piece, newest first: Dan's at 4, Carol's at 3,
  // Alice's at 0.
  EXPECT_EQ(VisibleMessageIndexes(), (std::vector<int>{4, 3, 0}));
  const std::string text = OpenMessage(0);
  EXPECT_EQ(text, std::string(200, 'a') + std::string(200, 'b') + std::string(50, 'c'));
  // Opening turns 'F' into 'T', the mark of a read message.
  EXPECT_EQ(MessageFlag(StoredMessageLines[0]), 'T');
  EXPECT_EQ(OpenMessage(4), "firstsecond");
  EXPECT_EQ(MessageFlag(StoredMessageLines[4]), 'A');  // opening keeps protection

  DeleteUnprotectedMessages();
  ASSERT_EQ(StoredMessageLines.size(), 2u);
  EXPECT_EQ(JoinedMessageText(0), "firstsecond");

  // Taking protection off leaves the message read, not unread. The deletion that follows removes
  // both pieces.
  EXPECT_EQ(ToggleProtection(0), 'T');
  DeleteMessage(0);
  EXPECT_TRUE(StoredMessageLines.empty());
}

TEST_F(MessageStoreTest, AMemoGoesOutInPiecesOfTwoHundred) {
  const std::string j(1, kPieceJoin);
  struct Case {
    std::string memo;
    std::vector<std::string> commands;
  };
  // A join ends each piece but the last and begins each but the first, so 450 characters make 200,
  // 200 and 50, the middle one being 202 long with its joins. Exactly 200 stay whole, and an empty
  // memo sends nothing. A memo that itself begins with a join gets a space in front, or it would
  // read as a continuation.
  const std::vector<Case> cases = {
      {"", {}},
      {k200, {"@Mess:Ann:" + k200}},
      {std::string(450, 'm'),
       {"@Mess:Ann:" + std::string(200, 'm') + j, "@Mess:Ann:" + j + std::string(200, 'm') + j,
        "@Mess:Ann:" + j + std::string(50, 'm')}},
      {j + "5", {"@Mess:Ann: " + j + "5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageCommands("Ann", c.memo), c.commands) << c.memo.size();
  // The recipient is cut to 20 characters, as a stored sender is.
  EXPECT_EQ(MessageCommands(std::string(30, 'R'), "hi"), (std::vector<std::string>{"@Mess:" + std::string(20, 'R') + ":hi"}));
}

}  // namespace
