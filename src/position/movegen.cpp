/*
 * Generates moves into an array and tests them for legality by playing them. The generators share
 * the Add helpers, each of which takes the write position and returns the advanced one without a
 * bounds check, so the caller must leave room. GenerateCaptures and GenerateNonCaptures complement
 * each other and may expose the king; GenerateCheckEvasions stands alone for a side in check and
 * leaves out attacked king squares and pinned men. The board comes from the tree and the castling
 * and en passant state from `ply_state[ply]`, so the two must describe the same position.
 */
#include "position/movegen.h"

#include <algorithm>

#include "position/castling.h"
#include "position/make.h"
#include "position/masks.h"

namespace plovix {
namespace {

// What can stand on the target squares; knowing it spares a look at the board.
enum class Targets { kEmpty, kAny };

// The pieces that a pawn's arrival on the last rank is written for, from the first down.
struct Promotions {
  Piece best;
  Piece worst;
};
constexpr Promotions kQueenOnly = {kQueen, kQueen};
constexpr Promotions kUnderPromotions = {kRook, kKnight};
constexpr Promotions kAllPromotions = {kQueen, kKnight};

template <Side side>
constexpr Bitboard kLastRank = rank_mask[RelativeRank(side, kRank8)];

template <Side side>
Piece EnemyOn(const Position& pos, Square square) {
  return static_cast<Piece>(SeenBy(Enemy(side), pos.board[square]));
}

template <Side side, Targets kind>
[[gnu::always_inline]] inline MoveWord* AddMoves(const Position& pos, Piece piece, Square from,
                                                 Bitboard targets, MoveWord* list) {
  // The fields of a move word do not overlap, so the half that the targets share is encoded once
  // and the rest is added.
  const MoveWord departure = EncodeMove(from, 0, piece);
  for (const Square to : InScanOrder<side>(targets)) {
    // With kEmpty the board is not read, so an occupied target would be written as a quiet move.
    const Piece captured = kind == Targets::kAny ? EnemyOn<side>(pos, to) : kNoPiece;
    *list++ = departure + EncodeMove(0, to, kNoPiece, captured);
  }
  return list;
}

template <Side side, Targets kind, Piece piece>
[[gnu::always_inline]] inline MoveWord* AddMovesOf(const Position& pos, Bitboard movers,
                                                   Bitboard targets, MoveWord* list) {
  const Bitboard occupied = Occupied(pos);
  for (const Square from : InScanOrder<side>(pos.bitboards[side][piece] & movers)) {
    list = AddMoves<side, kind>(pos, piece, from, Attacks<piece>(from, occupied) & targets, list);
  }
  return list;
}

// Knights, bishops, rooks and queens, as far as they are among the movers.
template <Side side, Targets kind>
[[gnu::always_inline]] inline MoveWord* AddPieceMoves(const Position& pos, Bitboard targets,
                                                      MoveWord* list,
                                                      Bitboard movers = ~Bitboard{0}) {
  list = AddMovesOf<side, kind, kKnight>(pos, movers, targets, list);
  list = AddMovesOf<side, kind, kBishop>(pos, movers, targets, list);
  list = AddMovesOf<side, kind, kRook>(pos, movers, targets, list);
  return AddMovesOf<side, kind, kQueen>(pos, movers, targets, list);
}

template <Side side, Targets kind>
[[gnu::always_inline]] inline MoveWord* AddKingMoves(const Position& pos, Bitboard targets,
                                                     MoveWord* list) {
  // The targets are not tested for attack here: the evasions pass in SafeKingSquares, the other
  // generators rely on a later legality test.
  const Square king = pos.king_square[side];
  return AddMoves<side, kind>(pos, kKing, king, king_attack_table[king] & targets, list);
}

template <Side side, Promotions promotions>
[[gnu::always_inline]] inline MoveWord* AddPawnMove(Square from, Square to, Piece captured,
                                                    MoveWord* list) {
  if (!Contains(kLastRank<side>, to)) [[likely]] {
    *list++ = EncodeMove(from, to, kPawn, captured);
    return list;
  }
  // This counts on the piece values running knight, bishop, rook, queen: kUnderPromotions writes
  // rook, bishop, knight.
  for (int piece = promotions.best; piece >= promotions.worst; --piece) {
    *list++ = EncodeMove(from, to, kPawn, captured, static_cast<Piece>(piece));
  }
  return list;
}

// Double steps, then single steps.
template <Side side, Promotions promotions>
[[gnu::always_inline]] inline MoveWord* AddPawnSteps(Bitboard pawns, Bitboard empty,
                                                     Bitboard targets, MoveWord* list) {
  constexpr int kStep = Forward(side);
  // `empty` governs the path and `targets` only the arrival, so e2-e4 can block a check although
  // e3 is no target. A double step continues a single step that found its square empty: a man on
  // e3 stops both.
  const Bitboard single_steps = Shift(pawns, kStep) & empty;
  const Bitboard double_steps = Shift(single_steps & double_step_rank[side], kStep) & empty;
  for (const Square to : InScanOrder<side>(double_steps & targets)) {
    *list++ = EncodeMove(to - 2 * kStep, to, kPawn);
  }
  for (const Square to : InScanOrder<side>(single_steps & targets)) {
    list = AddPawnMove<side, promotions>(to - kStep, to, kNoPiece, list);
  }
  return list;
}

// Towards the a-file, then towards the h-file. An empty target is the en passant square.
template <Side side, Promotions promotions>
[[gnu::always_inline]] inline MoveWord* AddPawnCaptures(const Position& pos, Bitboard pawns,
                                                        Bitboard targets, MoveWord* list) {
  const auto add = [&](Bitboard attacks, int step) {
    for (const Square to : InScanOrder<side>(attacks & targets)) {
      // The en passant square is empty, so kNoPiece is raised to kPawn; other captures keep their
      // value. Any other empty target would also be written as the capture of a pawn.
      const Piece captured = std::max(EnemyOn<side>(pos, to), kPawn);
      list = AddPawnMove<side, promotions>(to - step, to, captured, list);
    }
  };
  add(PawnAttacksWest(side, pawns), Forward(side) - 1);
  add(PawnAttacksEast(side, pawns), Forward(side) + 1);
  return list;
}

// "No square" is stored as a1, which is never an en passant square.
Bitboard EnPassantTarget(PlyState state) { return SquareBit(state.enpassant) & ~SquareBit(A1); }

template <Side side>
Bitboard SafeKingSquares(const Position& pos) {
  // The king is lifted off the board, or it would hide the squares behind it from a slider.
  const Bitboard occupied = Occupied(pos) ^ King(pos, side);
  Bitboard safe = 0;
  // With the king on e2 and a rook on e8, e1 is found attacked only because e2 counts as empty.
  // Enemy men stay among the squares, so that an unprotected checker can be taken.
  for (const Square to : Squares(king_attack_table[pos.king_square[side]] & ~Men(pos, side))) {
    if (!Attacked(pos, to, Enemy(side), occupied)) safe |= SquareBit(to);
  }
  return safe;
}

}  // namespace

template <Side side>
MoveWord* GenerateCaptures(const SearchTree& tree, int ply, MoveWord* list) {
  const Position& pos = tree.pos;
  const Bitboard enemies = Men(pos, Enemy(side));
  const Bitboard pawns = Pawns(pos, side);
  // The enemies include the king, so an illegal move before shows as a capture of kKing, which
  // CountLeaves looks for.
  list = AddPieceMoves<side, Targets::kAny>(pos, enemies, list);
  list = AddKingMoves<side, Targets::kAny>(pos, enemies, list);
  for (const Square to : Squares(Shift(pawns, Forward(side)) & kLastRank<side> & ~Occupied(pos))) {
    *list++ = EncodeMove(to - Forward(side), to, kPawn, kNoPiece, kQueen);
  }
  const Bitboard pawn_targets = enemies | EnPassantTarget(tree.ply_state[ply]);
  return AddPawnCaptures<side, kQueenOnly>(pos, pawns, pawn_targets, list);
}

template <Side side>
MoveWord* GenerateNonCaptures(const SearchTree& tree, int ply, MoveWord* list) {
  const Position& pos = tree.pos;
  const Bitboard empty = ~Occupied(pos);
  const Bitboard pawns = Pawns(pos, side);
  if (tree.ply_state[ply].castle[side] > 0) {
    for (const Wing wing : kWings) {
      if (CanCastle(pos, tree.ply_state[ply], side, wing)) *list++ = CastlingMove(side, wing);
    }
  }
  list = AddPieceMoves<side, Targets::kEmpty>(pos, empty, list);
  list = AddKingMoves<side, Targets::kEmpty>(pos, empty, list);
  list = AddPawnSteps<side, kUnderPromotions>(pawns, empty, empty, list);
  // Captures onto the last rank are visited a second time for the lesser pieces: for a pawn on b7
  // and an enemy on a8, the queen promotion is among the captures and rook, bishop and knight are
  // written here.
  const Bitboard promoting_captures = Men(pos, Enemy(side)) & kLastRank<side>;
  return AddPawnCaptures<side, kUnderPromotions>(pos, pawns, promoting_captures, list);
}

template <Side side>
MoveWord* GenerateCheckEvasions(const SearchTree& tree, int ply, MoveWord* list) {
  const Position& pos = tree.pos;
  const Square king = pos.king_square[side];
  list = AddKingMoves<side, Targets::kAny>(pos, SafeKingSquares<side>(pos), list);

  const Bitboard checkers = AttacksTo(pos, king, Occupied(pos)) & Men(pos, Enemy(side));
  // With no checker the king moves alone come back, so the result is complete only for a side in
  // check. A double check leaves nothing but king moves. The return also keeps LSB from an empty
  // set.
  if (PopCnt(checkers) != 1) return list;
  // The enemy king among the targets lets an illegal position show itself, as in the captures.
  const Bitboard checkers_or_king = checkers | King(pos, Enemy(side));
  const Bitboard targets = checkers_or_king | between_mask[king][LSB(checkers)];
  // A man pinned on one line can neither block nor take a checker on another, as lines through the
  // king meet only there.
  const Bitboard movers = ~PinnedOnKing(pos, side);
  const Bitboard pawns = Pawns(pos, side) & movers;
  // En passant helps when it blocks the check, or takes the pawn that gives it.
  const Bitboard en_passant =
      EnPassantTarget(tree.ply_state[ply]) & (targets | Shift(checkers, Forward(side)));

  list = AddPieceMoves<side, Targets::kAny>(pos, targets, list, movers);
  list = AddPawnSteps<side, kAllPromotions>(pawns, ~Occupied(pos), targets, list);
  // The blocking squares are withheld from the captures, since AddPawnCaptures would make a pawn
  // capture of each empty one. The en passant square is let in separately: when d7-d5 checks a
  // king on e4, d5 shifted forward is d6, and e5xd6 removes the checker.
  return AddPawnCaptures<side, kAllPromotions>(pos, pawns, checkers_or_king | en_passant, list);
}

// The header only declares the templates, so other source files link against these instances.
template MoveWord* GenerateCaptures<kWhite>(const SearchTree&, int, MoveWord*);
template MoveWord* GenerateCaptures<kBlack>(const SearchTree&, int, MoveWord*);
template MoveWord* GenerateNonCaptures<kWhite>(const SearchTree&, int, MoveWord*);
template MoveWord* GenerateNonCaptures<kBlack>(const SearchTree&, int, MoveWord*);
template MoveWord* GenerateCheckEvasions<kWhite>(const SearchTree&, int, MoveWord*);
template MoveWord* GenerateCheckEvasions<kBlack>(const SearchTree&, int, MoveWord*);

MoveList GenerateMoves(const SearchTree& tree, int ply, Side side) {
  MoveList list;
  MoveWord* const start = list.moves.data();
  // The inner call runs first, and the end that it returns is where the non-captures begin.
  const MoveWord* const end =
      side == kWhite
          ? GenerateNonCaptures<kWhite>(tree, ply, GenerateCaptures<kWhite>(tree, ply, start))
          : GenerateNonCaptures<kBlack>(tree, ply, GenerateCaptures<kBlack>(tree, ply, start));
  list.count = static_cast<int>(end - start);
  return list;
}

MoveList GenerateLegalMoves(SearchTree& tree, int ply, Side side) {
  MoveList legal;
  for (const MoveWord move : GenerateMoves(tree, ply, side)) {
    if (IsLegal(tree, ply, side, move)) legal.push_back(move);
  }
  return legal;
}

bool IsLegal(SearchTree& tree, int ply, Side side, MoveWord move) {
  const TrialMove trial(tree, ply, move, side);
  return !InCheck(tree.pos, side);
}

bool GivesCheck(SearchTree& tree, int ply, Side side, MoveWord move) {
  const TrialMove trial(tree, ply, move, side);
  return InCheck(tree.pos, Enemy(side));
}

bool VerifyMove(SearchTree& tree, int ply, Side side, MoveWord move) {
  const MoveList moves = GenerateMoves(tree, ply, side);
  // IsLegal plays the word as it is, so the word must first be found among the generated moves;
  // the order of the two tests matters.
  return std::ranges::find(moves, move) != moves.end() && IsLegal(tree, ply, side, move);
}

bool IsCheckmate(const SearchTree& tree, int ply, Side side) {
  // Needed first: the evasion generator gives nothing for a hemmed-in king even without a check,
  // and that would pass for mate.
  if (!InCheck(tree.pos, side)) return false;
  std::array<MoveWord, kMaxMoves> evasions;
  MoveWord* const start = evasions.data();
  return start == (side == kWhite ? GenerateCheckEvasions<kWhite>(tree, ply, start)
                                  : GenerateCheckEvasions<kBlack>(tree, ply, start));
}

}  // namespace plovix
