// TViewDlg: one position of a match played by others, with the names,
// scores and length of the match, the side to move and the cube, and a line
// diagram of the board. Made once under the lobby; the server's answers show
// it modally or repaint it when it is open.
#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <string>

#include "lobby/Actions.h"
#include "lobby/base/Preview.h"
#include "platform/Dialog.h"

class QPainter;

namespace Ui {
class TViewDlg;
}

namespace lobby {

class TViewDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TViewDlg(QWidget* owner = nullptr);
  ~TViewDlg() override;

  std::unique_ptr<Ui::TViewDlg> ui;
  std::string PreviewText;  // flag, ":", position [separator, date]
  std::string WatchedLine;  // the list line "&Rafraichir" asks for again

  void ShowPosition();
  PreviewState State() const { return state_; }
  // WatchMatch's part: the list line kept, the header filled, Button2 off.
  void SetHeader(const std::string& line, const PreviewHeader& header);
  // A stored text shown: placed and shown modally when closed, repainted
  // when open.
  void Present(const std::string& text);
  void Button2Click();  // "&Rafraichir"
  void Button3Click();  // the operator's typed position

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintBox1Paint(QPainter& canvas);
  PreviewState state_ = PreviewState::NotStarted;
  QString notStarted_;  // the panel's caption, as translated
};

extern TViewDlg* ViewDlg;

// The renderer's variant for the preview: the preview position drawn over
// the rectangle.
void DrawPreviewDiagram(QPainter& canvas, int left, int top, int width, int height);

// Makes the preview under the lobby and joins it to the dispatcher and to
// WatchMatch.
void InstallPreview(QWidget* lobby);

}  // namespace lobby
