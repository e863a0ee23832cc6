// In-memory forms of the fixed-size records that the game state holds. Their
// byte layouts are read and written field by field by the file code.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The 65-byte stored form of a position.
struct PositionRecord {
  static constexpr int kSize = 65;
  // 1 = centred at 1; +v side 1 owns at v; -v side 2 owns at v. In a game
  // record's final entry 0 marks a refused double and 4096 a resignation.
  std::int16_t CubeWord = 1;
  std::array<std::uint8_t, 30> Zone{};         // entries 1-30
  std::array<std::uint8_t, 30> PointInZone{};  // entries 1-30
  std::array<std::uint8_t, 2> Dice{};
  // 1 or 2: the side to move; 3 or 4: a final position won by byte - 2.
  std::uint8_t SideByte = 1;
  bool operator==(const PositionRecord&) const = default;
};

// One computer-player profile, 88 bytes in the player file.
struct ComputerPlayerRecord {
  static constexpr int kSize = 88;
  std::string Name;              // plain (unscrambled), at most 20 characters
  std::array<double, 9> R{};     // style parameters R1 to R9
  bool ShowThinking = false;
  bool IncludeDoublets = false;
  bool operator==(const ComputerPlayerRecord&) const = default;
};

// The match record: the header of the match in progress, and the layout of
// the match file.
struct MatchRecord {
  static constexpr int kSize = 185;
  std::array<std::string, 2> Name;
  std::array<bool, 2> Computer{};
  std::array<std::int16_t, 2> GamesWon{};
  std::array<std::int16_t, 2> Score{};
  std::array<std::int16_t, 2> Gammons{};
  std::array<std::int16_t, 2> Backgammons{};
  std::uint16_t CubeLimit = 0;
  bool GammonsCount = false;
  bool InUse = false;
  bool NoBeaver = false;
  bool Championship = false;
  std::int32_t MatchLength = 0;
  // 0 none, 1 the next game is the Crawford game, 2 it has been played.
  std::uint8_t CrawfordState = 0;
  bool PositionFollows = false;
  PositionRecord Position;
  double DateTime = 0;  // days since 1899-12-30, fraction = time of day
};

}  // namespace engine
