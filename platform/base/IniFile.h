// An INI file as the settings expect it: "[section]" lines and "key=value"
// lines, section and key names compared without regard to (ASCII) case,
// integers in decimal (or $hex / 0x hex), Booleans as integers. Values are
// raw Windows-1252 bytes, trimmed of blanks and of one pair of surrounding
// quotes. The file is read whole on construction; writes change the copy in
// memory and UpdateFile replaces the file atomically, keeping the order of
// its lines and its comments.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

class IniFile {
 public:
  IniFile() = default;
  // A missing or unreadable file reads as an empty one.
  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& FileName() const { return path_; }
  // Parses INI text (used by the constructor; tests use it directly).
  void SetText(std::string_view text);
  std::string Text() const;  // CRLF line ends

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // The default when the key is missing or not a whole integer in range.
  long long ReadInt64(std::string_view section, std::string_view key, long long defaultValue) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // Any integer other than 0 is true; anything else gives the default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // CR, LF and NUL in a key or value become blanks: a value never starts a
  // line of its own.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Key names of a section in file order (empty for a missing section).
  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::string> ReadSections() const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

  // Writes the file in place of the old one (temporary file + rename).
  std::error_code UpdateFile() const;

  // Parses an integer as the INI reader does; false when it is not one.
  static bool ParseInteger(std::string_view text, long long& value);

 private:
  struct Line {
    bool isEntry = false;
    std::string key;    // entry: the key as written
    std::string value;  // entry: the raw value; other lines: the whole line
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  const Line* FindEntry(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<Line> preamble_;  // lines before the first section
  std::vector<Section> sections_;
};

// ASCII case-insensitive comparison of names.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace platform
