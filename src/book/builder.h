// Builds a book from PGN games, by an external sort: the moves are sorted in runs of bounded size,
// and the merged runs give the book's records in the order of their keys.
#pragma once

#include <cstddef>
#include <string>

namespace plovix {

struct BuildOrder {
  std::string book_path = "book.bin";  // a main book if it mentions "book.bin", else a starter book
  std::string pgn_path = {};
  int max_ply = 0;              // of each game
  int min_play = 0;             // the games that a move needs
  double win_percent = 0;       // the wins that a move needs, in percent of its losses
  size_t run_length = 4000000;  // moves sorted at a time
};

// Reports its progress and its result. The new book, once complete, replaces the file of that name
// and becomes the main book; after a failure all is as it was. The game is not touched.
bool BuildBook(const BuildOrder& order);

}  // namespace plovix
