// The language of the start, whether asked or forced, is the one of the
// lobby's windows.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/support/ProgramRun.h"
#include "lobby/Dlgserv.h"
#include "support/ModalScript.h"

namespace {

using testsupport::ModalScript;
using FirstStart = apptest::ProgramRun;

void Click(QWidget* w, const char* name) {
  auto* button = w->findChild<QAbstractButton*>(QLatin1String(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// The language settled at the start (asked when none is stored, English when
// the French messages are missing) is the lobby's too.
TEST_F(FirstStart, TheLanguageOfTheStartIsTheLobbysLanguage) {
  struct Case {
    const char* what;
    int stored;
    bool frenchMissing;
    int answer;  // the item chosen in the language dialog, -1 none
  } cases[] = {
      {"English chosen at the first start", 0, false, 1},
      {"the French messages missing", 1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings("Tester", c.stored);
    if (c.frenchMissing) std::filesystem::remove(program / "DATA" / "String.DAT");
    ModalScript script;
    if (c.answer >= 0)
      script.When("LangDlg", [&c](QWidget* w) {
        w->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(c.answer);
        Click(w, "Button1");
      });
    script.Start();
    std::string nickname, caption;
    const int code = Run([&] {
      nickname = lobby::ServDlg->findChild<QLabel*>("Label1")->text().toStdString();
      caption = lobby::ServDlg->windowTitle().toStdString();
    });
    EXPECT_NE(code, 99);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(nickname, "Nickname:") << fatal;
    EXPECT_EQ(caption, "Server connection");
  }
}

}  // namespace
