/*
 * Reads the country list files into combo lines and draws such lines with their flags. A line has
 * the form "name|CODE" from the reader onwards: a combo keeps it whole as item data and shows only
 * the name, and the drawing splits it again to find the flag. Flag pictures are loaded on first
 * use and kept for the rest of the run.
 */
#include "lobby/Countries.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <fstream>

#include "engine/Folders.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "platform/Text.h"

namespace lobby {

std::vector<std::string> ReadCountryList(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = Trim(line);
    // Only the first blank separates, so a name may hold more: "GB United Kingdom" becomes "United
    // Kingdom|GB". A file that cannot be opened gives an empty list.
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::string code = TrimCopy(text.substr(0, blank));
    const std::string name = TrimCopy(text.substr(blank + 1));
    if (code.empty() || name.empty()) continue;
    out.push_back(name + "|" + code);
  }
  // The name stands first in each line, so this sorts by name, in plain byte order and not by a
  // language's rules.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> WithoutBracketedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool first = true;
  for (const std::string& line : lines) {
    // The flag falls only once a line has been kept, so the first line stays even when it holds a
    // bracket.
    if (!first && line.find('(') != std::string::npos) continue;
    out.push_back(line);
    first = false;
  }
  return out;
}

std::string CountryListFile(int language) {
  // Any language other than English and Spanish gets the French list.
  const char* suffix = language == kLanguageEnglish ? "PAYS.US" : language == kLanguageSpanish ? "PAYS.SP" : "PAYS.FR";
  return engine::DataFile(engine::ProgramFolder, suffix).string();
}

QPixmap FlagPicture(std::string_view code) {
  // The code becomes part of a file name below, so it is checked before anything else.
  if (!IsCountryCode(code)) return {};
  static QHash<QString, QPixmap> cache;
  const QString key = QString::fromLatin1(code.data(), static_cast<int>(code.size())).toUpper();
  if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
  const auto file = engine::DataFile(engine::ProgramFolder, "FLAGS/" + key.toStdString() + ".png");
  QPixmap flag;
  flag.load(QString::fromStdString(file.string()));
  // A picture that failed to load is stored as well, so a code without a flag costs one try at the
  // disk and not one per repaint.
  cache.insert(key, flag);
  return flag;
}

void DrawCountryLine(QPainter& painter, const QRect& rect, std::string_view line, const QColor& text) {
  const std::size_t bar = line.find('|');
  const std::string_view name = Trim(line.substr(0, bar));
  // The code after the bar is tried first, as in "France|FR". If that gives no flag, the bracketed
  // code in the name is used, as in "France (FR)".
  QPixmap flag = bar == std::string_view::npos ? QPixmap() : FlagPicture(Trim(line.substr(bar + 1)));
  if (flag.isNull()) {
    const std::size_t open = name.find('(');
    // The search starts at the opening bracket, so a ")" before it does not count.
    const std::size_t close = name.find(')', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos)
      flag = FlagPicture(name.substr(open + 1, close - open - 1));
  }
  if (!flag.isNull()) painter.drawPixmap(rect.left() + 2, rect.top() + (rect.height() - flag.height()) / 2, flag);
  painter.setPen(text);
  painter.drawText(QRect(rect.left() + 25, rect.top(), rect.width() - 25, rect.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                   platform::ToQString(std::string(name)));
}

namespace {

class CountryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    // The whole line comes from the user data, so only items added by AddCountryLine are drawn
    // properly.
    const QString text = index.data(Qt::UserRole).toString();
    DrawCountryLine(*painter, option.rect, platform::FromQString(text),
                    option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  }
};

}  // namespace

void AddCountryLine(QComboBox& combo, const std::string& line) {
  combo.addItem(platform::ToQString(line.substr(0, line.find('|'))), platform::ToQString(line));
}

void InstallCountryDrawing(QComboBox* combo) { combo->view()->setItemDelegate(new CountryDelegate(combo)); }

}  // namespace lobby
