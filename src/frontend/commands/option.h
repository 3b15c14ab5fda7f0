// The command processor. Every line comes here first, wherever it is from.
#pragma once

#include <span>
#include <string_view>

#include "frontend/commands/command.h"

namespace plovix {

CommandResult Option(std::string_view text, Origin origin);

// A line that asks for nothing.
bool IsBlankOrComment(const CommandLine& line);

// The full keyword that a line selects; empty when it selects none.
std::string_view KeywordOf(std::string_view text);

// All of them, in the order in which they are tried.
Words Keywords();

enum class Match {
  kPrefix,        // the keyword or any leading part of it
  kExact,         // the whole keyword
  kThreeLetters,  // at least that much of it, since "ed" is a pawn capture
  kSecondWord,    // the whole keyword, after any first word
  kPosition,      // no keyword: the first word is the board of a FEN position
};

// What becomes of a command that arrives during a search. A handler that may run in some of its
// forms only refuses the others itself.
enum class WhileBusy { kRun, kRefuse, kStop };

// Whether a line from a suite or a personality may run the command in the form it has. Such a line
// may write, append, create or remove no file, start no program or game, wait for no typed line and
// start no count that runs for hours unwatched.
using TradedRule = bool (*)(const CommandLine& line);

bool NotFromTradedFiles(const CommandLine& line);

struct Command {
  std::string_view keyword;
  Match match;
  WhileBusy while_busy;
  CommandResult (*handler)(const CommandLine&);
  // So that a keyword is kept from traded files until someone has judged what it does.
  TradedRule from_traded_files = NotFromTradedFiles;
};

// The keyword table, in the order in which its rows are tried.
std::span<const Command> CommandTable();

}  // namespace plovix
