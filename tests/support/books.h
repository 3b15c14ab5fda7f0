// Book files as a stranger would read them, from their bytes; and small PGN files to build them
// from.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace plovix::test {

struct StoredMove {
  size_t offset;  // of its record
  uint32_t status;
  float learn_value;
};

// By key. The test fails unless every byte of the file is where the format wants it.
std::map<uint64_t, StoredMove> ReadBook(const std::string& bytes);

// The book key of the last move of a line, which is left on the board.
uint64_t KeyOfLine(const std::string& moves, const std::string& fen = "");

std::string WithWord(std::string bytes, size_t offset, uint32_t word);

std::string PgnGames(int copies, const std::string& moves, const std::string& result = "*");

// Legal games of random moves, the same every time.
std::string RandomPgnGames(int games, int plies);

}  // namespace plovix::test
