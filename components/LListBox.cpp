/*
 * Draws the lines of a list widget itself or lets callbacks do it. LineDelegate sends each line Qt
 * paints to DrawLine, which loads canvas_ with the painter and colours and passes an existing line
 * on to DrawItem; canvas_ holds a painter just while DrawLine runs. Apart from drawing, direct
 * calls and WM_LISTUPDATE messages switch repainting off and on around item changes, with counters
 * that pair the begins with the ends.
 */
#include "components/LListBox.h"

#include <algorithm>

#include "platform/Messages.h"
#include "platform/Text.h"

namespace components {
namespace {

using platform::TColor;

constexpr TColor kVgaColors[] = {
    platform::Rgb(0, 0, 0),       platform::Rgb(128, 0, 0),   platform::Rgb(0, 128, 0),     platform::Rgb(128, 128, 0),
    platform::Rgb(0, 0, 128),     platform::Rgb(128, 0, 128), platform::Rgb(0, 128, 128),   platform::Rgb(128, 128, 128),
    platform::Rgb(192, 192, 192), platform::Rgb(255, 0, 0),   platform::Rgb(0, 255, 0),     platform::Rgb(255, 255, 0),
    platform::Rgb(0, 0, 255),     platform::Rgb(255, 0, 255), platform::Rgb(0, 255, 255),   platform::Rgb(255, 255, 255),
};

// Each line goes through the list box's own drawing.
class LineDelegate : public QStyledItemDelegate {
 public:
  explicit LineDelegate(TLListBox_* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    unsigned state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    list_->DrawLine(*painter, index.row(), option.rect, state);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int height = list_->OnMeasureItem ? list_->OnMeasureItem(list_, index.row()) : list_->ItemHeight();
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
  }

 private:
  TLListBox_* list_;
};

}  // namespace

TColor PaletteSafeColor(TColor color) {
  // A negative value goes through ColorToRgb. The sixteen listed colours stay as they are; for
  // others the low 24 bits get the palette flag. So Rgb(255, 0, 0) passes unchanged and Rgb(255,
  // 1, 0) is flagged.
  if (color < 0) return platform::ColorToRgb(color);
  if (std::find(std::begin(kVgaColors), std::end(kVgaColors), color) != std::end(kVgaColors)) return color;
  return (color & 0x00FFFFFF) | platform::kPaletteRelativeFlag;
}

TLListBox_::TLListBox_(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new LineDelegate(this));
  setUniformItemSizes(true);
}

void TLListBox_::setHighColor(TColor color) {
  highColor_ = color;
  viewport()->update();
}

void TLListBox_::setHighBkColor(TColor color) {
  highBkColor_ = color;
  viewport()->update();
}

int TLListBox_::ItemHeight() const { return itemHeight_ > 0 ? itemHeight_ : fontMetrics().height(); }

void TLListBox_::setItemHeight(int height) {
  itemHeight_ = height;
  doItemsLayout();
}

// indexAt gives row -1 where there is no line, as in an empty list, and that counts as 0.
int TLListBox_::TopIndex() const { return std::max(0, indexAt(QPoint(0, 0)).row()); }

void TLListBox_::FillWithBrush(const QRect& rect) { canvas_.painter->fillRect(rect, platform::ToQColor(canvas_.brushColor)); }

void TLListBox_::DrawLine(QPainter& painter, int index, const QRect& rect, unsigned state) {
  canvas_.painter = &painter;
  canvas_.brushColor = platform::FromQColor(palette().color(QPalette::Base));
  canvas_.fontColor = platform::FromQColor(palette().color(QPalette::Text));
  if (index >= 0 && (state & odSelected)) {
    canvas_.brushColor = highBkColor_;
    canvas_.fontColor = highColor_;
  }
  const ListCanvas remembered = canvas_;
  if (index < 0 || index >= count()) {
    canvas_.brushColor = PaletteSafeColor(canvas_.brushColor);
    canvas_.fontColor = PaletteSafeColor(canvas_.fontColor);
    if (OnEraseBkgnd) OnEraseBkgnd(this, rect, 0, TopIndex() * ItemHeight());
    else FillWithBrush(rect);
  } else {
    DrawItem(index, rect, state);
  }
  // DrawItem has put the colours back by now, so the mark keeps the line's text colour even if
  // OnDrawItem changed it.
  if ((state & odFocused) && drawFocus_) {
    // The dotted rectangle of the old focus mark, in the text colour.
    painter.setPen(QPen(platform::ToQColor(canvas_.fontColor), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  canvas_ = remembered;
  // The painter belongs to the caller and may be gone after the return.
  canvas_.painter = nullptr;
}

void TLListBox_::DrawItem(int index, const QRect& rect, unsigned state) {
  const ListCanvas remembered = canvas_;
  canvas_.brushColor = PaletteSafeColor(canvas_.brushColor);
  canvas_.fontColor = PaletteSafeColor(canvas_.fontColor);
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
  } else {
    // A selected line gets the plain highlight colour even when OnEraseBkgnd paints the background
    // of the others.
    if ((state & odSelected) || !OnEraseBkgnd) FillWithBrush(rect);
    else OnEraseBkgnd(this, rect, 0, TopIndex() * ItemHeight());
    if (index >= 0 && index < count()) {
      QPainter& p = *canvas_.painter;
      p.setPen(platform::ToQColor(canvas_.fontColor));
      p.setFont(font());
      p.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item(index)->text());
    }
  }
  canvas_ = remembered;
}

void TLListBox_::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  // An empty list gives the delegate no line to draw, so index -1 stands in and carries the focus
  // mark.
  if (count() == 0 && hasFocus()) {
    QPainter painter(viewport());
    DrawLine(painter, -1, QRect(0, 0, viewport()->width(), ItemHeight()), odFocused);
  }
}

void TLListBox_::BeginItemsUpdate() {
  if (itemsUpdating_++ == 0) SetRedraw(false);
}

void TLListBox_::EndItemsUpdate() {
  // An end without a begin is ignored; of nested ones only the last switches painting on.
  if (itemsUpdating_ == 0 || --itemsUpdating_ != 0) return;
  SetRedraw(true);
  viewport()->update();
}

void TLListBox_::SetRedraw(bool on) {
  if (!on) {
    --redrawCounter_;
    PassRedraw(false);
  } else if (redrawCounter_ != 0) {
    // One switch on cancels all the switches off before it: after two, redrawCounter_ goes from -2
    // straight to 0.
    PassRedraw(true);
    redrawCounter_ = 0;
  }
}

void TLListBox_::PassRedraw(bool on) { viewport()->setUpdatesEnabled(on); }

void TLListBox_::customEvent(QEvent* event) {
  const auto* message = dynamic_cast<platform::PrivateMessage*>(event);
  if (!message || event->type() != platform::WM_LISTUPDATE) return QListWidget::customEvent(event);
  if (message->wParam == 1) {
    // updateCounter_ is minus the number of begins received by message and still open. After two
    // begins, two ends take it from -2 to 0 and a third is dropped, so it can't close an update
    // begun by a direct call.
    if (updateCounter_ != 0) {
      EndItemsUpdate();
      ++updateCounter_;
    }
  } else {
    BeginItemsUpdate();
    --updateCounter_;
  }
}

}  // namespace components
