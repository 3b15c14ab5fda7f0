#include "evaluation/passed_pawns.h"

#include <algorithm>

#include "evaluation/pawns.h"
#include "evaluation/weights.h"
#include "position/attacks.h"
#include "position/masks.h"

namespace plovix {
namespace {

constexpr int kNoRunner = 8;  // more moves than any pawn needs

template <Side side>
int AdvancementScore(const Position& pos, const MaterialEntry& material, FileSet files) {
  const Square king = Relative(side, pos.king_square[side]);
  int score = 0;
  int previous_rank = 0;
  for (const int file : Squares(files)) {
    const Square pawn = LeadingPawn(pos, side, file);
    const int rank = RelativeRank(side, RankOf(pawn));
    score += weights.passed_pawn[rank];
    if (Contains(Men(pos, Enemy(side)), pawn + Forward(side))) {
      score -= weights.blockaded_passer[rank];
    }
    if (material.eval_flag && RankOf(king) >= rank && Difference(FileOf(king), file) == 1) {
      score += weights.supported_passer[rank];
    }
    if (Contains(files << 1, file))
      score += weights.connected_passers[std::min(rank, previous_rank)];
    previous_rank = rank;
  }
  return score;
}

// A decoy on one wing is no use if a supported passed pawn ties the lone king down.
template <Side side>
int OutsideScore(const Position& pos, const PawnHashEntry& pawns) {
  const bool tied_down = HasSupportedPasser(pawns, Enemy(side)) && PieceUnits(pos, side) == 0;
  const auto wings = [&](OutsidePawn kind) {
    const int count = OutsideWings(pawns, side, kind);
    return count == 1 && tied_down ? 0 : count;
  };
  return wings(kPasser) * weights.outside_passer + wings(kCandidate) * weights.outside_passer / 2;
}

template <Side side>
int PassedPawnScore(const Position& pos, const MaterialEntry& material,
                    const PawnHashEntry& pawns) {
  const FileSet files = pawns.passed_files[side];
  int score = AdvancementScore<side>(pos, material, files) +
              PopCnt(pawns.hidden_files[side]) * weights.hidden_passer;
  if (pawns.race_flags != 0) score += OutsideScore<side>(pos, pawns);
  if (PieceUnits(pos, Enemy(side)) == 0 && file_spread_table[files] != 0) {
    score += (file_spread_table[files] - 1) * weights.split_passers;
  }
  return score;
}

// King and pawn against king, with all three seen from the pawn's side.
bool KingEscortsPawn(Square pawn, Square king, Square defender, bool has_move) {
  const int lead = RankOf(king) - RankOf(pawn);
  if (lead <= 0) return false;
  if (!Contains(not_edge_files, pawn) && FileDistance(king, pawn) == 1) {
    const Square promotion = SquareAt(FileOf(pawn), kRank8);
    return std::max(1, RankDistance(king, promotion)) < Distance(defender, promotion);
  }
  if (Distance(king, pawn) < Distance(defender, pawn) && (lead > 1 || RankOf(king) == kRank6)) {
    return true;
  }
  const int ranks_apart = RankDistance(king, defender);
  const bool opposition = ranks_apart % 2 == 0 && FileDistance(king, defender) % 2 == 0;
  return lead == 1 && (ranks_apart < 2 || has_move || opposition);
}

bool WinsAgainstBareKing(const Position& pos, Side side, Side to_move) {
  if (Men(pos, Enemy(side)) != King(pos, Enemy(side)) || PieceUnits(pos, side) != 0) return false;
  const Square king = Relative(side, pos.king_square[side]);
  const Square defender = Relative(side, pos.king_square[Enemy(side)]);
  for (const Square pawn : Squares(Pawns(pos, side))) {
    if (KingEscortsPawn(Relative(side, pawn), king, defender, side == to_move)) return true;
  }
  return false;
}

int MovesToPromote(const Position& pos, Side side, Square pawn) {
  const int moves = kRank8 - std::max(RelativeRank(side, RankOf(pawn)), kRank3);
  if ((forward_ray[side][pawn] & King(pos, side)) == 0) return moves;
  // The king must step aside first, and in front of a rook pawn it may never get out.
  return Contains(not_edge_files, pawn) ? moves + 1 : kNoRunner;
}

struct Runner {
  int moves = kNoRunner;        // of the fastest pawn that the enemy king cannot catch
  bool hangs_on_tempo = false;  // the move decides whether the pawn nearest the h-file is caught
};

Runner FindRunner(const Position& pos, const PawnHashEntry& pawns, Side side, Side to_move) {
  Runner runner;
  if (PieceUnits(pos, Enemy(side)) != 0) return runner;
  for (const int file : Squares(pawns.passed_files[side])) {
    const Square pawn = LeadingPawn(pos, side, file);
    const auto caught = [&](Side mover) {
      return Contains(pawn_race_square[side][mover][pawn], pos.king_square[Enemy(side)]);
    };
    if (!caught(to_move)) runner.moves = std::min(runner.moves, MovesToPromote(pos, side, pawn));
    runner.hangs_on_tempo = caught(kWhite) != caught(kBlack);
  }
  return runner;
}

bool WinsRace(Runner own, Runner enemy) {
  if (own.moves >= enemy.moves || (own.hangs_on_tempo && enemy.hangs_on_tempo)) return false;
  return enemy.moves == kNoRunner || enemy.hangs_on_tempo;
}

}  // namespace

[[gnu::flatten]] int EvaluatePassedPawns(const Position& pos, const MaterialEntry& material,
                                         const PawnHashEntry& pawns) {
  return PassedPawnScore<kWhite>(pos, material, pawns) -
         PassedPawnScore<kBlack>(pos, material, pawns);
}

int EvaluatePassedPawnRaces(const Position& pos, const PawnHashEntry& pawns, Side to_move) {
  const BySide<Runner> runners = {FindRunner(pos, pawns, kBlack, to_move),
                                  FindRunner(pos, pawns, kWhite, to_move)};
  for (const Side side : kSides) {
    if (WinsAgainstBareKing(pos, side, to_move)) return SeenBy(side, weights.pawn_can_promote);
    if (WinsRace(runners[side], runners[Enemy(side)])) {
      return SeenBy(side, weights.pawn_can_promote + 50 - 10 * runners[side].moves);
    }
  }
  return 0;
}

}  // namespace plovix
