/*
 * Solves the endings of king and one man against king, and writes them as table files. Ending
 * starts from the mates and goes back move by move: undoing a White move from a loss gives a win
 * one move longer, and a Black position is lost once all its replies are won. The counts only
 * rise, so the first win found for a slot is the shortest. SolveTable turns the slots into bytes
 * at the places that TbIndex gives, and WriteThreeManTables stores them raw or compressed.
 */
#include "tables/three_men.h"

#include <map>
#include <vector>

#include "platform/file.h"
#include "position/attacks.h"
#include "tablebases/index.h"
#include "tables/compressor.h"

namespace plovix::test {
namespace {

// White's king and man against Black's king.
struct Men {
  Square king;
  Square man;
  Square lone_king;
};

template <typename Visit>
void ForAllMen(Piece piece, Visit visit) {
  for (Square king = A1; king <= H8; ++king) {
    for (Square man = piece == kPawn ? A2 : A1; man <= (piece == kPawn ? H7 : H8); ++man) {
      for (Square lone_king = A1; lone_king <= H8; ++lone_king) {
        if (man != king && man != lone_king && Distance(king, lone_king) > 1) {
          visit(Men{king, man, lone_king});
        }
      }
    }
  }
}

// A queen is neither rook nor bishop, so it passes both tests and gets both sets of attacks.
Bitboard AttacksOf(Piece piece, Square from, Bitboard occupied) {
  if (piece == kPawn) return pawn_attack_table[kWhite][from];
  if (piece == kKnight) return knight_attack_table[from];
  return (piece != kRook ? BishopAttacks(from, occupied) : 0) |
         (piece != kBishop ? RookAttacks(from, occupied) : 0);
}

class Ending {
 public:
  static constexpr int8_t kDrawn = -1;

  static const Ending& Of(Piece piece) {
    static std::map<Piece, Ending> solved;
    // Solving the pawn ending asks for the queen and rook endings on the way. References into a
    // std::map stay valid when entries are added.
    return solved.try_emplace(piece, piece).first->second;
  }

  explicit Ending(Piece piece) : piece_(piece) { Solve(); }

  // White's moves until the mate.
  int MovesToMate(TbSide side, Men men) const { return moves_[Slot(side, men)]; }

  bool InCheck(Men men) const { return Contains(Guarded(men), men.lone_king); }

 private:
  // No mate with three men takes as long.
  static constexpr int kLongestMate = 40;

  static int Slot(TbSide side, Men men) {
    return ((side * kSquares + men.king) * kSquares + men.man) * kSquares + men.lone_king;
  }

  Bitboard Guarded(Men men) const {
    // Only White's king blocks the man. A rook on a1 thus also guards a5 behind a lone king on a4,
    // which cannot escape along the line.
    return king_attack_table[men.king] | AttacksOf(piece_, men.man, SquareBit(men.king));
  }

  Bitboard Escapes(Men men) const { return king_attack_table[men.lone_king] & ~Guarded(men); }

  // Where the man may have come from.
  Bitboard Origins(Men men) const {
    const Bitboard kings = SetOf(men.king, men.lone_king);
    if (piece_ != kPawn) return AttacksOf(piece_, men.man, kings) & ~kings;
    const Bitboard one_back = SquareBit(men.man - 8) & ~kings & ~rank_mask[kRank1];
    // The double step is derived from one_back, so a king on the square between rules it out. Only
    // a pawn on rank 4 gets back to rank 2 this way.
    return one_back | (one_back >> 8 & rank_mask[kRank2] & ~kings);
  }

  void Win(Men men, int moves) {
    // Black cannot be in check with White to move. This also drops undone king moves that would
    // put the kings side by side. A slot that is already won keeps its mate, which is no longer
    // than this one.
    if (InCheck(men) || MovesToMate(kWhiteToMove, men) != kDrawn) return;
    moves_[Slot(kWhiteToMove, men)] = static_cast<int8_t>(moves);
    for (const Square from : Squares(king_attack_table[men.lone_king] &
                                     ~king_attack_table[men.king] & ~SquareBit(men.man))) {
      LoseIfCornered({men.king, men.man, from}, moves);
    }
  }

  // Taking the man leads to a slot that is never won.
  void LoseIfCornered(Men men, int moves) {
    for (const Square to : Squares(Escapes(men))) {
      if (MovesToMate(kWhiteToMove, {men.king, men.man, to}) == kDrawn) return;
    }
    // Wins arrive in rising order, so the last reply to be won is the longest defence, and moves
    // is its count.
    moves_[Slot(kBlackToMove, men)] = static_cast<int8_t>(moves);
    lost_in_[moves].push_back(men);
  }

  // The promotions that win are losses of other tables, which the pawn steps back from.
  void AddPromotions(Piece promoted) {
    // Knight and bishop are left out by the caller, since neither can force mate with only its
    // king.
    const Ending& ending = Of(promoted);
    for (int moves = 0; moves < kLongestMate; ++moves) {
      for (const Men men : ending.lost_in_[moves]) {
        if (RankOf(men.man) == kRank8) lost_in_[moves].push_back(men);
      }
    }
  }

  void Solve() {
    ForAllMen(piece_, [&](Men men) {
      // Stalemates are not entered here. They have no reply that could later be won, so they stay
      // drawn.
      if (InCheck(men) && Escapes(men) == 0) LoseIfCornered(men, 0);
    });
    if (piece_ == kPawn) {
      AddPromotions(kQueen);
      AddPromotions(kRook);
    }
    for (int moves = 1; moves < kLongestMate; ++moves) {
      // Win adds only to lost_in_[moves], so the list being read does not change.
      for (const auto [king, man, lone_king] : lost_in_[moves - 1]) {
        for (const Square from : Squares(Origins({king, man, lone_king}))) {
          Win({king, from, lone_king}, moves);
        }
        // On rank 8 the man is a promoted piece already, and moves of the king beside it belong to
        // that piece's own ending.
        if (piece_ == kPawn && RankOf(man) == kRank8) continue;
        for (const Square from : Squares(king_attack_table[king] & ~SquareBit(man))) {
          Win({from, man, lone_king}, moves);
        }
      }
    }
  }

  Piece piece_;
  std::vector<int8_t> moves_ = std::vector<int8_t>(2 * kSquares * kSquares * kSquares, kDrawn);
  std::array<std::vector<Men>, kLongestMate> lost_in_;
};

char EntryOf(TbSide side, int moves) {
  if (moves == Ending::kDrawn) return 0;
  // With White to move, a mate in 3 is 124. With Black to move, mate on the board is -126 and a
  // loss in 3 is -123.
  return static_cast<char>(side == kWhiteToMove ? 127 - moves : moves - 126);
}

}  // namespace

std::array<std::string, 2> SolveTable(std::string_view name) {
  constexpr char kImpossible = 127;
  InitializeIndexTables();
  const int row = TbRow(name);
  // The blank in front gives the pawn index 1 and the rook index 4, so the letters must follow the
  // order of Piece.
  const auto piece = static_cast<Piece>(std::string_view(" pnbrq").find(name[1]));
  const Ending& ending = Ending::Of(piece);
  std::array<std::string, 2> files;
  for (const TbSide side : kTbSides) {
    // Entries that no position below reaches keep this value, among them those with White to move
    // and Black in check.
    files[side].assign(tb_catalogue[row].entries[side], kImpossible);
    ForAllMen(piece, [&](Men men) {
      const Square mover = side == kWhiteToMove ? men.king : men.lone_king;
      // The other half of the board would only give the same entries again.
      if (FileOf(mover) > kFileD || (side == kWhiteToMove && ending.InCheck(men))) return;
      SquareList white{};
      SquareList black{};
      white[FirstSlot(kKing)] = men.king;
      white[FirstSlot(piece)] = men.man;
      black[FirstSlot(kKing)] = men.lone_king;
      files[side].at(TbIndex(row, side, white, black, kNoEnPassant, false)) =
          EntryOf(side, ending.MovesToMate(side, men));
    });
  }
  return files;
}

bool WriteThreeManTables(const std::string& directory, TableFormat format) {
  const bool raw = format == TableFormat::kRaw;
  // The pawn table comes first and solves the queen and rook endings too, which the later names
  // reuse.
  for (const std::string name : {"kpk", "knk", "kbk", "krk", "kqk"}) {
    const std::array<std::string, 2> table = SolveTable(name);
    for (const TbSide side : kTbSides) {
      const std::string file_name = name + (side == kWhiteToMove ? ".nbw" : ".nbb");
      File file = File::Open(JoinPath(directory, raw ? file_name : file_name + ".emd"), "wb");
      if (!file) return false;
      file.Write(raw ? table[side] : Compress(table[side]));
      // A failure when closing also ends the call, and files written before it stay in the
      // directory.
      if (!file.Close()) return false;
    }
  }
  return true;
}

}  // namespace plovix::test
