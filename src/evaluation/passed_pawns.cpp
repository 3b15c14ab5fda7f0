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
int AdvancementScore(const Position& pos, FileSet files) {
  int score = 0;
  int previous_rank = 0;
  for (const int file : Squares(files)) {
    const int rank = RelativeRank(side, RankOf(LeadingPawn(pos, side, file)));
    score += weights.passed_pawn[rank];
    if (Contains(files << 1, file)) {
      score += weights.connected_passers[std::min(rank, previous_rank)];
    }
    previous_rank = rank;
  }
  return score;
}

// For outside passed pawns and candidates on at least that many wings.
int OutsideScore(const PawnHashEntry& pawns, Side side, int fewest_wings) {
  const auto wings = [&](OutsidePawn kind) {
    const int count = OutsideWings(pawns, side, kind);
    return count >= fewest_wings ? count : 0;
  };
  return wings(kPasser) * weights.outside_passer + wings(kCandidate) * weights.outside_passer / 2;
}

template <Side side>
int StructureScore(const Position& pos, const PawnHashEntry& pawns) {
  return AdvancementScore<side>(pos, pawns.passed_files[side]) + OutsideScore(pawns, side, 1) +
         PopCnt(pawns.hidden_files[side]) * weights.hidden_passer;
}

// What the side loses by having no piece. Its king cannot stop passed pawns far apart, and a decoy
// on one wing is no use while a supported passed pawn ties that king down.
int LoneKingLoss(const PawnHashEntry& pawns, Side side) {
  const int spread = file_spread_table[pawns.passed_files[Enemy(side)]];
  int loss = std::max(spread - 1, 0) * weights.split_passers;
  if (HasSupportedPasser(pawns, Enemy(side))) {
    loss += OutsideScore(pawns, side, 1) - OutsideScore(pawns, side, 2);
  }
  return loss;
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

int PassedPawnStructure(const Position& pos, const PawnHashEntry& pawns) {
  return StructureScore<kWhite>(pos, pawns) - StructureScore<kBlack>(pos, pawns);
}

int LoneKingScore(const Position& pos, const PawnHashEntry& pawns) {
  int score = 0;
  for (const Side side : kSides) {
    if (PieceUnits(pos, side) == 0) score -= SeenBy(side, LoneKingLoss(pawns, side));
  }
  return score;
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
