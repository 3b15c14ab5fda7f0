/*
 * Fills the random tables and computes position keys from them. A seeded generator is the one
 * source of numbers, and InitializeRandomHash draws from it in a fixed order. Keys are xors of
 * table entries, so MakeMove can take a man out or put one in without starting over. The tables
 * must be filled before a key is computed.
 */
#include "position/keys.h"

namespace plovix {
namespace {

constexpr std::array<uint64_t, 27> random_seed_table = {
    0xb39353305414d5f4, 0xac62a182d0773e27, 0xc1e618ac5db20c92, 0x171fa3b3d003926a,
    0x762172c19ad12101, 0x07b72a70bc5d9dc3, 0xf7be54d16e5ac890, 0x56ba8fbe0d6332fa,
    0x571421c5eba585ec, 0x12eb9b9296b3c079, 0x0700c5bdc07c0978, 0x74eba4aa31a43513,
    0x2c91c2e94ec55db5, 0x304ee204208771f6, 0xf3ac22f91e004673, 0xded13435a8561feb,
    0xdae66bc2d03e7513, 0x4663899701c20be1, 0x01f87fc3fb26ce62, 0x44429270c0016099,
    0xf31b8ad7b04f4481, 0x03e7209186dd7a46, 0x74dcb7d496a22589, 0x474a16e812d0fc03,
    0x54bded922ff5717c, 0xe767978c783a9487, 0x16eca1913052d5cd};
// The 27 seeds give 54 words of 32 bits, and this is the 55th.
constexpr uint32_t kLastSeedWord = 0x8eaf6d15;

// A lagged additive generator: each word is replaced by its sum with the word at a fixed distance.
struct Generator {
  static constexpr int kWords = 55;

  std::array<uint32_t, kWords> words{};
  int replaced = kWords - 1;
  // Both indices move down together. The first draw adds word 23 to word 54; the 25th adds word
  // 54, by then replaced, to word 30.
  int added = 23;
};

constexpr Generator Seeded() {
  Generator generator;
  size_t next = 0;
  for (const uint64_t seed : random_seed_table) {
    generator.words[next++] = static_cast<uint32_t>(seed);
    generator.words[next++] = static_cast<uint32_t>(seed >> 32);
  }
  generator.words[next] = kLastSeedWord;
  return generator;
}

constinit Generator generator = Seeded();

// The low half is drawn in a statement of its own, because C++ does not fix which operand of | is
// evaluated first.
uint64_t Random64() {
  const uint64_t low = Random32();
  return low | uint64_t{Random32()} << 32;
}

// An empty square reads an entry too. MakeMove xors nothing for empty squares, so that entry must
// be 0 for the two ways to agree.
uint64_t KeyOfMan(int code, Square square) {
  return zobrist_piece[code > 0 ? kWhite : kBlack][PieceOfCode(code)][square];
}

}  // namespace

uint32_t Random32() {
  const uint32_t result = generator.words[generator.replaced] += generator.words[generator.added];
  // Adding kWords - 1 steps back by one without going negative: 0 becomes 54.
  for (int* index : {&generator.replaced, &generator.added}) {
    *index = (*index + Generator::kWords - 1) % Generator::kWords;
  }
  return result;
}

void InitializeRandomHash() {
  for (Square square = A1; square <= H8; ++square) {
    for (const Piece piece : kPieces) {
      for (const Side side : {kWhite, kBlack}) zobrist_piece[side][piece][square] = Random64();
    }
  }
  for (const Wing wing : kWings) {
    for (const Side side : {kWhite, kBlack}) zobrist_castle[side][wing] = Random64();
  }
  // Entry 0 is passed over and stays 0, so that xoring it for "no square" changes nothing.
  for (size_t square = 1; square < zobrist_ep.size(); ++square) zobrist_ep[square] = Random64();
  for (const Side side : {kBlack, kWhite}) book_side_keys[side] = Random64();
}

// The side to move is not part of the key; the repetition lists are kept by side instead. A
// castling number goes in where the right is missing, as LoseRight does it.
uint64_t ComputeHashKey(const Board& board, PlyState state) {
  uint64_t key = zobrist_ep[state.enpassant];
  for (Square square = A1; square <= H8; ++square) key ^= KeyOfMan(board[square], square);
  for (const Side side : kSides) {
    for (const Wing wing : kWings) {
      if (!HasCastlingRight(state, side, wing)) key ^= zobrist_castle[side][wing];
    }
  }
  return key;
}

uint64_t ComputePawnHashKey(const Board& board) {
  uint64_t key = 0;
  for (Square square = A1; square <= H8; ++square) {
    if (PieceOfCode(board[square]) == kPawn) key ^= KeyOfMan(board[square], square);
  }
  return key;
}

}  // namespace plovix
