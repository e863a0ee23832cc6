/*
 * Filters protocol lines and socket errors into two bounded memos. TraceMessage and TraceError are
 * the way in: they pass a line to the window behind ConnectDlg. LogMessage then applies the
 * operator level and a check box, LogError a check box alone. The controls are laid out by hand on
 * each resize.
 */
#include "net/ConnectDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QResizeEvent>

#include <algorithm>

#include "net/Connection.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Net.h"

namespace net {

TConnectDlg* ConnectDlg = nullptr;

namespace {

// An empty document still has one block, so blockCount alone would give 1.
int LineCount(const QPlainTextEdit* memo) { return memo->document()->isEmpty() ? 0 : memo->blockCount(); }

void AppendLine(QPlainTextEdit* memo, const std::string& line, int maxLines) {
  // With a limit of 500 a memo can reach 501 lines; the next one empties it and becomes its first
  // line.
  if (LineCount(memo) > maxLines) memo->clear();
  memo->appendPlainText(platform::ToQString(line));
}

}  // namespace

TConnectDlg::TConnectDlg(QWidget* parent)
    : platform::Dialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TConnectDlg>()) {
  ui_->setupUi(this);
  platform::PrepareForm(this);
  Memo1 = ui_->Memo1;
  Memo2 = ui_->Memo2;
  CheckBox1 = ui_->CheckBox1;
  CheckBox2 = ui_->CheckBox2;
  CheckBox3 = ui_->CheckBox3;
}

TConnectDlg::~TConnectDlg() {
  // Cleared so that the trace functions do nothing once the window is destroyed.
  if (ConnectDlg == this) ConnectDlg = nullptr;
}

void TConnectDlg::LogMessage(const std::string& line) {
  if (OperatorLevel == 0) return;
  const bool command = line.find(" @") != std::string::npos || line.find(" #") != std::string::npos;
  if (!(command ? CheckBox2 : CheckBox1)->isChecked()) return;
  AppendLine(Memo1, line, kTraceLinesMax);
}

void TConnectDlg::LogError(const std::string& line) {
  if (!CheckBox3->isChecked()) return;
  AppendLine(Memo2, line, kErrorLinesMax);
}

void TConnectDlg::resizeEvent(QResizeEvent* event) {
  platform::Dialog::resizeEvent(event);
  constexpr int kErrorsHeight = 233;
  const int w = width();
  // At a height of 600, top is 367, Memo1 gets 347 pixels and Memo2 191.
  const int top = std::max(0, height() - kErrorsHeight);
  ui_->GroupBox1->setGeometry(0, 0, w, top);
  ui_->GroupBox2->setGeometry(0, top, w, kErrorsHeight);
  Memo1->setGeometry(2, 18, std::max(0, w - 4), std::max(0, top - 20));
  Memo2->setGeometry(2, 40, std::max(0, w - 4), kErrorsHeight - 42);
}

void TConnectDlg::changeEvent(QEvent* event) {
  platform::Dialog::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) WMEnable();
}

// The trace stays usable while another window disables the program's own.
void TConnectDlg::WMEnable() {
  // setEnabled raises another EnabledChange, which finds the window enabled and ends there.
  if (!isEnabled()) setEnabled(true);
}

void TraceMessage(const std::string& line) {
  if (ConnectDlg) ConnectDlg->LogMessage(line);
}

bool TracingMessages() {
  return ConnectDlg && OperatorLevel != 0 && (ConnectDlg->CheckBox1->isChecked() || ConnectDlg->CheckBox2->isChecked());
}

void TraceError(const std::string& line) {
  if (ConnectDlg) ConnectDlg->LogError(line);
}

std::string GetMemoText(const QPlainTextEdit* memo) {
  std::string text;
  const QStringList lines = memo->toPlainText().split(QChar('\n'));
  // Splitting an empty text still gives one empty line, which would come out as a lone CR LF.
  if (memo->document()->isEmpty()) return text;
  for (const QString& line : lines) text += platform::FromQString(line) + "\r\n";
  return text;
}

}  // namespace net
