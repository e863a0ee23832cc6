// TMailDlg: the composition of a stored message (new, reply, or to one
// player). "Envoyer" is enabled exactly while the recipient is not empty.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Dialog.h"

namespace Ui {
class TMailDlg;
}

namespace lobby {

inline constexpr int kMailTextMax = 2048;

class TMailDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TMailDlg(QWidget* owner = nullptr);
  ~TMailDlg() override;
  std::unique_ptr<Ui::TMailDlg> ui;

  void UpdateSendButton();
};

// The dialog as each flow sets it up: the caption (a message number), the
// recipient (fixed or editable) and the memo's text; the recipient and the
// text when it ends with OK.
struct MailAnswer {
  std::string Recipient, Text;
};
std::optional<MailAnswer> AskMail(QWidget* owner, int caption, const std::string& recipient, bool recipientFixed,
                                  const std::string& text);

}  // namespace lobby
