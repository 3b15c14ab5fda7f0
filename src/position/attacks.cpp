/*
 * Fills the attack tables that the rest of the program only has to look up. Walk follows a ray
 * square by square, and both the line tables and the slider attacks are built on it.
 * InitializeMagic must run before the first slider lookup, as until then the entries point to no
 * attacks; InitializeAttackBoards does not depend on it.
 */
#include "position/attacks.h"

#include <array>
#include <span>

#include "position/magic_multipliers.h"

namespace plovix {
namespace {

struct Step {
  int files;
  int ranks;
};

constexpr std::array<Step, 4> kBishopSteps = {{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
constexpr std::array<Step, 4> kRookSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// One block for each square, of 2 ^ (bits in its mask) entries.
std::array<Bitboard, 5248> bishop_attacks;
std::array<Bitboard, 102400> rook_attacks;

const std::array<Step, 4>& StepsOf(Piece slider) {
  return slider == kBishop ? kBishopSteps : kRookSteps;
}

// Visits the squares of a ray until the edge, or until `visit` returns false.
template <typename Visit>
void Walk(Square from, Step step, Visit visit) {
  int file = FileOf(from) + step.files;
  int rank = RankOf(from) + step.ranks;
  while (file >= kFileA && file <= kFileH && rank >= kRank1 && rank <= kRank8 &&
         visit(SquareAt(file, rank))) {
    file += step.files;
    rank += step.ranks;
  }
}

void InitializeLines(Square from, Piece slider) {
  for (const Step step : StepsOf(slider)) {
    Bitboard passed = 0;
    Walk(from, step, [&](Square to) {
      // Stored before the square itself is added, so both ends are left out: from a1 to d4 it
      // holds b2 and c3.
      between_mask[from][to] = passed;
      direction_table[from][to] = static_cast<int8_t>(SquareAt(step.files, step.ranks));
      passed |= SquareBit(to);
      return true;
    });
    if (step.files == 0) forward_ray[step.ranks > 0 ? kWhite : kBlack][from] = passed;
  }
}

void FillAttackBlocks(Piece slider, const BySquare<uint64_t>& multipliers, BySquare<Magic>& magics,
                      std::span<Bitboard> blocks) {
  for (Square square = A1; square <= H8; ++square) {
    const Bitboard mask = BlockerMask(slider, square);
    Magic& magic = magics[square];
    // The shift keeps as many top bits as the mask has: 12 for a rook on a1, so that its indices
    // stay below 4096.
    magic = {blocks.data(), mask, multipliers[square], kSquares - PopCnt(mask)};
    Bitboard blockers = 0;
    do {
      // Index places the entries just as it later finds them, whichever way of gathering bits is
      // compiled in, so the magic must be complete before this loop.
      blocks[magic.Index(blockers)] = WalkRays(slider, square, blockers);
      // For a mask of binary 101 the subsets come as 000, 001, 100 and 101, and then 000 again,
      // which ends the loop.
      blockers = (blockers - mask) & mask;  // the next subset of the mask
    } while (blockers != 0);
    blocks = blocks.subspan(size_t{1} << PopCnt(mask));
  }
}

}  // namespace

Bitboard WalkRays(Piece slider, Square from, Bitboard occupied) {
  Bitboard attacks = 0;
  for (const Step step : StepsOf(slider)) {
    Walk(from, step, [&](Square to) {
      // Added before the test, so the first man in the way is itself attacked, whatever its side.
      attacks |= SquareBit(to);
      return !Contains(occupied, to);
    });
  }
  return attacks;
}

Bitboard BlockerMask(Piece slider, Square from) {
  // A man on the last square of a ray hides nothing behind it, so the far edges are dropped. The
  // slider's own rank and file stay: a rook on a1 loses only a8 and h1.
  const Bitboard far_ranks = (rank_mask[kRank1] | rank_mask[kRank8]) & ~rank_mask[RankOf(from)];
  const Bitboard far_files = (file_mask[kFileA] | file_mask[kFileH]) & ~file_mask[FileOf(from)];
  return WalkRays(slider, from, 0) & ~far_ranks & ~far_files;
}

void InitializeMagic() {
  FillAttackBlocks(kBishop, kBishopMultipliers, bishop_magic, bishop_attacks);
  FillAttackBlocks(kRook, kRookMultipliers, rook_magic, rook_attacks);
}

void InitializeAttackBoards() {
  for (Square from = A1; from <= H8; ++from) {
    for (const Side side : kSides)
      pawn_attack_table[side][from] = PawnAttacks(side, SquareBit(from));
    for (Square to = A1; to <= H8; ++to) {
      // Only a step of one by two has the product 2, which is the knight's move.
      if (FileDistance(from, to) * RankDistance(from, to) == 2) {
        knight_attack_table[from] |= SquareBit(to);
      }
      if (Distance(from, to) == 1) king_attack_table[from] |= SquareBit(to);
    }
    InitializeLines(from, kBishop);
    InitializeLines(from, kRook);
  }
}

}  // namespace plovix
