// Writes DATA/ENDGAME.DAT, the bear-off table, computed from the rules.
#include <cstdio>
#include <fstream>

#include "computer/EndgameBuild.h"

// Builds the complete file image in memory before opening the output, so the old file is truncated
// only once the new contents are ready.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_endgame <output file>\n");
    return 2;
  }
  const auto bytes = computer::EndgameFileImage(computer::ComputeEndgameTable());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, so a failed open, write or final flush is caught.
  if (!out) {
    std::fprintf(stderr, "make_endgame: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
