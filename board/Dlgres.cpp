/*
 * Builds the resignation dialog, limits its four choices and turns the checked one into a
 * resignation kind. The constructor runs FormCreate, which sets the translation and opens the
 * match choice only in match mode. Prepare then narrows the choices to those of the question, and
 * Button1Click stores the kind that Kind() returns, so the caller must read Kind() after the
 * confirmation.
 */
#include "board/Dlgres.h"

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Cube.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgres.h"

namespace board {

TResignDlg::TResignDlg(QWidget* owner, bool translate) : platform::Dialog(owner), ui(std::make_unique<Ui::TResignDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  connect(ui->Button1, &QPushButton::clicked, this, &TResignDlg::Button1Click);
  FormCreate(translate);
}

TResignDlg::~TResignDlg() = default;

// Built during static initialisation, before main. The factory passes false, so the catalogue gets
// a form with its untranslated texts.
static const components::FormRegistration registration{
    {"resign.US"}, [] { return std::make_unique<TResignDlg>(nullptr, false); }};

void TResignDlg::FormCreate(bool translate) {
  Translate1 = new components::TTranslate(this);
  Translate1->FileName = (engine::ProgramFolder / "US" / "resign.US").string();
  if (translate && engine::Settings::Display::Langage > engine::kLanguageFrench) Translate1->setTest(1);
  // Game.MatchMode is read once, when the dialog is made; Prepare can only narrow this choice
  // further.
  ui->RadioButton4->setEnabled(engine::Game.MatchMode);
}

void TResignDlg::Prepare(const engine::ResignQuestion& question) {
  setWindowTitle(platform::ToQString(question.Caption));
  ui->RadioButton2->setEnabled(question.GammonEnabled);
  ui->RadioButton3->setEnabled(question.BackgammonEnabled);
  // Outside match mode the match stays disabled (FormCreate).
  if (engine::Game.MatchMode) ui->RadioButton4->setEnabled(question.MatchEnabled);
  // An empty caption keeps the text the button already has.
  if (!question.MatchCaption.empty()) ui->RadioButton4->setText(platform::ToQString(question.MatchCaption));
}

void TResignDlg::Button1Click() {
  // Checked from the largest kind down, with the single game as the fallback. Until this handler
  // runs ResignKind stays 0, which is none of the four kinds.
  if (ui->RadioButton4->isChecked()) ResignKind = engine::kResignMatch;
  else if (ui->RadioButton3->isChecked()) ResignKind = engine::kResignBackgammon;
  else if (ui->RadioButton2->isChecked()) ResignKind = engine::kResignGammon;
  else ResignKind = engine::kResignSingle;
}

}  // namespace board
