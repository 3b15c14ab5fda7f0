/*
 * Handles the commands for the opening book and for learning, mostly by setting shared variables
 * that steer the choice of book moves. BookUp looks the second word up in a table, checks the
 * length of the line against the entry, and calls its handler with the words. Handlers can
 * therefore rely on the minimum count in their table entry. Building a book is the one option that
 * must wait for a running search to end.
 */
#include "frontend/commands/book_commands.h"

#include <algorithm>

#include "book/book_file.h"
#include "book/builder.h"
#include "book/learn.h"
#include "book/probe.h"
#include "console/print.h"
#include "game/game.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

using enum CommandResult;

void CreateBook(const Words& words) {
  // The first word of the line names the file to write, so "book create games.pgn 60" builds
  // book.bin with 60 as the ply limit.
  const bool built = BuildBook({
      .book_path = Mentions(words[0], ".bin") ? words[0] : words[0] + ".bin",
      .pgn_path = words[2],
      .max_ply = ToInt(words[3]),
      .min_play = ToInt(words[4]),
      .win_percent = ToDouble(words[5]),
  });
  // Only a successful build starts a new game and resets the count of moves out of book.
  if (!built) return;
  BeginGame();
  shared_data.moves_out_of_book = 0;
}

void DisableBook(const Words& /*words*/) {
  CloseAllBookFiles();
  Print(kAlways, "book file disabled.\n");
}

void EnableBook(const Words& /*words*/) {
  if (book_file) return;
  OpenMainBooks();
  Print(kAlways, "book file enabled.\n");
}

void SetMask(const Words& words) {
  const uint32_t mask = BookMask(words[3]);
  if (words[2] == "accept") {
    // The new mask replaces the old one and its bits leave the opposite mask, so no bit is both
    // accepted and rejected. With a reject mask of 6, accepting 2 leaves accept at 2 and reject at
    // 4.
    book_accept_mask = mask;
    book_reject_mask &= ~mask;
  } else if (words[2] == "reject") {
    book_reject_mask = mask;
    book_accept_mask &= ~mask;
  } else {
    Print(kAlways, "usage:  book mask accept|reject value\n");
  }
}

void SetRandom(const Words& words) {
  book_random = ToInt(words[2]);
  Print(kAlways, book_random == 0   ? "play best book line after search.\n"
                 : book_random == 1 ? "choose from book moves randomly (using weights.)\n"
                                    : "valid options are 0-1.\n");
}

void SetTrigger(const Words& words) {
  book_trigger = ToInt(words[2]);
  Print(kAlways, "search book moves if the most popular was not played\nat least %d times.\n",
        book_trigger);
}

void SetWidth(const Words& words) {
  book_width = ToInt(words[2]);
  Print(kAlways, "choose from %d best moves.\n", book_width);
}

struct BookOption {
  std::string_view name;
  int words;  // of the whole line, at least
  void (*handler)(const Words&);
  const char* usage;
};

constexpr BookOption kBookOptions[] = {
    {"create", 4, CreateBook, "<binfile> create <pgn-filename> maxply [minplay] [win/lose %]"},
    {"off", 2, DisableBook, ""},
    {"on", 2, EnableBook, ""},
    {"mask", 4, SetMask, "book mask accept|reject value"},
    {"random", 3, SetRandom, "book random <n>"},
    {"trigger", 3, SetTrigger, "book trigger <n>"},
    {"width", 3, SetWidth, "book width <n>"},
};

const char* Enabled(int kind) { return (learning & kind) != 0 ? "enabled" : "disabled"; }

}  // namespace

CommandResult BookUp(const CommandLine& line) {
  // The text is split afresh because the words held by the line are also split at "/", which would
  // break a path such as games/a.pgn.
  const Words words = ReadParse(line.text());
  const BookOption* option = std::ranges::find(kBookOptions, words[1], &BookOption::name);
  if (option == std::end(kBookOptions)) {
    Print(kAlways, "usage:  book [option] [filename] [maxply] [minplay]\n");
  } else if (words.size() < option->words) {
    Print(kAlways, "usage:  %s\n", option->usage);
  } else if (option->handler == CreateBook && Searching()) {
    return kRefused;
  } else {
    option->handler(words);
  }
  return kDone;
}

CommandResult SetBookWeight(const CommandLine& line) {
  if (line.size() < 2) ReportBookWeights();
  for (const auto& [name, weight] :
       {std::pair{"freq", &book_weight_freq}, std::pair{"eval", &book_weight_eval},
        std::pair{"learn", &book_weight_learn}}) {
    // A name that matches none of the three changes nothing and prints no complaint.
    if (line[1] == name) *weight = static_cast<float>(ToDouble(line[2]));
  }
  return kDone;
}

CommandResult SetLearning(const CommandLine& line) {
  if (line.size() != 2) return kDone;
  // Tested before the conversion below, so the word "clear" is never taken for a number.
  if (OptionMatch("clear", line[1])) {
    ClearLearning();
    return kDone;
  }
  // The number is a set of bits that Enabled tests one kind at a time, so 0 disables both.
  learning = ToInt(line[1]);
  Print(kGeneral, "book learning %s\n", Enabled(kBookLearning));
  Print(kGeneral, "result learning %s\n", Enabled(kResultLearning));
  return kDone;
}

CommandResult ShowBook(const CommandLine& line) {
  if (line.size() < 2) return Usage("show book");
  if (!OptionMatch("book", line[1])) return kDone;
  show_book = !show_book;
  Print(kGeneral, "%sshow book statistics\n", show_book ? "" : "don't ");
  return kDone;
}

void ReportBookWeights() {
  Print(kGeneral,
        "frequency (freq)..............%4.2f\n"
        "static evaluation (eval)......%4.2f\n"
        "learning (learn)..............%4.2f\n",
        book_weight_freq, book_weight_eval, book_weight_learn);
}

}  // namespace plovix
