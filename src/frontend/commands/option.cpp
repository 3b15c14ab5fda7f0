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

struct Command {
  std::string_view keyword;
  Match match;
  WhileBusy while_busy;
  CommandResult (*handler)(const CommandLine&);
};

// Keywords are tried in this order, so the order decides what an abbreviation means.
// clang-format off
constexpr Command kCommands[] = {
    {".",           Match::kPrefix,        WhileBusy::kRun,     ShowIdleStatus},
    {"accepted",    Match::kPrefix,        WhileBusy::kRun,     Ignore},
    {"adaptive",    Match::kPrefix,        WhileBusy::kRun,     SetAdaptiveSizes},
    {"alarm",       Match::kPrefix,        WhileBusy::kRun,     SetAlarm},
    {"analyze",     Match::kPrefix,        WhileBusy::kRefuse,  StartAnalysis},
    {"annotate",    Match::kPrefix,        WhileBusy::kRefuse,  Annotate},
    {"annotateh",   Match::kPrefix,        WhileBusy::kRefuse,  Annotate},
    {"annotatet",   Match::kPrefix,        WhileBusy::kRefuse,  Annotate},
    {"ansi",        Match::kPrefix,        WhileBusy::kRun,     SetAnsi},
    {"batch",       Match::kPrefix,        WhileBusy::kRun,     SetBatch},
    {"beep",        Match::kPrefix,        WhileBusy::kRun,     IgnoreUnderXboard},
    {"bench",       Match::kPrefix,        WhileBusy::kRefuse,  RunBenchmark},
    {"bk",          Match::kPrefix,        WhileBusy::kRun,     ShowBookHint},
    {"white",       Match::kExact,         WhileBusy::kRefuse,  GiveMoveTo<kWhite>},
    {"black",       Match::kExact,         WhileBusy::kRefuse,  GiveMoveTo<kBlack>},
    {"bogus",       Match::kPrefix,        WhileBusy::kRun,     IgnoreUnderXboard},
    {"bookw",       Match::kExact,         WhileBusy::kRun,     SetBookWeight},
    {"book",        Match::kExact,         WhileBusy::kRun,     BookUp},
    {"create",      Match::kSecondWord,    WhileBusy::kRun,     BookUp},
    {"channel",     Match::kPrefix,        WhileBusy::kRun,     SetChannel},
    {"cache",       Match::kPrefix,        WhileBusy::kRefuse,  SetCacheSize},
    {"clock",       Match::kPrefix,        WhileBusy::kRun,     SetClocks},
    {"computer",    Match::kPrefix,        WhileBusy::kRun,     PlayComputer},
    {"display",     Match::kPrefix,        WhileBusy::kRun,     Display},
    {"depth",       Match::kExact,         WhileBusy::kRun,     SetDepth},
    {"draw",        Match::kPrefix,        WhileBusy::kRun,     HandleDraw},
    {"drawscore",   Match::kPrefix,        WhileBusy::kRun,     SetDrawScore},
    {"easy",        Match::kPrefix,        WhileBusy::kRefuse,  SetPondering<false>},
    {"echo",        Match::kPrefix,        WhileBusy::kRun,     Ignore},
    {"title",       Match::kPrefix,        WhileBusy::kRun,     Ignore},
    {"edit",        Match::kThreeLetters,  WhileBusy::kRefuse,  EditBoard},
    {"egtb",        Match::kPrefix,        WhileBusy::kRefuse,  UseTablebases},
    {"end",         Match::kPrefix,        WhileBusy::kStop,    Quit},
    {"quit",        Match::kPrefix,        WhileBusy::kStop,    Quit},
    {"eot",         Match::kPrefix,        WhileBusy::kRun,     Ignore},
    {"evaluation",  Match::kPrefix,        WhileBusy::kRun,     EvaluationCommand},
    {"evtest",      Match::kPrefix,        WhileBusy::kRefuse,  RunEvaluationTest},
    {"exit",        Match::kPrefix,        WhileBusy::kRun,     ExitFile},
    {"extensions",  Match::kPrefix,        WhileBusy::kRun,     SetExtensions},
    {"flag",        Match::kExact,         WhileBusy::kRun,     SetFlag},
    {"flip",        Match::kPrefix,        WhileBusy::kRefuse,  Flip},
    {"flop",        Match::kPrefix,        WhileBusy::kRefuse,  Flop},
    {"force",       Match::kPrefix,        WhileBusy::kStop,    Force},
    {"go",          Match::kPrefix,        WhileBusy::kRefuse,  Go},
    {"move",        Match::kPrefix,        WhileBusy::kRefuse,  Go},
    {"history",     Match::kPrefix,        WhileBusy::kRun,     ShowHistory},
    {"hard",        Match::kPrefix,        WhileBusy::kRun,     SetPondering<true>},
    {"hash",        Match::kPrefix,        WhileBusy::kRefuse,  SetHashSize},
    {"hashp",       Match::kPrefix,        WhileBusy::kRefuse,  SetPawnHashSize},
    {"help",        Match::kPrefix,        WhileBusy::kRun,     Help},
    {"hint",        Match::kExact,         WhileBusy::kRun,     ShowHint},
    {"ics",         Match::kPrefix,        WhileBusy::kRun,     StartIcs},
    {"input",       Match::kPrefix,        WhileBusy::kRefuse,  InputFile},
    {"info",        Match::kPrefix,        WhileBusy::kRun,     ShowInfo},
    {"kibitz",      Match::kPrefix,        WhileBusy::kRun,     SetKibitz},
    {"learn",       Match::kPrefix,        WhileBusy::kRun,     SetLearning},
    {"level",       Match::kPrefix,        WhileBusy::kRun,     SetLevel},
    {"list",        Match::kPrefix,        WhileBusy::kRun,     EditOpponentList},
    {"load",        Match::kPrefix,        WhileBusy::kRefuse,  LoadPosition},
    {"log",         Match::kPrefix,        WhileBusy::kRun,     LogCommand},
    {"smpgroup",    Match::kPrefix,        WhileBusy::kRun,     SetThreadGroup},
    {"smpmin",      Match::kPrefix,        WhileBusy::kRun,     SetSplitDepth},
    {"smpmt",       Match::kPrefix,        WhileBusy::kStop,    SetThreads},
    {"mt",          Match::kPrefix,        WhileBusy::kStop,    SetThreads},
    {"smpnice",     Match::kPrefix,        WhileBusy::kRun,     SetThreadsNice},
    {"smproot",     Match::kPrefix,        WhileBusy::kRun,     SetRootSplit},
    {"mn",          Match::kPrefix,        WhileBusy::kRun,     RenumberMoves},
    {"mode",        Match::kPrefix,        WhileBusy::kRun,     SetMode},
    {"name",        Match::kPrefix,        WhileBusy::kRun,     NameOpponent},
    {"new",         Match::kPrefix,        WhileBusy::kStop,    StartNewGame},
    {"noise",       Match::kPrefix,        WhileBusy::kRun,     SetNoise},
    {"operator",    Match::kPrefix,        WhileBusy::kRun,     SetOperatorTime},
    {"otime",       Match::kPrefix,        WhileBusy::kRun,     SetOpponentTime},
    {"output",      Match::kPrefix,        WhileBusy::kRun,     SetOutputForm},
    {"logpath",     Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"perspath",    Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"bookpath",    Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"tbpath",      Match::kPrefix,        WhileBusy::kRun,     SetPath},
    {"perf",        Match::kPrefix,        WhileBusy::kRefuse,  RunGeneratorTest},
    {"perft",       Match::kPrefix,        WhileBusy::kRefuse,  RunPerft},
    {"personality", Match::kPrefix,        WhileBusy::kRun,     PersonalityCommand},
    {"pgn",         Match::kPrefix,        WhileBusy::kRun,     SetTag},
    {"ping",        Match::kExact,         WhileBusy::kRun,     Ping},
    {"playother",   Match::kExact,         WhileBusy::kRun,     PlayOther},
    {"ponder",      Match::kPrefix,        WhileBusy::kRefuse,  PonderCommand},
    {"post",        Match::kExact,         WhileBusy::kRun,     SetPosting<true>},
    {"nopost",      Match::kExact,         WhileBusy::kRun,     SetPosting<false>},
    {"protover",    Match::kExact,         WhileBusy::kRun,     SendFeatures},
    {"random",      Match::kPrefix,        WhileBusy::kRun,     IgnoreUnderXboard},
    {"rating",      Match::kPrefix,        WhileBusy::kRun,     SetRatings},
    {"reduce",      Match::kPrefix,        WhileBusy::kRun,     SetReductions},
    {"remove",      Match::kExact,         WhileBusy::kRefuse,  TakeBack<2>},
    {"reset",       Match::kPrefix,        WhileBusy::kRefuse,  Reset},
    {"read",        Match::kPrefix,        WhileBusy::kRefuse,  ReadGame},
    {"reada",       Match::kPrefix,        WhileBusy::kRefuse,  ReadGame},
    {"rejected",    Match::kPrefix,        WhileBusy::kRun,     ReportRejection},
    {"resign",      Match::kPrefix,        WhileBusy::kRun,     HandleResign},
    {"result",      Match::kPrefix,        WhileBusy::kRun,     HandleResult},
    {"savegame",    Match::kPrefix,        WhileBusy::kRun,     SaveGame},
    {"savepos",     Match::kPrefix,        WhileBusy::kRun,     SavePosition},
    {"search",      Match::kPrefix,        WhileBusy::kRefuse,  SetSearchMove},
    {"selective",   Match::kPrefix,        WhileBusy::kRun,     SetNullDepth},
    {"settc",       Match::kPrefix,        WhileBusy::kRefuse,  SetClocksAndMoves},
    {"setboard",    Match::kPrefix,        WhileBusy::kRefuse,  SetUpBoard},
    {"",            Match::kPosition,      WhileBusy::kRefuse,  SetUpPositionLine},
    {"score",       Match::kPrefix,        WhileBusy::kRefuse,  ShowScore},
    {"sd",          Match::kPrefix,        WhileBusy::kRun,     SetDepth},
    {"show",        Match::kPrefix,        WhileBusy::kRun,     ShowBook},
    {"sn",          Match::kPrefix,        WhileBusy::kRun,     SetNodeLimit},
    {"speech",      Match::kPrefix,        WhileBusy::kRun,     SetSpeech},
    {"st",          Match::kExact,         WhileBusy::kRun,     SetSearchTime},
    {"surplus",     Match::kPrefix,        WhileBusy::kRun,     SetSurplus},
    {"swindle",     Match::kPrefix,        WhileBusy::kRun,     SetSwindle},
    {"tags",        Match::kPrefix,        WhileBusy::kRun,     ShowTags},
    {"test",        Match::kPrefix,        WhileBusy::kRefuse,  RunTestSuite<Option>},
    {"time",        Match::kPrefix,        WhileBusy::kRun,     SetTime},
    {"timebook",    Match::kPrefix,        WhileBusy::kRun,     SetTimebook},
    {"timeleft",    Match::kPrefix,        WhileBusy::kRun,     SetTimeLeft},
    {"trace",       Match::kPrefix,        WhileBusy::kRun,     SetTrace},
    {"tt",          Match::kPrefix,        WhileBusy::kRefuse,  TestTimeAllocation},
    {"undo",        Match::kExact,         WhileBusy::kRefuse,  TakeBack<1>},
    {"usage",       Match::kPrefix,        WhileBusy::kRun,     SetUsage},
    {"variant",     Match::kPrefix,        WhileBusy::kRefuse,  Variant},
    {"whisper",     Match::kPrefix,        WhileBusy::kRun,     SetWhisper},
    {"wild",        Match::kPrefix,        WhileBusy::kRefuse,  SetUpWild},
    {"white",       Match::kPrefix,        WhileBusy::kRefuse,  GiveMoveTo<kWhite>},
    {"xboard",      Match::kPrefix,        WhileBusy::kRun,     StartXboard},
    {"winboard",    Match::kPrefix,        WhileBusy::kRun,     StartXboard},
    {"?",           Match::kPrefix,        WhileBusy::kRun,     Ignore},
};
// clang-format on

const Command* FindCommand(const CommandLine& line) {
  // The first word of the "create" form is a file name, and may hold any character.
  const Words whole = ReadParse(line.text());
  const std::string& word = whole[1] == "create" ? whole[0] : line[0];
  const auto matches = [&](const Command& command) {
    switch (command.match) {
      case Match::kPrefix:
        return OptionMatch(command.keyword, word);
      case Match::kExact:
        return word == command.keyword;
      case Match::kThreeLetters:
        return word.size() >= 3 && OptionMatch(command.keyword, word);
      case Match::kSecondWord:
        return whole[1] == command.keyword;
      case Match::kPosition:
        return StrCnt(word) > 3;
    }
    return false;
  };
  const Command* const found = std::ranges::find_if(kCommands, matches);
  return found != std::end(kCommands) ? found : nullptr;
}

}  // namespace

bool IsBlankOrComment(const CommandLine& line) { return line.size() == 0 || line[0][0] == '#'; }

CommandResult Option(std::string_view text) {
  const CommandLine line(text);
  if (IsBlankOrComment(line)) return CommandResult::kDone;
  if (epd_enabled && EGCommandCheck(text)) {
    if (Searching()) return CommandResult::kRefused;
    EGCommand(text);
    return CommandResult::kDone;
  }
  if (text.starts_with('!')) {
    // Under an interface the line may come from a stranger on a server.
    if (xboard_mode) return CommandResult::kDone;
    if (ShellIsAllowed()) {
      RunShellCommand(line.text().substr(1));
    } else {
      Print(kAlways, "ERROR.  suites and personalities may not run shell commands: %s\n",
            line.text().c_str());
    }
    return CommandResult::kDone;
  }
  const Command* const command = FindCommand(line);
  if (command == nullptr) return CommandResult::kNotACommand;
  if (Searching() && command->while_busy == WhileBusy::kRefuse) return CommandResult::kRefused;
  if (Searching() && command->while_busy == WhileBusy::kStop) return CommandResult::kNewCycle;
  return command->handler(line);
}

std::string_view KeywordOf(std::string_view text) {
  const CommandLine line(text);
  const Command* const command = IsBlankOrComment(line) ? nullptr : FindCommand(line);
  return command != nullptr ? command->keyword : "";
}

Words Keywords() {
  Words keywords;
  for (const Command& command : kCommands) {
    if (!command.keyword.empty()) keywords.push_back(std::string(command.keyword));
  }
  return keywords;
}

}  // namespace plovix
