#include "position/swap.h"

#include <algorithm>
#include <array>

#include "position/attacks.h"

namespace plovix {
namespace {

// By board code, from the black king to the white.
constexpr std::array<int, 13> swap_values = {10000, 900, 500, 300, 300, 100, 0,
                                             100,   300, 300, 500, 900, 9900};

struct Exchange {
  const Position& pos;
  Square square;
  Bitboard occupied;
  Bitboard attackers;

  // A man leaves for the square, which may open a line to it for a slider behind.
  void Lift(Piece piece, Bitboard man) {
    occupied ^= man;
    if (piece == kPawn || piece == kBishop || piece == kQueen) UncoverDiagonals();
    if (piece == kRook || piece == kQueen) UncoverLines();
    attackers &= occupied;
  }
  void UncoverDiagonals() { attackers |= BishopAttacks(square, occupied) & pos.bishops_queens; }
  void UncoverLines() { attackers |= RookAttacks(square, occupied) & pos.rooks_queens; }

  // Captures with the side's cheapest attacker, and tells which that was.
  template <Side side>
  Piece Recapture() {
    if ((attackers & Men(pos, side)) == 0) return kNoPiece;
#pragma GCC unroll 6
    for (const Piece piece : kPieces) {
      if (const Bitboard men = attackers & pos.bitboards[side][piece]; men != 0) {
        Lift(piece, men & -men);
        return piece;
      }
    }
    return kNoPiece;
  }
};

}  // namespace

template <Side side>
int Swap(const Position& pos, Square from, Square to) {
  Piece exposed = static_cast<Piece>(SeenBy(side, pos.board[from]));
  Exchange exchange{pos, to, Occupied(pos), AttacksTo(pos, to, Occupied(pos))};
  exchange.Lift(exposed, SquareBit(from));
  if (exposed == kPawn && FileOf(from) == FileOf(to)) {
    exchange.UncoverLines();
    exchange.attackers &= exchange.occupied;
  }

  // gains[n] is what the side that makes capture n has won if the exchange ends there.
  std::array<int, 32> gains;
  gains[0] = swap_values[pos.board[to] + kKing];
  int last = 0;
  const auto record = [&](Piece capturer) {
    if (capturer == kNoPiece) return false;
    gains[last + 1] = move_order_values[exposed] - gains[last];
    ++last;
    exposed = capturer;
    return true;
  };
  while (record(exchange.Recapture<Enemy(side)>()) && record(exchange.Recapture<side>())) {
  }

  int gain = gains[last];
  while (last-- > 0) gain = std::min(gains[last], -gain);
  return gain;
}

template int Swap<kWhite>(const Position&, Square, Square);
template int Swap<kBlack>(const Position&, Square, Square);

}  // namespace plovix
