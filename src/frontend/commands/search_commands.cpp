/*
 * Turns typed commands into the settings that shape a search: limits, a chosen move, pondering,
 * extensions, reductions, scores, table sizes and threads. A command typically checks its word
 * count, converts the words, stores the result in a global or in shared_data, and reports what was
 * stored. Extension, reduction and null-move amounts are kept in units of kPly and turned back
 * into plies for display. The two table commands share SetTableSize, which works through the
 * function pointers of a Table.
 */
#include "frontend/commands/search_commands.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "book/probe.h"
#include "console/format.h"
#include "console/print.h"
#include "evaluation/pawn_hash.h"
#include "platform/worker_team.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/move_text.h"
#include "search/hash.h"
#include "search/root.h"
#include "search/settings.h"
#include "search/thread.h"

namespace plovix {
namespace {

using enum CommandResult;

// More would be taken for a mate.
constexpr int kLargestDrawScore = 10000;

// No search is deeper than this, and a negative amount would make it endless.
int ToDepth(int plies) { return kPly * std::clamp(plies, 0, kMaxPly); }

// Shared by the usage answer and the normal report of SetReductions, so both show the values in
// force. InPlies undoes the kPly scaling under which the two amounts are stored.
std::string ReductionsText() {
  return Format("current values are:\nreduce mindepth %3.1f\nreduce value    %3.1f\n",
                InPlies(reduce_min_depth), InPlies(reduce_value));
}

// The three weights are set together, so no mode keeps a weight left by another. SetMode gives
// "match" 1.0, 0.2 and 0.1, which leaves learning at full weight, and "normal" 1.0, 1.0 and 0.5.
void SetBookWeights(float learn, float freq, float eval) {
  book_weight_learn = learn;
  book_weight_freq = freq;
  book_weight_eval = eval;
}

// What differs between the tables that SetTableSize can size. The resize function gets a count of
// entries, not bytes, and returns false when the memory cannot be had.
struct Table {
  const char* name;
  int smallest_kilobytes;
  size_t entry_bytes;
  bool (*resize)(size_t entries);
  size_t (*bytes)();
};

// Without a size it only reports the present one. The closing report asks the table for its bytes,
// so it shows what is in use and not what was typed.
CommandResult SetTableSize(const CommandLine& line, const Table& table) {
  if (line.size() > 1) {
    const int64_t size = ToSize(line[1]);
    // This test also turns away negative sizes, which must not reach the cast to size_t below.
    if (size < int64_t{table.smallest_kilobytes} * 1024) {
      Write("ERROR.  Minimum %s size is %dK bytes.\n", table.name, table.smallest_kilobytes);
      return kDone;
    }
    if (!MaySize(line, size)) return kDone;
    // The entry count is rounded down to a power of two. With 16-byte entries, 3 MB would be
    // 196608 entries, which becomes 131072, so the table takes 2 MB.
    if (!table.resize(std::bit_floor(static_cast<size_t>(size) / table.entry_bytes))) {
      Write("malloc() failed, not enough memory.\n");
    }
  }
  Print(kGeneral, "%s memory = %s bytes.\n", table.name,
        PrintKM(table.bytes(), Units::kBinary).c_str());
  return kDone;
}

// The scores are cleared only after a resize that worked; a failed one returns before anything is
// wiped.
bool ResizeAndClearHashTable(size_t buckets) {
  if (!ResizeHashTable(buckets)) return false;
  ClearHashTableScores(PawnTable::kClear);
  return true;
}

}  // namespace

CommandResult SetDepth(const CommandLine& line) {
  // The command answers to two names, so the usage text follows the word that was typed.
  if (line.size() < 2) return Usage(line[0] == "depth" ? "depth <n>" : "sd <depth>");
  search_depth_limit = ToInt(line[1]);
  Print(kGeneral, "search depth set to %d.\n", search_depth_limit);
  return kDone;
}

CommandResult SetNodeLimit(const CommandLine& line) {
  if (line.size() < 2) return Usage("sn <nodes>");
  search_nodes_limit = ToInt(line[1]);
  Print(kGeneral, "search nodes set to %d.\n", search_nodes_limit);
  // A node limit switches pondering off whatever the number is, and a later "sn" does not switch
  // it on again.
  ponder_enabled = false;
  return kDone;
}

CommandResult SetSearchMove(const CommandLine& line) {
  if (line.size() < 2) return Usage("search <move>");
  const std::string text = line.Whole()[1];
  // The move is first read for the side to move at ply 0; only if that fails is it tried for the
  // other side at ply 1.
  search_move = InputMove(root_tree, text, 0, wtm, Report::kErrors);
  if (search_move == kNoMove) {
    // Or it is the engine's reply to a move that is still to come. Any en passant right is not its.
    root_tree.ply_state[1] = root_tree.ply_state[0];
    root_tree.ply_state[1].enpassant = 0;
    search_move = InputMove(root_tree, text, 1, Enemy(wtm), Report::kErrors);
  }
  // When both readings fail, search_move is left at kNoMove, so a move chosen earlier is dropped
  // too.
  if (search_move == kNoMove) Write("illegal move.\n");
  return kDone;
}

template <bool on>
CommandResult SetPondering(const CommandLine& /*line*/) {
  ponder_enabled = on;
  Print(kGeneral, "pondering %s.\n", on ? "enabled" : "disabled");
  return kDone;
}
// The template body is in this source file, so both forms are instantiated here for other files to
// link against.
template CommandResult SetPondering<true>(const CommandLine&);
template CommandResult SetPondering<false>(const CommandLine&);

CommandResult PonderCommand(const CommandLine& line) {
  if (line.size() < 2) return Usage("ponder off|on|<move>");
  if (line[1] == "on") return SetPondering<true>(line);
  if (line[1] == "off") return SetPondering<false>(line);
  // The line kept from the last search led to another expected reply, so it is dropped before a
  // new ponder move is named.
  last_pv.Clear();
  ponder_move = InputMove(root_tree, line.Whole()[1], 0, wtm, Report::kErrors);
  return kDone;
}

// The amount is given in plies and may be a fraction; it is scaled by kPly, rounded and held
// between nothing and one full ply, so 1.5 is stored as exactly one ply. With no option named, the
// values are only shown.
CommandResult SetExtensions(const CommandLine& line) {
  for (const auto& [kind, amount] :
       {std::pair{"check", &ext_check}, {"onerep", &ext_one_reply}, {"mate", &ext_mate_threat}}) {
    if (line.size() > 1 && OptionMatch(kind, line[1])) {
      *amount = std::clamp(RoundToInt(ToDouble(line[2]) * kPly), 0, kPly);
    }
  }
  if (personality_loading) return kDone;
  Print(kTimeUsed,
        "one-reply extension..................%4.2f\n"
        "in-check extension...................%4.2f\n"
        "mate thrt extension..................%4.2f\n",
        InPlies(ext_one_reply), InPlies(ext_check), InPlies(ext_mate_threat));
  return kDone;
}

CommandResult SetReductions(const CommandLine& line) {
  if (line.size() < 3) {
    Usage("reduce option value");
    WriteText(ReductionsText());
    return kDone;
  }
  // The number is rounded before it is scaled, so reductions are whole plies: 2.3 is stored as 2 *
  // kPly.
  const int amount = ToDepth(RoundToInt(ToDouble(line[2])));
  if (OptionMatch("mindepth", line[1])) reduce_min_depth = amount;
  if (OptionMatch("value", line[1])) reduce_value = amount;
  Print(kGeneral, "%s", ReductionsText().c_str());
  return kDone;
}

// Both depths are stored one ply larger than typed and shown one ply smaller. "selective 3 5"
// stores 4 * kPly and 6 * kPly and reports 3/5; a typed -1 stores 0.
CommandResult SetNullDepth(const CommandLine& line) {
  if (line.size() < 3) {
    Print(kGeneral, "usage: selective min max\n");
  } else {
    null_depth = {ToDepth(ToInt(line[1]) + 1), ToDepth(ToInt(line[2]) + 1)};
  }
  if (personality_loading) return kDone;
  if (NullMoveEnabled()) {
    Print(kGeneral, "null depth set to %d/%d (min/max)\n", null_depth[0] / kPly - 1,
          null_depth[1] / kPly - 1);
  } else {
    Print(kGeneral, "null move disabled.\n");
  }
  return kDone;
}

CommandResult SetSwindle(const CommandLine& line) {
  const std::optional<bool> on = ToSwitch(line[1]);
  if (!on) return Usage("swindle on|off");
  swindle_mode = *on;
  return kDone;
}

CommandResult SetNoise(const CommandLine& line) {
  if (line.size() < 2) return Usage("noise <n>");
  shared_data.noise_level = ToInt(line[1]);
  Print(kGeneral, "noise level set to %d.\n", shared_data.noise_level);
  return kDone;
}

// Without a word it only shows the mode. "match" plays as normal mode with other book weights, so
// it is reported as "normal".
CommandResult SetMode(const CommandLine& line) {
  if (line[1] == "tournament") {
    play_mode = PlayMode::kTournament;
    Write("use 'settc' command if a game is restarted after plovix\n");
    Write("has been terminated for any reason.\n");
  } else if (line[1] == "match") {
    play_mode = PlayMode::kNormal;
    SetBookWeights(1.0F, 0.2F, 0.1F);
  } else if (line.size() > 1) {
    if (line[1] != "normal") Usage("mode normal|tournament");
    play_mode = PlayMode::kNormal;
    SetBookWeights(1.0F, 1.0F, 0.5F);
  }
  Write("%s mode.\n", play_mode == PlayMode::kTournament ? "tournament" : "normal");
  return kDone;
}

// The score is in hundredths of a pawn: 50 is shown as 0.50 pawns, and the limit of 10000 is 100
// pawns.
CommandResult SetDrawScore(const CommandLine& line) {
  if (line.size() > 2) return Usage("drawscore <n>");
  if (line.size() == 2)
    draw_score = std::clamp(ToInt(line[1]), -kLargestDrawScore, kLargestDrawScore);
  Write("draw score set to %7.2f pawns.\n", draw_score / 100.0);
  return kDone;
}

CommandResult SetHashSize(const CommandLine& line) {
  return SetTableSize(
      line, {"hash table", 48, sizeof(HashBucket), ResizeAndClearHashTable, HashTableBytes});
}

CommandResult SetPawnHashSize(const CommandLine& line) {
  return SetTableSize(line, {"pawn hash table", 16, kPawnHashEntryBytes, ResizePawnHashTable,
                             [] { return PawnHashEntries() * kPawnHashEntryBytes; }});
}

CommandResult SetThreads(const CommandLine& line) {
  if (line.size() < 2) return Usage("smpmt=<threads>");
  if (ToInt(line[1]) > kMaxThreads) {
    Print(kAlways, "ERROR - Plovix was compiled with CPUS=%d.  mt can not exceed this value.\n",
          kMaxThreads);
  }
  // A number above kMaxThreads is reported and then held to that maximum, while a negative one
  // becomes 0, which means no parallel threads.
  shared_data.max_threads = std::clamp(ToInt(line[1]), 0, kMaxThreads);
  if (shared_data.max_threads == 0) {
    Print(kGeneral, "parallel threads disabled.\n");
  } else {
    Print(kGeneral, "max threads set to %d\n", shared_data.max_threads);
  }
  KeepThreads(shared_data.max_threads);
  // The worker team is sized from ThreadCount(), after KeepThreads has run, and not from the
  // number typed.
  SizeWorkerTeam(ThreadCount());
  return kDone;
}

CommandResult SetSplitDepth(const CommandLine& line) {
  if (line.size() < 2) return Usage("smpmin <plies>");
  // The number is kept and reported as a percentage.
  shared_data.smp_min_percent = ToInt(line[1]);
  Print(kGeneral, "minimum thread depth set to %d%%\n", shared_data.smp_min_percent.get());
  return kDone;
}

CommandResult SetThreadGroup(const CommandLine& line) {
  if (line.size() < 2) return Usage("smpgroup <threads>");
  shared_data.smp_group = ToInt(line[1]);
  Print(kGeneral, "maximum thread group size set to %d\n", shared_data.smp_group.get());
  return kDone;
}

CommandResult SetThreadsNice(const CommandLine& line) {
  if (line.size() < 2) return Usage("smpnice 0|1");
  shared_data.smp_nice = ToInt(line[1]) != 0;
  Print(kGeneral, "SMP %s extra processes when idle\n",
        shared_data.smp_nice ? "terminate" : "keep");
  return kDone;
}

CommandResult SetRootSplit(const CommandLine& line) {
  if (line.size() < 2) return Usage("smproot 0|1");
  shared_data.smp_root = ToInt(line[1]) != 0;
  // Zero keeps splits below the first ply, and any other number allows them at ply 1 as well.
  Print(kGeneral, "SMP search split at ply %s 1\n", shared_data.smp_root ? ">=" : ">");
  return kDone;
}

}  // namespace plovix
