// Translation archives (DATA/US.DAT, DATA/SP.DAT): one section of text lines
// per window, found by name.
//   offset 0   6 bytes     free ("DBTR" 1 0)
//   offset 6   int16 LE    number of sections - 1 (negative: none)
//   offset 8   201 x 17    directory: name length (0..12), 12 name bytes,
//                          u32 LE offset of the section's first record
//   then       sections: records of one length byte + a scrambled line, each
//              section ended by the line "LUMOFINDEFICHIER"
// A line is scrambled like the UI messages, with the escape form always on,
// but under its own key table.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace components {

inline constexpr int kArchiveDirectoryEntries = 201;
inline constexpr int kArchiveHeaderSize = 8 + kArchiveDirectoryEntries * 17;  // 3425
inline constexpr std::size_t kArchiveSectionNameMax = 12;
inline constexpr std::string_view kArchiveEndMarker = "LUMOFINDEFICHIER";

extern const std::array<std::uint8_t, 22> ArchiveKeyTable;

// `stored` is the record without its length byte; the plain line is cut to
// maxLength.
std::string DescrambleArchiveLine(std::string_view stored, std::size_t maxLength = 255);
// The record (without its length byte) of a plain line under key offset
// 0..9; its length may exceed 255, which the writer refuses.
std::string ScrambleArchiveLine(std::string_view plain, int keyOffset);

// The lines of every section whose name equals `section` (case ignored), in
// directory order; each ends at its end marker or at the end of the archive.
// A short or damaged archive gives what could be read, often nothing.
std::vector<std::string> ReadArchiveSection(std::istream& archive, std::string_view section);
std::vector<std::string> ReadArchiveSectionFile(const std::string& path, std::string_view section);

struct ArchiveSection {
  std::string name;                // at most 12 bytes
  std::vector<std::string> lines;  // plain, Windows-1252
};
// The whole archive; throws std::invalid_argument for more than 201
// sections, a name too long, or a line whose scrambled form exceeds 255 bytes.
std::string WriteArchive(const std::vector<ArchiveSection>& sections);

}  // namespace components
