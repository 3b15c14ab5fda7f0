/*
 * Builds a book in two halves joined by a sort. BuildBook opens the PGN, the output and the file
 * to be replaced, and WriteBookFile runs the halves: GameParser plays the games on a board and
 * gives their moves to SortedRuns, then Merger draws them back in key order and sums them up for
 * BookWriter. Parsing must be over before StartMerge, and StartMerge must come before a Merger is
 * made, as making one already takes the first record. Both halves fill one Totals, and the books
 * in use change only after the output is committed.
 */
#include "book/builder.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "book/book_file.h"
#include "book/learn.h"
#include "book/sorted_runs.h"
#include "console/diagram.h"
#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "game/pgn_reader.h"
#include "platform/clock.h"
#include "position/make.h"

namespace plovix {
namespace {

constexpr int kMovesPerMark = 100000;
// Sixty marks to a line, so a line ends after 6000000 moves and shows (6000k).
constexpr int kMovesPerLine = 60 * kMovesPerMark;
constexpr int kMaxPlayPercent = 127;

struct Totals {
  int moves = 0;
  int games = 0;
  int errors = 0;
  long long beyond_max_ply = 0;
  int too_rare = 0;
  int too_often_lost = 0;
  int positions = 0;
  int deepest_line = 0;
  int longest_cluster = 0;
};

// Needs a multiple of kMovesPerMark, or the count could step over the one that ends a line.
void ShowProgress(int moves, char mark) {
  Write("%c", mark);
  if (moves % kMovesPerLine == 0) Write(" (%dk)\n", moves / 1000);
}

bool IsAnnotation(char c) { return c == '?' || c == '!'; }

// True for an empty text too. Move numbers such as "12." and results such as "1/2-1/2" pass, which
// keeps them out of the count of discarded moves.
bool IsNumberOrResult(std::string_view text) {
  return text.find_first_not_of("0123456789/-.") == std::string_view::npos;
}

// A game without a result counts as won by both sides.
uint32_t ResultBits(std::string_view result) {
  if (Mentions(result, "1-0")) return kWhiteWon;
  if (Mentions(result, "0-1")) return kBlackWon;
  return Mentions(result, "1/2-1/2") ? kDrawn : kWhiteWon | kBlackWon;
}

// The first half of a build: plays through the games, and hands every move to the sort.
class GameParser {
 public:
  GameParser(File& pgn, int max_ply, SortedRuns& runs, Totals& totals)
      : reader_(pgn), max_ply_(max_ply), runs_(runs), totals_(totals) {}

  void ParseGames();

 private:
  // kBroken gives up one game and makes the next one show tags, while kStop ends the whole parse.
  enum class Outcome { kComplete, kBroken, kStop };

  Outcome ParseGame();
  void Record(MoveWord move, Side side, uint32_t status);

  PgnReader reader_;
  int max_ply_;
  SortedRuns& runs_;
  Totals& totals_;
  std::unique_ptr<SearchTree> tree_ = std::make_unique<SearchTree>();
  int runs_shown_ = 0;
};

void GameParser::ParseGames() {
  // At the start and after an error, only tags tell a game from other text.
  bool needs_tags = true;
  while (reader_.NextGame()) {
    if (needs_tags && !reader_.has_tags()) continue;
    // Counted by the tag and before the parse, so a game that then breaks off is in the total, and
    // one without a Site tag is not.
    if (reader_.Tag("Site")) ++totals_.games;
    const Outcome outcome = ParseGame();
    if (outcome == Outcome::kStop) return;
    needs_tags = outcome == Outcome::kBroken;
    if (needs_tags) ++totals_.errors;
  }
  if (needs_tags) Print(kAlways, "end-of-file reached\n");
}

GameParser::Outcome GameParser::ParseGame() {
  if (SkipsGameForItsStart(reader_)) return Outcome::kBroken;
  LoadSetup(*tree_, *reader_.start());
  Side side = reader_.start()->to_move;
  const uint32_t result = ResultBits(reader_.Tag("Result").value_or(""));
  int ply = 0;
  int move_number = 1;
  while (reader_.ReadPGN() == PgnItem::kMove) {
    const std::string_view word = reader_.text();
    if (word == "end" || runs_.failed()) return Outcome::kStop;
    // "Nf3!?" is split into "Nf3", which is read as the move, and "!?", which goes to BookMask
    // below.
    const std::string_view text(word.begin(), std::ranges::find_if(word, IsAnnotation));
    // Past the limit, words are only counted, neither played nor checked for legality, so the
    // board stays as it was after the last ply within it.
    if (ply >= max_ply_) {
      if (!IsNumberOrResult(text)) ++totals_.beyond_max_ply;
      continue;
    }
    // A side in check cannot pass, so its word goes through ReadNextMove like any other.
    const bool passes = reader_.passes() && !InCheck(tree_->pos, side);
    const MoveWord move = passes ? kNoMove : ReadNextMove(*tree_, text, 0, side);
    if (passes) {
      // The moves after a pass are the other side's, from the same position.
      MakePassRoot(*tree_);
    } else if (move != kNoMove) {
      Record(move, side, BookMask(word.substr(text.size())) | result);
    } else if (IsAnnotationWhenIllegal(text)) {
      // No move was made, so ply and side must stay as they are.
      continue;
    } else {
      Print(kAlways, "ERROR!  move %d: %s is illegal (line %d)\n", move_number,
            std::string(text).c_str(), reader_.line_number());
      DisplayChessBoard(tree_->pos);
      return Outcome::kBroken;
    }
    totals_.deepest_line = std::max(totals_.deepest_line, ++ply);
    if (side == kBlack) ++move_number;
    side = Enemy(side);
  }
  return Outcome::kComplete;
}

void GameParser::Record(MoveWord move, Side side, uint32_t status) {
  // The key needs the hash from before and after the move. The move is not taken back, so the next
  // word is read in the position that it leads to.
  const uint64_t before = tree_->pos.hash_key;
  MakeMoveRoot(*tree_, move, side);
  BookSortRecord record{};
  record.set_key(BookKey(before, tree_->pos.hash_key, side));
  record.status = status;
  record.play_percent = std::clamp(reader_.pgn_play_value(), 0, kMaxPlayPercent);
  record.white_moved = side == kWhite;
  runs_.Add(record);
  if (++totals_.moves % kMovesPerMark != 0) return;
  // An S says that runs were added since the last mark, be it one or several.
  ShowProgress(totals_.moves, runs_.count() > runs_shown_ ? 'S' : '.');
  runs_shown_ = runs_.count();
}

// All that the games say about one move.
struct Tally {
  uint32_t status = 0;
  uint32_t play_percent = 0;
  int games = 0;
  int wins = 0;
  int losses = 0;

  void Add(const BookSortRecord& record) {
    const Side side = record.white_moved != 0 ? kWhite : kBlack;
    // One game is enough to set a bit: a single "?" among 500 games marks the move in the book.
    status |= record.status;
    play_percent |= record.play_percent;
    ++games;
    // A draw adds to neither count. A game without a result has both bits and adds to both.
    if ((record.status & WonBy(side)) != 0) ++wins;
    if ((record.status & WonBy(Enemy(side))) != 0) ++losses;
  }
};

// The second half: combines the sorted moves into records, and the records into clusters.
class Merger {
 public:
  Merger(const BuildOrder& order, SortedRuns& runs, Totals& totals)
      : order_(order), runs_(runs), totals_(totals) {}

  bool WriteBook(File& file);

 private:
  std::optional<BookRecord> TakeMove();

  const BuildOrder& order_;
  SortedRuns& runs_;
  Totals& totals_;
  bool main_book_ = Mentions(order_.book_path, "book.bin");
  // The first record not yet taken, or empty at the end. It is initialized from runs_, so it must
  // be declared after it.
  std::optional<BookSortRecord> next_ = runs_.BookUpNextPosition();
  int merged_ = 0;
};

bool Refuse(const char* message) {
  Print(kAlways, "%s", message);
  return false;
}

bool Merger::WriteBook(File& file) {
  BookWriter writer(file);
  while (next_) {
    const int slot = SlotOf(next_->key());
    std::vector<BookRecord> cluster;
    // The slot is the top bits of the key, so in key order the moves of a slot follow one another,
    // and the cluster is complete when the slot changes.
    while (next_ && SlotOf(next_->key()) == slot) {
      if (const std::optional<BookRecord> record = TakeMove()) cluster.push_back(*record);
      if (cluster.size() > kMaxClusterRecords) {
        return Refuse("ERROR!  a cluster of moves is too long for a book file.\n");
      }
    }
    // The cluster can be empty here, when all its moves were discarded.
    if (!writer.Append(slot, cluster)) return Refuse("ERROR!  book file would be too large.\n");
    totals_.positions += static_cast<int>(cluster.size());
    totals_.longest_cluster = std::max(totals_.longest_cluster, static_cast<int>(cluster.size()));
  }
  // A merge that failed must not pass for a finished one, so that is asked first, and Finish is
  // then not called.
  return !runs_.failed() && (writer.Finish() || Refuse(kDiskFullMessage));
}

// Takes all the games of the next move, and gives its record unless it is discarded.
std::optional<BookRecord> Merger::TakeMove() {
  // Copied, as next_ moves on in the loop. The loop leaves next_ at the first record of another
  // key, where WriteBook goes on.
  const uint64_t key = next_->key();
  Tally tally;
  for (; next_ && next_->key() == key; next_ = runs_.BookUpNextPosition()) {
    tally.Add(*next_);
    if (++merged_ % kMovesPerMark == 0) ShowProgress(merged_, '.');
  }
  if (tally.games < order_.min_play) {
    ++totals_.too_rare;
  } else if (tally.losses * (order_.win_percent / 100) > tally.wins) {
    ++totals_.too_often_lost;
  } else {
    // A count above 24 bits would run into the status byte. Status 0x88 with 5 games is stored as
    // 0x88000005.
    const uint32_t games = std::min<uint32_t>(tally.games, kMaxBookCount);
    return BookRecord{key, tally.status << kCountBits | (main_book_ ? games : tally.play_percent),
                      0};
  }
  return std::nullopt;
}

void ShowTotals(const BuildOrder& order, const Totals& totals, int centiseconds) {
  Print(kAlways, "\n\nparsed %d moves (%d games).\n", totals.moves, totals.games);
  Print(kAlways, "found %d errors during parsing.\n", totals.errors);
  Print(kAlways, "discarded %lld moves (maxply=%d).\n", totals.beyond_max_ply, order.max_ply);
  Print(kAlways, "discarded %d moves (minplayed=%d).\n", totals.too_rare, order.min_play);
  Print(kAlways, "discarded %d moves (win/lose=%.1f%%).\n", totals.too_often_lost,
        order.win_percent);
  Print(kAlways, "book contains %d unique positions.\n", totals.positions);
  Print(kAlways, "deepest book line was %d plies.\n", totals.deepest_line);
  Print(kAlways, "longest cluster of moves was %d.\n", totals.longest_cluster);
  Print(kAlways, "time used:  %s elapsed.\n", DisplayTime(centiseconds).c_str());
}

bool WriteBookFile(const BuildOrder& order, File& pgn, OutputFile& output, Totals& totals) {
  if (!output) {
    Print(kAlways, "ERROR!  unable to open %s for write.\n", order.book_path.c_str());
    return false;
  }
  SortedRuns runs(order.run_length, pgn.Identity());
  GameParser(pgn, order.max_ply, runs, totals).ParseGames();
  // A read error ends the input as well; without this test, the games read so far would be made
  // into a book.
  if (std::ferror(pgn.get()) != 0) return Refuse("ERROR!  unable to read the PGN file.\n");
  runs.StartMerge();
  if (runs.failed()) return false;
  Write("S  <done>\n");
  if (totals.moves == 0) return Refuse("ERROR - empty input PGN file\n");
  Write("merging sorted files (%d) (100k/dot)\n", runs.count());
  // Commit is reached only when the whole book has been written.
  return Merger(order, runs, totals).WriteBook(output.file()) &&
         (output.Commit() || Refuse(kDiskFullMessage));
}

}  // namespace

bool BuildBook(const BuildOrder& order) {
  File pgn;
  // Suites and personalities build no books, so the line was the user's.
  const OpenResult opened = OpenToRead(order.pgn_path, Origin::kUser, Contents::kGames, pgn);
  if (opened == OpenResult::kMissing) Write("file %s does not exist.\n", order.pgn_path.c_str());
  if (opened != OpenResult::kOpened) return false;
  OutputFile output;
  const OpenResult made =
      OpenToWrite(order.book_path, Naming::kMadeUp, Writing::kWhole, pgn, output);
  if (made == OpenResult::kRefused) return false;  // and said so
  Write("parsing pgn move file (100k moves/dot)\n");
  const ClockStamp start = ReadClock();
  bool not_regular = false;
  // Opened before the new book takes over the name, as the path leads to the new file afterwards.
  // AdoptBook needs the old one to find a starter book that was replaced.
  const File replaced = File::OpenRegular(order.book_path, "r", not_regular);
  Totals totals;
  if (!WriteBookFile(order, pgn, output, totals)) {
    Print(kAlways, "ERROR!  %s was not built.\n", order.book_path.c_str());
    return false;
  }
  ShowTotals(order, totals, CentisecondsSince(start));
  AdoptBook(order.book_path, replaced);
  // The list and the offset below point to clusters of the old book and would lead to the wrong
  // places in the new one.
  ClearBookLearnList();
  book_cluster_offset = 0;
  return true;
}

}  // namespace plovix
