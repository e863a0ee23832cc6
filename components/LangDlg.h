// The language question of the first start: French or English. Its texts
// are the same in every language.
#pragma once

#include <memory>

#include "platform/Dialog.h"

namespace Ui {
class TLangDlg;
}

namespace components {

class TLangDlg : public platform::Dialog {
 public:
  explicit TLangDlg(QWidget* owner = nullptr);
  ~TLangDlg() override;

  std::unique_ptr<Ui::TLangDlg> ui;

  void ComboBox1Change();
  void Button1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// Shows the dialog and gives the chosen language (1 French, 2 English),
// which becomes the stored language too.
int AskLanguage(QWidget* owner = nullptr);

}  // namespace components
