// THeaderSort: the column header of the program's lists. A row of sections
// (caption, width in pixels), dividers that can be dragged, and one section
// marked as the sort column by a small triangle (Sorted > 0 points down,
// < 0 up, 0 no sort). A click on a section reports the new sort through
// OnSorted; the owner sorts its list itself. The last section always reaches
// the right edge.
// In a .ui: <customwidget> components::THeaderSort, with the sections as
// property sectionList, one "width|caption" string each (a caption alone
// gets width 75), and Sorted, UpandDown, AllowResize, BorderStyle.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace components {

class THeaderSort;

// The section list: a string list whose items carry a width.
class THeaderStrings {
 public:
  struct Section {
    QString caption;
    int width = 75;
    void* object = nullptr;  // attached, not owned
  };
  struct Source {  // an item of a list assigned to the sections
    QString caption;
    void* object = nullptr;
  };

  explicit THeaderStrings(THeaderSort* header = nullptr) : header_(header) {}

  int Count() const { return static_cast<int>(sections_.size()); }
  QString Get(int index) const { return sections_.at(static_cast<std::size_t>(index)).caption; }
  void* GetObject(int index) const { return sections_.at(static_cast<std::size_t>(index)).object; }
  int Width(int index) const { return sections_.at(static_cast<std::size_t>(index)).width; }
  void PutObject(int index, void* object);
  void Put(int index, const QString& caption);  // width recomputed
  void Insert(int index, const QString& caption);
  void Add(const QString& caption) { Insert(Count(), caption); }
  void Delete(int index);  // throws std::out_of_range for a bad index
  void Clear();
  // Keeps the widths of the sections whose captions survive.
  void Assign(const std::vector<Source>& source);
  void Assign(const QStringList& captions);
  void BeginUpdate();
  void EndUpdate();

  // Stored form: one string per section, NUL width NUL caption; a string
  // without the leading NUL is a caption of width 75, as is a bad width.
  QStringList StoredForm() const;
  void ReadStoredForm(const QStringList& stored);

 private:
  friend class THeaderSort;
  int WidthFor(const QString& caption) const;
  std::size_t Index(int index) const;
  void Changed();

  THeaderSort* header_;
  std::vector<Section> sections_;
  int updating_ = 0;
};

class THeaderSort : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList sectionList READ SectionList WRITE setSectionList)
  Q_PROPERTY(int Sorted READ Sorted WRITE setSorted)
  Q_PROPERTY(bool UpandDown READ UpandDown WRITE setUpandDown)
  Q_PROPERTY(bool AllowResize READ AllowResize WRITE setAllowResize)
  Q_PROPERTY(BorderStyleKind BorderStyle READ BorderStyle WRITE setBorderStyle)

 public:
  enum BorderStyleKind { bsNone, bsSingle };
  Q_ENUM(BorderStyleKind)

  explicit THeaderSort(QWidget* parent = nullptr);

  THeaderStrings& Sections() { return sections_; }
  const THeaderStrings& Sections() const { return sections_; }
  int GetSectionWidth(int n) const;  // the last one: the rest of the client width
  void SetSectionWidth(int n, int width);

  int Sorted() const { return sorted_; }
  void setSorted(int sorted);  // repaints and calls OnSorted, also for the same value
  bool UpandDown() const { return upAndDown_; }
  void setUpandDown(bool on) { upAndDown_ = on; }
  bool AllowResize() const { return allowResize_; }
  void setAllowResize(bool on) { allowResize_ = on; }
  BorderStyleKind BorderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyleKind style);
  QStringList SectionList() const;
  void setSectionList(const QStringList& widthAndCaption);

  std::function<void(THeaderSort*, int section, int width)> OnSizing;
  std::function<void(THeaderSort*, int section, int width)> OnSized;
  std::function<void(THeaderSort*, int sorted)> OnSorted;

  QSize sizeHint() const override { return {250, 25}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int Border() const { return borderStyle_ == bsSingle ? 1 : 0; }
  int ClientWidth() const { return width() - 2 * Border(); }
  int ClientHeight() const { return height() - 2 * Border(); }
  int ClientX(const QMouseEvent* event) const;
  int RightEdge(int n) const;  // sum of the widths of sections 0..n
  void FindDivider(int x);
  void SortClick(Qt::MouseButton button, int x);

  THeaderStrings sections_{this};
  int sorted_ = 0;
  bool upAndDown_ = false;
  bool allowResize_ = true;
  BorderStyleKind borderStyle_ = bsSingle;
  bool overDivider_ = false;
  bool dragging_ = false;
  int divider_ = 0;
  int grabOffset_ = 0;
};

}  // namespace components
