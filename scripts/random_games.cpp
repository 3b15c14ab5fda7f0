// Prints games of random legal moves as PGN, for the book benchmark: random_games GAMES PLIES
#include "console/print.h"
#include "console/words.h"
#include "position/tables.h"
#include "support/books.h"

int main(int argc, char** argv) {
  using namespace plovix;
  if (argc != 3) return 1;
  InitializePositionTables();
  WriteText(test::RandomPgnGames(ToInt(argv[1]), ToInt(argv[2])));
}
