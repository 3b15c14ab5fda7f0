// One chess position, held in all the forms that its readers want, and the state beside it that a
// move cannot give back.
#pragma once

#include <array>
#include <cstdint>

#include "plovix/chess.h"

namespace plovix {

// +piece for a white man, -piece for a black one, 0 for an empty square.
using Board = BySquare<int8_t>;

constexpr int8_t PieceCode(Side side, Piece piece) {
  return static_cast<int8_t>(side == kWhite ? piece : -piece);
}

constexpr Piece PieceOfCode(int code) { return static_cast<Piece>(code < 0 ? -code : code); }

struct alignas(64) Position {
  BySide<ByPiece<Bitboard>> bitboards;  // under kNoPiece, all the men of the side
  Bitboard rooks_queens;
  Bitboard bishops_queens;
  uint64_t hash_key;  // men, en passant square and lost castling rights; not the side to move
  uint64_t pawn_hash_key;
  int material_evaluation;  // White minus Black, by piece_values
  BySide<Square> king_square;
  Board board;
  BySide<ByPiece<uint8_t>> piece_count;
  BySide<uint8_t> piece_units;  // everything but pawns and king, by piece_material_units
  uint8_t TotalAllPieces;       // all the men on the board

  bool operator==(const Position&) const = default;
};

// The weights that material_evaluation is kept in. The evaluation's term table changes them.
inline ByPiece<int> piece_values = {0, 100, 325, 325, 500, 970, 0};

inline constexpr ByPiece<int> piece_material_units = {0, 1, 3, 3, 5, 9, 99};

// The values by which captures are ordered and exchanges played out.
inline constexpr ByPiece<int> move_order_values = {0, 100, 300, 300, 500, 900, 9900};

constexpr Bitboard Men(const Position& pos, Side side) { return pos.bitboards[side][kNoPiece]; }
constexpr Bitboard Pawns(const Position& pos, Side side) { return pos.bitboards[side][kPawn]; }
constexpr Bitboard Knights(const Position& pos, Side side) { return pos.bitboards[side][kKnight]; }
constexpr Bitboard Bishops(const Position& pos, Side side) { return pos.bitboards[side][kBishop]; }
constexpr Bitboard Rooks(const Position& pos, Side side) { return pos.bitboards[side][kRook]; }
constexpr Bitboard Queens(const Position& pos, Side side) { return pos.bitboards[side][kQueen]; }
constexpr Bitboard King(const Position& pos, Side side) { return pos.bitboards[side][kKing]; }
constexpr Bitboard Occupied(const Position& pos) { return Men(pos, kWhite) | Men(pos, kBlack); }
constexpr Bitboard AllPawns(const Position& pos) { return Pawns(pos, kWhite) | Pawns(pos, kBlack); }

constexpr int TotalPawns(const Position& pos, Side side) { return pos.piece_count[side][kPawn]; }
constexpr int TotalKnights(const Position& pos, Side side) {
  return pos.piece_count[side][kKnight];
}
constexpr int TotalBishops(const Position& pos, Side side) {
  return pos.piece_count[side][kBishop];
}
constexpr int TotalRooks(const Position& pos, Side side) { return pos.piece_count[side][kRook]; }
constexpr int TotalQueens(const Position& pos, Side side) { return pos.piece_count[side][kQueen]; }
constexpr int PieceUnits(const Position& pos, Side side) { return pos.piece_units[side]; }

enum Wing : int { kKingSide, kQueenSide };

inline constexpr std::array<Wing, 2> kWings = {kKingSide, kQueenSide};

constexpr int CastlingRight(Wing wing) { return 1 << wing; }

inline constexpr int kBothCastlingRights = CastlingRight(kKingSide) | CastlingRight(kQueenSide);

// The state of ply p belongs to the position in which the move of ply p is made.
struct alignas(4) PlyState {
  uint8_t enpassant;  // the square a pawn may capture to, or 0
  // The rights held, which imply that king and rook are at home; -p after castling at ply p.
  BySide<int8_t> castle;
  uint8_t fifty_move_count;

  bool operator==(const PlyState&) const = default;
};

constexpr bool HasCastlingRight(PlyState state, Side side, Wing wing) {
  return state.castle[side] > 0 && (state.castle[side] & CastlingRight(wing)) != 0;
}

constexpr bool AnyCastlingRight(PlyState state) {
  return state.castle[kWhite] > 0 || state.castle[kBlack] > 0;
}

// The game's fifty-move count stops here, which leaves the byte room for the plies of a search.
inline constexpr int kMaxFiftyMoveCount = 255 - (kTrialPly + 2);

constexpr bool FiftyMovesPassed(PlyState state) { return state.fifty_move_count >= 100; }

}  // namespace plovix
