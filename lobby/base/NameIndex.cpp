#include "lobby/base/NameIndex.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/TextRoutines.h"

namespace lobby {

namespace {

// Each byte's smallest equal byte under the name comparison, taken from the
// comparison itself so that the index and the comparison cannot disagree.
const std::array<unsigned char, 256>& FoldTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
      t[c] = static_cast<unsigned char>(c);
      const std::string a(1, static_cast<char>(c));
      for (int d = 0; d < c; ++d)
        if (engine::SameTextNoCase(a, std::string(1, static_cast<char>(d)))) {
          t[c] = static_cast<unsigned char>(d);
          break;
        }
    }
    return t;
  }();
  return table;
}

constexpr std::size_t kFirstSlots = 16;

}  // namespace

std::uint64_t NameIndex::Hash(std::string_view name) {
  const auto& fold = FoldTable();
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  for (const char c : name) {
    h ^= fold[static_cast<unsigned char>(c)];
    h *= 0x100000001b3ULL;
  }
  // The low bits pick the slot: mix the high ones in.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

bool NameIndex::SameName(std::string_view a, std::string_view b) { return engine::SameTextNoCase(a, b); }

void NameIndex::Place(std::size_t position) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashes_[position] & mask;
  while (slots_[i] >= 0) i = (i + 1) & mask;
  slots_[i] = static_cast<std::int32_t>(position);
  slotOf_[position] = static_cast<std::int32_t>(i);
}

// Empties a slot and moves later entries of its run back, so that every
// entry stays reachable from its home slot without gaps.
void NameIndex::Unplace(std::size_t slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slot;
  for (std::size_t j = (slot + 1) & mask; slots_[j] >= 0; j = (j + 1) & mask) {
    const auto position = static_cast<std::size_t>(slots_[j]);
    const std::size_t home = hashes_[position] & mask;
    // The entry at j may fill the hole when its home is not within (hole, j].
    const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (!between) {
      slots_[hole] = slots_[j];
      slotOf_[position] = static_cast<std::int32_t>(hole);
      hole = j;
    }
  }
  slots_[hole] = -1;
}

// Kept at most half full.
void NameIndex::Grow() {
  std::size_t size = slots_.empty() ? kFirstSlots : slots_.size();
  while (size < 2 * hashes_.size()) size *= 2;
  if (size == slots_.size()) return;
  slots_.assign(size, -1);
  for (std::size_t p = 0; p < hashes_.size(); ++p) Place(p);
}

// The lines from `from` to before `to` move by `by`: only their slots change.
void NameIndex::Shift(std::size_t from, std::size_t to, std::int32_t by) {
  for (std::size_t p = from; p < to; ++p) slots_[static_cast<std::size_t>(slotOf_[p])] += by;
}

void NameIndex::Inserted(std::size_t at, std::string_view text) {
  Shift(at, hashes_.size(), 1);
  hashes_.insert(hashes_.begin() + static_cast<std::ptrdiff_t>(at), Hash(text));
  slotOf_.insert(slotOf_.begin() + static_cast<std::ptrdiff_t>(at), -1);
  if (slots_.size() < 2 * hashes_.size()) Grow();
  else Place(at);
}

void NameIndex::Erased(std::size_t at) {
  Unplace(static_cast<std::size_t>(slotOf_[at]));
  Shift(at + 1, hashes_.size(), -1);
  hashes_.erase(hashes_.begin() + static_cast<std::ptrdiff_t>(at));
  slotOf_.erase(slotOf_.begin() + static_cast<std::ptrdiff_t>(at));
}

void NameIndex::MovedToTop(std::size_t at) {
  Shift(0, at, 1);
  slots_[static_cast<std::size_t>(slotOf_[at])] = 0;
  const auto rotate = [at](auto& v) {
    std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  };
  rotate(hashes_);
  rotate(slotOf_);
}

void NameIndex::Swapped(std::size_t a, std::size_t b) {
  if (a == b) return;
  std::swap(slots_[static_cast<std::size_t>(slotOf_[a])], slots_[static_cast<std::size_t>(slotOf_[b])]);
  std::swap(slotOf_[a], slotOf_[b]);
  std::swap(hashes_[a], hashes_[b]);
}

void NameIndex::Renamed(std::size_t at, std::string_view text) {
  Unplace(static_cast<std::size_t>(slotOf_[at]));
  hashes_[at] = Hash(text);
  Place(at);
}

void NameIndex::Clear() {
  hashes_.clear();
  slotOf_.clear();
  slots_.clear();
}

}  // namespace lobby
