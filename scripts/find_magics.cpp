// Searches for the multipliers of the sliding-attack tables, and prints the header that holds them:
//   cmake --build --preset release --target find_magics
//   build/release/find_magics > src/position/magic_multipliers.h && make format

#include <cinttypes>
#include <cstdio>
#include <random>
#include <vector>

#include "position/attacks.h"

namespace plovix {
namespace {

struct Occupancy {
  Bitboard blockers;
  Bitboard attacks;
};

// Two occupancies may share an entry only when they give the same attacks.
bool Works(const Magic& magic, const std::vector<Occupancy>& occupancies) {
  std::vector<Bitboard> block(occupancies.size());
  for (const auto& [blockers, attacks] : occupancies) {
    Bitboard& entry = block[magic.Multiply(blockers)];
    if (entry != 0 && entry != attacks) return false;
    entry = attacks;
  }
  return true;
}

uint64_t FindMultiplier(Piece slider, Square square, std::mt19937_64& random) {
  const Bitboard mask = BlockerMask(slider, square);
  std::vector<Occupancy> occupancies;
  Bitboard blockers = 0;
  do {
    occupancies.push_back({blockers, WalkRays(slider, square, blockers)});
    blockers = (blockers - mask) & mask;
  } while (blockers != 0);

  Magic magic{nullptr, mask, 0, kSquares - PopCnt(mask)};
  do {
    magic.multiplier = ~uint64_t{0};
    for (int draw = 0; draw < 3; ++draw) magic.multiplier &= random();  // sparse numbers do best
  } while (!Works(magic, occupancies));
  return magic.multiplier;
}

void PrintMultipliers(const char* name, Piece slider) {
  std::mt19937_64 random(slider);
  std::printf("inline constexpr BySquare<uint64_t> %s = {\n", name);
  for (Square square = A1; square <= H8; ++square) {
    std::printf("0x%016" PRIx64 ",\n", FindMultiplier(slider, square, random));
  }
  std::printf("};\n\n");
}

}  // namespace
}  // namespace plovix

int main() {
  std::printf(
      "// The multipliers of the sliding-attack tables, as found by scripts/find_magics.cpp.\n"
      "#pragma once\n\n#include <cstdint>\n\n#include \"plovix/chess.h\"\n\n"
      "namespace plovix {\n\n");
  plovix::PrintMultipliers("kBishopMultipliers", plovix::kBishop);
  plovix::PrintMultipliers("kRookMultipliers", plovix::kRook);
  std::printf("}  // namespace plovix\n");
}
