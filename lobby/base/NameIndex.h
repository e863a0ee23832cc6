// Positions of a list's lines by their text regardless of case, so that a
// player is found in constant time among thousands. Two names are equal here
// exactly when engine::SameTextNoCase says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lobby {

class NameIndex {
 public:
  // The hash of a name with its case folded.
  static std::uint64_t Hash(std::string_view name);

  // Position of the first line whose text equals `name` regardless of case,
  // -1. `textAt(position)` gives a line's text.
  template <typename TextAt>
  int Find(std::string_view name, const TextAt& textAt) const;

  // The list changed: a line at `at` (positions from `at` on move up one),
  // the line at `at` went (those after it move down one), the line at `at`
  // went to the top, two lines were exchanged, the line at `at` took a new
  // text.
  void Inserted(std::size_t at, std::string_view text);
  void Erased(std::size_t at);
  void MovedToTop(std::size_t at);
  void Swapped(std::size_t a, std::size_t b);
  void Renamed(std::size_t at, std::string_view text);
  void Clear();

 private:
  static bool SameName(std::string_view a, std::string_view b);
  void Place(std::size_t position);
  void Unplace(std::size_t slot);
  void Grow();
  void Shift(std::size_t from, std::size_t to, std::int32_t by);

  std::vector<std::uint64_t> hashes_;  // one per line, in list order
  std::vector<std::int32_t> slotOf_;   // each line's slot, in list order
  std::vector<std::int32_t> slots_;    // line positions by hash, -1 empty
};

template <typename TextAt>
int NameIndex::Find(std::string_view name, const TextAt& textAt) const {
  if (slots_.empty()) return -1;
  const std::uint64_t hash = Hash(name);
  const std::size_t mask = slots_.size() - 1;
  int first = -1;
  // Equal names can repeat in a list: the whole run of slots is looked at.
  for (std::size_t i = hash & mask; slots_[i] >= 0; i = (i + 1) & mask) {
    const int at = slots_[i];
    if (hashes_[static_cast<std::size_t>(at)] == hash && (first < 0 || at < first) &&
        SameName(textAt(static_cast<std::size_t>(at)), name))
      first = at;
  }
  return first;
}

}  // namespace lobby
