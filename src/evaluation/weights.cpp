/*
 * Lays out the rows through which commands and personality files reach the weights, and derives
 * the lookup tables that depend on them. The rows are fixed at compile time and hold spans into
 * the live globals, so a write through a row changes the weight itself at once. The derived tables
 * do not follow by themselves: InitializeEvaluation must run after such a write, and it rebuilds
 * king safety and mobility from the current values.
 */
#include "evaluation/weights.h"

#include <algorithm>

#include "platform/worker_team.h"
#include "plovix/position.h"
#include "position/bitboards.h"

namespace plovix {
namespace {

constexpr EvalTerm Header(const char* name) { return {name, TermShape::kHeader, {}}; }

// Taking the value by reference matters: the row keeps a one-element span over the caller's
// variable, which must therefore have static storage.
constexpr EvalTerm Term(const char* name, int& value) {
  return {name, TermShape::kSingle, {&value, 1}};
}

// The shape follows from the length alone, so any array of kSquares values counts as a board
// indexed by square. The open-file weights of the rooks have 9 * 8 = 72 values and remain a
// vector.
constexpr EvalTerm Term(const char* name, std::span<int> values) {
  return {name, values.size() == kSquares ? TermShape::kBoard : TermShape::kVector, values};
}

// Rows left unassigned, such as 8 and 9, stay kEmpty with a null name, so check the shape before
// using the name. A new term belongs in an unused row, since moving an old one would break saved
// files.
constexpr std::array<EvalTerm, kEvalTermRows> NumberedTerms() {
  std::array<EvalTerm, kEvalTermRows> rows{};
  rows[0] = Header("raw piece values----------------");
  rows[1] = Term("pawn value", piece_values[kPawn]);
  rows[2] = Term("knight value", piece_values[kKnight]);
  rows[3] = Term("bishop value", piece_values[kBishop]);
  rows[4] = Term("rook value", piece_values[kRook]);
  rows[5] = Term("queen value", piece_values[kQueen]);
  rows[6] = Term("bad trade bonus/penalty", weights.bad_trade);
  rows[7] = Term("wtm bonus", weights.wtm_bonus);

  rows[10] = Header("pawn evaluation-----------------");
  rows[11] = Term("center pawn blocked", weights.center_pawn_blocked);
  rows[12] = Term("pawn duo", weights.pawn_duo);
  rows[13] = Term("pawn weak [n]", weights.weak_pawns);
  rows[14] = Term("pawn islands [0-4]", weights.pawn_islands);
  rows[15] = Term("pawn can promote", weights.pawn_can_promote);
  rows[16] = Term("won kp ending", weights.won_kp_ending);
  rows[17] = Term("split passed pawn bonus", weights.split_passers);
  rows[18] = Term("outside passed pawn", weights.outside_passer);
  rows[19] = Term("pawn piece/square table", weights.pawn_square);
  rows[20] = Term("connected passed pawn [rank]", weights.connected_passers);
  rows[21] = Term("hidden passed pawn [rank]", weights.hidden_passer);
  rows[22] = Term("passed pawn [rank]", weights.passed_pawn);
  rows[23] = Term("blockading a passed pawn [rank]", weights.blockaded_passer);
  rows[24] = Term("doubled pawn [n]", weights.doubled_pawn);
  rows[25] = Term("supported passed pawn [rank]", weights.supported_passer);

  rows[30] = Header("knight scoring------------------");
  rows[31] = Term("king tropism [distance]", weights.knight_tropism);
  rows[32] = Term("knight piece/square table", weights.knight_square);
  rows[33] = Term("outpost [square]", weights.knight_outpost);

  rows[40] = Header("bishop scoring------------------");
  rows[41] = Term("bishop over knight endgame", weights.bishop_over_knight);
  rows[42] = Term("bishop trapped", weights.bishop_trapped);
  rows[43] = Term("king tropism [distance]", weights.bishop_tropism);
  rows[44] = Term("bishop mobility/square table", weights.bishop_mobility);

  rows[50] = Header("rook scoring--------------------");
  rows[51] = Term("rook on 7th", weights.rook_on_seventh);
  rows[52] = Term("rook connected 7th rank", weights.rooks_connected_on_seventh);
  rows[53] = Term("rook trapped", weights.rook_trapped);
  rows[54] = Term("rook behind passed pawn", weights.rook_behind_passer);
  rows[55] = Term("rook half open file", weights.rook_half_open_file);
  rows[56] = Term("rook open file [9][8]", weights.rook_open_file);
  rows[57] = Term("rook reaches open file", weights.rook_reaches_open_file);
  rows[58] = Term("king tropism [distance]", weights.rook_tropism);
  rows[59] = Term("rook mobility/square table", weights.rook_mobility);

  // The rook rows run right up to this header, which leaves no spare number between them for
  // another rook term.
  rows[60] = Header("queen scoring-------------------");
  rows[61] = Term("queen rook on 7th rank", weights.queen_and_rook_on_seventh);
  rows[62] = Term("queen offside", weights.queen_offside);
  rows[63] = Term("king tropism [distance]", weights.queen_tropism);
  rows[64] = Term("queen piece/square table", weights.queen_square);

  rows[70] = Header("king scoring--------------------");
  rows[71] = Term("king king tropism (endgame)", weights.king_king_tropism);
  rows[72] = Term("king safety trojan horse threat", weights.trojan_horse);
  rows[73] = Term("king piece/square normal", weights.king_square_both_wings);
  rows[74] = Term("king piece/square kside pawns", weights.king_square_king_side);
  rows[75] = Term("king piece/square qside pawns", weights.king_square_queen_side);
  rows[76] = Term("king safe open file [file]", weights.shelter_open_file);
  rows[77] = Term("king safe half-open file [file]", weights.shelter_half_open_file);
  // This vector and the next feed king_safety_table, where a change shows only after
  // InitializeEvaluation.
  rows[78] = Term("king safety pawn-shield vector", weights.safety_by_shelter);
  rows[79] = Term("king safety tropism vector", weights.safety_by_tropism);

  rows[80] = Header("development scoring-------------");
  rows[81] = Term("development thematic", weights.development_thematic);
  rows[82] = Term("development blocked center pawn", weights.development_blocked_pawn);
  rows[83] = Term("development losing castle rights", weights.losing_castling_rights);
  rows[84] = Term("development not castled", weights.not_castled);
  return rows;
}

// The two dangers compound like percentages.
void InitializeKingSafety() {
#pragma omp parallel for if (TeamPaysOff(sizeof king_safety_table))
  // Each pass writes only its own row and merely reads the weights, so the passes can run in
  // parallel.
  for (int shelter = 0; shelter <= kMaxDanger; ++shelter) {
    for (int tropism = 0; tropism <= kMaxDanger; ++tropism) {
      // With the default weights, danger 15 on both sides gives 205 * 300 = 61500, hence 615 - 100
      // = 515. At the weight bounds the product is at most 32867 squared, which still fits an int.
      const int product =
          (weights.safety_by_shelter[shelter] + 100) * (weights.safety_by_tropism[tropism] + 100);
      king_safety_table[shelter][tropism] = product / 100 - 100;
    }
  }
}

void InitializeMobility() {
  // The loops below add to these tables, so without the reset a second call would pile new sums on
  // old ones.
  bishop_rank_mobility = {};
  rook_rank_mobility = {};
  // The index is a set of files, one bit each. By default the set 7, files a to c, gives a rook 1
  // + 2 + 3 = 6.
  for (Bitboard files = 0; files < rook_rank_mobility.size(); ++files) {
    for (const int file : Squares(files)) {
      const int from_edge = std::min(file, kFileH - file);
      rook_rank_mobility[files] += weights.rook_mobility[from_edge];
      for (int rank = kRank1; rank <= kRank4; ++rank) {
        // The smaller distance picks the ring: a bishop on b4 has min(3, 1) = 1 and earns 2 by
        // default. Four ranks suffice, because the other half of the board mirrors them.
        bishop_rank_mobility[rank][files] += weights.bishop_mobility[std::min(rank, from_edge)];
      }
    }
  }
  // Reads the finished rook sums, so it must come after the loop above; a set with a single bit
  // yields the weight of that one square.
  for (int file = kFileA; file <= kFileH; ++file) {
    rook_file_mobility[file] = rook_rank_mobility[1 << file];
  }
}

}  // namespace

// Being const protects the rows, not the weights: the spans still give write access to the values.
constinit const std::array<EvalTerm, kEvalTermRows> eval_term_table = NumberedTerms();

// The new edition alters every PieceCacheKey, so mobility cached under old weights no longer
// matches and that cache needs no clearing. The pawn hash table, whose entries also store weighted
// scores, is not cleared here. Call this between searches only, as the tables are briefly zero or
// half filled.
void InitializeEvaluation() {
  ++weights_edition;
  InitializeKingSafety();
  InitializeMobility();
}

}  // namespace plovix
