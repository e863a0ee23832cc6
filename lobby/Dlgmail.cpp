/*
 * Shows the modal form for writing a stored message and hands back what was typed. AskMail builds
 * a TMailDlg on the stack, fills in caption, recipient and text, runs it, and reads the fields
 * after OK; another ending gives nullopt. The constructor ties both fields to UpdateSendButton, so
 * the button already follows the recipient while AskMail fills the form.
 */
#include "lobby/Dlgmail.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "components/FormCatalog.h"
#include "engine/Folders.h"
#include "board/MainForm.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgmail.h"

namespace lobby {

TMailDlg::TMailDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TMailDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  TranslateLobbyWindow(this, "mail.US");
  connect(ui->Edit1, &QLineEdit::textChanged, this, &TMailDlg::UpdateSendButton);
  connect(ui->Memo1, &QPlainTextEdit::textChanged, this, [this] {
    // The memo holds at most 2048 characters.
    const QString text = ui->Memo1->toPlainText();
    // setPlainText sends textChanged again, so this handler runs once more inside itself; the text
    // is then exactly 2048 long and the nesting stops.
    if (text.size() > kMailTextMax) {
      QTextCursor cursor = ui->Memo1->textCursor();
      ui->Memo1->setPlainText(text.left(kMailTextMax));
      cursor.setPosition(std::min(cursor.position(), kMailTextMax));
      ui->Memo1->setTextCursor(cursor);
    }
    UpdateSendButton();
  });
  UpdateSendButton();
}

TMailDlg::~TMailDlg() = default;

static const components::FormRegistration registration{{"mail.US"}, [] { return std::make_unique<TMailDlg>(); }};

void TMailDlg::UpdateSendButton() { ui->Button1->setEnabled(!ui->Edit1->text().isEmpty()); }

std::optional<MailAnswer> AskMail(QWidget* owner, int caption, const std::string& recipient, bool recipientFixed,
                                  const std::string& text) {
  TMailDlg dialog(owner);
  dialog.setWindowTitle(platform::ToQString(MessageText(caption)));
  dialog.ui->Edit1->setText(platform::ToQString(recipient));
  dialog.ui->Edit1->setEnabled(!recipientFixed);
  dialog.ui->Memo1->setPlainText(platform::ToQString(text));
  dialog.ui->Memo1->moveCursor(QTextCursor::Start);
  dialog.ui->Memo1->setFocus();
  if (board::MainForm) board::MainForm->PlaceDialog(&dialog);
  if (dialog.exec() != platform::mrOk) return std::nullopt;
  // Line ends as the old memo had them.
  std::string memo = platform::FromQString(dialog.ui->Memo1->toPlainText());
  // Each line break grows from one character to two: three characters "a", break, "b" leave as
  // four. The limit was counted before this, so the result can exceed 2048.
  std::string out;
  for (char c : memo) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return MailAnswer{platform::FromQString(dialog.ui->Edit1->text()), out};
}

}  // namespace lobby
