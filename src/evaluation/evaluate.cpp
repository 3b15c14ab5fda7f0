/*
 * Scores a position in stages, from cheap to costly, and stops early when the score is too far
 * outside the search window for the rest to matter. Material and the bonus for the move come
 * first, then pawns and development, then pieces and kings, and mobility last. Material that may
 * be drawn and boards without pawns take a separate path that limits what a side unable to win can
 * score. The stages share the tree's pawn entry, which the pawn stage must bring up to date before
 * the pieces are scored, and a cache of piece and mobility scores.
 */
#include "evaluation/evaluate.h"

#include <algorithm>
#include <limits>

#include "evaluation/endgame.h"
#include "evaluation/king.h"
#include "evaluation/material.h"
#include "evaluation/mobility.h"
#include "evaluation/passed_pawns.h"
#include "evaluation/pawn_hash.h"
#include "evaluation/pawns.h"
#include "evaluation/piece_cache.h"
#include "evaluation/pieces.h"
#include "plovix/shared_data.h"

// Every score in this file is from White's view, until Evaluate turns the total round.

namespace plovix {
namespace {

constexpr int kRootPly = 1;

struct Window {
  int alpha;
  int beta;

  // The score must be from the same side's view as the window. With a window of 0 to 50 and a
  // margin of 100, 140 is within reach, as 40 is below beta, but 160 is not.
  bool WithinReach(int score, int margin) const {
    return score - margin < beta && score + margin > alpha;
  }
};

constexpr Window kOpenWindow = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

int DrawScore() { return shared_data.root_draw_score[kWhite]; }

[[gnu::noinline]] void AnalysePawns(SearchTree& tree) {
  tree.pawn_entry = BuildPawnEntry(tree.pos);
  StorePawnEntry(tree.pawn_entry);
}

// A side without pieces faces an enemy passed pawn.
bool IsRace(const Position& pos, const PawnHashEntry& pawns) {
  return (PieceUnits(pos, kWhite) == 0 && pawns.passed_files[kBlack] != 0) ||
         (PieceUnits(pos, kBlack) == 0 && pawns.passed_files[kWhite] != 0);
}

// Only for a position with pawns: the key of one without is 0, which marks an entry as void.
int PawnScore(SearchTree& tree, const MaterialEntry& material, Side to_move) {
  const Position& pos = tree.pos;
  const PawnHashEntry& pawns = tree.pawn_entry;
  // The tree's own entry is tried first, then the table, and only then is a new one built. Each
  // way leaves the result in `tree.pawn_entry`, to which `pawns` refers.
  if (pawns.key != pos.pawn_hash_key && !ProbePawnEntry(pos.pawn_hash_key, tree.pawn_entry)) {
    AnalysePawns(tree);
  }
  // The balance is stored with an offset, which comes off before scaling. A scale of 62 passes the
  // difference whole, 31 passes half.
  int score =
      pawns.score + material.protected_scale * (pawns.protected_balance - kEvenProtection) / 62;
  if (AnyPassedPawn(pawns) || pawns.race_flags != 0) {
    score += ScalePassedPawns(material, EvaluatePassedPawns(pos, material, pawns));
    if (material.side_without_pieces && IsRace(pos, pawns))
      score += EvaluatePassedPawnRaces(pos, pawns, to_move);
  }
  return score;
}

int DevelopmentScore(const SearchTree& tree, const MaterialEntry& material, int ply) {
  const PlyState& root = tree.ply_state[kRootPly];
  // Development counts only if at least one side had a castling status other than 0 at the root,
  // whatever has happened since.
  if (root.castle[kWhite] == 0 && root.castle[kBlack] == 0) return 0;
  const auto scaled = [&](int score) { return score * material.development_scale / 62; };
  return scaled(EvaluateDevelopment<kWhite>(tree.pos, root, tree.ply_state[ply])) -
         scaled(EvaluateDevelopment<kBlack>(tree.pos, root, tree.ply_state[ply]));
}

template <Side side>
int PiecesOf(EvalContext& context) {
  return EvaluateAll<side>(context) + EvaluateKnights<side>(context) +
         EvaluateBishops<side>(context) + EvaluateRooks<side>(context) +
         EvaluateQueens<side>(context);
}

int KingScore(const EvalContext& context, PlyState state) {
  return EvaluateKings<kWhite>(context, state) - EvaluateKings<kBlack>(context, state);
}

// This and the next stay out of line, so that a lazy evaluation does not pay for their registers.
[[gnu::noinline, gnu::flatten]] int PieceScore(const SearchTree& tree,
                                               const MaterialEntry& material, int ply) {
  EvalContext context = {tree.pos, material, tree.pawn_entry};
  // Both sides' pieces must be done before the kings. The piece terms get a context they can
  // change, in which `eval_side_sums` builds up, and the king terms get it as const.
  const int score = PiecesOf<kWhite>(context) - PiecesOf<kBlack>(context);
  return score + KingScore(context, tree.ply_state[ply]);
}

[[gnu::noinline, gnu::flatten]] int MobilityScore(const Position& pos) {
  return EvaluateMobility<kWhite>(pos) - EvaluateMobility<kBlack>(pos);
}

// Adds the positional terms to `score`, the cheap ones first.
int AddPosition(SearchTree& tree, const MaterialEntry& material, int ply, Side to_move, int score,
                Window window) {
  // PawnScore also refreshes the pawn entry that PieceScore reads, so it cannot be moved below.
  score += PawnScore(tree, material, to_move) + DevelopmentScore(tree, material, ply);
  // The window belongs to the side to move and the score to White, so the score is turned for the
  // test. What returns here lacks the piece and mobility terms.
  if (!window.WithinReach(SeenBy(to_move, score), material.piece_margin)) return score;

  PieceCacheEntry& cached = PieceCacheSlot(tree);
  // A slot held by another position is overwritten whole. Mobility is marked unknown, so that the
  // old position's value is not taken for this one's.
  if (const uint64_t key = PieceCacheKey(tree.pos); cached.key != key) {
    cached = {key, PieceScore(tree, material, ply), PieceCacheEntry::kUnknown};
  }
  score += cached.pieces;
  if (!window.WithinReach(SeenBy(to_move, score), material.mobility_margin)) return score;

  // Worked out only when a window first asks for it, then kept in the slot for later visits.
  if (cached.mobility == PieceCacheEntry::kUnknown) cached.mobility = MobilityScore(tree.pos);
  return score + cached.mobility;
}

// Without pawns nothing matters but the mate.
bool IsMatingEnding(const Position& pos) {
  // One side must have more than a single minor piece. Otherwise AddEnding goes on to its ordinary
  // path.
  return AllPawns(pos) == 0 &&
         std::max(PieceUnits(pos, kWhite), PieceUnits(pos, kBlack)) > piece_material_units[kBishop];
}

// The side ahead in material gets the drive; with equal material nobody does. A lead for a side
// that cannot win is quartered, not erased: with a draw score of 0, 400 becomes 100.
int AddMatingDrive(const Position& pos, int score, WinningChances can_win) {
  if (pos.material_evaluation > 0) score += EvaluateMate(pos, kWhite);
  if (pos.material_evaluation < 0) score -= EvaluateMate(pos, kBlack);
  if (score > DrawScore() && !can_win.white) score /= 4;
  if (score < DrawScore() && !can_win.black) score /= 4;
  return score;
}

// A score melts away over the last ten moves before the fifty-move rule applies.
int FadeTowardsDraw(int score, PlyState state) {
  if (state.fifty_move_count <= kFadingFiftyMoveCount) return score;
  // At a count of 91 a score of 200 becomes 10 * 200 / 20 = 100, at 100 it becomes 10, each plus
  // the draw score. The max keeps a count above 101 from reversing the sign.
  return std::max(101 - state.fifty_move_count, 0) * score / 20 + DrawScore();
}

// Endings in which the better side may be unable to win.
[[gnu::noinline, gnu::flatten]] int AddEnding(SearchTree& tree, const MaterialEntry& material,
                                              int ply, Side to_move, int score, Window window) {
  // Boards without pawns come here even if their material cannot be drawn, so the flag is tested
  // again.
  const WinningChances can_win = material.may_be_drawn ? EvaluateWinningChances(tree.pos, material)
                                                       : WinningChances{true, true};
  if (IsMatingEnding(tree.pos)) return AddMatingDrive(tree.pos, score, can_win);
  // If neither side can win, the positional terms are skipped: the two limits below yield exactly
  // the draw score.
  if (can_win.white || can_win.black) {
    // The limits below can pull a score from beyond the window back to the draw score, so no term
    // may be left out because of where the unlimited score lies.
    if (!can_win.white || !can_win.black) window = kOpenWindow;
    score = AddPosition(tree, material, ply, to_move, score, window);
    score = ScaleOppositeBishops(tree.pos, score);
  }
  if (!can_win.white) score = std::min(score, DrawScore());
  if (!can_win.black) score = std::max(score, DrawScore());
  return FadeTowardsDraw(score, tree.ply_state[ply]);
}

}  // namespace

// The result is from the view of `side`, the side to move. The bonus for the move is added for
// White and subtracted for Black, and only the final score is turned and clamped.
template <Side side>
[[gnu::flatten]] int Evaluate(SearchTree& tree, int ply, int alpha, int beta) {
  ++tree.stats.evaluations;
  const MaterialEntry& material = ProbeMaterial(tree.pos);
  int score = EvaluateMaterial(tree.pos, material) + SeenBy(side, weights.wtm_bonus);
  if (material.may_be_drawn || AllPawns(tree.pos) == 0) {
    score = AddEnding(tree, material, ply, side, score, {alpha, beta});
  } else {
    score = AddPosition(tree, material, ply, side, score, {alpha, beta});
    score = FadeTowardsDraw(score, tree.ply_state[ply]);
  }
  return std::clamp(SeenBy(side, score), -kMaxEvaluation, kMaxEvaluation);
}

// The template's body is in this file alone, so other files can link only to the instances made
// here.
template int Evaluate<kWhite>(SearchTree& tree, int ply, int alpha, int beta);
template int Evaluate<kBlack>(SearchTree& tree, int ply, int alpha, int beta);

int Evaluate(SearchTree& tree, int ply, Side side, int alpha, int beta) {
  return side == kWhite ? Evaluate<kWhite>(tree, ply, alpha, beta)
                        : Evaluate<kBlack>(tree, ply, alpha, beta);
}

// Estimates, before `side` makes a quiet move, the most that it can expect from the evaluation
// after it, and marks the squares where a move could upset the estimate. The score is taken as if
// the enemy were already to move.
template <Side side>
[[gnu::flatten]] QuietOutlook ForeseeQuietMoves(SearchTree& tree, int ply) {
  constexpr Side kEnemy = Enemy(side);
  const Position& pos = tree.pos;
  const PlyState state = tree.ply_state[ply];
  const MaterialEntry& material = ProbeMaterial(pos);
  // Nothing is foretold where Evaluate would take the ending path or fade the score, or where no
  // next ply is left. The count is tested with >= because a quiet piece move raises it by one,
  // which takes it past the limit in FadeTowardsDraw.
  if (material.may_be_drawn || AllPawns(pos) == 0 || ply + 1 >= kMaxPly ||
      state.fifty_move_count >= kFadingFiftyMoveCount) {
    return {};
  }
  const int score = EvaluateMaterial(pos, material) + SeenBy(kEnemy, weights.wtm_bonus) +
                    PawnScore(tree, material, kEnemy) + DevelopmentScore(tree, material, ply);

  // The pawns themselves, the blockade of a passed pawn, the king's part in escorts and races, and
  // what development is judged by.
  const Bitboard enemy_passers =
      Pawns(pos, kEnemy) & SquaresOf(tree.pawn_entry.passed_files[kEnemy]);
  // A black passed pawn on d4 marks d3. Files are recorded, not squares, so another enemy pawn on
  // the same file marks the square ahead of it too. The entry read here was refreshed by PawnScore
  // above.
  Bitboard telling = Pawns(pos, side) | Shift(enemy_passers, Forward(kEnemy));
  if (AnyPassedPawn(tree.pawn_entry) || material.side_without_pieces) telling |= King(pos, side);
  if (tree.ply_state[kRootPly].castle[side] != 0) telling |= SquareBit(Relative(side, C3));
  if (state.castle[side] > 0)
    telling |= SetOf(Relative(side, A1), Relative(side, E1), Relative(side, H1));
  // Evaluate never returns less than -kMaxEvaluation, so the bound may not fall below it either.
  return {std::max(SeenBy(side, score) + material.piece_margin, -kMaxEvaluation), telling};
}

template QuietOutlook ForeseeQuietMoves<kWhite>(SearchTree& tree, int ply);
template QuietOutlook ForeseeQuietMoves<kBlack>(SearchTree& tree, int ply);

// Splits the evaluation at the root into its terms for display or study, all from White's view.
// The terms need not add up to the total: races are worked out here without the conditions in
// PawnScore, and the total may have been scaled, limited or faded.
EvaluationTerms EvaluateTerms(SearchTree& tree, Side to_move) {
  const Position& pos = tree.pos;
  const PlyState root = tree.ply_state[kRootPly];
  const MaterialEntry material = ProbeMaterial(pos);
  // Built afresh, so the terms depend on neither the pawn table nor the tree's entry.
  const PawnHashEntry pawns = BuildPawnEntry(pos);
  EvalContext context = {pos, material, pawns};
  const int passed = AnyPassedPawn(pawns) ? EvaluatePassedPawns(pos, material, pawns) : 0;
  return {
      .material = EvaluateMaterial(pos, material),
      .development = EvaluateDevelopment<kWhite>(pos, root, root) -
                     EvaluateDevelopment<kBlack>(pos, root, root),
      .passed_pawns = ScalePassedPawns(material, passed),
      .passed_pawns_unscaled = passed,
      .passed_pawn_races = EvaluatePassedPawnRaces(pos, pawns, to_move),
      .knights = EvaluateKnights<kWhite>(context) - EvaluateKnights<kBlack>(context),
      .bishops = EvaluateBishops<kWhite>(context) - EvaluateBishops<kBlack>(context),
      .rooks = EvaluateRooks<kWhite>(context) - EvaluateRooks<kBlack>(context),
      .queens = EvaluateQueens<kWhite>(context) - EvaluateQueens<kBlack>(context),
      .kings = KingScore(context, root),
      .mobility = MobilityScore(pos),
      .combined = EvaluateAll<kWhite>(context) - EvaluateAll<kBlack>(context),
      .total = SeenBy(to_move, Evaluate(tree, kRootPly, to_move, -kNoWindow, kNoWindow)),
  };
}

}  // namespace plovix
