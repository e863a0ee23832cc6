/*
 * Turns a preview text into checkers, cube and side to move, with the captions that go beside
 * them. ReadPreviewText takes a date off the end, then hands the rest to DecodePreviewPosition,
 * which clears the board, parses the position string and fills one entry per checker. A text too
 * short for a position leaves the checkers and the side as they were, while a refused one leaves
 * every checker borne off and no side to move.
 */
#include "lobby/base/Preview.h"

#include <cstdlib>

#include "engine/PointBoard.h"
#include "engine/PositionString.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"

namespace lobby {

PreviewPosition Preview;

namespace {

constexpr std::size_t kDateLength = 8;
// Shorter texts hold no position: the side and the checkers stay.
constexpr std::size_t kShortestPosition = 3;
// Shorter texts are not drawn.
constexpr std::size_t kShortestDrawn = 4;

void BearAllOff(PreviewPosition& p) {
  p.Checkers = {};
  for (int e = engine::kFirstEntry1; e < engine::kFirstEntry2 + engine::kCheckersPerSide; ++e)
    p.Checkers[static_cast<std::size_t>(e)] =
        engine::CheckerEntry{0, engine::kZoneOff, 0, e < engine::kFirstEntry2 ? engine::kWhite : engine::kBlack};
}

}  // namespace

// The checkers are cleared before the first check, but a refusal leaves the cube and the side
// untouched; ReadPreviewText resets those itself.
bool DecodePreviewPosition(std::string_view text, PreviewPosition& p) {
  BearAllOff(p);
  if (text.size() < 2 || text[1] != ':') return false;
  const bool anonymous = Nickname.find("-N\xB0") != std::string::npos;
  const bool flag = anonymous || text[0] == '0';
  // The whole position string is checked (its final "D" is dropped there),
  // seed included, though the seed is not used: a text longer or shorter
  // than a position is refused.
  const auto fields = engine::ParsePositionString(text.substr(2));
  if (!fields) return false;
  int side = fields->SideField, owner = fields->OwnerField;
  engine::PointBoard counts = fields->Counts;
  // Equal flags turn the whole position round: sides 1 and 2 swap as 3 - side, and the board is
  // mirrored with them. Owner 0 must stay 0, since 3 - 0 names no side.
  if (flag == fields->ViewFlag) {
    side = 3 - side;
    if (owner != 0) owner = 3 - owner;
    counts = engine::MirrorBoard(counts);
  }
  int next[2] = {engine::kFirstEntry1, engine::kFirstEntry2};
  for (int i = 0; i < 26; ++i) {
    const int n = counts[static_cast<std::size_t>(i)];
    const int s = n > 0 ? 0 : 1;
    // A count of -3 fills side 2's next three entries with heights 0, 1 and 2; a zero count adds
    // nothing.
    for (int h = 0; h < std::abs(n); ++h) {
      engine::CheckerEntry& c = p.Checkers[static_cast<std::size_t>(next[s]++)];
      c.Zone = static_cast<std::uint8_t>(engine::ZoneOfPoint(i, engine::kWhite));
      c.PointInZone = static_cast<std::uint8_t>(engine::PointInZoneOf(i, engine::kWhite));
      c.Height = static_cast<std::uint8_t>(h);
    }
  }
  p.CubeValue = fields->CubeValue;
  p.CubeOwner = owner;
  p.SideToMove = 3 - side;
  return true;
}

bool DecodePreviewPosition(std::string_view text) { return DecodePreviewPosition(text, Preview); }

PreviewReading ReadPreviewText(std::string text, PreviewPosition& p) {
  PreviewReading r;
  if (text.size() >= kDateLength) {
    const std::string_view date = std::string_view(text).substr(text.size() - kDateLength);
    if (date[2] == '/') {
      r.Date = FormatDateForLanguage(date);
      // The separator before the date goes too: 20 characters become 11, and a date alone leaves
      // an empty text.
      text.resize(text.size() > kDateLength ? text.size() - kDateLength - 1 : 0);
    }
  }
  if (text.size() < kShortestPosition) {
    p.CubeValue = 1;
    p.CubeOwner = 0;
  } else if (!DecodePreviewPosition(text, p)) {
    p.CubeValue = 1;
    p.CubeOwner = 0;
    p.SideToMove = 0;
    r.State = PreviewState::Refused;
  }
  if (r.State != PreviewState::Refused && text.size() >= kShortestDrawn) r.State = PreviewState::Shown;
  if (p.SideToMove == engine::kWhite) r.SideToMove = MessageText(7);
  else if (p.SideToMove == engine::kBlack) r.SideToMove = MessageText(8);
  r.Cube = std::to_string(p.CubeValue);
  if (p.CubeValue != 1 && p.CubeOwner >= 0 && p.CubeOwner <= 2) r.Cube += MessageText(245 + p.CubeOwner);
  r.Text = std::move(text);
  return r;
}

}  // namespace lobby
