#include "position/swap.h"

#include <algorithm>
#include <utility>

namespace plovix {
namespace {

// The exchange as an alpha-beta search of a single line: at each turn a side may stop or capture.
// The bounds and the balance are from the view of the side whose turn it is.
struct Exchange {
  const Position& pos;
  Square square;
  Bitboard occupied;
  Bitboard attackers;
  int exposed;  // the value of the man on the square
  int balance;
  int alpha;
  int beta;

  // Captures with the side's cheapest attacker. False when that cannot raise alpha, which is then
  // the result.
  template <Side side>
  [[gnu::always_inline]] bool Recapture() {
    alpha = std::max(alpha, balance);
    const Bitboard own = attackers & occupied & Men(pos, side);
    balance += exposed;
    if (own == 0 || balance <= alpha || alpha >= beta) return false;
    return CaptureWith<side, kPawn>(own);
  }

  template <Side side, Piece piece>
  [[gnu::always_inline]] bool CaptureWith(Bitboard own) {
    const Bitboard men = own & pos.bitboards[side][piece];
    if constexpr (piece != kKing) {
      if (men == 0) return CaptureWith<side, static_cast<Piece>(piece + 1)>(own);
    }
    exposed = move_order_values[piece];
    if (balance - exposed >= beta) {  // good enough even if the man is lost
      alpha = beta;
      return false;
    }
    // The man may open a line for a slider behind it.
    occupied ^= men & -men;
    if (piece == kPawn || piece == kBishop || piece == kQueen) {
      attackers |= BishopAttacks(square, occupied) & pos.bishops_queens;
    }
    if (piece == kRook || piece == kQueen) {
      attackers |= RookAttacks(square, occupied) & pos.rooks_queens;
    }
    return true;
  }

  void TurnRound() {
    balance = -balance;
    alpha = -std::exchange(beta, -alpha);
  }

  int Result() const { return std::min(alpha, beta); }
};

}  // namespace

template <Side side>
int PlayOutExchange(const Position& pos, MoveWord move, Bitboard attackers, int floor) {
  const Square to = To(move);
  const int gain = swap_values[pos.board[to] + kKing];
  const Bitboard occupied = Occupied(pos) ^ SquareBit(From(move));
  Exchange exchange{pos,   to,    occupied, attackers, move_order_values[Mover(move)],
                    -gain, -gain, -floor};
  for (;;) {
    if (!exchange.Recapture<Enemy(side)>()) return -exchange.Result();
    exchange.TurnRound();
    if (!exchange.Recapture<side>()) return exchange.Result();
    exchange.TurnRound();
  }
}

template int PlayOutExchange<kWhite>(const Position&, MoveWord, Bitboard, int);
template int PlayOutExchange<kBlack>(const Position&, MoveWord, Bitboard, int);

}  // namespace plovix
