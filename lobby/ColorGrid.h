// TColorGrid: the 16 colours of the preferences' "Couleurs" page, four by
// four; a click makes a colour the foreground colour.
#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

namespace lobby {

class TColorGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColours = 16;
  // The grid's colours in their order, as 0x00BBGGRR.
  static const std::array<int, kColours> Palette;

  explicit TColorGrid(QWidget* parent = nullptr);

  int ForegroundIndex() const { return foreground_; }
  void SetForegroundIndex(int index);
  int ForegroundColor() const { return Palette[static_cast<std::size_t>(foreground_)]; }
  // The grid index of the colour nearest to a 0x00BBGGRR colour.
  static int NearestIndex(int color);
  // The centre of a cell, for a click.
  QPoint CellCentre(int index) const;

  std::function<void()> OnChange = [] {};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRect Cell(int index) const;
  int foreground_ = 0;
};

// A 0x00BBGGRR colour of the settings as a Qt colour.
QColor ColorOfSetting(int color);

}  // namespace lobby
