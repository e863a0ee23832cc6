/*
 * Keeps a list of captions with pixel widths, draws it as a row of raised boxes and turns mouse
 * input into new widths or a new sort number. Changes to the list repaint the widget, and a
 * BeginUpdate/EndUpdate pair joins several into one repaint. Mouse moves do the divider hit test,
 * so the last move decides whether a left press starts a drag or counts as a sort click. Painting
 * and hit tests share client coordinates, which start inside the border, and in both the last
 * section takes the space left over, whatever width is stored for it.
 */
#include "components/HeaderSort.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace components {

// ---- THeaderStrings

int THeaderStrings::WidthFor(const QString& caption) const {
  return header_ ? header_->fontMetrics().horizontalAdvance(caption) + 8 : 75;
}

void THeaderStrings::Changed() {
  if (header_ && updating_ == 0) header_->update();
}

std::size_t THeaderStrings::Index(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("header section " + std::to_string(index));
  return static_cast<std::size_t>(index);
}

void THeaderStrings::PutObject(int index, void* object) {
  sections_.at(static_cast<std::size_t>(index)).object = object;
  Changed();
}

void THeaderStrings::Put(int index, const QString& caption) {
  Section& section = sections_.at(static_cast<std::size_t>(index));
  // The attached object survives, but a width set by dragging is replaced by the measured one.
  section = Section{caption, WidthFor(caption), section.object};
  Changed();
}

void THeaderStrings::Insert(int index, const QString& caption) {
  // An index out of range is not an error here: a negative one inserts at the front, one past the
  // end appends.
  index = std::clamp(index, 0, Count());
  sections_.insert(sections_.begin() + index, Section{caption, WidthFor(caption), nullptr});
  Changed();
}

void THeaderStrings::Delete(int index) {
  // A bad index is refused as Get and Put refuse it.
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(Index(index)));
  Changed();
}

void THeaderStrings::Clear() {
  sections_.clear();
  Changed();
}

void THeaderStrings::Assign(const std::vector<Source>& source) {
  BeginUpdate();
  // Goes from the end so that an erase does not shift the sections still to be visited.
  for (int i = Count() - 1; i >= 0; --i) {
    const QString& caption = sections_[static_cast<std::size_t>(i)].caption;
    if (std::none_of(source.begin(), source.end(), [&](const Source& s) { return s.caption == caption; }))
      sections_.erase(sections_.begin() + i);
  }
  std::vector<Section> kept;
  std::size_t j = 0;
  for (const Source& s : source) {
    // Survivors are matched in order, with j at the next one. Going from A, B, C to A, X, C, B has
    // been dropped, A and C keep their width and their old object, and X gets a measured width and
    // the source's object.
    if (j < sections_.size() && sections_[j].caption == s.caption) {
      kept.push_back(sections_[j++]);
    } else {
      kept.push_back(Section{s.caption, WidthFor(s.caption), s.object});
    }
  }
  sections_ = std::move(kept);
  EndUpdate();
}

void THeaderStrings::Assign(const QStringList& captions) {
  std::vector<Source> source;
  for (const QString& caption : captions) source.push_back({caption, nullptr});
  Assign(source);
}

void THeaderStrings::BeginUpdate() {
  // Pairs may nest; only the outermost one switches painting off and on again.
  if (updating_++ == 0 && header_) header_->setUpdatesEnabled(false);
}

void THeaderStrings::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, so the counter cannot fall below zero.
  if (updating_ == 0 || --updating_ != 0 || !header_) return;
  header_->setUpdatesEnabled(true);
  header_->update();
}

QStringList THeaderStrings::StoredForm() const {
  QStringList stored;
  for (const Section& s : sections_) stored << QChar(0) + QString::number(s.width) + QChar(0) + s.caption;
  return stored;
}

void THeaderStrings::ReadStoredForm(const QStringList& stored) {
  BeginUpdate();
  sections_.clear();
  for (const QString& item : stored) {
    // Starts as a plain caption, which stands unless a second NUL is found. Objects are not part
    // of the stored form, so they come back null.
    Section section{item, 75, nullptr};
    const qsizetype second = item.startsWith(QChar(0)) ? item.indexOf(QChar(0), 1) : -1;
    if (second > 0) {
      bool ok = false;
      const int width = item.mid(1, second - 1).toInt(&ok);
      section.width = ok ? width : 75;
      section.caption = item.mid(second + 1);
    }
    sections_.push_back(section);
  }
  EndUpdate();
}

// ---- THeaderSort

THeaderSort::THeaderSort(QWidget* parent) : QWidget(parent) {
  resize(250, 25);
  // paintEvent must fill every pixel itself, since Qt no longer clears the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only with a button held, and the divider under the
  // pointer would not be known before the press.
  setMouseTracking(true);
}

int THeaderSort::RightEdge(int n) const {
  int right = 0;
  for (int i = 0; i <= n && i < sections_.Count(); ++i) right += sections_.Width(i);
  return right;
}

int THeaderSort::GetSectionWidth(int n) const {
  const int count = sections_.Count();
  if (n < 0 || n >= count) return 0;
  // With a client width of 248 and stored widths 100 and 75, the last section gets 148. For a
  // single section RightEdge(-1) is 0, so it gets the whole width.
  if (n == count - 1) return ClientWidth() - RightEdge(count - 2);
  return sections_.Width(n);
}

void THeaderSort::SetSectionWidth(int n, int width) {
  if (n < 0 || n >= sections_.Count()) return;
  sections_.sections_[static_cast<std::size_t>(n)].width = width;
  update();
}

void THeaderSort::setSorted(int sorted) {
  sorted_ = sorted;
  // Painted at once rather than queued, so the new triangle is visible before the owner starts
  // sorting.
  repaint();
  if (OnSorted) OnSorted(this, sorted_);
}

void THeaderSort::setBorderStyle(BorderStyleKind style) {
  borderStyle_ = style;
  update();
}

QStringList THeaderSort::SectionList() const {
  QStringList list;
  for (int i = 0; i < sections_.Count(); ++i) list << QString::number(sections_.Width(i)) + '|' + sections_.Get(i);
  return list;
}

void THeaderSort::setSectionList(const QStringList& widthAndCaption) {
  QStringList stored;
  for (const QString& item : widthAndCaption) {
    const qsizetype bar = item.indexOf('|');
    // Only the first bar separates, so a caption may contain further bars.
    stored << (bar < 0 ? item : QChar(0) + item.left(bar) + QChar(0) + item.mid(bar + 1));
  }
  sections_.ReadStoredForm(stored);
}

void THeaderSort::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Border()) {
    p.setPen(Qt::black);
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    p.translate(1, 1);
  }
  const int clientWidth = ClientWidth(), clientHeight = ClientHeight();
  const QPalette& pal = palette();
  const QFontMetrics metrics = fontMetrics();
  const int textTop = (clientHeight - metrics.height()) / 2;
  const int count = sections_.Count();
  int left = 0, right = 0, i = 0;
  // Runs at least once, so a header without sections is still painted as one blank box.
  do {
    QString caption;
    int width = 0;
    if (i < count) {
      width = sections_.Width(i);
      caption = sections_.Get(i);
      ++i;
    }
    left = right;
    right = left + width;
    // The last section, or one that leaves less than 2 pixels, is stretched to the edge. This also
    // ends the loop, so sections beyond the edge are not drawn.
    if (clientWidth - right < 2 || i >= count) right = clientWidth;
    const QRect inner(left + 1, 1, right - left - 2, clientHeight - 2);
    p.fillRect(inner, pal.color(QPalette::Button));
    p.save();
    p.setClipRect(inner);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(QRect(left + 3, textTop, std::max(0, right - left - 3), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
               caption);
    p.restore();
    // Raised inner edge: light top and left, then shadow bottom and right.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(left, 0, right - 2, 0);
    p.drawLine(left, 0, left, clientHeight - 2);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(left, clientHeight - 1, right - 1, clientHeight - 1);
    p.drawLine(right - 1, 0, right - 1, clientHeight - 1);
    // i has already moved on, so it is the section's number counted from 1, as in sorted_.
    if (sorted_ != 0 && i == std::abs(sorted_)) {
      const int x = left + metrics.horizontalAdvance(caption) + 12;
      const QColor grey(128, 128, 128), white(255, 255, 255);
      const bool down = sorted_ > 0;
      // Row 0 is the base and row 7 the tip: y runs from 4 to 11 pointing down, from 11 to 4
      // pointing up. The k / 2 moves each side inwards one pixel every two rows.
      auto row = [&](int k) { return down ? 4 + k : 11 - k; };
      for (int k = 1; k <= 7; ++k) {
        p.setPen(grey);
        p.drawPoint(x - k, row(0));
        p.drawPoint(x - 7 + k / 2, row(k));
        p.setPen(white);
        p.drawPoint(x - k / 2, row(k));
      }
    }
  } while (right != clientWidth);
}

int THeaderSort::ClientX(const QMouseEvent* event) const { return static_cast<int>(event->position().x()) - Border(); }

void THeaderSort::FindDivider(int x) {
  divider_ = 0;
  bool found = false;
  if (x >= 0 && x < ClientWidth() && sections_.Count() >= 2) {
    // The right edge of the last section is left out, as it cannot be dragged. Where dividers lie
    // close together, the leftmost within 3 pixels wins.
    for (int i = 0; i + 1 < sections_.Count(); ++i) {
      const int d = RightEdge(i) - x;
      if (std::abs(d) < 4) {
        divider_ = i;
        grabOffset_ = d;
        found = true;
        break;
      }
    }
  }
  overDivider_ = found && allowResize_;
  if (overDivider_) setCursor(Qt::SizeHorCursor);
  else unsetCursor();
}

void THeaderSort::mouseMoveEvent(QMouseEvent* event) {
  const int x = ClientX(event);
  if (!dragging_) {
    FindDivider(x);
    return;
  }
  const int n = divider_;
  const int d = 2 + RightEdge(n);
  const int minimum = n == 0 ? 2 : RightEdge(n - 1) + 4;
  // The upper bound is applied last, so it wins if the two bounds cross in a narrow header.
  const int clamped = std::min(std::max(x, minimum), ClientWidth() - 2);
  auto& section = sections_.sections_[static_cast<std::size_t>(n)];
  // The 2 in d cancels out, so the divider lands at the pointer plus the grab offset. Grabbed at
  // 98 with the edge at 100, the offset is 2; moving to 120 adds 22 and puts the edge at 122.
  section.width += clamped + grabOffset_ - d + 2;
  if (OnSizing) OnSizing(this, n, section.width);
  repaint();
}

void THeaderSort::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && overDivider_) {
    dragging_ = true;  // Qt keeps the mouse on us until the release
    return;
  }
  SortClick(event->button(), ClientX(event));
}

void THeaderSort::SortClick(Qt::MouseButton button, int x) {
  int clicked = 0;
  for (int i = 0; i < sections_.Count(); ++i) {
    // x becomes the distance from the next section's left edge and turns negative inside the
    // section hit. With widths 100 and 148, x = 150 gives 50, then -98: section 2.
    x -= GetSectionWidth(i);
    if (x < 0) {
      clicked = i + 1;
      break;
    }
  }
  if (clicked == 0) return;
  if (clicked == std::abs(sorted_)) {
    // With section 2 sorted, a click on it gives -2 and the next one 2 if upAndDown_ is set;
    // otherwise, or with the right button, the sort is removed.
    setSorted(upAndDown_ && button != Qt::RightButton ? -sorted_ : 0);
  } else {
    setSorted(clicked);
  }
}

void THeaderSort::mouseReleaseEvent(QMouseEvent*) {
  if (!dragging_) return;
  dragging_ = false;
  // A new drag needs a mouse move first, to find the divider again.
  overDivider_ = false;
  if (OnSized) OnSized(this, divider_, sections_.Width(divider_));
}

}  // namespace components
