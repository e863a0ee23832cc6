/*
 * Holds an INI file in memory as a preamble and a list of sections, each made of lines that are
 * either key entries or text kept as it was. SetText fills this model, the Read and Write methods
 * search and change it, and Text turns it back into a file. Comments, blank lines and order
 * therefore survive an edit. Changes reach the disk only through UpdateFile. Names are compared
 * without regard to ASCII case, and of several equal names the first one counts.
 */
#include "platform/base/IniFile.h"

#include <charconv>
#include <climits>
#include <utility>

#include "platform/base/Files.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Replaces line breaks and NUL by spaces, since a line break inside a name or value would be read
// back as a separate line.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A file that cannot be read leaves the object empty and raises no error; the path is kept for
// UpdateFile.
IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
  if (auto text = ReadWholeFile(path_)) SetText(*text);
}

void IniFile::SetText(std::string_view text) {
  preamble_.clear();
  sections_.clear();
  // Points at the list that receives the next lines. It must be set again after each push_back on
  // sections_, which may move the sections in memory.
  std::vector<Line>* target = &preamble_;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      const auto close = t.find(']');
      // Without a closing bracket the rest of the line is the name: "[Main" gives "Main".
      std::string_view name = t.substr(1, close == std::string_view::npos ? t.npos : close - 1);
      sections_.push_back({std::string(Trim(name)), {}});
      target = &sections_.back().lines;
      continue;
    }
    const auto eq = t.find('=');
    if (eq != std::string_view::npos && t.front() != ';') {
      // The key is trimmed, but blanks after the equals sign stay: "Name = x" is stored as "Name"
      // and " x" and written back as "Name= x".
      target->push_back({true, std::string(Trim(t.substr(0, eq))), std::string(t.substr(eq + 1))});
    } else {
      // Comments, blank lines and lines without an equals sign keep their raw text, indentation
      // included.
      target->push_back({false, {}, std::string(raw)});
    }
  }
}

std::string IniFile::Text() const {
  std::string out;
  auto put = [&out](const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      out += l.isEntry ? l.key + "=" + l.value : l.value;
      // Lines end in CR LF whatever the ending was when they were read.
      out += "\r\n";
    }
  };
  put(preamble_);
  for (const Section& s : sections_) {
    out += "[" + s.name + "]\r\n";
    put(s.lines);
  }
  return out;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (const Section& s : sections_) {
    if (EqualNoCase(s.name, name)) return &s;
  }
  return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  // Reuses the const search; casting const away is valid because this object is itself not const
  // here.
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const IniFile::Line* IniFile::FindEntry(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  for (const Line& l : s->lines) {
    if (l.isEntry && EqualNoCase(l.key, key)) return &l;
  }
  return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const Line* l = FindEntry(section, key);
  if (!l) return std::string(defaultValue);
  std::string_view v = Trim(l->value);
  // Removes one matching pair of quotes, which is how a value can keep its outer blanks. The size
  // check stops a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

// Accepts a sign, then decimal digits or hexadecimal ones after "$" or "0x": "-$10" gives -16. The
// whole text must be used up, so "12a" fails, and so do an empty text and a bare "$". On failure
// value is left untouched.
bool IniFile::ParseInteger(std::string_view text, long long& value) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && t.front() == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  unsigned long long magnitude = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  if (negative) {
    // The negative range reaches one further than the positive one. For a magnitude of 2^63 the
    // unsigned subtraction gives 2^63 again, which converts to LLONG_MIN.
    if (magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1) return false;
    value = static_cast<long long>(0 - magnitude);
  } else {
    if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return false;
    value = static_cast<long long>(magnitude);
  }
  return true;
}

long long IniFile::ReadInt64(std::string_view section, std::string_view key,
                             long long defaultValue) const {
  long long v = 0;
  // A missing key reads as an empty text, which does not parse, so it takes the default just like
  // a malformed number.
  return ParseInteger(ReadString(section, key, ""), v) ? v : defaultValue;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  // LLONG_MIN serves as the mark for "missing or not a number". A number outside the int range,
  // such as 3000000000, gives the default too instead of being cut.
  const long long v = ReadInt64(section, key, LLONG_MIN);
  if (v == LLONG_MIN || v < INT_MIN || v > INT_MAX) return defaultValue;
  return static_cast<int>(v);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  const long long v = ReadInt64(section, key, LLONG_MIN);
  // Text that is not a number, "true" for instance, also ends here and gives the default.
  if (v == LLONG_MIN) return defaultValue;
  return v != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = FindSection(section);
  if (!s) {
    if (!sections_.empty() || !preamble_.empty()) {
      std::vector<Line>& last = sections_.empty() ? preamble_ : sections_.back().lines;
      // Puts one blank line before a new section unless the text already ends in one; a wholly
      // empty file gets none.
      if (last.empty() || last.back().isEntry || !Trim(last.back().value).empty())
        last.push_back({false, {}, {}});
    }
    sections_.push_back({OneLine(section), {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    // Changes the first match, the same entry FindEntry returns, so a later read sees the new
    // value.
    if (l.isEntry && EqualNoCase(l.key, key)) {
      l.value = OneLine(value);
      return;
    }
  }
  // New keys go after the last entry, before trailing blank lines.
  auto at = s->lines.end();
  while (at != s->lines.begin() && !(at - 1)->isEntry && Trim((at - 1)->value).empty()) --at;
  // In a section holding "x=1" and a blank line, the new key lands between the two. A trailing
  // comment is not blank, so the key goes after it.
  s->lines.insert(at, {true, OneLine(key), OneLine(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section)) {
    for (const Line& l : s->lines) {
      if (l.isEntry) keys.push_back(l.key);
    }
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key);
}

void IniFile::EraseSection(std::string_view section) {
  // Removes every section of that name; taking out only the first would bring a later duplicate
  // into view.
  std::erase_if(sections_, [&](const Section& s) { return EqualNoCase(s.name, section); });
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (Section* s = FindSection(section)) {
    // Within the section found, all entries with this key go, for the same reason.
    std::erase_if(s->lines, [&](const Line& l) { return l.isEntry && EqualNoCase(l.key, key); });
  }
}

std::error_code IniFile::UpdateFile() const {
  // An object without a path has nowhere to write, so this is reported before any file is touched.
  if (path_.empty()) return std::make_error_code(std::errc::invalid_argument);
  return WriteFileAtomically(path_, Text());
}

}  // namespace platform
