// The local player's answer to a double. Made once at start-up and kept;
// each double prepares it with the question and shows it modally. Its
// results are the answers: 1 take, 2 drop, 4 beaver.
#pragma once

#include <QString>

#include <memory>

#include "engine/GameModel.h"
#include "platform/Dialog.h"

namespace Ui {
class TDoubleDlg;
}
namespace components {
class TTranslate;
}
namespace engine {
struct DoubleQuestion;
}

namespace board {

class TDoubleDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // Without `translate` the form keeps its French texts (the translation
  // dump and check make it so).
  explicit TDoubleDlg(QWidget* owner = nullptr, bool translate = true);
  ~TDoubleDlg() override;

  // Caption, the doubler's line, the points at the hints' ends, the beaver
  // button and the evaluation button below it.
  void Prepare(const engine::DoubleQuestion& question);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(bool translate);
  void FormActivate();
  void Button4Click();

  std::unique_ptr<Ui::TDoubleDlg> ui;
  components::TTranslate* Translate1 = nullptr;
  engine::Side answering_ = engine::kNoSide;
};

// A stored hint with its end ("... pour NN.") made to carry the points: the
// text up to and including its last blank, the points, then ".".
QString HintWithPoints(const QString& hint, int points);

}  // namespace board
