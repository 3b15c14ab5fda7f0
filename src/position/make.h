// Making and unmaking moves. Making updates only what the move touches; unmaking puts back a copy,
// which takes a few wide stores and no branch. The whole of it is here to be inlined.
#pragma once

#include "plovix/search_tree.h"
#include "position/castling.h"
#include "position/keys.h"
#include "position/masks.h"

namespace plovix {
namespace make_detail {

inline constexpr Bitboard kAll = ~Bitboard{0};

// By piece: whether it belongs in rooks_queens, and in bishops_queens.
alignas(16) inline constexpr ByPiece<std::array<Bitboard, 2>> kSlides = {
    {{0, 0}, {0, 0}, {0, 0}, {0, kAll}, {kAll, 0}, {kAll, kAll}, {0, 0}}};
inline constexpr ByPiece<uint8_t> kPieceUnits = {0, 0, 3, 3, 5, 9, 0};

// A move that touches none of these changes no castling right.
inline constexpr Bitboard kCastlingHomes = SetOf(A1, E1, H1, A8, E8, H8);

// Left to themselves, compilers copy a record of this size in narrow pieces.
[[gnu::always_inline]] inline void Copy(const Position& from, Position& to) {
  using Chunk [[gnu::vector_size(32), gnu::may_alias]] = char;
#pragma GCC unroll 8
  for (size_t i = 0; i < sizeof from / sizeof(Chunk); ++i) {
    reinterpret_cast<Chunk*>(&to)[i] = reinterpret_cast<const Chunk*>(&from)[i];
  }
}

template <Side side>
[[gnu::always_inline]] inline void Toggle(Position& pos, Piece piece, Bitboard squares) {
  pos.bitboards[side][piece] ^= squares;
  pos.bitboards[side][kNoPiece] ^= squares;
  pos.rooks_queens ^= squares & kSlides[piece][0];
  pos.bishops_queens ^= squares & kSlides[piece][1];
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

}  // namespace make_detail

// Keeps the position for UnmakeMove. Once is enough for all the moves of a node.
[[gnu::always_inline]] inline void SavePosition(SearchTree& tree, int ply) {
  make_detail::Copy(tree.pos, tree.save_position[ply]);
}

// After SavePosition, makes a move that the generators would write here, and writes the state of
// ply + 1.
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

  PlyState& state = tree.ply_state[ply + 1];
  state = tree.ply_state[ply];
  ++state.fifty_move_count;
  Square victim_square = to;
  if (state.enpassant != 0) [[unlikely]] {
    if (to == state.enpassant) victim_square = to - Forward(side);
    key ^= zobrist_ep[state.enpassant];
    state.enpassant = 0;
  }

  if (const Piece captured = Captured(move); captured != kNoPiece) {
    Count<enemy, -1>(pos, captured, victim_square);
    pos.board[victim_square] = 0;
    key ^= zobrist_piece[enemy][captured][victim_square];
    if (captured == kPawn) pos.pawn_hash_key ^= zobrist_piece[enemy][kPawn][victim_square];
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

// Both steps in one, for callers that are in no hurry.
void MakeMove(SearchTree& tree, int ply, MoveWord move, Side side);

// Takes back the move that `side` made at that ply.
[[gnu::always_inline]] inline void UnmakeMove(SearchTree& tree, int ply, Side side) {
  make_detail::Copy(tree.save_position[ply], tree.pos);
  --tree.repetition_index[side];
}

// Makes a move for good: the position after it becomes the one at ply 0.
void MakeMoveRoot(SearchTree& tree, MoveWord move, Side side);

// Gives the move to the other side for good. The men stay, but an en passant capture is no longer
// open.
void MakePassRoot(SearchTree& tree);

// Makes a move at the trial ply for as long as this object lives, leaving every other ply alone.
class TrialMove {
 public:
  TrialMove(SearchTree& tree, int ply, MoveWord move, Side side);
  ~TrialMove() { UnmakeMove(tree_, kTrialPly, side_); }
  TrialMove(const TrialMove&) = delete;
  TrialMove& operator=(const TrialMove&) = delete;

  // The ply of the position after the move.
  static constexpr int kPlyAfter = kTrialPly + 1;

 private:
  SearchTree& tree_;
  Side side_;
};

}  // namespace plovix
