// TConnectDlg: the protocol trace, a small window that stays on top and
// shows the lines the network client sends and receives (for users the
// server made operators) and the socket errors it meets.
#pragma once

#include "platform/Dialog.h"

#include <memory>
#include <string>

class QCheckBox;
class QPlainTextEdit;

namespace Ui {
class TConnectDlg;
}

namespace net {

inline constexpr int kTraceLinesMax = 500;
inline constexpr int kErrorLinesMax = 200;

class TConnectDlg : public platform::Dialog {
 public:
  explicit TConnectDlg(QWidget* parent = nullptr);
  ~TConnectDlg() override;

  void LogMessage(const std::string& line);
  void LogError(const std::string& line);

  QPlainTextEdit* Memo1;
  QPlainTextEdit* Memo2;
  QCheckBox* CheckBox1;  // "Mvt"
  QCheckBox* CheckBox2;  // "Messages"
  QCheckBox* CheckBox3;  // "Erreurs"

 protected:
  void changeEvent(QEvent* event) override;
  // The "Communication" group fills the window above the 233-pixel "Erreurs"
  // group, whose memo fills what its check boxes leave.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void WMEnable();
  std::unique_ptr<Ui::TConnectDlg> ui_;
};

// The program's trace window, created with the other long-lived dialogs;
// null until then, and the trace functions below do nothing meanwhile.
extern TConnectDlg* ConnectDlg;
void TraceMessage(const std::string& line);
void TraceError(const std::string& line);
// Whether TraceMessage can show anything now: callers skip building a line
// that nobody reads.
bool TracingMessages();

// The whole text of a memo, lines ended by CR LF.
std::string GetMemoText(const QPlainTextEdit* memo);

}  // namespace net
