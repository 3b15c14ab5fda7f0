// Making and unmaking moves. Only what a move touches is updated, and the keys come back from
// copies. The search makes millions a second, so the whole of it is here to be inlined.
#pragma once

#include "plovix/search_tree.h"
#include "position/castling.h"
#include "position/keys.h"
#include "position/masks.h"

namespace plovix {
namespace make_detail {

inline constexpr Bitboard kAll = ~Bitboard{0};
inline constexpr ByPiece<Bitboard> kMovesLikeRook = {0, 0, 0, 0, kAll, kAll, 0};
inline constexpr ByPiece<Bitboard> kMovesLikeBishop = {0, 0, 0, kAll, 0, kAll, 0};
inline constexpr ByPiece<uint8_t> kPieceUnits = {0, 0, 3, 3, 5, 9, 0};

// A move that touches none of these changes no castling right.
inline constexpr Bitboard kCastlingHomes = SetOf(A1, E1, H1, A8, E8, H8);

template <Side side>
[[gnu::always_inline]] inline void Toggle(Position& pos, Piece piece, Bitboard squares) {
  pos.bitboards[side][piece] ^= squares;
  pos.bitboards[side][kNoPiece] ^= squares;
  pos.rooks_queens ^= squares & kMovesLikeRook[piece];
  pos.bishops_queens ^= squares & kMovesLikeBishop[piece];
}

template <Side side>
[[gnu::always_inline]] inline void Relocate(Position& pos, Piece piece, Square from, Square to) {
  Toggle<side>(pos, piece, SetOf(from, to));
  pos.board[from] = 0;
  pos.board[to] = PieceCode(side, piece);
}

// Puts a man into the bitboards and the counts (change 1) or takes it out (change -1).
template <Side side, int change>
[[gnu::always_inline]] inline void Count(Position& pos, Piece piece, Square square) {
  Toggle<side>(pos, piece, SquareBit(square));
  pos.piece_count[side][piece] += change;
  pos.piece_units[side] += change * kPieceUnits[piece];
  pos.TotalAllPieces += change;
  pos.material_evaluation += SeenBy(side, change) * piece_values[piece];
}

template <Side side>
void LoseRight(Position& pos, PlyState& state, Wing wing) {
  if (!HasCastlingRight(state, side, wing)) return;
  state.castle[side] = static_cast<int8_t>(state.castle[side] ^ CastlingRight(wing));
  pos.hash_key ^= zobrist_castle[side][wing];
}

template <Side side>
void LoseRightsOn(Position& pos, PlyState& state, Bitboard touched) {
  for (const Wing wing : kWings) {
    const CastleSquares& squares = castle_squares[side][wing];
    if ((touched & SetOf(squares.king_home, squares.rook_home)) != 0) {
      LoseRight<side>(pos, state, wing);
    }
  }
}

template <Side side>
[[gnu::noinline]] void UpdateCastling(Position& pos, PlyState& state, int ply, MoveWord move) {
  LoseRightsOn<kWhite>(pos, state, SetOf(From(move), To(move)));
  LoseRightsOn<kBlack>(pos, state, SetOf(From(move), To(move)));
  if (!IsCastling(move)) return;
  const CastleSquares& squares = castle_squares[side][WingOfCastling(move)];
  Relocate<side>(pos, kRook, squares.rook_home, squares.rook_target);
  pos.hash_key ^= zobrist_piece[side][kRook][squares.rook_home] ^
                  zobrist_piece[side][kRook][squares.rook_target];
  state.castle[side] = static_cast<int8_t>(-ply);
}

template <Side side>
[[gnu::noinline]] void Promote(Position& pos, Square square, Piece piece) {
  Count<side, -1>(pos, kPawn, square);
  Count<side, +1>(pos, piece, square);
  pos.board[square] = PieceCode(side, piece);
  pos.hash_key ^= zobrist_piece[side][kPawn][square] ^ zobrist_piece[side][piece][square];
  pos.pawn_hash_key ^= zobrist_piece[side][kPawn][square];
}

template <Side side>
[[gnu::noinline]] void Unpromote(Position& pos, Square square, Piece piece) {
  Count<side, -1>(pos, piece, square);
  Count<side, +1>(pos, kPawn, square);
}

// Where the captured man stands; `state` is that of the position before the move.
template <Side side>
[[gnu::always_inline]] inline Square VictimSquare(MoveWord move, const PlyState& state) {
  const bool en_passant = To(move) == state.enpassant && Captured(move) == kPawn;
  return en_passant ? To(move) - Forward(side) : To(move);
}

}  // namespace make_detail

// The move must be one that the generators would write here. Writes the state of ply + 1.
template <Side side>
[[gnu::always_inline]] inline void MakeMove(SearchTree& tree, int ply, MoveWord move) {
  using namespace make_detail;
  constexpr Side enemy = Enemy(side);
  Position& pos = tree.pos;
  const Square from = From(move);
  const Square to = To(move);
  const Piece piece = Mover(move);

  uint64_t key = pos.hash_key;
  tree.repetition_list[side][tree.repetition_index[side]++] = key;
  tree.save_hash_key[ply] = key;
  tree.save_pawn_hash_key[ply] = pos.pawn_hash_key;

  PlyState& state = tree.ply_state[ply + 1];
  state = tree.ply_state[ply];
  key ^= zobrist_ep[state.enpassant];
  state.enpassant = 0;
  ++state.fifty_move_count;

  if (const Piece captured = Captured(move); captured != kNoPiece) {
    const Square square = VictimSquare<side>(move, tree.ply_state[ply]);
    Count<enemy, -1>(pos, captured, square);
    pos.board[square] = 0;
    key ^= zobrist_piece[enemy][captured][square];
    if (captured == kPawn) pos.pawn_hash_key ^= zobrist_piece[enemy][kPawn][square];
    state.fifty_move_count = 0;
  }

  Relocate<side>(pos, piece, from, to);
  const uint64_t step_key = zobrist_piece[side][piece][from] ^ zobrist_piece[side][piece][to];
  pos.hash_key = key ^ step_key;

  if (piece == kPawn) {
    pos.pawn_hash_key ^= step_key;
    state.fifty_move_count = 0;
    if (Promotion(move) != kNoPiece) [[unlikely]] {
      Promote<side>(pos, to, Promotion(move));
    } else if (to == from + 2 * Forward(side) && (ep_neighbour_mask[to] & Pawns(pos, enemy)) != 0) {
      // Set only where a pawn can capture, so that equal positions have equal keys.
      state.enpassant = static_cast<uint8_t>(to - Forward(side));
      pos.hash_key ^= zobrist_ep[state.enpassant];
    }
  } else if (piece == kKing) {
    pos.king_square[side] = to;
  }
  if ((SetOf(from, to) & kCastlingHomes) != 0 && AnyCastlingRight(state)) {
    UpdateCastling<side>(pos, state, ply, move);
  }
}

// The exact inverse of the MakeMove with the same arguments.
template <Side side>
[[gnu::always_inline]] inline void UnmakeMove(SearchTree& tree, int ply, MoveWord move) {
  using namespace make_detail;
  constexpr Side enemy = Enemy(side);
  Position& pos = tree.pos;
  const Square from = From(move);
  const Square to = To(move);
  const Piece piece = Mover(move);

  if (Promotion(move) != kNoPiece) [[unlikely]] {
    Unpromote<side>(pos, to, Promotion(move));
  }
  Relocate<side>(pos, piece, to, from);
  if (piece == kKing) {
    pos.king_square[side] = from;
    if (IsCastling(move)) [[unlikely]] {
      const CastleSquares& squares = castle_squares[side][WingOfCastling(move)];
      Relocate<side>(pos, kRook, squares.rook_target, squares.rook_home);
    }
  }
  if (const Piece captured = Captured(move); captured != kNoPiece) {
    const Square square = VictimSquare<side>(move, tree.ply_state[ply]);
    Count<enemy, +1>(pos, captured, square);
    pos.board[square] = PieceCode(enemy, captured);
  }
  pos.hash_key = tree.save_hash_key[ply];
  pos.pawn_hash_key = tree.save_pawn_hash_key[ply];
  --tree.repetition_index[side];
}

// The same, for callers that learn the side at run time.
void MakeMove(SearchTree& tree, int ply, MoveWord move, Side side);
void UnmakeMove(SearchTree& tree, int ply, MoveWord move, Side side);

// Makes a move for good: the position after it becomes the one at ply 0.
void MakeMoveRoot(SearchTree& tree, MoveWord move, Side side);

// Makes a move at the trial ply for as long as this object lives, leaving every other ply alone.
class TrialMove {
 public:
  TrialMove(SearchTree& tree, int ply, MoveWord move, Side side);
  ~TrialMove() { UnmakeMove(tree_, kTrialPly, move_, side_); }
  TrialMove(const TrialMove&) = delete;
  TrialMove& operator=(const TrialMove&) = delete;

  // The ply of the position after the move.
  static constexpr int kPlyAfter = kTrialPly + 1;

 private:
  SearchTree& tree_;
  MoveWord move_;
  Side side_;
};

}  // namespace plovix
