/*
 * Holds the handlers that set what is printed and in what form, along with the alarm, speech,
 * channel and forfeit settings. They change global variables that the rest of the program reads,
 * and keep no state of their own. Display options are bits in shared_data.display_options, and one
 * table ties each bit to its word and its messages. Most on/off settings go through ToSwitch; some
 * treat any other word as a usage error, while others keep the old value.
 */
#include "frontend/commands/console_commands.h"

#include <algorithm>

#include "console/diagram.h"
#include "console/format.h"
#include "console/print.h"
#include "evaluation/pawn_hash.h"
#include "frontend/announce.h"
#include "frontend/commands/book_commands.h"
#include "frontend/commands/time_commands.h"
#include "game/game.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/kibitz.h"
#include "tablebases/cache.h"

namespace plovix {
namespace {

using enum CommandResult;

// One row serves both the "display" command that sets the option and the list of those in force,
// so a new option needs a row but no new code in either.
struct DisplayOption {
  const char* word;  // switches it on; with "no" before it, off
  MessageClass message_class;
  const char* confirmation;
  const char* listing;
  const char* negation = "don't ";
};

constexpr DisplayOption kDisplayOptions[] = {
    {"time", kTimeUsed, "time for moves played in game.", "time for moves"},
    {"changes", kVariationChanges, "PV each time it changes.", "variation when it changes."},
    {"variation", kVariations, "PV at end of each iteration.", "variation at end of iteration."},
    {"stats", kStatistics, "statistics at end of each search.", "basic search stats.", "don't."},
    {"extstats", kExtendedStatistics, "extended statistics at end of each search.",
     "extended search stats."},
    {"movenum", kMoveNumbers, "move numbers in variations.", "move numbers in variations."},
    {"moves", kRootProgress, "ply-1 moves as they are searched.",
     "ply-1 moves as they are searched."},
    {"general", kGeneral, "informational messages.", "general messages."},
    {"nodes", kRootNodeCounts, "ply-1 node counts after each iteration.",
     "ply-1 node counts every iteration."},
    {"ply1", kRootScores, "ply-1 moves/evaluations.", "ply-1 moves and evaluations."},
};

void ListDisplayOptions() {
  // Walks the bits in order of value, not in table order. The result of the search is used
  // unchecked, so each bit from kTimeUsed to kRootScores must have a row in the table.
  for (unsigned bit = kTimeUsed; bit <= kRootScores; bit *= 2) {
    const auto* option = std::ranges::find(kDisplayOptions, bit, &DisplayOption::message_class);
    if (Displays(option->message_class)) Write("display %s\n", option->listing);
  }
}

void SwitchDisplayOption(const std::string& word) {
  // The first row that fits ends the loop, so the order of the rows decides if a word fits
  // several. A word that fits none changes nothing and prints nothing.
  for (const DisplayOption& option : kDisplayOptions) {
    const bool on = OptionMatch(option.word, word);
    // "time" sets the bit of its row, while "notime" clears it and confirms with "don't display
    // time for moves played in game."
    if (!on && !OptionMatch(std::string("no") + option.word, word)) continue;
    shared_data.display_options &= ~option.message_class;
    if (on) shared_data.display_options |= option.message_class;
    Print(kGeneral, "%sdisplay %s\n", on ? "" : option.negation, option.confirmation);
    return;
  }
}

}  // namespace

CommandResult Display(const CommandLine& line) {
  if (line.size() < 2) {
    DisplayChessBoard(GamePosition().pos);
  } else if (line[1] == "*") {
    ListDisplayOptions();
  } else {
    SwitchDisplayOption(line[1]);
  }
  return kDone;
}

CommandResult SetAnsi(const CommandLine& line) {
  if (line.size() < 2) return Usage("ansi on|off");
  // Any word but "on" or "off" leaves the mode as it was, without a message.
  ansi_mode = ToSwitch(line[1]).value_or(ansi_mode);
  return kDone;
}

CommandResult SetAlarm(const CommandLine& line) {
  const std::optional<bool> on = ToSwitch(line[1]);
  if (!on) return Usage("alarm on|off");
  // SoundAlarm takes the zero character as a sign to write nothing, so no separate switch is
  // needed.
  alarm_char = *on ? '\a' : '\0';
  return kDone;
}

CommandResult SetSpeech(const CommandLine& line) {
  if (line.size() < 2) return Usage("speech on|off");
  speech = ToSwitch(line[1]).value_or(speech);
  Print(kAlways, "Audio output %s\n", speech ? "enabled" : "disabled");
  return kDone;
}

CommandResult SetBatch(const CommandLine& line) {
  const std::optional<bool> on = ToSwitch(line[1]);
  if (!on) return Usage("batch on|off");
  // A ponder search that goes deaf could never be ended, so it is ended first.
  if (*on && shared_data.root_is_predicted) return kRefused;
  batch_mode = *on;
  return kDone;
}

CommandResult SetOutputForm(const CommandLine& line) {
  if (line[1] == "long" || line[1] == "short") {
    long_output = line[1] == "long";
  } else {
    Usage("output long|short");
  }
  if (line.size() > 1) {
    // After a wrong word long_output is unchanged, so this line names the form still in force.
    Print(kGeneral, "output moves in %s algebraic format\n", long_output ? "long" : "short");
  }
  return kDone;
}

CommandResult SetChannel(const CommandLine& line) {
  // Whole keeps "/" and "=" inside the title, where the ordinary words would be split at them.
  const Words words = line.Whole();
  if (words.size() < 2) return Usage("channel <n> [title]");
  // A number that converts to 0 keeps the current channel, but the title below is replaced all the
  // same.
  if (ToInt(words[1]) != 0) ics_channel = ToInt(words[1]);
  channel_title = words[2];
  // Every asterisk goes, not just those at the ends: "*My*Title*" becomes "MyTitle".
  std::erase(channel_title, '*');
  return kDone;
}

CommandResult SetKibitz(const CommandLine& line) {
  if (line.size() < 2) return Usage("kibitz <level>");
  kibitz_level = ToInt(line[1]);
  return kDone;
}

CommandResult SetWhisper(const CommandLine& line) {
  if (line.size() < 2) return Usage("whisper <level>");
  // Kibitz and whisper share one variable, told apart by the offset kWhisper. The later command
  // therefore replaces the earlier one: "kibitz 3" and then "whisper 2" leaves 2 + kWhisper.
  kibitz_level = ToInt(line[1]) + kWhisper;
  return kDone;
}

CommandResult SetFlag(const CommandLine& line) {
  if (line.size() < 2) return Usage("flag on|off");
  time_forfeit_mode = ToSwitch(line[1]).value_or(time_forfeit_mode);
  Print(kGeneral, time_forfeit_mode ? "end game on time forfeits\n" : "ignore time forfeits\n");
  return kDone;
}

CommandResult SetTrace(const CommandLine& line) {
  Write("Sorry, but I can't display traces unless compiled with -DTRACE\n");
  if (line.size() < 2) return Usage("trace <depth>");
  trace_level = ToInt(line[1]);
  Write("trace=%d\n", trace_level);
  return kDone;
}

CommandResult ShowInfo(const CommandLine& /*line*/) {
  const auto report = [](const char* label, uint64_t bytes) {
    // The width of 24 is the length of the longest label below, "pawn hash table memory =", so the
    // sizes line up. A longer label would push its own size out of the column.
    Print(kGeneral, "%-24s %s bytes.\n", label, PrintKM(bytes, Units::kBinary).c_str());
  };
  Print(kGeneral, "Plovix version %s\n", version);
  report("hash table memory =", HashTableBytes());
  // This table is measured in entries, unlike the other two, so the count is multiplied by the
  // size of an entry.
  report("pawn hash table memory =", PawnHashEntries() * kPawnHashEntryBytes);
  report("EGTB cache memory =", egtb_cache_size);
  ReportTimeControl(Precision::kSeconds);
  ReportBookWeights();
  return kDone;
}

}  // namespace plovix
