// Form translation on a fixture window: an archive built by the generator
// applied, the French texts written by Get, the round trip through the
// generator, the check of stale lines, and the hint breaks.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "components/support/FixtureDlg.h"
#include "components/Archive.h"
#include "components/FormCatalog.h"
#include "components/HeaderSort.h"
#include "components/Translate.h"
#include "components/TranslationText.h"
#include "platform/Form.h"

namespace {

using Lines = std::vector<std::string>;

// ArchivePath is shared by the whole program, so it is cleared after each test. The plain file
// test depends on finding it empty.
class Translate : public ::testing::Test {
 protected:
  void TearDown() override { components::ArchivePath.clear(); }
  // The running test's name serves as the scratch folder, which keeps the tests' archives apart.
  // ScratchFolder empties that folder, so a second call in the same test would delete the first
  // archive before building it again.
  std::string BuildFixtureArchive() {
    const std::string archive = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/US.DAT";
    EXPECT_TRUE(RunGenerator(archive, "'" + SourcePath("tests/components/fixtures/en") + "'"));
    return archive;
  }
};

TEST_F(Translate, AnArchiveFromTheGeneratorTranslatesTheWindow) {
  TFixtureDlg dlg;
  SaveScreenshot(dlg.grab().toImage(), "translate_fixture_fr");
  // Taken before the translation, to show below that a new caption leaves the width alone.
  const int width = dlg.ui.HeaderSort1->Sections().Width(1);
  components::ArchivePath = BuildFixtureArchive();
  dlg.translate->setTest(1);
  SaveScreenshot(dlg.grab().toImage(), "translate_fixture_en");

  EXPECT_EQ(dlg.windowTitle(), "Translation test");  // selected by the form's class
  EXPECT_EQ(dlg.ui.Label1->text(), "Choose a colour:");
  EXPECT_EQ(dlg.ui.Label1->toolTip(), "Colour");
  EXPECT_EQ(dlg.ui.Label1->statusTip(), "The colour of the checkers");
  // Item 7 does not exist: skipped, and the line after it still applies.
  EXPECT_EQ(dlg.ui.ComboBox1->itemText(0), "Red");
  // Item 1 keeps the form's own French text while its neighbours change, and the count of 3 shows
  // that nothing was appended for item 7.
  EXPECT_EQ(dlg.ui.ComboBox1->itemText(1), "Vert");
  EXPECT_EQ(dlg.ui.ComboBox1->itemText(2), "Blue");
  EXPECT_EQ(dlg.ui.ComboBox1->count(), 3);
  EXPECT_EQ(dlg.ui.TabSet1->tabText(1), "Matches");
  EXPECT_EQ(dlg.ui.HeaderSort1->Sections().Get(1), "Rating");
  EXPECT_EQ(dlg.ui.HeaderSort1->Sections().Width(1), width);  // a caption keeps its width
  // The form itself gives this section 80, so 120 has to come from the archive.
  EXPECT_EQ(dlg.ui.HeaderSort1->Sections().Width(2), 120);
  EXPECT_EQ(dlg.ui.Memo1->toPlainText(), "Welcome to the server.\nGood game!");
  EXPECT_EQ(dlg.ui.Button1->text(), "Close");
}

// Reads one good archive into memory and writes spoilt copies of it to a second folder, each tried
// on a new window. The form's French texts must survive the cut copies and a missing file.
TEST_F(Translate, DamagedOrShortArchivesApplyNothingAndDoNotCrash) {
  std::ifstream in(BuildFixtureArchive(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string good = bytes.str();
  const std::string damaged = ScratchFolder("damaged") + "/US.DAT";
  components::ArchivePath = damaged;
  std::string flipped = good;
  // Inverts every seventh byte after the header, which itself stays intact, so the damage lies in
  // what follows it.
  for (std::size_t i = components::kArchiveHeaderSize; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(~flipped[i]);
  for (const std::string& archive : {good.substr(0, 0), good.substr(0, 3000), good.substr(0, 3425), flipped}) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window reads it.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << archive;
    TFixtureDlg dlg;
    dlg.translate->setTest(1);
    // The size picks out the cut copies. A longer, flipped one only has to get through setTest,
    // and its texts are not checked.
    if (archive.size() <= 3425) {
      EXPECT_EQ(dlg.ui.Button1->text(), "Fermer") << archive.size();
    }
  }
  components::ArchivePath = damaged + ".missing";
  TFixtureDlg dlg;
  dlg.translate->setTest(1);
  EXPECT_EQ(dlg.ui.Label1->text(), QString::fromUtf8("Choisissez une couleur :"));
}

TEST_F(Translate, GetWritesTheFrenchTexts) {
  TFixtureDlg dlg;
  // A component's line is followed by its property lines, each with a leading space. List and
  // Sections values start with a zero-based index, so Sections=1:60 is a width of 60 for the
  // second section. Texts are single bytes, with \xfe for a memo's line break. That literal is
  // split because a hex escape takes every hex digit after it, and the B of Bonne would join it.
  const Lines expected = {
      "FixtureDlg=TFixtureDlg",
      " Caption=Essai de traduction",
      "Label1=TLabel",
      " Hint=Couleur|La couleur des pions",
      " Caption=Choisissez une couleur :",
      "ComboBox1=TComboBox",
      " List=0:Rouge",
      " List=1:Vert",
      " List=2:Bleu",
      "TabSet1=TTabSet",
      " List=0:Joueurs",
      " List=1:Parties",
      "HeaderSort1=THeaderSort",
      " List=0:Joueur",
      " List=1:Classement",
      " List=2:Pays",
      " Sections=0:90",
      " Sections=1:60",
      " Sections=2:80",
      "Memo1=TMemo",
      " Text=Bienvenue sur le serveur.\xfe" "Bonne partie !",
      "Button1=TButton",
      " Hint=Ferme la fen\xeatre",
      " Caption=Fermer",
  };
  EXPECT_EQ(components::FormTexts(&dlg), expected);
}

// Takes the texts through the whole cycle: setGet writes them to a file, the loop edits them and
// writes the generator's source, and a second window applies the finished archive. FormTexts of
// that window must then equal the edited lines, including those left as they were.
TEST_F(Translate, GetThenAnEditThenTheGeneratorThenTestRoundTrips) {
  const std::string folder = ScratchFolder("roundtrip");
  TFixtureDlg french;
  french.translate->FileName = folder + "\\Fixture.US";  // the Windows form of a path still works
  french.translate->setGet(1);
  std::ifstream written(folder + "/Fixture.US", std::ios::binary);
  std::stringstream text;
  text << written.rdbuf();
  ASSERT_FALSE(text.str().empty());

  // The translator's edit, in the readable form.
  std::filesystem::create_directories(folder + "/en");
  std::ofstream source(folder + "/en/Fixture.US.txt", std::ios::binary);
  Lines edited;
  for (std::string line : components::ReadableLines(text.str())) {
    // Ends in the byte form, which the comparisons and replacements below use: \xf4 is ô, and
    // \xfd\xfe is the line break of a memo. The new caption contains a second = to show that the
    // value is not cut there.
    line = components::LineFromReadable(components::ReadableLine(line));
    if (line == " Caption=Fermer") line = " Caption=Cl\xf4turer = fin";
    if (line == " List=2:Pays") line = " List=2:Country";
    if (line.rfind(" Text=", 0) == 0) line = " Text=First\xfd\xfeSecond";
    if (line == " Sections=0:90") line = " Sections=0:101";
    edited.push_back(line);
    source << components::ReadableLine(line) << "\n";
  }
  // The generator is a separate process, so the text must be flushed to disk before it runs.
  source.close();
  ASSERT_TRUE(RunGenerator(folder + "/US.DAT", "'" + folder + "/en'"));

  components::ArchivePath = folder + "/US.DAT";
  // A new window starts again from the French texts, so the edited ones can only come from the
  // archive.
  TFixtureDlg english;
  english.translate->setTest(1);
  Lines expected = edited;
  for (std::string& line : expected)
    if (line.rfind(" Text=", 0) == 0) line = " Text=First\xfeSecond";  // a memo keeps its lines, not CR LF
  EXPECT_EQ(components::FormTexts(&english), expected);
  // FormTexts gives bytes, so this checks separately that \xf4 reached the button as ô.
  EXPECT_EQ(english.ui.Button1->text(), QString::fromUtf8("Clôturer = fin"));
}

// With ArchivePath empty, setTest reads the file that FileName names, here with CR LF line ends.
TEST_F(Translate, ThePlainTextFileServesWhenNoArchiveIsSet) {
  const std::string folder = ScratchFolder("plain");
  std::ofstream(folder + "/Fixture.US", std::ios::binary) << "Button1=TButton\r\n Caption=Shut\r\n";
  TFixtureDlg dlg;
  dlg.translate->FileName = folder + "/Fixture.US";
  dlg.translate->setTest(1);
  EXPECT_EQ(dlg.ui.Button1->text(), "Shut");
}

// Each case gives the lines to apply, a condition on the window afterwards and a text for the
// failure message. In the first, the form is found as fixturedlg although TWhatever is not its
// class, so the name before the = is enough.
TEST_F(Translate, LinesSelectTargetsAndProperties) {
  struct Case {
    Lines lines;
    std::function<bool(TFixtureDlg&)> holds;
    const char* what;
  } cases[] = {
      {{"fixturedlg=TWhatever", " Caption=By name"}, [](TFixtureDlg& d) { return d.windowTitle() == "By name"; },
       "the form's own name, any case"},
      {{"BUTTON1=TButton", " caption=a=b=c"}, [](TFixtureDlg& d) { return d.ui.Button1->text() == "a=b=c"; },
       "value keeps everything after the first ="},
      {{"Nobody=TButton", " Caption=lost", "Button1=TButton", " Caption=found"},
       [](TFixtureDlg& d) { return d.ui.Button1->text() == "found"; }, "unknown component skips its lines only"},
      {{"HeaderSort1=THeaderSort", " Sections=0:33"},
       [](TFixtureDlg& d) { return d.ui.HeaderSort1->Sections().Width(0) == 33 && d.ui.HeaderSort1->Sections().Get(0) == "Joueur"; },
       "Sections changes the width only"},
      {{"Label1=TLabel", " Name=Other", " FileName=x", " Caption=still"},
       [](TFixtureDlg& d) { return d.ui.Label1->objectName() == "Label1" && d.ui.Label1->text() == "still"; },
       "only text properties are set"},
      {{"Translate1=TTranslate", " FileName=elsewhere"},
       [](TFixtureDlg& d) { return d.translate->FileName == "US\\Fixture.US"; }, "the translator's file name stays"},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that no text set by an earlier one can make it pass.
    TFixtureDlg dlg;
    components::ApplyTranslation(&dlg, c.lines);
    EXPECT_TRUE(c.holds(dlg)) << c.what;
  }
}

TEST_F(Translate, TheCheckNamesStaleLines) {
  TFixtureDlg dlg;
  // All of these still fit the window: the header has sections 0 to 2, so index 2 is the last
  // valid one.
  const Lines current = {"Button1=TButton", " Caption=Close", "HeaderSort1=THeaderSort", " List=2:Country", " Sections=2:9"};
  EXPECT_TRUE(components::CheckTranslation(&dlg, current).empty());
  // Five problems come from these lines. Button9 is reported once, and its caption line adds none
  // of its own. The memo has no caption, the combo box ends at item 2 and the header at section 2,
  // and Colour is not a known property.
  const Lines stale = {"Button9=TButton",   " Caption=gone",      "Memo1=TMemo",    " Caption=memo has none",
                       "ComboBox1=TComboBox", " List=3:beyond",   "HeaderSort1=THeaderSort", " Sections=3:40",
                       "Label1=TLabel",     " Colour=red"};
  const Lines problems = components::CheckTranslation(&dlg, stale);
  // Stops the test on a wrong count, since the lines below index the list.
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("Button9"), std::string::npos);
  EXPECT_NE(problems[1].find("memo has none"), std::string::npos);
  EXPECT_NE(problems[2].find("beyond"), std::string::npos);
  EXPECT_NE(problems[3].find("3:40"), std::string::npos);
  EXPECT_NE(problems[4].find("Colour"), std::string::npos);
  // The dump's catalogue finds the fixture by its section.
  ASSERT_NE(components::FormForSection("FIXTURE.us"), nullptr);
}

// A hint holds the tooltip, then a | and the status text, with @@ marking a line break.
// ExpandHintBreaks rewrites the marks in the stored hint and turns the showing of hints on.
TEST_F(Translate, HintBreaksBecomeLinesAndEveryControlShowsHints) {
  TFixtureDlg dlg;
  platform::SetShowHint(&dlg, false);
  components::ApplyTranslation(&dlg, {"Button1=TButton", " Hint=Closes the window@@at once|Status"});
  // Hints are off, so the tooltip stays empty although the hint has been set.
  EXPECT_EQ(dlg.ui.Button1->toolTip(), "");
  components::ExpandHintBreaks(&dlg);
  // The stored hint gets CR LF and keeps its status part, while the tooltip has a bare \n and ends
  // before the |.
  EXPECT_EQ(platform::Hint(dlg.ui.Button1), "Closes the window\r\nat once|Status");
  EXPECT_EQ(dlg.ui.Button1->toolTip(), "Closes the window\nat once");
  EXPECT_EQ(dlg.ui.Label1->toolTip(), "Couleur");
  EXPECT_TRUE(platform::ShowHint(dlg.ui.ComboBox1));  // also one with no hint
  // Only 256 characters after a mark remain.
  platform::SetHint(dlg.ui.Label1, "a@@" + QString(300, 'b'));
  components::ExpandHintBreaks(&dlg);
  // Of the 300 letters after the mark, 256 remain and 44 are dropped.
  EXPECT_EQ(platform::Hint(dlg.ui.Label1), "a\r\n" + QString(256, 'b'));
}

}  // namespace
