#include "frontend/commands/protocol_commands.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "book/book_file.h"
#include "book/learn.h"
#include "book/probe.h"
#include "console/input.h"
#include "console/print.h"
#include "frontend/analyze.h"
#include "frontend/announce.h"
#include "frontend/commands/game_commands.h"
#include "frontend/commands/option.h"
#include "frontend/engine_move.h"
#include "frontend/interrupt.h"
#include "frontend/new_game.h"
#include "frontend/resign.h"
#include "frontend/startup.h"
#include "game/game.h"
#include "game/pgn_tags.h"
#include "platform/process.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/kibitz.h"
#include "search/ponder.h"
#include "search/thread.h"
#include "search/time.h"

namespace plovix {
namespace {

using enum CommandResult;

bool feature_done_awaited = false;  // "feature done=0" has gone out
bool feature_done_sent = false;

// At the console, "force" puts another move in the place of the last one.
void ReplaceLastMove(const std::string& text) {
  const int plies = PliesPlayed();
  MoveWord move = kNoMove;
  if (plies > FirstPly()) {
    ReplayGame(plies - 1);
    move = InputMove(root_tree, text, 0, wtm, Report::kErrors);
  }
  if (move == kNoMove) {
    if (PliesPlayed() != plies) ReplayGame(plies);
    if (ReadingStandardInput()) Write("illegal move.\n");
    return;
  }
  last_mate_score = 0;
  RecountMovesToControl();
  if (!ReadingStandardInput()) Write("%s\n", OutputMove(root_tree, move, 0, wtm).c_str());
  PlayMove(move);
}

// The higher the engine is rated above its opponent, the less it likes a draw.
int DrawScoreForRatingLead(int lead) {
  if (lead < 0) return 20;
  if (lead < 100) return 1;
  if (lead < 300) return -20;
  return lead < 500 ? -30 : -50;
}

// The features answer the interface. A file that asks for them, the command line or plovix.rc
// among them, is no interface, and the interface's own request follows.
bool FromTheInterface(const CommandLine& line) {
  return line.origin() == Origin::kUser && !starting_up && ReadingStandardInput();
}

}  // namespace

void AdaptToComputer() {
  Print(kGeneral, "playing a computer!\n");
  shared_data.opponent_is_computer = true;
  usage_percent = 0;
  book_width = 1;
}

void KibitzGreeting() {
  Write("tellicsnoalias kibitz Hello from Plovix v%s! (%d cpus)\n", version, ThreadCount());
}

CommandResult Ignore(const CommandLine& /*line*/) { return kDone; }

CommandResult IgnoreUnderXboard(const CommandLine& /*line*/) {
  return xboard_mode ? kDone : kNotACommand;
}

CommandResult ShowIdleStatus(const CommandLine& line) {
  if (xboard_mode) Write("stat01: 0 0 0 0 0\n");
  return IgnoreUnderXboard(line);
}

CommandResult StartXboard(const CommandLine& /*line*/) {
  if (std::exchange(xboard_mode, true)) return kDone;
  IgnoreInterruptSignal();
  shared_data.display_options &=
      ~(kTimeUsed | kAnyVariation | kStatistics | kExtendedStatistics | kRootProgress | kGeneral);
  ansi_mode = false;
  Write("\ntellicsnoalias set 1 Plovix v%s (%d cpus)\n", version, ThreadCount());
  KibitzGreeting();
  return kDone;
}

void HoldFeatures() {
  Print(kAlways, "feature done=0\n");
  feature_done_awaited = true;
}

bool UnderAnInterface() { return xboard_mode || ics_mode || feature_done_awaited; }

// A "feature done=0", or an interface that has switched xboard mode on, is owed one "feature
// done=1". An interface opens with "xboard" and then asks for the features with "protover", whose
// reply ends with that line; until another line comes it may still ask, so the line waits, to go
// out once and after every feature. A "protover" that asks for none (version 1, or one that we do
// not speak and that the interface may follow with another) leaves the question open, and so do
// blank and comment lines. Any other line from the interface shows that the request will not come,
// and the line goes out before it runs. The lines of command files say nothing of what the
// interface will send: those of the command line, plovix.rc or plovix.cpf may run before it has
// sent anything.
void SettleFeaturesBefore(const InputLine& line) {
  if (feature_done_sent || !line.from_standard_input || !(feature_done_awaited || xboard_mode)) {
    return;
  }
  const std::string_view keyword = KeywordOf(line.text);
  if (IsBlankOrComment(CommandLine(line.text, Origin::kUser)) || keyword == "xboard" ||
      keyword == "winboard" || keyword == "protover") {
    return;
  }
  feature_done_sent = true;
  Print(kAlways, "feature done=1\n");
}

CommandResult SendFeatures(const CommandLine& line) {
  if (!FromTheInterface(line)) return kDone;
  const int protocol = ToInt(line[1]);
  if (protocol < 1 || protocol > 3) {
    Print(kAlways, "ERROR, bogus xboard protocol version received.\n");
  } else if (protocol > 1) {
    Print(kAlways,
          "feature ping=1 setboard=1 san=1 time=1 draw=1\n"
          "feature sigint=0 sigterm=0 reuse=1 analyze=1\n"
          "feature myname=\"Plovix-%s\" name=1\n"
          "feature playother=1 colors=0\n"
          "feature variants=\"normal,nocastle\"\n"
          "feature done=1\n",
          version);
    feature_done_sent = true;
  }
  return kDone;
}

CommandResult ReportRejection(const CommandLine& line) {
  Print(kAlways, "ERROR.  feature %s rejected by xboard\n", line[1].c_str());
  return kDone;
}

CommandResult StartIcs(const CommandLine& /*line*/) {
  ics_mode = true;
  shared_data.display_options &= ~kRootProgress;
  return kDone;
}

CommandResult StartNewGame(const CommandLine& /*line*/) {
  if (shared_data.max_threads != 0) Print(kGeneral, "parallel threads terminated.\n");
  KeepThreads(1);
  NewGame();
  // An interface's "sd" and "st" hold for its game alone; at the console they stay as set.
  if (xboard_mode) {
    search_depth_limit = 0;
    shared_data.search_time_limit = 0;
  }
  return kNewCycle;
}

CommandResult Variant(const CommandLine& line) {
  Write("command=[%s]\n", line.text().c_str());
  return kMoveNow;
}

CommandResult Force(const CommandLine& line) {
  if (xboard_mode) {
    force_mode = true;
  } else if (line.size() < 2) {
    Usage("force <move>");
  } else {
    ReplaceLastMove(line.Whole()[1]);
  }
  return kNewCycle;
}

CommandResult Go(const CommandLine& /*line*/) {
  if (!(wtm == kWhite ? pgn_white : pgn_black).starts_with("Plovix"))
    std::swap(pgn_white, pgn_black);
  force_mode = false;
  return kMoveNow;
}

CommandResult PlayOther(const CommandLine& /*line*/) {
  force_mode = false;
  return kDone;
}

template <Side side>
CommandResult GiveMoveTo(const CommandLine& /*line*/) {
  if (wtm != side && !Pass()) return kDone;
  ForgetExpectedLine();
  force_mode = false;
  return kDone;
}
template CommandResult GiveMoveTo<kWhite>(const CommandLine&);
template CommandResult GiveMoveTo<kBlack>(const CommandLine&);

// A pong says that all before the ping has been done, so it waits for the engine's move.
CommandResult Ping(const CommandLine& line) {
  if (shared_data.pondering) {
    Print(kAlways, "pong %s\n", line[1].c_str());
  } else {
    const long long number = std::strtoll(line[1].c_str(), nullptr, 10);
    WhenNoSearchRuns([number] { Print(kAlways, "pong %lld\n", number); });
  }
  return kDone;
}

CommandResult HandleDraw(const CommandLine& line) {
  const std::string& word = line[1];
  if (word.empty()) {
    draw_offer_pending = true;
    if (engine_offered_draw) AnnounceAgreedDraw();
  } else if (word == "accept" || word == "decline") {
    accept_draws = word == "accept";
    Print(kGeneral, "%s draw offers\n", word.c_str());
  } else if (word == "offer" || word == "nooffer") {
    offer_draws = word == "offer";
    Print(kGeneral, offer_draws ? "offer draws\n" : "do not offer draws\n");
  } else {
    Print(kGeneral, "usage: draw accept|decline|offer|nooffer\n");
  }
  return kDone;
}

CommandResult HandleResign(const CommandLine& line) {
  if (line.size() == 1) {
    pgn_result = ResultOfWin(shared_data.engine_side);
    Print(kAlways, "result %s\n", pgn_result.c_str());
    return kDone;
  }
  resign_threshold = ToInt(line[1]);
  if (line.size() > 2) resign_count = ToInt(line[2]);
  if (resign_threshold == 0) {
    Print(kGeneral, "disabled resignations.\n");
  } else {
    Print(kGeneral, "resign after %d consecutive moves with score < %d.\n", resign_count,
          -resign_threshold);
  }
  return kDone;
}

CommandResult HandleResult(const CommandLine& line) {
  constexpr std::pair<std::string_view, int> kResults[] = {
      {"1-0", kWonGame}, {"0-1", -kWonGame}, {"1/2-1/2", 0}};
  for (const auto& [text, value] : kResults) {
    if (line.Whole()[1] != text) continue;
    pgn_result = text;
    LearnFromResult(value);
  }
  return kDone;
}

CommandResult ShowHint(const CommandLine& /*line*/) {
  if (!hint_text.empty()) Write("Hint: %s\n", hint_text.c_str());
  return kDone;
}

CommandResult ShowBookHint(const CommandLine& line) {
  Write("\t%s\n\n", book_hint_text.c_str());
  return IgnoreUnderXboard(line);
}

template <bool on>
CommandResult SetPosting(const CommandLine& /*line*/) {
  post_mode = on;
  return kDone;
}
template CommandResult SetPosting<true>(const CommandLine&);
template CommandResult SetPosting<false>(const CommandLine&);

CommandResult PlayComputer(const CommandLine& /*line*/) {
  AdaptToComputer();
  resign_threshold = 5;
  resign_counter = 4;
  accept_draws = true;
  ChooseStarterBook(StarterBook::kComputer);
  return kDone;
}

CommandResult SetRatings(const CommandLine& line) {
  if (line.size() < 3) return Usage("rating <plovix> <opponent>");
  own_rating = ToInt(line[1]);
  opponent_rating = ToInt(line[2]);
  if (own_rating == 0 && opponent_rating == 0) {
    own_rating = 2500;
    opponent_rating = 2300;
  }
  draw_score =
      shared_data.opponent_is_computer ? 1 : DrawScoreForRatingLead(own_rating - opponent_rating);
  Log("Plovix's rating: %d.\nopponent's rating: %d.\n", own_rating, opponent_rating);
  return kDone;
}

CommandResult StartAnalysis(const CommandLine& /*line*/) {
  if (!analyze_mode) Analyze();
  return kDone;
}

}  // namespace plovix
