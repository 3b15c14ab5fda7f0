/*
 * Reads and builds the raw material of book tests. ReadBook walks the bytes of a book from front
 * to back and checks the layout as it goes, KeyOfLine computes the key under which a played move
 * is stored, and the PGN helpers write games as text. KeyOfLine and RandomPgnGames play on the
 * global root_tree and leave their last position there.
 */
#include "support/books.h"

#include <bit>
#include <random>

#include <gtest/gtest.h>

#include "position/keys.h"
#include "position/make.h"
#include "position/movegen.h"
#include "position/setboard.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

// Little-endian, taken from the last byte down: the bytes 01 02 give 2 * 256 + 1 = 513. Reading
// past the end throws, through at().
uint64_t NumberAt(const std::string& bytes, size_t offset, int size) {
  uint64_t number = 0;
  while (size-- > 0) number = number * 256 + static_cast<uint8_t>(bytes.at(offset + size));
  return number;
}

}  // namespace

std::map<uint64_t, StoredMove> ReadBook(const std::string& bytes) {
  std::map<uint64_t, StoredMove> moves;
  // The index of 32768 slots of 4 bytes comes first. A block is a count and then records of 16
  // bytes, so two records in the first block put the next one at 131072 + 4 + 32 = 131108.
  size_t at = 131072;
  for (uint64_t slot = 0; slot < 32768; ++slot) {
    if (NumberAt(bytes, 4 * slot, 4) == 0xFFFFFFFF) continue;
    EXPECT_EQ(NumberAt(bytes, 4 * slot, 4), at);
    uint64_t count = NumberAt(bytes, at, 4);
    for (at += 4; count > 0; --count, at += 16) {
      const uint64_t key = NumberAt(bytes, at, 8);
      EXPECT_EQ(key >> 49, slot);
      // Slots are the top 15 bits of the key and are visited in rising order, so keys must rise
      // across the whole file.
      EXPECT_TRUE(moves.empty() || moves.rbegin()->first < key);
      moves[key] = {at, static_cast<uint32_t>(NumberAt(bytes, at + 8, 4)),
                    std::bit_cast<float>(static_cast<uint32_t>(NumberAt(bytes, at + 12, 4)))};
    }
  }
  // Compares everything that is left, so extra bytes at the end fail too. The length is given
  // because the text contains zero bytes.
  EXPECT_EQ(bytes.substr(at), std::string("\0\0\x16\0", 4));
  return moves;
}

uint64_t KeyOfLine(const std::string& moves, const std::string& fen) {
  SetUpFen(fen.empty() ? std::string(kStartFen) : fen);
  uint64_t key = 0;
  for (const std::string& move : ReadParse(moves)) {
    const uint64_t before = root_tree.pos.hash_key;
    // Taken before the move is played, while the mover is still the side to move.
    const uint64_t side_key = book_side_keys[RootSetup().to_move];
    Play(move);
    // The top 16 bits come from the position before the move and the lower 48 from the one after
    // it. All moves from one position therefore share a slot.
    key = before >> 48 << 48 | (root_tree.pos.hash_key ^ side_key) << 16 >> 16;
  }
  return key;
}

std::string WithWord(std::string bytes, size_t offset, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<char>(word >> 8 * i);
  return bytes;
}

std::string PgnGames(int copies, const std::string& moves, const std::string& result) {
  std::string text;
  while (copies-- > 0) {
    text += "[Site \"?\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
  }
  return text;
}

std::string RandomPgnGames(int games, int plies) {
  // Default seeding gives the same sequence in every run.
  std::mt19937 random;
  std::string text;
  while (games-- > 0) {
    LoadSetup(root_tree, StartPosition());
    std::string moves;
    for (int ply = 0; ply < plies; ++ply) {
      const Side side = kSides[ply % 2];
      const MoveList legal = GenerateLegalMoves(root_tree, 0, side);
      if (legal.empty()) break;
      const MoveWord move = legal.moves[random() % legal.count];
      if (side == kWhite) moves += std::to_string(ply / 2 + 1) + ". ";
      // The text has to be made before the move is, since it is written for the position in which
      // the move is played.
      moves += OutputSan(root_tree, move, 0, side) + (ply % 12 == 11 ? "\n" : " ");
      MakeMoveRoot(root_tree, move, side);
    }
    text += PgnGames(1, moves, games % 2 == 0 ? "1-0" : "0-1");
  }
  return text;
}

}  // namespace plovix::test
