/*
 * Works out the figures of the current position for one side and shows them in a modal window.
 * Evaluation1Click picks the side with EvaluatedSide, puts it into the shared
 * engine::Game.SideToMove and lets FillEvaluation compute every label before the window opens. The
 * fill changes SideToMove and CubeValue on its way and puts them back, so it must not be left
 * halfway. ConseilDlg is non-null while the window is in use and keeps a second one from opening.
 */
#include "board/Dlgcons.h"

#include <QLabel>

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "computer/Evaluation.h"
#include "computer/MatchEquity.h"
#include "computer/Moves.h"
#include "computer/Search.h"
#include "computer/Style.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgcons.h"

namespace board {

TConseilDlg* ConseilDlg = nullptr;

namespace {

constexpr int kMsgEvaluationFor = 60;
constexpr int kFigureWidth = 6;
const QString kNoFigure = QStringLiteral("---");

QString Figure(double value, int decimals, bool percent = false) {
  QString text = QString::fromStdString(engine::RealToStrFmt(kFigureWidth, decimals, value));
  return percent ? text + QLatin1Char('%') : text;
}

bool Valid(engine::Side side) { return side == engine::kWhite || side == engine::kBlack; }

// A match length the match tables can play: none for NackGammon and
// matches without a length.
int MatchFiguresLength(int code) {
  const int length = computer::NormalisedMatchLength(code);
  if (length >= engine::kUnlimitedMatch || length <= 0) return 0;
  return length;
}

}  // namespace

TConseilDlg::TConseilDlg(QWidget* owner, bool translate)
    : platform::Dialog(owner), ui(std::make_unique<Ui::TConseilDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  FormCreate(translate);
}

TConseilDlg::~TConseilDlg() {
  // An instance made for the form catalogue is not the one in ConseilDlg, and its end must not
  // clear the pointer.
  if (ConseilDlg == this) ConseilDlg = nullptr;
}

// Registers during static initialisation; the factory passes false, so setTest is not called for
// catalogue instances.
static const components::FormRegistration registration{
    {"CONSEIL.US"}, [] { return std::make_unique<TConseilDlg>(nullptr, false); }};

void TConseilDlg::FormCreate(bool translate) {
  Translate1 = new components::TTranslate(this);
  Translate1->FileName = (engine::ProgramFolder / "US" / "CONSEIL.US").string();
  if (translate && engine::Settings::Display::Langage >= engine::kLanguageEnglish) Translate1->setTest(1);
}

// A spectator gets the side to move, and a game with a remote player the local side. Otherwise a
// human to move comes first, then the first side not played by the computer: with the computer as
// Black to move against a human White, the result is White. White is also the answer when both
// sides are computers.
engine::Side EvaluatedSide() {
  const engine::GameState& g = engine::Game;
  const engine::Side toMove = g.SideToMove;
  if (g.Spectator) return Valid(toMove) ? toMove : engine::kWhite;
  if (g.RemoteSide != engine::kNoSide) return engine::OtherSide(g.RemoteSide);
  if (Valid(toMove) && !engine::IsComputerSide(toMove)) return toMove;
  for (engine::Side side : {engine::kWhite, engine::kBlack})
    if (!engine::IsComputerSide(side)) return side;
  return engine::kWhite;
}

void FillEvaluation(TConseilDlg& dialog, engine::Side side) {
  engine::GameState& g = engine::Game;
  Ui::TConseilDlg& f = *dialog.Form();
  const engine::Side other = engine::OtherSide(side);
  auto name = [&](engine::Side s) { return platform::ToQString(g.PlayerName[engine::SideIndex(s)]); };

  dialog.setWindowTitle(platform::ToQString(engine::Ops.MessageText(kMsgEvaluationFor)) + name(side));
  const auto pips = computer::PipCounts(g.Board);
  f.Label1->setText(name(engine::kWhite));
  f.Label2->setText(name(engine::kBlack));
  f.Label16->setText(name(engine::kWhite));
  f.Label17->setText(name(engine::kBlack));

  const int length = g.MatchMode ? MatchFiguresLength(g.MatchLength) : 0;
  if (length > 0) {
    const int own = g.MatchScore[engine::SideIndex(side)], opp = g.MatchScore[engine::SideIndex(other)];
    f.Label14->setText(Figure(computer::MatchWinChanceAt(own, opp, length) * 100, 0, true));
    // TakePoint and DoublePoint are given no side, so SideToMove is switched to each player before
    // the calls and set back to `side` afterwards.
    g.SideToMove = engine::kWhite;
    f.Label21->setText(Figure(computer::TakePoint(false) * 100, 0, true));
    // No double point once the present cube is enough to win the match: at 5 points of 7 with the
    // cube on 2, 5 + 2 is not below 7 and dashes appear; at 4 points the figure is shown.
    f.Label18->setText(g.MatchScore[0] + g.CubeValue < length ? Figure(computer::DoublePoint(false) * 100, 0, true)
                                                              : kNoFigure);
    g.SideToMove = engine::kBlack;
    f.Label19->setText(Figure(computer::TakePoint(false) * 100, 0, true));
    f.Label20->setText(g.MatchScore[1] + g.CubeValue < length ? Figure(computer::DoublePoint(false) * 100, 0, true)
                                                              : kNoFigure);
    g.SideToMove = side;
  } else {
    for (QLabel* label : {f.Label14, f.Label18, f.Label19, f.Label20, f.Label21}) label->setText(kNoFigure);
  }
  // With a centred cube both pairs stay enabled. When Black owns it, the two figures computed for
  // White are greyed, and the reverse when White does.
  const bool ownerNot2 = g.CubeOwner != engine::kBlack, ownerNot1 = g.CubeOwner != engine::kWhite;
  f.Label18->setEnabled(ownerNot2);
  f.Label21->setEnabled(ownerNot2);
  f.Label19->setEnabled(ownerNot1);
  f.Label20->setEnabled(ownerNot1);

  f.Label3->setText(QString::number(pips[0]));
  f.Label4->setText(QString::number(pips[1]));

  // Loaded ahead of EvaluatePosition, so that the default profile is the one in force for the
  // figures below.
  engine::ComputerPlayerRecord expert;
  engine::FindComputerPlayer(engine::kDefaultProfileName, expert);
  engine::LoadComputerPlayer(expert);
  computer::ProgressCallback = nullptr;

  const std::int16_t cube = g.CubeValue;
  // The equity is taken with the cube at 1; the real value must be back before the PositionEquity
  // calls, which are passed it.
  g.CubeValue = 1;
  const double e = computer::EvaluatePosition(g.Board, side);
  g.CubeValue = cube;
  f.Label8->setText(Figure(e, 4));
  // Maps an equity from -1 to 1 onto 0 to 100 percent: 0.2 gives 1.2 * 0.5 * 100 = 60.
  f.Label7->setText(Figure((e + 1) * 0.5 * 100, 2, true));
  // Shown as the distance from 1, so a result of 1.25 reads as 25 percent and one below 1 as
  // negative.
  f.Label12->setText(Figure((computer::PositionEquity(g.Board, side, g.CubeValue) - 1) * 100, 4, true));
  f.Label11->setText(Figure((computer::PositionEquity(g.Board, other, g.CubeValue) - 1) * 100, 4, true));
}

void Evaluation1Click(QWidget* owner, const PlaceDialogFn& place) {
  if (ConseilDlg) return;
  TConseilDlg dialog(owner);
  ConseilDlg = &dialog;
  engine::GameState& g = engine::Game;
  const engine::Side saved = g.SideToMove;
  const engine::Side side = EvaluatedSide();
  g.SideToMove = side;
  computer::LinearShapes = true;
  FillEvaluation(dialog, side);
  if (place) place(&dialog);
  // Put back before exec, whose event loop lets other code see the game while the window is open.
  // LinearShapes stays on until it closes.
  g.SideToMove = saved;
  dialog.exec();
  computer::LinearShapes = false;
  ConseilDlg = nullptr;
}

}  // namespace board
