// TLListBox: the owner-drawn list box of the lobby's and the chat window's
// lists. Selected lines take HighColor on HighBkColor; the focus rectangle
// can be switched off; OnEraseBkgnd may paint line backgrounds (a tiled
// picture, dyTile keeping it fixed to the contents while they scroll). The
// owner draws each line in OnDrawItem with Canvas() prepared: painter, brush
// and font colours. WM_LISTUPDATE brackets the deletion of a line, so the
// list is redrawn once the event queue has been served (DeleteListLine).
#pragma once

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>

#include "platform/Color.h"

namespace components {

// A colour as the list's painting may use it: system colours as their RGB
// value, the 16 colours of the standard VGA palette unchanged, any other
// colour palette-relative (bit 25 set).
platform::TColor PaletteSafeColor(platform::TColor color);

// State of a line being drawn.
enum OwnerDrawState : unsigned { odSelected = 1, odFocused = 0x10 };

class TLListBox_ : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(int HighColor READ HighColor WRITE setHighColor)
  Q_PROPERTY(int HighBkColor READ HighBkColor WRITE setHighBkColor)
  Q_PROPERTY(bool DrawFocus READ DrawFocus WRITE setDrawFocus)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)

 public:
  explicit TLListBox_(QWidget* parent = nullptr);

  struct ListCanvas {
    QPainter* painter = nullptr;  // valid while a line is drawn
    platform::TColor brushColor = 0;
    platform::TColor fontColor = 0;
  };
  ListCanvas& Canvas() { return canvas_; }

  platform::TColor HighColor() const { return highColor_; }
  void setHighColor(platform::TColor color);
  platform::TColor HighBkColor() const { return highBkColor_; }
  void setHighBkColor(platform::TColor color);
  bool DrawFocus() const { return drawFocus_; }
  void setDrawFocus(bool on) { drawFocus_ = on; }
  int ItemHeight() const;
  void setItemHeight(int height);
  int TopIndex() const;

  std::function<void(TLListBox_*, int index, const QRect& rect, unsigned state)> OnDrawItem;
  std::function<void(TLListBox_*, const QRect& rect, int dxTile, int dyTile)> OnEraseBkgnd;
  // Variable line heights: the height of line `index`; ItemHeight without it.
  std::function<int(TLListBox_*, int index)> OnMeasureItem;

  // The items' update bracket (nested; the list redraws when it closes).
  void BeginItemsUpdate();
  void EndItemsUpdate();
  // Redraw switched off and on, in pairs: an "on" that follows no "off" is
  // swallowed.
  void SetRedraw(bool on);

  // Draws line `index` (-1: the empty area of an empty list) in `rect`.
  void DrawLine(QPainter& painter, int index, const QRect& rect, unsigned state);

 protected:
  virtual void DrawItem(int index, const QRect& rect, unsigned state);
  // Where a redraw switch that is passed on takes effect.
  virtual void PassRedraw(bool on);
  void customEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FillWithBrush(const QRect& rect);

  platform::TColor highColor_ = platform::clHighlightText;
  platform::TColor highBkColor_ = platform::clHighlight;
  bool drawFocus_ = true;
  int itemHeight_ = 0;
  ListCanvas canvas_;
  std::int32_t redrawCounter_ = 0;
  std::uint8_t updateCounter_ = 0;
  int itemsUpdating_ = 0;
};

class TLListBox : public TLListBox_ {
  Q_OBJECT
 public:
  using TLListBox_::TLListBox_;
};

}  // namespace components
