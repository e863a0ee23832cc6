// The resignation dialog: made for each resignation. Result 1 confirms the
// kind checked (ResignKind: 1 single game, 2 gammon, 3 backgammon, 1000 the
// match), 2 cancels.
#pragma once

#include <memory>

#include "platform/Dialog.h"

namespace Ui {
class TResignDlg;
}
namespace components {
class TTranslate;
}
namespace engine {
struct ResignQuestion;
}

namespace board {

class TResignDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // Without `translate` the form keeps its French texts (the translation
  // dump and check make it so).
  explicit TResignDlg(QWidget* owner = nullptr, bool translate = true);
  ~TResignDlg() override;

  // Caption and the kinds the question offers.
  void Prepare(const engine::ResignQuestion& question);
  int Kind() const { return ResignKind; }

 private:
  void FormCreate(bool translate);
  void Button1Click();

  std::unique_ptr<Ui::TResignDlg> ui;
  components::TTranslate* Translate1 = nullptr;
  int ResignKind = 0;
};

}  // namespace board
