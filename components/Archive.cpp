/*
 * Reads and writes archives of named text sections: a fixed header with a directory, then
 * scrambled lines, each behind a length byte. A section has no stored length; an end marker,
 * scrambled like any other line, closes it. Reader and writer share the key table and the
 * directory layout, so a change to either must be made on both sides and makes existing archives
 * unreadable.
 */
#include "components/Archive.h"

#include "components/TranslationText.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/Scramble.h"
#include "platform/base/Bytes.h"

namespace components {

const std::array<std::uint8_t, 22> ArchiveKeyTable = {0xA7, 0x3C, 0xD1, 0x5E, 0x92, 0x6B, 0xF4, 0x18, 0xC9, 0x7A, 0x2D,
                                                      0xE3, 0x86, 0x4F, 0xB8, 0x61, 0x9D, 0x35, 0xEA, 0x53, 0xC6, 0x0F};

std::string DescrambleArchiveLine(std::string_view stored, std::size_t maxLength) {
  std::string plain = engine::Unscrambled(stored, true, ArchiveKeyTable);
  // The current size is part of the minimum, so resize only ever cuts.
  plain.resize(std::min({plain.size(), std::size_t{255}, maxLength}));
  return plain;
}

std::string ScrambleArchiveLine(std::string_view plain, int keyOffset) {
  return engine::ScrambleWithOffset(plain, keyOffset, true, ArchiveKeyTable);
}

std::vector<std::string> ReadArchiveSection(std::istream& archive, std::string_view section) {
  std::vector<std::string> lines;
  std::string header(kArchiveHeaderSize, '\0');
  if (!archive.read(header.data(), kArchiveHeaderSize)) return lines;
  archive.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(archive.tellg());
  const auto bytes = platform::ConstByteSpan(reinterpret_cast<const platform::Byte*>(header.data()), header.size());
  // The header stores the section count less one: three sections are stored as 2, and -1 means
  // none. The cap keeps a damaged count inside the directory.
  const int count = std::min(platform::GetI16(bytes, 6) + 1, kArchiveDirectoryEntries);
  for (int entry = 0; entry < count; ++entry) {
    // An entry takes 17 bytes: name length, 12 bytes of name and a 4-byte offset. Entry 2 starts
    // at 42, its offset at 55.
    const std::size_t at = 8 + static_cast<std::size_t>(entry) * 17;
    const std::size_t nameLength = std::min<std::size_t>(bytes[at], kArchiveSectionNameMax);
    const std::string_view name(header.data() + at + 1, nameLength);
    const std::uint32_t offset = platform::GetU32(bytes, at + 13);
    // The search goes on after a match, so sections of the same name are joined in directory
    // order.
    if (!EqualIgnoringCase(name, section) || offset >= size) continue;
    // A section cut short leaves the stream in a failed state, in which seekg would not move.
    archive.clear();
    archive.seekg(offset);
    for (;;) {
      const int length = archive.get();
      if (length == std::char_traits<char>::eof()) break;
      std::string stored(static_cast<std::size_t>(length), '\0');
      // A truncated line is dropped, but the lines before it are kept.
      if (!archive.read(stored.data(), length)) break;
      std::string line = DescrambleArchiveLine(stored);
      if (line == kArchiveEndMarker) break;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::vector<std::string> ReadArchiveSectionFile(const std::string& path, std::string_view section) {
  std::ifstream archive(path, std::ios::binary);
  if (!archive) return {};
  return ReadArchiveSection(archive, section);
}

std::string WriteArchive(const std::vector<ArchiveSection>& sections) {
  if (sections.size() > static_cast<std::size_t>(kArchiveDirectoryEntries))
    throw std::invalid_argument("an archive holds at most 201 sections");
  std::string out(kArchiveHeaderSize, '\0');
  // The explicit length keeps the zero byte that ends the signature.
  out.replace(0, 6, std::string("DBTR\x01\x00", 6));
  auto head = platform::ByteSpan(reinterpret_cast<platform::Byte*>(out.data()), out.size());
  platform::PutI16(head, 6, static_cast<std::int16_t>(static_cast<int>(sections.size()) - 1));
  std::string body;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const ArchiveSection& section = sections[s];
    if (section.name.size() > kArchiveSectionNameMax)
      throw std::invalid_argument("section name longer than 12 bytes: " + section.name);
    const std::size_t at = 8 + s * 17;
    head = platform::ByteSpan(reinterpret_cast<platform::Byte*>(out.data()), out.size());
    platform::PutU8(head, at, static_cast<std::uint8_t>(section.name.size()));
    std::copy(section.name.begin(), section.name.end(), out.begin() + static_cast<long>(at) + 1);
    // Offsets count from the start of the file, so this one must be taken before the section's
    // lines are added to body.
    platform::PutU32(head, at + 13, static_cast<std::uint32_t>(kArchiveHeaderSize + body.size()));
    int index = 0;
    auto put = [&](std::string_view plain) {
      // The key offset runs from 0 to 9 and starts again with each section.
      const std::string stored = ScrambleArchiveLine(plain, index++ % 10);
      if (stored.size() > 255)
        throw std::invalid_argument("line too long once scrambled (section " + section.name + "): " + std::string(plain));
      body += static_cast<char>(stored.size());
      body += stored;
    };
    for (const std::string& line : section.lines) put(line);
    put(kArchiveEndMarker);
  }
  return out + body;
}

}  // namespace components
