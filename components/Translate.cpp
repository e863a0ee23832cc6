/*
 * Carries the texts of a window's components to and from lines of text. A line "name=Class"
 * selects a component, and the lines after it that begin with a space set its properties, as in "
 * Caption=OK". TTranslate reads such lines from a file or an archive section and applies them to
 * its owner, or writes the owner's present texts to a file. Both directions find a component's
 * texts through the same getter and setter pairs, so a property added there can be both written
 * and read. Line breaks inside a text travel as two substitute bytes, which keeps each property on
 * one line.
 */
#include "components/Translate.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "components/Archive.h"
#include "components/HeaderSort.h"
#include "components/TranslationText.h"
#include "platform/Form.h"
#include "platform/Text.h"

namespace components {

// While this is empty, setTest reads the file at FileName; otherwise it reads the section of this
// archive that bears the file's bare name.
std::string ArchivePath;

namespace {

using platform::FromQString;
using platform::ToQString;

// The string properties a translation may set, in the order Get writes them.
constexpr std::array<std::string_view, 5> kStringProperties = {"Hint", "Caption", "Text", "Filter", "Title"};

// Access to one text of one object. The functions hold a plain pointer to the object, so a slot
// must not be used after the object is gone.
struct StringSlot {
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};

// How a component holds a string property, if it has it at all.
std::optional<StringSlot> StringProperty(QObject* o, std::string_view name, bool isForm) {
  // The name is compared exactly here, so callers pass the spelling of kStringProperties. An empty
  // result means that the object has no such text, and the caller may then try something else.
  auto* widget = qobject_cast<QWidget*>(o);
  if (name == "Hint" && (widget || qobject_cast<QAction*>(o)))
    return StringSlot{[o] { return platform::Hint(o); }, [o](const QString& v) { platform::SetHint(o, v); }};
  // Caption is the window title for the form alone. A nested widget that is none of the kinds
  // below goes on to the lookup by property name.
  if (name == "Caption") {
    if (isForm && widget)
      return StringSlot{[widget] { return widget->windowTitle(); }, [widget](const QString& v) { widget->setWindowTitle(v); }};
    if (auto* b = qobject_cast<QAbstractButton*>(o))
      return StringSlot{[b] { return b->text(); }, [b](const QString& v) { b->setText(v); }};
    if (auto* l = qobject_cast<QLabel*>(o))
      return StringSlot{[l] { return l->text(); }, [l](const QString& v) { l->setText(v); }};
    if (auto* g = qobject_cast<QGroupBox*>(o))
      return StringSlot{[g] { return g->title(); }, [g](const QString& v) { g->setTitle(v); }};
    if (auto* a = qobject_cast<QAction*>(o))
      return StringSlot{[a] { return a->text(); }, [a](const QString& v) { a->setText(v); }};
    if (auto* m = qobject_cast<QMenu*>(o))
      return StringSlot{[m] { return m->title(); }, [m](const QString& v) { m->setTitle(v); }};
  }
  if (name == "Text") {
    if (auto* e = qobject_cast<QLineEdit*>(o))
      return StringSlot{[e] { return e->text(); }, [e](const QString& v) { e->setText(v); }};
    // Only an editable combo box has a text of its own; the entries of any combo box are reached
    // through ListProperty.
    if (auto* c = qobject_cast<QComboBox*>(o); c && c->isEditable())
      return StringSlot{[c] { return c->currentText(); }, [c](const QString& v) { c->setEditText(v); }};
  }
  // Any other object: its own string property of that name (file dialogs).
  const QByteArray key(name.data(), static_cast<qsizetype>(name.size()));
  // The property must already exist and hold a string. Without this test setProperty would quietly
  // add a dynamic property to the object, and a wrong line would seem to have worked.
  const int index = o->metaObject()->indexOfProperty(key.constData());
  const bool declared = index >= 0 && o->metaObject()->property(index).metaType().id() == QMetaType::QString;
  const bool dynamic = o->dynamicPropertyNames().contains(key) && o->property(key.constData()).typeId() == QMetaType::QString;
  if (declared || dynamic)
    return StringSlot{[o, key] { return o->property(key.constData()).toString(); },
                      [o, key](const QString& v) { o->setProperty(key.constData(), v); }};
  return std::nullopt;
}

// Access to the numbered texts of one object. Neither get nor set checks the index, so the caller
// must keep it from 0 to count() - 1.
struct ListSlot {
  std::function<int()> count;
  std::function<QString(int)> get;
  std::function<void(int, const QString&)> set;
};

std::optional<ListSlot> ListProperty(QObject* o) {
  if (auto* c = qobject_cast<QComboBox*>(o))
    return ListSlot{[c] { return c->count(); }, [c](int i) { return c->itemText(i); },
                    [c](int i, const QString& v) { c->setItemText(i, v); }};
  if (auto* l = qobject_cast<QListWidget*>(o))
    return ListSlot{[l] { return l->count(); }, [l](int i) { return l->item(i)->text(); },
                    [l](int i, const QString& v) { l->item(i)->setText(v); }};
  if (auto* t = qobject_cast<QTabBar*>(o))
    return ListSlot{[t] { return t->count(); }, [t](int i) { return t->tabText(i); },
                    [t](int i, const QString& v) { t->setTabText(i, v); }};
  if (auto* t = qobject_cast<QTabWidget*>(o))
    return ListSlot{[t] { return t->count(); }, [t](int i) { return t->tabText(i); },
                    [t](int i, const QString& v) { t->setTabText(i, v); }};
  // A group box counts as a list only when its RadioGroup property is true; its items are then the
  // radio buttons directly inside it. They are looked up at each call, so buttons added or removed
  // later are taken into account.
  if (auto* g = qobject_cast<QGroupBox*>(o); g && g->property("RadioGroup").toBool()) {
    auto buttons = [g] { return g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly); };
    return ListSlot{[buttons] { return static_cast<int>(buttons().size()); }, [buttons](int i) { return buttons().at(i)->text(); },
                    [buttons](int i, const QString& v) { buttons().at(i)->setText(v); }};
  }
  if (auto* h = qobject_cast<THeaderSort*>(o))
    return ListSlot{[h] { return h->Sections().Count(); }, [h](int i) { return h->Sections().Get(i); },
                    [h](int i, const QString& v) {
                      // The width is read before the caption is replaced and set again afterwards,
                      // so a translated caption leaves the section as wide as it was.
                      const int width = h->Sections().Width(i);
                      h->Sections().Put(i, v);
                      h->SetSectionWidth(i, width);
                    }};
  return std::nullopt;
}

bool IsMemo(QObject* o) { return qobject_cast<QPlainTextEdit*>(o) != nullptr; }

// "index:rest" with a decimal index.
std::optional<std::pair<int, std::string>> IndexedValue(const std::string& value) {
  // Splits at the first colon, so the rest may contain more: "12:a:b" gives 12 and "a:b". A
  // missing colon, an empty index or a sign gives no value.
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  int index = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    // The limit is tested before each further digit, so the index can reach 10,000,009 at most and
    // does not overflow an int.
    if (value[i] < '0' || value[i] > '9' || index > 1'000'000) return std::nullopt;
    index = index * 10 + (value[i] - '0');
  }
  return std::make_pair(index, value.substr(colon + 1));
}

// Visits an object before its children, at every depth. The visitor must not add or remove
// children, since the loop runs over the live child list.
void VisitDeep(QObject* o, const std::function<void(QObject*)>& visit) {
  visit(o);
  for (QObject* child : o->children()) VisitDeep(child, visit);
}

// Keeps what follows the last "::", so "components::TPub" becomes "TPub".
std::string StripNamespace(const char* className) {
  std::string name(className);
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Leaves out objects without a name, which no line could select, and those Qt creates inside its
// own widgets, whose names begin with "qt_".
bool IsNamedComponent(const QObject* o) {
  return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

// One pass over the lines: applies them, or only checks them when
// `problems` is given.
void RunLines(QWidget* form, const std::vector<std::string>& lines, std::vector<std::string>* problems) {
  // Checking takes the same path as applying, but each setter call depends on this flag, so the
  // form stays unchanged while problems are collected.
  const bool apply = problems == nullptr;
  auto report = [&](const std::string& line, const std::string& why) {
    if (problems) problems->push_back(why + ": " + line);
  };
  QObject* target = nullptr;
  bool haveComponent = false;
  // Each line is copied because the substitute bytes are replaced in it below; the caller's lines
  // stay as they were.
  for (std::string line : lines) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      const std::size_t eq = line.find('=');
      const std::string name = line.substr(0, eq);
      const std::string className = eq == std::string::npos ? std::string() : line.substr(eq + 1);
      target = FindComponentDeep(form, ToQString(name));
      // The class name matters only when no component has the given name. If it is the form's
      // class, the form itself is meant, so its lines still apply when its object name differs.
      if (!target && EqualIgnoringCase(className, ComponentClassName(form))) target = form;
      haveComponent = true;
      if (!target) report(line, "no component of that name");
      continue;
    }
    if (!target) {
      // The properties of an unknown component are skipped in silence, as its own line was already
      // reported. Only lines before the first component line are reported here.
      if (!haveComponent) report(line, "property line before any component line");
      continue;
    }
    std::replace(line.begin(), line.end(), kCrByte, '\r');
    std::replace(line.begin(), line.end(), kLfByte, '\n');
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      report(line, "no \"=\" in the property line");
      continue;
    }
    // The first "=" ends the name, so the value may contain others. In " Caption=a=b" it stands at
    // 8, which gives "Caption" and "a=b".
    const std::string name = line.substr(1, eq - 1);
    const std::string value = line.substr(eq + 1);
    try {
      auto known = std::find_if(kStringProperties.begin(), kStringProperties.end(),
                                [&](std::string_view p) { return EqualIgnoringCase(p, name); });
      if (known != kStringProperties.end()) {
        // If the target has no such string property, the line goes on to the branches below. That
        // is how Text reaches a memo.
        if (auto slot = StringProperty(target, *known, target == form)) {
          if (apply) slot->set(ToQString(value));
          continue;
        }
      }
      if (EqualIgnoringCase(name, "Text") && IsMemo(target)) {
        if (apply) static_cast<QPlainTextEdit*>(target)->setPlainText(ToQString(value));
      } else if (EqualIgnoringCase(name, "List")) {
        const auto list = ListProperty(target);
        // "List=2:Open" sets the third entry to "Open". The index is checked against the present
        // count, so a translation can rename entries but not add any, and the new text is cut
        // after 255 bytes.
        const auto item = IndexedValue(value);
        if (!list) report(line, "not a list");
        else if (!item || item->first >= list->count()) report(line, "no item of that index");
        else if (apply) list->set(item->first, ToQString(item->second.substr(0, 255)));
      } else if (EqualIgnoringCase(name, "Sections")) {
        auto* header = qobject_cast<THeaderSort*>(target);
        // Here the part after the colon is a width: "1:120" makes the second section 120 wide. At
        // most six digits are accepted, so std::stoi below cannot overflow.
        const auto item = IndexedValue(value);
        bool numeric = item && !item->second.empty() && item->second.size() < 7 &&
                       std::all_of(item->second.begin(), item->second.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!header) report(line, "not a header");
        else if (!numeric || item->first >= header->Sections().Count()) report(line, "no section of that index");
        else if (apply) header->SetSectionWidth(item->first, std::stoi(item->second));
      } else {
        report(line, "no such property");
      }
    } catch (...) {
      report(line, "could not be applied");  // the next line still applies
    }
  }
}

// Turns backslashes into slashes, which are accepted as separators on Windows as well as
// elsewhere.
std::string PathOf(std::string fileName) {
  std::replace(fileName.begin(), fileName.end(), '\\', '/');
  return fileName;
}

}  // namespace

TTranslate::TTranslate(QWidget* owner, const QString& name) : QObject(owner) { setObjectName(name); }

// Null when the parent is missing or is no widget; setTest and setGet then do nothing.
QWidget* TTranslate::Owner() const { return qobject_cast<QWidget*>(parent()); }

// Accepts both kinds of separator: "a\b/c.txt" gives "c.txt", and a name without a separator is
// returned whole.
std::string TTranslate::SectionName() const {
  const std::size_t slash = FileName.find_last_of("/\\");
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

// Any value but 0 loads and applies the translation at once, so FileName and ArchivePath must be
// set beforehand.
void TTranslate::setTest(int value) {
  if (value == 0 || !Owner()) return;
  try {
    std::vector<std::string> lines;
    if (ArchivePath.empty()) {
      std::ifstream file(PathOf(FileName), std::ios::binary);
      std::string line;
      while (std::getline(file, line)) {
        // The file is read in binary mode, so a carriage return before the line feed is dropped by
        // hand; files with either line ending give the same lines. A file that cannot be opened
        // gives no lines and changes nothing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
      }
    } else {
      lines = ReadArchiveSectionFile(ArchivePath, SectionName());
    }
    ApplyTranslation(Owner(), lines);
  } catch (...) {
    // A translation that fails leaves the window as far as it got.
  }
}

// Any value but 0 writes the file at once and replaces its former contents. It goes to the path in
// FileName even when ArchivePath is set.
void TTranslate::setGet(int value) {
  if (value == 0 || !Owner()) return;
  std::ofstream file(PathOf(FileName), std::ios::binary | std::ios::trunc);
  for (const std::string& line : FormTexts(Owner())) file << line << "\r\n";
}

// Searches the root first and then each child's whole subtree in turn, ignoring case. If several
// objects share a name, the first one met is returned.
QObject* FindComponentDeep(QObject* root, QStringView name) {
  if (root->objectName().compare(name, Qt::CaseInsensitive) == 0) return root;
  for (QObject* child : root->children())
    if (QObject* found = FindComponentDeep(child, name)) return found;
  return nullptr;
}

void ApplyTranslation(QWidget* form, const std::vector<std::string>& lines) { RunLines(form, lines, nullptr); }

std::vector<std::string> CheckTranslation(QWidget* form, const std::vector<std::string>& lines) {
  std::vector<std::string> problems;
  RunLines(form, lines, &problems);
  return problems;
}

std::vector<std::string> FormTexts(QWidget* form) {
  std::vector<std::string> lines;
  VisitDeep(form, [&](QObject* o) {
    // Only this object is passed over; VisitDeep still goes on to its children, so named
    // components inside an unnamed container are written.
    if (!IsNamedComponent(o)) return;
    // The property lines are gathered first, so that a component without any text gets no
    // component line either.
    std::vector<std::string> own;
    auto put = [&](std::string_view name, const QString& value) {
      std::string text = FromQString(value);
      std::replace(text.begin(), text.end(), '\r', kCrByte);
      std::replace(text.begin(), text.end(), '\n', kLfByte);
      own.push_back(" " + std::string(name) + "=" + text);
    };
    for (std::string_view name : kStringProperties)
      if (auto slot = StringProperty(o, name, o == form); slot && !slot->get().isEmpty()) put(name, slot->get());
    if (IsMemo(o) && !static_cast<QPlainTextEdit*>(o)->toPlainText().isEmpty())
      put("Text", static_cast<QPlainTextEdit*>(o)->toPlainText());
    if (auto list = ListProperty(o)) {
      // Entries are written even when their text is empty, unlike the string properties above. For
      // a header the captions come first and the widths follow as Sections lines.
      for (int i = 0; i < list->count(); ++i) put("List", QString::number(i) + ':' + list->get(i));
      if (auto* header = qobject_cast<THeaderSort*>(o))
        for (int i = 0; i < header->Sections().Count(); ++i)
          put("Sections", QString::number(i) + ':' + QString::number(header->Sections().Width(i)));
    }
    if (own.empty()) return;
    lines.push_back(FromQString(o->objectName()) + "=" + ComponentClassName(o));
    lines.insert(lines.end(), own.begin(), own.end());
  });
  return lines;
}

void ExpandHintBreaks(QWidget* window) {
  QList<QWidget*> controls = window->findChildren<QWidget*>();
  // findChildren does not include the window itself, so it is added for its own hint to be treated
  // too.
  controls.prepend(window);
  for (QWidget* control : controls) {
    QString hint = platform::Hint(control);
    // Break and mark are both two characters long, so the search resumes right behind the break:
    // "one@@two" has its mark at 3 and goes on at 5. At most 256 characters are kept after each
    // break.
    for (qsizetype at = hint.indexOf(QLatin1String("@@")); at >= 0; at = hint.indexOf(QLatin1String("@@"), at + 2))
      hint = hint.left(at) + QLatin1String("\r\n") + hint.mid(at + 2, 256);
    if (!hint.isEmpty()) platform::SetHint(control, hint);
  }
  // Leaves first, so that each control's own setting is what stays.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) platform::SetShowHint(*it, true);
}

// Gives the class name used in component lines. FormTexts writes it and RunLines compares it with
// the form's, so a changed name here also changes which existing lines select the form.
std::string ComponentClassName(const QObject* component) {
  struct Name {
    const char* qt;
    const char* designed;
  };
  static constexpr Name names[] = {
      {"QPushButton", "TButton"},     {"QToolButton", "TSpeedButton"}, {"QCheckBox", "TCheckBox"},
      {"QRadioButton", "TRadioButton"}, {"QLabel", "TLabel"},          {"QComboBox", "TComboBox"},
      {"QListWidget", "TListBox"},    {"QLineEdit", "TEdit"},          {"QPlainTextEdit", "TMemo"},
      {"QTabBar", "TTabSet"},         {"QTabWidget", "TTabbedNotebook"}, {"QAction", "TMenuItem"},
      {"QMenu", "TMenuItem"},         {"QMenuBar", "TMainMenu"},       {"QSpinBox", "TSpinEdit"},
      {"QStackedWidget", "TNotebook"}, {"QScrollBar", "TScrollBar"},   {"QFrame", "TPanel"},
      {"QWidget", "TPanel"},
  };
  const char* qtName = component->metaObject()->className();
  // Tested by cast, so classes derived from QGroupBox are included, whereas the table below
  // matches exact class names only.
  if (qobject_cast<const QGroupBox*>(component))
    return component->property("RadioGroup").toBool() ? "TRadioGroup" : "TGroupBox";
  for (const Name& n : names)
    if (std::string_view(qtName) == n.qt) return n.designed;
  std::string name = StripNamespace(qtName);
  // Other Qt classes only change their first letter, so "QTreeView" becomes "TTreeView"; a name
  // that does not begin with Q stays as it is.
  if (name.size() > 1 && name[0] == 'Q') name[0] = 'T';
  return name;
}

}  // namespace components
