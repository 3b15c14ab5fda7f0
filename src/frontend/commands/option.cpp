/*
 * Turns a line of text into a command and decides whether it may run now. A constant table joins
 * each keyword to its way of matching, its conduct during a search, its handler and a check for
 * lines from traded files. Option first deals with comments, EPD commands and shell lines, then
 * takes the first table row that fits, applies the traded check and the search rule, and calls the
 * handler. Other code can ask for a line's keyword or for the table itself without running
 * anything. Since the first fitting row wins, a new row's place matters as much as its contents.
 */
#include "frontend/commands/option.h"

#include <algorithm>

#include "console/input.h"
#include "console/print.h"
#include "frontend/commands/book_commands.h"
#include "frontend/commands/console_commands.h"
#include "frontend/commands/evaluation_commands.h"
#include "frontend/commands/file_commands.h"
#include "frontend/commands/game_commands.h"
#include "frontend/commands/opponent_commands.h"
#include "frontend/commands/pgn_commands.h"
#include "frontend/commands/position_commands.h"
#include "frontend/commands/protocol_commands.h"
#include "frontend/commands/search_commands.h"
#include "frontend/commands/tablebase_commands.h"
#include "frontend/commands/time_commands.h"
#include "frontend/tools/annotate.h"
#include "frontend/tools/bench.h"
#include "frontend/tools/edit.h"
#include "frontend/tools/epd_commands.h"
#include "frontend/tools/evtest.h"
#include "frontend/tools/test_suite.h"
#include "platform/process.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

// The rules of the last column of the table: what a line from a traded file may run.
bool Harmless(const CommandLine& /*line*/) { return true; }

// "evaluation save" and "personality save".
bool UnlessSave(const CommandLine& line) { return line[1] != "save"; }

// The book builder, which "book" reaches as "book create".
bool UnlessCreate(const CommandLine& line) { return ReadParse(line.text())[1] != "create"; }

// "learn clear" wipes what the book has learned.
bool UnlessClear(const CommandLine& line) {
  // The line is refused only if it has exactly two words and the second fits "clear". So "learn
  // clear" fails the check, while "learn" alone and "learn 1" pass it.
  return line.size() != 2 || !OptionMatch("clear", line[1]);
}

// "log off" removes the log, and "log n file" copies its end into any file.
bool OnlyShowingIt(const CommandLine& line) { return line[1] != "off" && line.Whole(2)[2].empty(); }

// "speech on" has every move spoken by a program in the working directory.
bool UnlessOn(const CommandLine& line) { return ToSwitch(line[1]) != true; }

// "read" without a file takes the moves that are typed.
bool FromAFile(const CommandLine& line) { return !line.Whole(1, kBlanks)[1].empty(); }

// Perft does not look at the input while it counts, and deeper a position made for it can keep it
// counting for hours.
bool Shallow(const CommandLine& line) {
  // The limit itself is allowed: "perft 4" may run and "perft 5" is refused before the handler
  // sees it. Each further ply multiplies the work by the number of legal moves. From the usual
  // starting position, depth 4 counts 197281 lines of play and depth 5 already 4865609.
  constexpr int kDeepestFromTradedFiles = 4;
  return ToInt(line[1]) <= kDeepestFromTradedFiles;
}

// Keywords are tried in this order, so the order decides what an abbreviation means. The last
// column says what a line from a traded file may run; a row without it is refused there. So are the
// commands that wait for typed lines, as they would take the user's, and those that start a new
// game, as each game opens a new pair of log and game files, and "perf", which times millions of
// rounds without looking at the input: a file of them would hold the start for minutes.
// clang-format off
constexpr Command kCommands[] = {
    {".",           Match::kPrefix,        WhileBusy::kRun,     ShowIdleStatus,       Harmless},
    {"accepted",    Match::kPrefix,        WhileBusy::kRun,     Ignore,               Harmless},
    {"adaptive",    Match::kPrefix,        WhileBusy::kRun,     SetAdaptiveSizes,     Harmless},
    {"alarm",       Match::kPrefix,        WhileBusy::kRun,     SetAlarm,             Harmless},
    {"analyze",     Match::kPrefix,        WhileBusy::kRefuse,  StartAnalysis},
    {"annotate",    Match::kPrefix,        WhileBusy::kRefuse,  Annotate},
    {"annotateh",   Match::kPrefix,        WhileBusy::kRefuse,  Annotate},
    {"annotatet",   Match::kPrefix,        WhileBusy::kRefuse,  Annotate},
    {"ansi",        Match::kPrefix,        WhileBusy::kRun,     SetAnsi,              Harmless},
    {"batch",       Match::kPrefix,        WhileBusy::kRun,     SetBatch,             Harmless},
    {"beep",        Match::kPrefix,        WhileBusy::kRun,     IgnoreUnderXboard,    Harmless},
    {"bench",       Match::kPrefix,        WhileBusy::kRefuse,  RunBenchmark},
    {"bk",          Match::kPrefix,        WhileBusy::kRun,     ShowBookHint,         Harmless},
    {"white",       Match::kExact,         WhileBusy::kRefuse,  GiveMoveTo<kWhite>,   Harmless},
    {"black",       Match::kExact,         WhileBusy::kRefuse,  GiveMoveTo<kBlack>,   Harmless},
    {"bogus",       Match::kPrefix,        WhileBusy::kRun,     IgnoreUnderXboard,    Harmless},
    {"bookw",       Match::kExact,         WhileBusy::kRun,     SetBookWeight,        Harmless},
    {"book",        Match::kExact,         WhileBusy::kRun,     BookUp,               UnlessCreate},
    {"create",      Match::kSecondWord,    WhileBusy::kRun,     BookUp},
    {"channel",     Match::kPrefix,        WhileBusy::kRun,     SetChannel,           Harmless},
    {"cache",       Match::kPrefix,        WhileBusy::kRefuse,  SetCacheSize,         Harmless},
    {"clock",       Match::kPrefix,        WhileBusy::kRun,     SetClocks,            Harmless},
    {"computer",    Match::kPrefix,        WhileBusy::kRun,     PlayComputer,         Harmless},
    {"display",     Match::kPrefix,        WhileBusy::kRun,     Display,              Harmless},
    {"depth",       Match::kExact,         WhileBusy::kRun,     SetDepth,             Harmless},
    {"draw",        Match::kPrefix,        WhileBusy::kRun,     HandleDraw,           Harmless},
    {"drawscore",   Match::kPrefix,        WhileBusy::kRun,     SetDrawScore,         Harmless},
    {"easy",        Match::kPrefix,        WhileBusy::kRefuse,  SetPondering<false>,  Harmless},
    {"echo",        Match::kPrefix,        WhileBusy::kRun,     Ignore,               Harmless},
    {"title",       Match::kPrefix,        WhileBusy::kRun,     Ignore,               Harmless},
    {"edit",        Match::kThreeLetters,  WhileBusy::kRefuse,  EditBoard},
    {"egtb",        Match::kPrefix,        WhileBusy::kRefuse,  UseTablebases,        Harmless},
    {"end",         Match::kPrefix,        WhileBusy::kStop,    Quit},
    {"quit",        Match::kPrefix,        WhileBusy::kStop,    Quit},
    {"eot",         Match::kPrefix,        WhileBusy::kRun,     Ignore,               Harmless},
    {"evaluation",  Match::kPrefix,        WhileBusy::kRun,     EvaluationCommand,    UnlessSave},
    {"evtest",      Match::kPrefix,        WhileBusy::kRefuse,  RunEvaluationTest,    Harmless},
    {"exit",        Match::kPrefix,        WhileBusy::kRun,     ExitFile,             Harmless},
    {"extensions",  Match::kPrefix,        WhileBusy::kRun,     SetExtensions,        Harmless},
    {"flag",        Match::kExact,         WhileBusy::kRun,     SetFlag,              Harmless},
    {"flip",        Match::kPrefix,        WhileBusy::kRefuse,  Flip,                 Harmless},
    {"flop",        Match::kPrefix,        WhileBusy::kRefuse,  Flop,                 Harmless},
    {"force",       Match::kPrefix,        WhileBusy::kStop,    Force,                Harmless},
    {"go",          Match::kPrefix,        WhileBusy::kRefuse,  Go,                   Harmless},
    {"move",        Match::kPrefix,        WhileBusy::kRefuse,  Go,                   Harmless},
    {"history",     Match::kPrefix,        WhileBusy::kRun,     ShowHistory,          Harmless},
    {"hard",        Match::kPrefix,        WhileBusy::kRun,     SetPondering<true>,   Harmless},
    {"hash",        Match::kPrefix,        WhileBusy::kRefuse,  SetHashSize,          Harmless},
    {"hashp",       Match::kPrefix,        WhileBusy::kRefuse,  SetPawnHashSize,      Harmless},
    {"help",        Match::kPrefix,        WhileBusy::kRun,     Help},
    {"hint",        Match::kExact,         WhileBusy::kRun,     ShowHint,             Harmless},
    {"ics",         Match::kPrefix,        WhileBusy::kRun,     StartIcs},
    {"input",       Match::kPrefix,        WhileBusy::kRefuse,  InputFile,            Harmless},
    {"info",        Match::kPrefix,        WhileBusy::kRun,     ShowInfo,             Harmless},
    {"kibitz",      Match::kPrefix,        WhileBusy::kRun,     SetKibitz,            Harmless},
    {"learn",       Match::kPrefix,        WhileBusy::kRun,     SetLearning,          UnlessClear},
    {"level",       Match::kPrefix,        WhileBusy::kRun,     SetLevel,             Harmless},
    {"list",        Match::kPrefix,        WhileBusy::kRun,     EditOpponentList,     Harmless},
    {"load",        Match::kPrefix,        WhileBusy::kRefuse,  LoadPosition,         Harmless},
    {"log",         Match::kPrefix,        WhileBusy::kRun,     LogCommand,           OnlyShowingIt},
    {"smpgroup",    Match::kPrefix,        WhileBusy::kRun,     SetThreadGroup,       Harmless},
    {"smpmin",      Match::kPrefix,        WhileBusy::kRun,     SetSplitDepth,        Harmless},
    {"smpmt",       Match::kPrefix,        WhileBusy::kStop,    SetThreads,           Harmless},
    {"mt",          Match::kPrefix,        WhileBusy::kStop,    SetThreads,           Harmless},
    {"smpnice",     Match::kPrefix,        WhileBusy::kRun,     SetThreadsNice,       Harmless},
    {"smproot",     Match::kPrefix,        WhileBusy::kRun,     SetRootSplit,         Harmless},
    {"mn",          Match::kPrefix,        WhileBusy::kRun,     RenumberMoves,        Harmless},
    {"mode",        Match::kPrefix,        WhileBusy::kRun,     SetMode,              Harmless},
    {"name",        Match::kPrefix,        WhileBusy::kRun,     NameOpponent,         Harmless},
    {"new",         Match::kPrefix,        WhileBusy::kStop,    StartNewGame},
    {"noise",       Match::kPrefix,        WhileBusy::kRun,     SetNoise,             Harmless},
    {"operator",    Match::kPrefix,        WhileBusy::kRun,     SetOperatorTime,      Harmless},
    {"otime",       Match::kPrefix,        WhileBusy::kRun,     SetOpponentTime,      Harmless},
    {"output",      Match::kPrefix,        WhileBusy::kRun,     SetOutputForm,        Harmless},
    {"logpath",     Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"perspath",    Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"bookpath",    Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"tbpath",      Match::kPrefix,        WhileBusy::kRun,     SetPath,              Harmless},
    {"perf",        Match::kPrefix,        WhileBusy::kRefuse,  RunGeneratorTest},
    {"perft",       Match::kPrefix,        WhileBusy::kRefuse,  RunPerft,             Shallow},
    {"personality", Match::kPrefix,        WhileBusy::kRun,     PersonalityCommand,   UnlessSave},
    {"pgn",         Match::kPrefix,        WhileBusy::kRun,     SetTag,               Harmless},
    {"ping",        Match::kExact,         WhileBusy::kRun,     Ping,                 Harmless},
    {"playother",   Match::kExact,         WhileBusy::kRun,     PlayOther,            Harmless},
    {"ponder",      Match::kPrefix,        WhileBusy::kRefuse,  PonderCommand,        Harmless},
    {"post",        Match::kExact,         WhileBusy::kRun,     SetPosting<true>,     Harmless},
    {"nopost",      Match::kExact,         WhileBusy::kRun,     SetPosting<false>,    Harmless},
    {"protover",    Match::kExact,         WhileBusy::kRun,     SendFeatures,         Harmless},
    {"random",      Match::kPrefix,        WhileBusy::kRun,     IgnoreUnderXboard,    Harmless},
    {"rating",      Match::kPrefix,        WhileBusy::kRun,     SetRatings,           Harmless},
    {"reduce",      Match::kPrefix,        WhileBusy::kRun,     SetReductions,        Harmless},
    {"remove",      Match::kExact,         WhileBusy::kRefuse,  TakeBack<2>,          Harmless},
    {"reset",       Match::kPrefix,        WhileBusy::kRefuse,  Reset,                Harmless},
    {"read",        Match::kPrefix,        WhileBusy::kRefuse,  ReadGame,             FromAFile},
    {"reada",       Match::kPrefix,        WhileBusy::kRefuse,  ReadGame,             FromAFile},
    {"rejected",    Match::kPrefix,        WhileBusy::kRun,     ReportRejection,      Harmless},
    {"resign",      Match::kPrefix,        WhileBusy::kRun,     HandleResign,         Harmless},
    {"result",      Match::kPrefix,        WhileBusy::kRun,     HandleResult},
    {"savegame",    Match::kPrefix,        WhileBusy::kRun,     SaveGame},
    {"savepos",     Match::kPrefix,        WhileBusy::kRun,     SavePosition},
    {"search",      Match::kPrefix,        WhileBusy::kRefuse,  SetSearchMove,        Harmless},
    {"selective",   Match::kPrefix,        WhileBusy::kRun,     SetNullDepth,         Harmless},
    {"settc",       Match::kPrefix,        WhileBusy::kRefuse,  SetClocksAndMoves,    Harmless},
    {"setboard",    Match::kPrefix,        WhileBusy::kRefuse,  SetUpBoard,           Harmless},
    {"",            Match::kPosition,      WhileBusy::kRefuse,  SetUpPositionLine,    Harmless},
    {"score",       Match::kPrefix,        WhileBusy::kRefuse,  ShowScore,            Harmless},
    {"sd",          Match::kPrefix,        WhileBusy::kRun,     SetDepth,             Harmless},
    {"show",        Match::kPrefix,        WhileBusy::kRun,     ShowBook,             Harmless},
    {"sn",          Match::kPrefix,        WhileBusy::kRun,     SetNodeLimit,         Harmless},
    {"speech",      Match::kPrefix,        WhileBusy::kRun,     SetSpeech,            UnlessOn},
    {"st",          Match::kExact,         WhileBusy::kRun,     SetSearchTime,        Harmless},
    {"surplus",     Match::kPrefix,        WhileBusy::kRun,     SetSurplus,           Harmless},
    {"swindle",     Match::kPrefix,        WhileBusy::kRun,     SetSwindle,           Harmless},
    {"tags",        Match::kPrefix,        WhileBusy::kRun,     ShowTags,             Harmless},
    {"test",        Match::kPrefix,        WhileBusy::kRefuse,  RunTestSuite<Option>, Harmless},
    {"time",        Match::kPrefix,        WhileBusy::kRun,     SetTime,              Harmless},
    {"timebook",    Match::kPrefix,        WhileBusy::kRun,     SetTimebook,          Harmless},
    {"timeleft",    Match::kPrefix,        WhileBusy::kRun,     SetTimeLeft,          Harmless},
    {"trace",       Match::kPrefix,        WhileBusy::kRun,     SetTrace,             Harmless},
    {"tt",          Match::kPrefix,        WhileBusy::kRefuse,  TestTimeAllocation},
    {"undo",        Match::kExact,         WhileBusy::kRefuse,  TakeBack<1>,          Harmless},
    {"usage",       Match::kPrefix,        WhileBusy::kRun,     SetUsage,             Harmless},
    {"variant",     Match::kPrefix,        WhileBusy::kRefuse,  Variant,              Harmless},
    {"whisper",     Match::kPrefix,        WhileBusy::kRun,     SetWhisper,           Harmless},
    {"wild",        Match::kPrefix,        WhileBusy::kRefuse,  SetUpWild,            Harmless},
    {"white",       Match::kPrefix,        WhileBusy::kRefuse,  GiveMoveTo<kWhite>,   Harmless},
    {"xboard",      Match::kPrefix,        WhileBusy::kRun,     StartXboard},
    {"winboard",    Match::kPrefix,        WhileBusy::kRun,     StartXboard},
    {"?",           Match::kPrefix,        WhileBusy::kRun,     Ignore,               Harmless},
};
// clang-format on

const Command* FindCommand(const CommandLine& line) {
  // The first word of the "create" form is a file name, and may hold any character.
  const Words whole = ReadParse(line.text());
  // For "games.pgn create" the word compared is the uncut file name, which fits none of the
  // earlier rows, and the "create" row then matches on the second word. For "book create" the word
  // is "book", whose row stands before "create" in the table, so UnlessCreate is the check that
  // applies. Any row above "create" can claim a file name that looks like its keyword in the same
  // way.
  const std::string& word = whole[1] == "create" ? whole[0] : line[0];
  // Captures by reference are enough: `word` points into `whole` or `line`, and both outlive the
  // search below.
  const auto matches = [&](const Command& command) {
    switch (command.match) {
      case Match::kPrefix:
        return OptionMatch(command.keyword, word);
      // The keyword must be written in full. "hin" does not reach "hint", for instance, and leaves
      // the word to rows further down.
      case Match::kExact:
        return word == command.keyword;
      // "edi" is accepted as "edit", but "ed" is too short and goes on to the later rows. This
      // keeps a very short word from clearing the way to the board editor, which waits for typed
      // lines.
      case Match::kThreeLetters:
        return word.size() >= 3 && OptionMatch(command.keyword, word);
      // Only the second word counts here, whatever the first one is, because the first is the name
      // of a file.
      case Match::kSecondWord:
        return whole[1] == command.keyword;
      // This row has an empty keyword and is recognised by the form of the first word alone. Its
      // handler therefore gets a line without a command word in front.
      case Match::kPosition:
        return StrCnt(word) > 3;
    }
    return false;
  };
  // The first fitting row is taken, not the closest one. "ha" means "hard", as that row stands
  // before "hash". "white" in full meets its exact row near the top, but "whi" means "whisper",
  // and "whit" is the shortest form that gets past it to the prefix row for "white" near the end.
  // Moving a row or inserting one can thus change the meaning of an abbreviation without touching
  // the other rows.
  const Command* const found = std::ranges::find_if(kCommands, matches);
  return found != std::end(kCommands) ? found : nullptr;
}

// Keeps a traded file from writing: nothing of the line runs, and the rest of the file goes on.
CommandResult RefuseTraded(std::string_view what, const std::string& text) {
  // A string_view need not end in a zero byte, so its length is passed along with the pointer. The
  // cast is needed because the precision in a printf format must be an int.
  Print(kAlways, "ERROR.  suites and personalities may not run %.*s: %s\n",
        static_cast<int>(what.size()), what.data(), text.c_str());
  // The refusal counts as a handled line. Any other result would tell the caller to treat the text
  // differently, for example to try it again after the search.
  return CommandResult::kDone;
}

}  // namespace

// The size is tested first, since a line without words has no first character to look at. A '#'
// makes a comment only at the start of the first word: "# note" is skipped, but "log 5 #" is still
// a command.
bool IsBlankOrComment(const CommandLine& line) { return line.size() == 0 || line[0][0] == '#'; }

// A check that turns down every line. A command that has it in place of one of the rules above can
// be run by the user but not from a traded file.
bool NotFromTradedFiles(const CommandLine& /*line*/) { return false; }

// The order of the tests decides the result. The checks for traded lines come before those for a
// running search, so a forbidden line is dropped at once with kDone and is not handed back as if
// it could be run later. A handler is reached only when all the tests have passed; its result is
// then returned unchanged. kNotACommand, kRefused and kNewCycle from this function itself mean
// that nothing of the line has run.
CommandResult Option(std::string_view text, Origin origin) {
  const CommandLine line(text, origin);
  const bool traded = origin == Origin::kTraded;
  if (IsBlankOrComment(line)) return CommandResult::kDone;
  // EPD commands are looked for before the table, so while epd_enabled is set they win over a
  // table keyword of the same spelling. When it is not set, the line goes straight on to the tests
  // below.
  if (epd_enabled && EGCommandCheck(text)) {
    // These commands have no table row and so no check in its last column. EGCommandIsHarmless
    // takes that part and must be asked before EGCommand runs.
    if (traded && !EGCommandIsHarmless(text)) return RefuseTraded(line[0], line.text());
    // There is no choice between refusing and stopping here as there is for the table's rows: any
    // EPD command is refused during a search.
    if (Searching()) return CommandResult::kRefused;
    EGCommand(text, origin);
    return CommandResult::kDone;
  }
  if (text.starts_with('!')) {
    // Under an interface the line may come from a stranger on a server.
    if (xboard_mode) return CommandResult::kDone;
    // Under xboard this is not reached, so a traded shell line is then dropped without a message.
    // In both cases the program must not be started.
    if (traded) return RefuseTraded("shell commands", line.text());
    // The '!' is cut off and the rest goes to the shell in one piece, with its blanks and
    // punctuation. "!ls -l" runs "ls -l". This happens whether or not a search is running.
    RunShellCommand(line.text().substr(1));
    return CommandResult::kDone;
  }
  const Command* const command = FindCommand(line);
  // No row fits. The caller learns this from the result and can still read the text as something
  // else, so no error is printed here.
  if (command == nullptr) return CommandResult::kNotACommand;
  // The check looks at the whole line, so one command can be allowed in one form and refused in
  // another. From a traded file "log 20" passes, while "log 20 tail.txt" and "log off" do not.
  if (traded && !command->from_traded_files(line)) {
    return RefuseTraded(command->keyword, line.text());
  }
  // The command is held back and the search goes on. Rows marked kRun pass both of these tests, so
  // their handlers can run in the middle of a search and must check for themselves anything that
  // would disturb it, as SavePosition does for "*".
  if (Searching() && command->while_busy == WhileBusy::kRefuse) return CommandResult::kRefused;
  // The handler does not run in this call. For "quit" during a search the caller gets kNewCycle,
  // and the command takes effect only when the line is given again with no search running.
  if (Searching() && command->while_busy == WhileBusy::kStop) return CommandResult::kNewCycle;
  return command->handler(line);
}

// Finds what a line would mean without running it, so the origin given below has no effect on the
// answer. "ha" yields "hard". The result is empty for a blank line, a comment or an unknown word,
// and also for a bare position, whose row has an empty keyword. The text returned belongs to the
// table and stays valid after the line is gone.
std::string_view KeywordOf(std::string_view text) {
  const CommandLine line(text, Origin::kUser);
  const Command* const command = IsBlankOrComment(line) ? nullptr : FindCommand(line);
  return command != nullptr ? command->keyword : "";
}

// The span refers to the constant table itself, which lasts as long as the program, so the caller
// may keep it. Its order is the order of matching.
std::span<const Command> CommandTable() { return kCommands; }

// The keywords come in table order and are not made unique: "white" is there twice, once for its
// exact row and once for its prefix row. The position row is left out because it has no word to
// offer.
Words Keywords() {
  Words keywords;
  for (const Command& command : kCommands) {
    if (!command.keyword.empty()) keywords.push_back(std::string(command.keyword));
  }
  return keywords;
}

}  // namespace plovix
