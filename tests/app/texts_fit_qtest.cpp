// Every window with a translation, in French, English and Spanish, under the
// font sizes a desktop gives: each text it shows fits its control.
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/support/ProgramRun.h"
#include "board/MainForm.h"
#include "components/DialogFont.h"
#include "components/FormCatalog.h"
#include "components/Translate.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = DICEBROOK_TEST_PROGRAM_DIR;

// What the user reads: a mnemonic's "&" is not drawn.
QString Shown(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

QString TrailingTrimmed(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

int TextWidth(const QWidget* w, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
  return widest;
}

// The options dialog's pages that no tab leads to.
bool Unreachable(const QWidget* page, const QWidget* form) {
  static const QStringList pages = {"Page0", "Page1", "Page4", "Page6"};
  return form->objectName() == QLatin1String("OptionsDlg") && pages.contains(page->objectName());
}

// A control the form shows: hidden neither itself nor through a parent (a
// page of a notebook counts as shown when the user can turn to it).
bool Shows(const QWidget* w, const QWidget* form) {
  for (; w && w != form; w = w->parentWidget()) {
    const bool page = qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
    if (page ? Unreachable(w, form) : w->isHidden()) return false;
  }
  return true;
}

struct Cut {
  std::string control, text;
  int needed, room;
};

// Each shown text that its control cannot hold whole.
std::vector<Cut> CutTexts(QWidget* form) {
  std::vector<Cut> cuts;
  auto check = [&](QWidget* w, const QString& text, int needed, int room) {
    if (!text.trimmed().isEmpty() && needed > room)
      cuts.push_back({w->objectName().toStdString(), text.toStdString(), needed, room});
  };
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!Shows(w, form)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
      if (label->wordWrap()) check(w, label->text(), label->heightForWidth(label->width()), label->height());
      else
        check(w, label->text(), TextWidth(label, TrailingTrimmed(Shown(label->text()))) + 2 * (label->margin() + label->frameWidth()),
              label->width());
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      auto* box = static_cast<QAbstractButton*>(w);
      check(w, box->text(), box->sizeHint().width(), box->width());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      if (!button->icon().isNull()) continue;
      // The text goes inside the frame, with a pixel to spare on each side.
      const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
      check(w, button->text(), TextWidth(button, Shown(button->text())) + 2 * frame + 2, button->width());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      // Where the style puts the title, inside the frame.
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.textAlignment = group->alignment();
      const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
      const int needed = title.left() + TextWidth(group, Shown(group->title())) + 2;
      check(w, group->title(), needed, group->width());
    }
  }
  return cuts;
}

struct Look {
  int language;  // 1 French, 2 English, 3 Spanish
  int points;    // the desktop's font size
};

class TextsFit : public ::testing::TestWithParam<Look> {
 protected:
  static void SetUpTestSuite() {
    // The program's dialog font, registered as the board window does.
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString((kProgram / "DATA" / "FONT2.DAT").string()));
    ASSERT_GE(id, 0);
    components::DialogFontFamily = QFontDatabase::applicationFontFamilies(id).value(0);
    desktop_ = new QFont(QApplication::font());
  }
  static void TearDownTestSuite() {
    QApplication::setFont(*desktop_);
    delete desktop_;
    components::DialogFontFamily.clear();
  }
  static QFont* desktop_;
};
QFont* TextsFit::desktop_ = nullptr;

// The section a window applies in the language, empty for none.
std::string SectionFor(const components::FormEntry& entry, int language) {
  if (entry.sections.size() == 3) return entry.sections[language - 1];  // one section per language
  return language == 1 ? std::string() : entry.sections.front();
}

TEST_P(TextsFit, EveryTextOfEveryWindowFitsItsControl) {
  const Look look = GetParam();
  QFont font = *desktop_;
  font.setPointSize(look.points);
  QApplication::setFont(font);
  components::ArchivePath = (kProgram / "DATA" / (look.language == 3 ? "SP.DAT" : "US.DAT")).string();
  // Each window that has a translation is there to be measured.
  for (const char* section : {"Main.US", "Server.US", "Chat.US", "Inv.US", "mail.US", "Rmatch.US", "PREF.US",
                              "CARTE.US", "Hist.US", "View.US", "elo.US", "verif.US", "PRES.US", "SETUP1.DAT",
                              "gagne.US", "resign.US", "Dbl.US", "options.US", "CONSEIL.US", "Print.US", "About.US"})
    EXPECT_NE(components::FormForSection(section), nullptr) << section;
  for (const components::FormEntry& entry : components::RegisteredForms()) {
    const std::unique_ptr<QWidget> form = entry.make();
    const std::string section = SectionFor(entry, look.language);
    if (!section.empty()) {
      auto* translate = new components::TTranslate(form.get(), QStringLiteral("FitTranslate"));
      translate->FileName = (kProgram / "US" / section).string();
      translate->setTest(1);
    }
    // Every dialog is given the dialog font before it shows; the board
    // window keeps the desktop's.
    if (entry.sections.front() != "Main.US") components::SetDialogFont(form.get());
    for (const Cut& cut : CutTexts(form.get()))
      ADD_FAILURE() << entry.sections.front() << " " << cut.control << " \"" << cut.text << "\" needs " << cut.needed
                    << " > " << cut.room;
  }
}

const Look kLooks[] = {{1, 9}, {2, 9}, {3, 9}, {1, 10}, {2, 10}, {3, 10}, {1, 11}, {2, 11}, {3, 11}};

std::string LookName(const ::testing::TestParamInfo<Look>& info) {
  static const char* names[] = {"", "French", "English", "Spanish"};
  return std::string(names[info.param.language]) + std::to_string(info.param.points) + "pt";
}

INSTANTIATE_TEST_SUITE_P(Windows, TextsFit, ::testing::ValuesIn(kLooks), LookName);

// The windows the program has made when the lobby first shows, with what
// its code put in them (the own card's button takes the lobby's caption),
// in each language and at the largest desktop size.
class ProgramTextsFit : public apptest::ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramTextsFit, TheWindowsOfTheLobbyHoldTheirTexts) {
  const QFont desktop = QApplication::font();
  QFont large = desktop;
  large.setPointSize(11);
  QApplication::setFont(large);
  Settings("Tester", GetParam());
  int windows = 0;
  Run([&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // The dialogs given the dialog font by now (the others get it when
      // they are placed, before they show).
      if (top == board::MainForm || top->font().family() != components::DialogFontFamily) continue;
      ++windows;
      for (const Cut& cut : CutTexts(top))
        ADD_FAILURE() << top->objectName().toStdString() << " " << cut.control << " \"" << cut.text << "\" needs "
                      << cut.needed << " > " << cut.room;
    }
  });
  QApplication::setFont(desktop);
  EXPECT_GE(windows, 2) << fatal;  // the lobby and the chat
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramTextsFit, ::testing::Values(1, 2, 3));

}  // namespace
