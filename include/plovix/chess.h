// The vocabulary of the whole engine: sides, pieces, squares, scores and depths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace plovix {

using std::size_t;

enum Side : int { kBlack, kWhite };

inline constexpr std::array<Side, 2> kSides = {kWhite, kBlack};

constexpr Side Enemy(Side side) { return static_cast<Side>(side ^ 1); }

// Turns White's view of a score into the side's own, or back.
constexpr int SeenBy(Side side, int score) { return side == kWhite ? score : -score; }

constexpr const char* SideName(Side side) { return side == kWhite ? "White" : "Black"; }

enum Piece : int { kNoPiece, kPawn, kKnight, kBishop, kRook, kQueen, kKing };

inline constexpr std::array<Piece, 6> kPieces = {kPawn, kKnight, kBishop, kRook, kQueen, kKing};

// Rank * 8 + file; bit n of a Bitboard stands for square n.
using Square = int;
using Bitboard = uint64_t;

// clang-format off
inline constexpr Square
    A1 =  0, B1 =  1, C1 =  2, D1 =  3, E1 =  4, F1 =  5, G1 =  6, H1 =  7,
    A2 =  8, B2 =  9, C2 = 10, D2 = 11, E2 = 12, F2 = 13, G2 = 14, H2 = 15,
    A3 = 16, B3 = 17, C3 = 18, D3 = 19, E3 = 20, F3 = 21, G3 = 22, H3 = 23,
    A4 = 24, B4 = 25, C4 = 26, D4 = 27, E4 = 28, F4 = 29, G4 = 30, H4 = 31,
    A5 = 32, B5 = 33, C5 = 34, D5 = 35, E5 = 36, F5 = 37, G5 = 38, H5 = 39,
    A6 = 40, B6 = 41, C6 = 42, D6 = 43, E6 = 44, F6 = 45, G6 = 46, H6 = 47,
    A7 = 48, B7 = 49, C7 = 50, D7 = 51, E7 = 52, F7 = 53, G7 = 54, H7 = 55,
    A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;
inline constexpr int kFileA = 0, kFileB = 1, kFileC = 2, kFileD = 3,
                     kFileE = 4, kFileF = 5, kFileG = 6, kFileH = 7;
inline constexpr int kRank1 = 0, kRank2 = 1, kRank3 = 2, kRank4 = 3,
                     kRank5 = 4, kRank6 = 5, kRank7 = 6, kRank8 = 7;
// clang-format on

inline constexpr int kSquares = 64;

constexpr int FileOf(Square square) { return square & 7; }
constexpr int RankOf(Square square) { return square >> 3; }
constexpr Square SquareAt(int file, int rank) { return rank * 8 + file; }
constexpr Square MirrorRank(Square square) { return square ^ 56; }
constexpr Square MirrorFile(Square square) { return square ^ 7; }

// A square or rank named from White's side, as it lies for `side`; and the other way round.
constexpr Square Relative(Side side, Square square) {
  return side == kWhite ? square : MirrorRank(square);
}
constexpr int RelativeRank(Side side, int rank) { return side == kWhite ? rank : kRank8 - rank; }

// The step of the side's pawns.
constexpr int Forward(Side side) { return side == kWhite ? 8 : -8; }

constexpr int Difference(int a, int b) { return a > b ? a - b : b - a; }
constexpr int FileDistance(Square a, Square b) { return Difference(FileOf(a), FileOf(b)); }
constexpr int RankDistance(Square a, Square b) { return Difference(RankOf(a), RankOf(b)); }

// In king moves.
constexpr int Distance(Square a, Square b) {
  return FileDistance(a, b) > RankDistance(a, b) ? FileDistance(a, b) : RankDistance(a, b);
}

template <typename T>
using BySide = std::array<T, 2>;
template <typename T>
using ByPiece = std::array<T, 7>;
template <typename T>
using BySquare = std::array<T, kSquares>;

// Scores are centipawns. A side that is checkmated at ply p scores p - kMate; the root is ply 1.
inline constexpr int kMate = 32768;
inline constexpr int kMateThreshold = kMate - 300;  // beyond this a score is a mate
inline constexpr int kCheckmated = 1 - kMate;       // no move at the root, and in check
inline constexpr int kMateInOne = kMate - 2;
inline constexpr int kInfinity = kMate + 1;  // the bound of an open root window
inline constexpr int kNoWindow = 99999;      // a window so wide that no evaluation is lazy

constexpr bool IsMateScore(int score) { return score > kMateThreshold || score < -kMateThreshold; }

// Depths are counted in quarter plies.
inline constexpr int kPly = 4;

constexpr double InPlies(int depth) { return static_cast<double>(depth) / kPly; }

// A search stops short of this ply.
inline constexpr int kMaxPly = 64;

// Where moves are tried without disturbing a search.
inline constexpr int kTrialPly = kMaxPly + 1;

inline constexpr int kMaxThreads = 8;

}  // namespace plovix
