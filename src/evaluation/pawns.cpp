#include "evaluation/pawns.h"

#include <algorithm>

#include "evaluation/passed_pawns.h"
#include "evaluation/weights.h"
#include "position/attacks.h"
#include "position/masks.h"

namespace plovix {
namespace {

// By the rank, counted from the defender's side, of the nearest enemy pawn on a file.
constexpr ByRank pawn_storm_table = {0, 0, 3, 2, 1, 0, 0, 0};

// Every square in front of a square of the set, as `side` sees it.
constexpr Bitboard Ahead(Side side, Bitboard set) {
  set = Shift(set, Forward(side));
  set |= Shift(set, Forward(side));
  set |= Shift(set, 2 * Forward(side));
  return set | Shift(set, 4 * Forward(side));
}

constexpr FileSet FilesOf(Bitboard set) {
  set |= set >> 32;
  set |= set >> 16;
  return static_cast<FileSet>(set | set >> 8);
}

constexpr Bitboard AttackedTwice(Side side, Bitboard pawns) {
  return PawnAttacksWest(side, pawns) & PawnAttacksEast(side, pawns);
}

// The squares that more of the enemy's pawns attack than the side's defend.
constexpr Bitboard Outnumbered(Side side, Bitboard own, Bitboard enemy) {
  return (PawnAttacks(Enemy(side), enemy) & ~PawnAttacks(side, own)) |
         (AttackedTwice(Enemy(side), enemy) & ~AttackedTwice(side, own));
}

// The squares short of the seventh rank on which the pawns stand or to which they advance safely.
constexpr Bitboard AdvanceSpan(Side side, Bitboard own, Bitboard obstacles) {
  const Bitboard seventh = rank_mask[RelativeRank(side, kRank7)];
  Bitboard span = own & ~seventh;
  for (int rank = kRank3; rank <= kRank6; ++rank) {
    span |= Shift(span, Forward(side)) & ~(obstacles | seventh);
  }
  return span;
}

// Whether the pawn can walk up to the first square that the enemy guards, be backed up there by as
// many pawns, and come out of the exchanges passed.
template <Side side>
bool IsCandidateByAdvance(Square pawn, Bitboard own, Bitboard enemy, Bitboard span) {
  if ((own & adjacent_files_mask[pawn]) == 0 || (enemy & pawn_attack_table[side][pawn]) != 0) {
    return false;
  }
  int helpers = 0;
  int sentries = 1;
  Square stop = pawn;
  while (RelativeRank(side, RankOf(stop)) != kRank7 && !Contains(own, stop + Forward(side))) {
    helpers = PopCnt(span & pawn_attack_table[Enemy(side)][stop]);
    sentries = PopCnt(enemy & pawn_attack_table[side][stop]);
    if (sentries > 0) break;
    stop += Forward(side);
  }
  return helpers >= sentries && (enemy & passed_pawn_mask[side][stop + Forward(side)]) == 0;
}

// Three pawns abreast, counted towards the centre, against at most two on the middle file.
bool IsCandidateByMajority(int file, Bitboard own, Bitboard enemy) {
  const int step = file <= kFileD ? 1 : -1;
  const auto inward = [&](int files) { return file_mask[file + files * step]; };
  return (own & inward(1)) != 0 && (own & inward(2)) != 0 &&
         (enemy & (inward(2) | inward(3))) == 0 && PopCnt(enemy & inward(1)) <= 2;
}

// `unopposed` are the pawns that are not passed, though no enemy pawn stands on their file.
template <Side side>
FileSet CandidateFiles(Bitboard unopposed, Bitboard own, Bitboard enemy, Bitboard span) {
  FileSet files = 0;
  for (const Square pawn : Squares(unopposed)) {
    if (IsCandidateByAdvance<side>(pawn, own, enemy, span) ||
        IsCandidateByMajority(FileOf(pawn), own, enemy)) {
      files |= 1 << FileOf(pawn);
    }
  }
  return files;
}

// A pawn blocked on the sixth rank gets through when its defender is sacrificed beside it.
template <Side side>
FileSet HiddenFiles(Bitboard own, Bitboard enemy) {
  const Bitboard blocked = own & Shift(enemy, -Forward(side));
  FileSet files = 0;
  for (const Square pawn : Squares(blocked & rank_mask[RelativeRank(side, kRank6)])) {
    const int file = FileOf(pawn);
    if ((Contains(PawnAttacksWest(side, own), pawn) &&
         (enemy & flank_right_mask[side][file]) == 0) ||
        (Contains(PawnAttacksEast(side, own), pawn) &&
         (enemy & flank_left_mask[side][file]) == 0)) {
      files |= 1 << file;
    }
  }
  return files;
}

// Each pawn of a doubled file pays.
int DoubledPenalty(Bitboard pawns) {
  int penalty = 0;
  for (const int file : Squares(FilesOf(pawns & Ahead(kWhite, pawns)))) {
    const int count = PopCnt(pawns & file_mask[file]);
    penalty += count * weights.doubled_pawn[count];
  }
  return penalty;
}

template <Side side>
int ShelterDefects(const Position& pos, int file) {
  const Bitboard own = Pawns(pos, side) & file_mask[file];
  const Bitboard enemy = Pawns(pos, Enemy(side)) & file_mask[file];
  if ((own | enemy) == 0) return weights.shelter_open_file[file];
  const int half_open = weights.shelter_half_open_file[file];
  const auto nearest_rank = [](Bitboard pawns) {
    return RelativeRank(side, RankOf(MostAdvanced(Enemy(side), pawns)));
  };
  return (enemy != 0 ? pawn_storm_table[nearest_rank(enemy)] : half_open / 2) +
         (own != 0 ? std::min(nearest_rank(own) - kRank2, 2) : half_open);
}

template <Side side>
void GradeShelters(const Position& pos, PawnHashEntry& entry) {
  ByFile defects;
  for (int file = kFileA; file <= kFileH; ++file) defects[file] = ShelterDefects<side>(pos, file);
  const auto around = [&](int file) {
    const int sum = defects[file - 1] + defects[file] + defects[file + 1];
    return static_cast<uint8_t>(std::clamp(sum, 0, kMaxDanger));
  };
  entry.shelter_abc[side] = around(kFileB);
  entry.shelter_cde[side] = around(kFileD);
  entry.shelter_def[side] = around(kFileE);
  entry.shelter_fgh[side] = around(kFileG);
}

// Fills in the side's part of the entry and returns its score.
template <Side side>
int EvaluatePawns(const Position& pos, PawnHashEntry& entry) {
  const Bitboard own = Pawns(pos, side);
  const Bitboard enemy = Pawns(pos, Enemy(side));
  const Bitboard defended = PawnAttacks(side, own);
  const Bitboard outnumbered = Outnumbered(side, own, enemy);
  const Bitboard span = AdvanceSpan(side, own, own | enemy | outnumbered);

  // A pawn is sound if it can advance to where a neighbour defends it, or one can come up to do so.
  const Bitboard sound =
      Ahead(Enemy(side), span & defended & ~outnumbered) | PawnAttacks(side, span);
  const Bitboard isolated = own & ~Beside(SquaresOf(FilesOf(own)));
  const Bitboard enemy_paths = Ahead(Enemy(side), enemy);
  const Bitboard passed = own & ~(enemy_paths | Beside(enemy_paths));
  const Bitboard unopposed = own & ~passed & ~SquaresOf(FilesOf(enemy));

  entry.pawn_files[side] = FilesOf(own);
  entry.weak_count[side] = static_cast<uint8_t>(PopCnt(isolated | (own & ~sound)));
  entry.passed_files[side] = FilesOf(passed);
  entry.hidden_files[side] = HiddenFiles<side>(own, enemy);
  entry.candidate_files[side] = CandidateFiles<side>(unopposed, own, enemy, span);
  entry.protected_balance += SeenBy(side, PopCnt(own & defended));
  if ((passed & (defended | Beside(own))) != 0) entry.supported_flags |= SupportedFlag(side);
  GradeShelters<side>(pos, entry);

  int score = PopCnt(own & Beside(own)) * weights.pawn_duo - DoubledPenalty(own & ~isolated);
  for (const Square pawn : Squares(own)) score += weights.pawn_square[Relative(side, pawn)];
  if (own == 0) return score;
  return score - weights.pawn_islands[pawn_island_count[entry.pawn_files[side]]] -
         weights.weak_pawns[entry.weak_count[side]];
}

int RaceFlags(const PawnHashEntry& entry, OutsidePawn kind) {
  const auto& table = pawn_file_set_tables[kind == kPasser ? kOutside : kReaching];
  const BySide<FileSet>& files = kind == kPasser ? entry.passed_files : entry.candidate_files;
  const int white = table[files[kWhite]][entry.pawn_files[kBlack]];
  const int black = table[files[kBlack]][entry.pawn_files[kWhite]];
  if (white != 0 && black != 0) return 0;
  return white << RaceFlagShift(kWhite, kind) | black << RaceFlagShift(kBlack, kind);
}

}  // namespace

PawnHashEntry BuildPawnEntry(const Position& pos) {
  PawnHashEntry entry{};
  entry.key = pos.pawn_hash_key;
  entry.open_files = static_cast<FileSet>(~FilesOf(AllPawns(pos)));
  entry.protected_balance = kEvenProtection;
  entry.score = EvaluatePawns<kWhite>(pos, entry) - EvaluatePawns<kBlack>(pos, entry);
  entry.race_flags = static_cast<uint8_t>(RaceFlags(entry, kPasser) | RaceFlags(entry, kCandidate));
  entry.passed_score = PassedPawnStructure(pos, entry);
  return entry;
}

}  // namespace plovix
