/*
 * Recomputes what a position stores in several forms and compares the results with the stored
 * fields. Validator runs its checks one after another, and a failed one prints its finding and
 * lets the rest go on, so that one run shows the disagreements together. The piece bitboards are
 * the measure for unions, counts and material, the board is the measure for the two hash keys, and
 * board and bitboards are tested against each other in both directions. ValidatePosition prints
 * nothing when they agree; otherwise it adds the circumstances and ends the program.
 */
#include "position/validate.h"

#include <cinttypes>
#include <string>

#include "console/diagram.h"
#include "console/format.h"
#include "console/print.h"
#include "position/bitboards.h"
#include "position/keys.h"

namespace plovix {
namespace {

constexpr BySide<const char*> kColours = {"black", "white"};
constexpr ByPiece<const char*> kPieceNames = {"",     "pawn",  "knight", "bishop",
                                              "rook", "queen", "king"};
constexpr ByPiece<const char*> kCountNames = {
    "", "", "TotalKnights", "TotalBishops", "TotalRooks", "TotalQueens", ""};

class Validator {
 public:
  explicit Validator(const Position& pos) : pos_(pos) {}

  bool Passes(PlyState state) {
    CheckUnions();
    CheckCounts();
    CheckBoardAgainstBitboards();
    CheckBitboardsAgainstBoard();
    const int men = PopCnt(Occupied(pos_));
    if (men != pos_.TotalAllPieces) {
      Fail(Format("ERROR!  TotalAllPieces is wrong, correct=%d  bad=%d\n", men,
                  pos_.TotalAllPieces));
    }
    // Both keys are computed from the board, so a wrong square there can show up as a bad key as
    // well as in the board checks.
    if (pos_.hash_key != ComputeHashKey(pos_.board, state)) Fail("ERROR!  hash_key is bad.\n");
    if (pos_.pawn_hash_key != ComputePawnHashKey(pos_.board))
      Fail("ERROR!  pawn_hash_key is bad.\n");
    return passed_;
  }

 private:
  // The message is passed as an argument and not as the format, so a percent sign in it is printed
  // as it stands. Nothing sets passed_ back to true, so one failure decides the result.
  void Fail(const std::string& message) {
    Print(kGeneral, "%s", message.c_str());
    passed_ = false;
  }

  void ExpectSet(const std::string& name, Bitboard computed, Bitboard stored) {
    if (computed == stored) return;
    Fail("ERROR " + name + " is bad!\n");
    Display2BitBoards(computed, stored);
  }

  void ExpectNumber(const std::string& name, int computed, int stored) {
    if (computed == stored) return;
    Fail(Format("ERROR  %s is wrong, good=%d, bad=%d\n", name.c_str(), computed, stored));
  }

  void ExpectCode(Square square, int code) {
    if (pos_.board[square] == code) return;
    Fail(Format("ERROR!  board[%d]=%d, should be %d\n", square, pos_.board[square], code));
  }

  int Count(Side side, Piece piece) const { return PopCnt(pos_.bitboards[side][piece]); }
  Bitboard Both(Piece piece) const {
    return pos_.bitboards[kWhite][piece] | pos_.bitboards[kBlack][piece];
  }

  // Builds the union of the twelve sets twice, by OR and by XOR. A square held by two sets stays 1
  // under OR but becomes 1 ^ 1 = 0 under XOR, so the results differ. Three sets on one square give
  // 1 again; CheckBoardAgainstBitboards finds those, since the board has only one code for each
  // square.
  void CheckUnions() {
    Bitboard all = 0;
    Bitboard odd = 0;
    for (const Side side : kSides) {
      Bitboard men = 0;
      for (const Piece piece : kPieces) {
        men |= pos_.bitboards[side][piece];
        odd ^= pos_.bitboards[side][piece];
      }
      ExpectSet(Format("%s occupied squares", kColours[side]), men, Men(pos_, side));
      all |= men;
    }
    ExpectSet("bishops_queens", Both(kBishop) | Both(kQueen), pos_.bishops_queens);
    ExpectSet("rooks_queens", Both(kRook) | Both(kQueen), pos_.rooks_queens);
    if (all != odd) Fail("ERROR two pieces on same square\n");
  }

  void CheckUnits(Side side) {
    int units = 0;
    // Pawns and kings add no units here; pawns are compared separately in CheckPawnCount.
    for (const Piece piece : {kKnight, kBishop, kRook, kQueen}) {
      units += piece_material_units[piece] * Count(side, piece);
    }
    ExpectNumber(Format("%s_pieces", kColours[side]), units, PieceUnits(pos_, side));
  }

  void CheckPawnCount(Side side) {
    ExpectNumber(Format("%s_pawns", kColours[side]), Count(side, kPawn), TotalPawns(pos_, side));
  }

  void CheckCounts() {
    int material = 0;
    for (const Piece piece : kPieces) {
      material += piece_values[piece] * (Count(kWhite, piece) - Count(kBlack, piece));
    }
    ExpectNumber("material_evaluation", material, pos_.material_evaluation);
    CheckUnits(kWhite);
    for (const Piece piece : {kKnight, kBishop, kRook, kQueen}) {
      for (const Side side : kSides) {
        ExpectNumber(Format("%s(%s)", kCountNames[piece], kColours[side]), Count(side, piece),
                     pos_.piece_count[side][piece]);
      }
    }
    CheckPawnCount(kWhite);
    CheckUnits(kBlack);
    CheckPawnCount(kBlack);
  }

  void CheckBoardAgainstBitboards() {
    for (const Piece piece : kPieces) {
      for (const Side side : kSides) {
        for (const Square square : Squares(pos_.bitboards[side][piece])) {
          ExpectCode(square, PieceCode(side, piece));
        }
      }
    }
    for (const Side side : kSides) {
      // A side without a king gets no check in this loop. With two kings at least one is reported,
      // since king_square holds a single square.
      for (const Square square : Squares(King(pos_, side))) {
        if (pos_.king_square[side] == square) continue;
        Fail(Format("ERROR!  %s_king is %d, should be %d\n", kColours[side], pos_.king_square[side],
                    square));
      }
    }
  }

  // The converse of CheckBoardAgainstBitboards: a man that stands only on the board cannot be
  // found by walking the bitboards.
  void CheckBitboardsAgainstBoard() {
    for (Square square = A1; square <= H8; ++square) {
      // An empty square has code 0 and so comes out as black, which does not matter because its
      // piece is kNoPiece and it is skipped below.
      const Side side = pos_.board[square] > 0 ? kWhite : kBlack;
      const Piece piece = PieceOfCode(pos_.board[square]);
      if (piece == kNoPiece || Contains(pos_.bitboards[side][piece], square)) continue;
      Fail(Format("ERROR!  %c_%s/board[%d] don't agree!\n", kColours[side][0], kPieceNames[piece],
                  square));
    }
    for (const Square square : Squares(~Occupied(pos_))) ExpectCode(square, 0);
  }

  const Position& pos_;
  bool passed_ = true;
};

}  // namespace

void ValidatePosition(const SearchTree& tree, int ply, MoveWord move, const char* caller) {
  if (Validator(tree.pos).Passes(tree.ply_state[ply])) return;
  Print(kAlways, "processor id: cpu-%d\n", tree.thread_number);
  Print(kAlways, "current move:\n");
  DisplayChessMove("move=", move);
  DisplayChessBoard(tree.pos);
  Print(kAlways, "called from %s, ply=%d\n", caller, ply);
  Print(kAlways, "node=%" PRIu64 "\n", tree.nodes_searched);
  Print(kAlways, "active path:\n");
  PlovixExit(1);
}

}  // namespace plovix
